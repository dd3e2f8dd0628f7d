// Tee whose branch axis runs beside the main axis.
#include "unfold/TVarDiaCirPipeTee.h"
#include "unfold/TVarDiaEccentricCirPipeTee.h"
#include "unfold/UnfoldTestSupport.h"

#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace pds;
using host::Pi;
using host::TPoint2D;
using testsupport::ExpectPoint;
using unfoldtest::StripOf;
using unfoldtest::TShapes;
using unfoldtest::TStripView;

struct Dims {
    double MainD, BranchD, MainLen, BranchLen, CrossLen, Angle, Maint, Brancht, e;
};

constexpr Dims Example{200, 60, 500, 300, 250, Pi / 2, 4, 3, 30};

TVarDiaEccentricCirPipeTee Make(const Dims& d)
{
    return TVarDiaEccentricCirPipeTee(d.MainD, d.BranchD, d.MainLen, d.BranchLen, d.CrossLen, d.Angle, d.Maint,
                                      d.Brancht, d.e);
}

struct Tee {
    TStripView Strip;
    std::vector<TPoint2D> Hole;
    std::vector<TPoint2D> Main;
};

Tee Explode(TVarDiaEccentricCirPipeTee& tee, TShapes& shapes, int AN)
{
    tee.ExplodeTo(shapes.List, 0, 0, AN);
    const int stripTicks = 2 * (4 * AN - 1);
    EXPECT_EQ(shapes.Count(), 3 + stripTicks + 2 * (8 * AN - 1));
    Tee t{StripOf(shapes.Poly(0)), unfoldtest::StraightVertices(shapes.Poly(1 + stripTicks)),
          unfoldtest::StraightVertices(shapes.Poly(2 + stripTicks))};
    unfoldtest::ExpectStripTicks(shapes, 1, t.Strip);
    for (int k = 3 + stripTicks; k < shapes.Count(); ++k)
        EXPECT_EQ(shapes.Line(k).GetLayer(), 15);
    return t;
}

