// Kernel costs that once grew with the square of the input:
// - reading a DXF drawing with one cubic spline of 4,000 control points
//   (target: a few milliseconds; it once took 7.6 s);
// - adding 1,000 unnamed blocks to a document, as an import of 1,000 parts
//   does (target: well under 10 ms; naming them once took 2 s).
// Run in a Release build:
//   gks_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "host/gks/Cadgks.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace pds::host;

QByteArray SplineDrawing(int controls)
{
    QByteArray dxf = "  0\nSECTION\n  2\nENTITIES\n  0\nSPLINE\n  8\n0\n 70\n8\n 71\n3\n";
    dxf += " 72\n" + QByteArray::number(controls + 4) + "\n 73\n" + QByteArray::number(controls) + "\n";
    for (int i = 0; i < controls + 4; ++i)
        dxf += " 40\n" + QByteArray::number(std::clamp(i - 3, 0, controls - 3)) + "\n";
    for (int i = 0; i < controls; ++i)
        dxf += " 10\n" + QByteArray::number(i) + "\n 20\n" + QByteArray::number(i % 2) + "\n 30\n0\n";
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

void BM_ReadSpline(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("spline.dxf");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(SplineDrawing(static_cast<int>(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the drawing");
        return;
    }
    f.close();
    for (auto _ : state) {
        TCADDocument doc;
        if (!doc.LoadFromFile(file)) {
            state.SkipWithError(doc.LastError().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(doc.GetActiveShapes().GetCount());
    }
}
BENCHMARK(BM_ReadSpline)->Arg(4000)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_AddUnnamedBlocks(benchmark::State& state)
{
    for (auto _ : state) {
        TCADDocument doc;
        for (int i = 0; i < state.range(0); ++i)
            doc.AddBlock(std::make_unique<TGksBlock>());
        benchmark::DoNotOptimize(doc.GetBlockCount());
    }
}
BENCHMARK(BM_AddUnnamedBlocks)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(9);

} // namespace

BENCHMARK_MAIN();
