// A parameter change on the L-bracket template and the outline after it:
// what the constraint-template dialog does each time the editor is left.
// Target: median under 2 ms per change in a Release build.
#include "host/app/Kqlib.h"
#include "host/gks/Cadgks.h"
#include "shapes/UGcsShapes.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_ParamChangeAndOutline(benchmark::State& state)
{
    pds::TGcsDefinedShape shape(pds::host::ProgramDir() + "ShapeResources/PollexShapes/EN/L-bracket.qzv");
    // The width and the corner radius in turn, to values that differ from
    // the current ones, so every change solves.
    const int ids[] = {101, 105, 101, 105};
    const QString values[] = {"180.5", "14", "150", "10"};
    size_t i = 0;
    for (auto _ : state) {
        if (!shape.Preview()->ParamChange(ids[i % 4], values[i % 4])) {
            state.SkipWithError("a change was rejected");
            break;
        }
        pds::host::TGksShapeList shapes;
        shape.CalcGksShapes(shapes);
        benchmark::DoNotOptimize(shapes.Count());
        shapes.FreeShapes();
        ++i;
    }
    state.SetLabel("ParamChange + CalcGksShapes");
}
BENCHMARK(BM_ParamChangeAndOutline)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
