// ExplodeTo of the rectangle transition, the zigzag elbow, the pipe tees and
// the Y pieces at 360 divisions (the transition takes none); the shapes are
// freed while the timer is paused.
//
// The C library's heap is left as it is: it hands the freed shapes' pages
// back to the system, so every iteration faults them in again, as the first
// pattern of a session does. At 360 divisions a pattern has up to 8650
// kernel shapes, so much of the figure is the allocator's; run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=536870912 to see the figure of a
// heap that keeps its pages.
#include "unfold/TEqualDiaCirPipeTee.h"
#include "unfold/TEqualDiaDifPlaneYTypeTee.h"
#include "unfold/TEqualDiaSamePlaneYTypeTee.h"
#include "unfold/TFlatEccentricRectConicalTube.h"
#include "unfold/TLongPipeZigzagElbow.h"
#include "unfold/TVarDiaCirPipeTee.h"
#include "unfold/TVarDiaEccentricCirPipeTee.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pds;
using host::Pi;

constexpr int AN = 360;

template <class Shape>
void Run(benchmark::State& state, Shape& shape)
{
    host::TGksShapeList list;
    for (auto _ : state) {
        shape.ExplodeTo(list, 0.0, 0.0, AN);
        benchmark::DoNotOptimize(list.Count());
        state.PauseTiming();
        list.FreeShapes();
        state.ResumeTiming();
    }
    list.FreeShapes();
}

void BM_FlatEccentricRectConicalTube(benchmark::State& state)
{
    TFlatEccentricRectConicalTube shape(400, 300, 200, 250, 300, 30, 20, 2);
    Run(state, shape);
}

void BM_LongPipeZigzagElbow(benchmark::State& state)
{
    TLongPipeZigzagElbow shape(300, 100, 200, 300, 200, 250, 2);
    Run(state, shape);
}

void BM_EqualDiaCirPipeTee(benchmark::State& state)
{
    TEqualDiaCirPipeTee shape(100, 300, 200, Pi / 3, 150, 2);
    Run(state, shape);
}

void BM_VarDiaCirPipeTee(benchmark::State& state)
{
    TVarDiaCirPipeTee shape(200, 60, 500, 300, 250, Pi / 3, 4, 3);
    Run(state, shape);
}

void BM_VarDiaEccentricCirPipeTee(benchmark::State& state)
{
    TVarDiaEccentricCirPipeTee shape(200, 60, 500, 300, 250, Pi / 3, 4, 3, 30);
    Run(state, shape);
}

void BM_EqualDiaSamePlaneYTypeTee(benchmark::State& state)
{
    TEqualDiaSamePlaneYTypeTee shape(100, 300, 250, 200, Pi / 4, Pi / 6, 2);
    Run(state, shape);
}

void BM_EqualDiaDifPlaneYTypeTee(benchmark::State& state)
{
    TEqualDiaDifPlaneYTypeTee shape(100, 300, 250, Pi / 6, Pi / 9, 2);
    Run(state, shape);
}

// Target: each under 1 ms (Release).
BENCHMARK(BM_FlatEccentricRectConicalTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongPipeZigzagElbow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualDiaCirPipeTee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarDiaCirPipeTee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarDiaEccentricCirPipeTee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualDiaSamePlaneYTypeTee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualDiaDifPlaneYTypeTee)->Unit(benchmark::kMicrosecond);

} // namespace
