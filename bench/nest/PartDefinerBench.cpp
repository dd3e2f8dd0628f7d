// DefinePart on a drawing of 1,000 plates with 10 holes each (11,000
// contours). Target: under 100 ms per run in a Release build. Run with
//   nest_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// and read the _median line (the repetitions are set below already).
#include "host/nest/UnestentityPartDefiner.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pds::host;

// Plates 70 x 40 on a 40 x 25 grid, each with ten circular holes; with
// `lineOutlines` the plate outlines are four separate lines that the definer
// has to join.
struct TPlateDrawing {
    TGksShapes Owner;
    TGksShapeList List;

    TPlateDrawing(int parts, bool lineOutlines)
    {
        const int columns = 40;
        for (int i = 0; i < parts; ++i) {
            const double x = (i % columns) * 80.0;
            const double y = (i / columns) * 50.0;
            if (lineOutlines) {
                const TPoint2D c[4] = {{x, y}, {x + 70, y}, {x + 70, y + 40}, {x, y + 40}};
                for (int k = 0; k < 4; ++k)
                    Add(std::make_unique<TGksLine>(c[k], c[(k + 1) % 4]));
            } else {
                auto plate = std::make_unique<TGksLwPolyline>();
                plate->AddPoint(x, y);
                plate->AddPoint(x + 70, y);
                plate->AddPoint(x + 70, y + 40);
                plate->AddPoint(x, y + 40);
                plate->SetClosed(true);
                Add(std::move(plate));
            }
            for (int h = 0; h < 10; ++h)
                Add(std::make_unique<TGksCircle>(TPoint2D(x + 7 + 14 * (h % 5), y + 12 + 16 * (h / 5)), 3));
        }
    }
    void Add(std::unique_ptr<TGksShape> s) { List.Add(Owner.Add(std::move(s))); }
};

// Defines the parts of the drawing once per iteration.
void DefineAll(benchmark::State& state, bool lineOutlines)
{
    const TPlateDrawing drawing(1000, lineOutlines);
    for (auto _ : state) {
        TPartDefiner definer;
        definer.DefinePart(drawing.List, nullptr, true);
        if (definer.ResultCount() != 1000)
            state.SkipWithError("wrong number of parts");
        benchmark::DoNotOptimize(definer.Results().data());
    }
    state.counters["contours"] = 11000;
}

void BM_DefinePart_1000PlatesWith10Holes(benchmark::State& state)
{
    DefineAll(state, false);
}
BENCHMARK(BM_DefinePart_1000PlatesWith10Holes)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_DefinePart_1000PlatesOfJoinedLines(benchmark::State& state)
{
    DefineAll(state, true);
}
BENCHMARK(BM_DefinePart_1000PlatesOfJoinedLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
