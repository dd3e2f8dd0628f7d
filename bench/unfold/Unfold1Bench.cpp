// ExplodeTo of each unfolding shape at 360 divisions (target: under 1 ms
// each in a Release build). The shapes appended are freed outside the timing.
#include "host/gks/Cadgks.h"
#include "unfold/TConicalTube.h"
#include "unfold/TEllipticalCone.h"
#include "unfold/TFlatEccentricCirSquareCone.h"
#include "unfold/TFlatEccentricCone.h"
#include "unfold/TSlopeEccentricCone.h"
#include "unfold/TVarDiameterPipeElbow.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pds;

// Every bench below hands this one constant to ExplodeTo, so their figures compare at equal
// division counts.
constexpr int AN = 360;

// The caller builds the shape once, before the loop, so its constructor is not in the figure. One
// list serves every pass: it is filled under the timer, then emptied for the next pass.
void Explode(benchmark::State& state, TUnfoldShape& shape)
{
    host::TGksShapeList shapes;
    for (auto _ : state) {
        shape.ExplodeTo(shapes, 0.0, 0.0, AN);
        benchmark::DoNotOptimize(shapes.Count());
        // Without the freeing, the list would grow by a whole pattern per pass. The pause and
        // resume calls cost a little time themselves, which matters for passes of microseconds.
        state.PauseTiming();
        shapes.FreeShapes();
        state.ResumeTiming();
    }
}

void BM_FlatEccentricCone(benchmark::State& state)
{
    TFlatEccentricCone shape(50, 100, 100, 30);
    Explode(state, shape);
}

// Differs from BM_FlatEccentricCone only in the last argument, 0 instead of 30.
void BM_FlatEccentricConeConcentric(benchmark::State& state)
{
    TFlatEccentricCone shape(50, 100, 100, 0);
    Explode(state, shape);
}

void BM_SlopeEccentricCone(benchmark::State& state)
{
    TSlopeEccentricCone shape(100, 60, 0.3, 40, 150, true);
    Explode(state, shape);
}

void BM_ConicalTube(benchmark::State& state)
{
    TConicalTube shape(100, 100, 2);
    Explode(state, shape);
}

void BM_EllipticalCone(benchmark::State& state)
{
    TEllipticalCone shape(300, 200, 250, 2);
    Explode(state, shape);
}

void BM_VarDiameterPipeElbowCone(benchmark::State& state)
{
    TVarDiameterPipeElbow shape(100, 60, 300, 1.5707963267948966, 2, 5);
    Explode(state, shape);
}

// The same elbow as above with the second argument raised from 60 to 100, which makes the first
// two equal.
void BM_VarDiameterPipeElbowEqual(benchmark::State& state)
{
    TVarDiameterPipeElbow shape(100, 100, 300, 1.5707963267948966, 2, 5);
    Explode(state, shape);
}

void BM_FlatEccentricCirSquareCone(benchmark::State& state)
{
    TFlatEccentricCirSquareCone shape(200, 150, 100, 20, 10, 300, 2, true);
    Explode(state, shape);
}

// Repeats the dimensions of the bench above; only the final flag changes, so the two figures can
// be set side by side.
void BM_FlatEccentricSquareCirCone(benchmark::State& state)
{
    TFlatEccentricCirSquareCone shape(200, 150, 100, 20, 10, 300, 2, false);
    Explode(state, shape);
}

} // namespace

// Registration runs during static initialization, before main, and a bench function without such a
// line is not run. The unit changes only how times are printed.
BENCHMARK(BM_FlatEccentricCone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatEccentricConeConcentric)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlopeEccentricCone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConicalTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EllipticalCone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarDiameterPipeElbowCone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarDiameterPipeElbowEqual)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatEccentricCirSquareCone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatEccentricSquareCirCone)->Unit(benchmark::kMicrosecond);
