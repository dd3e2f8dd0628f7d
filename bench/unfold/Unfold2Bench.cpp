// ExplodeTo of the rectangle transition, the zigzag elbow, the pipe tees and
// the Y pieces at 360 divisions (the transition takes none); the shapes are
// freed while the timer is paused.
//
// Each pattern runs twice: "cold", with the C library's default heap, which
// hands the freed shapes' pages back to the system so that every iteration
// faults them in again, and "warm", with a heap that keeps its pages, as a
// running host that holds its drawing does. At 360 divisions a pattern has
// up to 8650 kernel shapes, so the cold figure is mostly the allocator's.
#include "unfold/TEqualDiaCirPipeTee.h"
#include "unfold/TEqualDiaDifPlaneYTypeTee.h"
#include "unfold/TEqualDiaSamePlaneYTypeTee.h"
#include "unfold/TFlatEccentricRectConicalTube.h"
#include "unfold/TLongPipeZigzagElbow.h"
#include "unfold/TVarDiaCirPipeTee.h"
#include "unfold/TVarDiaEccentricCirPipeTee.h"

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace pds;
using host::Pi;

constexpr int AN = 360;

// state.range(0): 1 for a warm heap, 0 for the default one.
void SetHeap(const benchmark::State& state)
{
#if defined(__GLIBC__)
    const bool warm = state.range(0) != 0;
    mallopt(M_TRIM_THRESHOLD, warm ? 512 * 1024 * 1024 : 128 * 1024);
    mallopt(M_TOP_PAD, warm ? 32 * 1024 * 1024 : 0);
#endif
}

template <class Shape>
void Run(benchmark::State& state, Shape& shape)
{
    SetHeap(state);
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
BENCHMARK(BM_FlatEccentricRectConicalTube)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongPipeZigzagElbow)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualDiaCirPipeTee)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarDiaCirPipeTee)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarDiaEccentricCirPipeTee)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualDiaSamePlaneYTypeTee)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualDiaDifPlaneYTypeTee)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