TEST(TVarDiaEccentricCirPipeTee, ExampleAtOneDivision)
{
    TVarDiaEccentricCirPipeTee tee = Make(Example);
    TShapes shapes;
    const Tee t = Explode(tee, shapes, 1);
    EXPECT_EQ(shapes.Count(), 23);
    EXPECT_NEAR(t.Strip.Width(), 197.920, 1e-3); // the branch's mid circumference
    EXPECT_NEAR(tee.ArcOffset(), 30.432, 1e-3);
    const double depths[5] = {204.606, 222.340, 204.606, 200.045, 204.606};
    const std::vector<double> d = t.Strip.Depths();
    for (int m = 0; m < 5; ++m)
        EXPECT_NEAR(d[m], depths[m], 1e-3) << m;
    const TPoint2D hole[4] = {{928.841, 0}, {895.841, -37.244}, {862.841, 0}, {895.841, 33.433}};
    ASSERT_EQ(t.Hole.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(t.Hole[i], hole[i], 1e-3);
    const TPoint2D main[4] = {{645.841, 350.875}, {1145.841, 350.875}, {1145.841, -290.010}, {645.841, -290.010}};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(t.Main[i], main[i], 1e-3);
    EXPECT_NEAR(t.Main[0].Y - t.Main[2].Y, 640.885, 1e-3);
}

// Without offset the strip is the centred tee's; the hole's arcs are taken on
// the outer circle and the main pipe's right end is Maint/(2·T) nearer.
TEST(TVarDiaEccentricCirPipeTee, NoOffsetMatchesTheCentredTeeStrip)
{
    for (double angle : {Pi / 2, Pi / 3, 2.0}) {
        SCOPED_TRACE(angle);
        Dims d = Example;
        d.Angle = angle;
        d.e = 0;
        TVarDiaEccentricCirPipeTee ecc = Make(d);
        TVarDiaCirPipeTee centred(d.MainD, d.BranchD, d.MainLen, d.BranchLen, d.CrossLen, d.Angle, d.Maint,
                                  d.Brancht);
        TShapes a, b;
        const Tee e = Explode(ecc, a, 3);
        centred.ExplodeTo(b.List, 0, 0, 3);
        const TStripView c = StripOf(b.Poly(0));
        for (size_t m = 0; m < c.Top.size(); ++m)
            ExpectPoint(e.Strip.Cut[m], c.Cut[m], 1e-9);
        const std::vector<TPoint2D> cHole = unfoldtest::StraightVertices(b.Poly(1 + 2 * 11));
        const std::vector<TPoint2D> cMain = unfoldtest::StraightVertices(b.Poly(2 + 2 * 11));
        const double T = std::tan(angle), Ro = 104, Rm = 102;
        // Model positions of the right ends, from the crossing point: the
        // centred tee's hole reference lies b short of where the axis meets
        // the outer surface (Ro/T), the eccentric one's on it.
        const double x0 = 2 * Pi * 63 + 500;
        EXPECT_NEAR((cMain[1].X - x0 + Ro / T - centred.HoleOffset()) - (e.Main[1].X - x0 + Ro / T), 2.0 / T, 1e-9);
        double eMaxY = 0, cMaxY = 0;
        for (const TPoint2D& p : e.Hole)
            eMaxY = std::max(eMaxY, std::abs(p.Y));
        for (const TPoint2D& p : cHole)
            cMaxY = std::max(cMaxY, std::abs(p.Y));
        EXPECT_NEAR(eMaxY / cMaxY, Ro / Rm, 1e-12);
        // A centred branch has mirrored halves.
        const std::vector<double> depth = e.Strip.Depths();
        for (size_t m = 0; m < depth.size(); ++m)
            EXPECT_NEAR(depth[m], depth[depth.size() - 1 - m], 1e-9);
    }
}

TEST(TVarDiaEccentricCirPipeTee, UpperChainPassesTheTopGeneratorContinuously)
{
    Dims d = Example;
    d.e = 10; // less than the branch's outer radius 33
    TVarDiaEccentricCirPipeTee tee = Make(d);
    TShapes shapes;
    const Tee t = Explode(tee, shapes, 12);
    const double E = tee.ArcOffset();
    const size_t FN = 24;
    // Lower chain: vertices 0 ... FN; upper chain: FN + 1 ... 2·FN − 1.
    double maxUpper = -1e300;
    for (size_t i = FN + 1; i < 2 * FN; ++i)
        maxUpper = std::max(maxUpper, t.Hole[i].Y);
    EXPECT_GT(maxUpper, E);
    for (size_t i = 0; i <= FN; ++i) // the far half stays below the hole's reference line
        EXPECT_LT(t.Hole[i].Y, 1e-9);
    for (size_t i = 0; i < t.Hole.size(); ++i) // no jump anywhere along the outline
        EXPECT_LT(t.Hole[i].DistanceTo(t.Hole[(i + 1) % t.Hole.size()]), 12.0) << i;
}

TEST(TVarDiaEccentricCirPipeTee, StripAndHoleDevelopOneIntersectionCurve)
{
    for (double angle : {Pi / 2, 1.0, 2.1}) {
        for (double e : {0.0, 20.0, 45.0, 69.0}) {
            SCOPED_TRACE(angle * 1000 + e);
            TVarDiaEccentricCirPipeTee tee(200, 60, 1500, 500, 750, angle, 0, 0, e);
            TShapes shapes;
            const Tee t = Explode(tee, shapes, 360);
            const double cut = unfoldtest::ChainLength(t.Strip.Cut, 0, static_cast<int>(t.Strip.Cut.size()) - 1);
            EXPECT_NEAR(unfoldtest::LoopLength(t.Hole), cut, 1e-5 * cut);
            EXPECT_EQ(t.Strip.Depths().front(), t.Strip.Depths().back());
        }
    }
}

TEST(TVarDiaEccentricCirPipeTee, RepeatedCallsMatchAFreshObject)
{
    TVarDiaEccentricCirPipeTee used = Make(Example);
    TVarDiaEccentricCirPipeTee fresh = Make(Example);
    unfoldtest::ExpectLikeAFreshObject(used, fresh, 6, 2);
}

TEST(TVarDiaEccentricCirPipeTee, ImpossibleDimensionsAppendNothing)
{
    struct Case {
        Dims d;
        int AN;
        const char* fragment;
    };
    const Case cases[] = {
        {Example, 0, "the division count AN must be at least 1"},
        {{200, 60, 500, 300, 250, 0, 4, 3, 30}, 1, "BranchAngle must lie between 0 and"},
        {{200, 60, 500, 300, 250, Pi, 4, 3, 30}, 1, "BranchAngle"},
        {{200, 60, 500, 300, 250, Pi / 2, 4, 3, -5}, 1, "Eccentric must not be negative"},
        {{200, 60, 500, 300, 250, Pi / 2, 4, 3, 68}, 1, "the branch runs off the main pipe"},
        {{200, 200, 500, 300, 250, Pi / 2, 4, 3, 0}, 1, "the branch runs off the main pipe"},
        {{200, 60, 500, 80, 250, Pi / 2, 4, 3, 30}, 1, "BranchLen is too short"},
        {{200, 60, 500, 300, 480, Pi / 2, 4, 3, 30}, 1, "reaches over an end of the main pipe"},
        {{200, 60, 500, 300, 250, Pi / 2, 4, 3, NAN}, 1, "Eccentric"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        unfoldtest::ExpectRejected(
            [&](host::TGksShapeList& list) {
                TVarDiaEccentricCirPipeTee tee = Make(c.d);
                tee.ExplodeTo(list, 0, 0, c.AN);
            },
            "TVarDiaEccentricCirPipeTee", c.fragment);
    }
}

} // namespace
