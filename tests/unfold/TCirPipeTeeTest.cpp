// Tees of two circular pipes whose axes cross: equal and unequal diameters.
#include "unfold/TEqualDiaCirPipeTee.h"
#include "unfold/TVarDiaCirPipeTee.h"
#include "unfold/UnfoldTestSupport.h"

#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace pds;
using host::Pi;
using host::TPoint2D;
using testsupport::ExpectPoint;
using unfoldtest::StripOf;
using unfoldtest::TShapes;
using unfoldtest::TStripView;

// The three patterns of a tee: strip (with 2·n − 2 ticks), hole, main
// rectangle (with its ticks).
struct Tee {
    // The strip is an open outline: its Top and Cut rows hold one point per division plus one,
    // because the seam appears at both ends.
    TStripView Strip;
    // A closed loop that doesn't repeat its first point, so AN = 1 gives 4 points, not 5.
    std::vector<TPoint2D> Hole;
    // Corner order matters to the readers: 0 is top left, 1 top right, 2 bottom right, 3 bottom
    // left.
    std::vector<TPoint2D> Main;
};

// Picks the patterns out by position, counting from shape 0, so the list must hold exactly one tee
// and nothing else. The division counts must match what the tee used, since they fix every later
// index. For 4 and 4 divisions the strip is 0, its ticks 1 to 6, the hole 7, the rectangle 8 and
// its ticks 9 to 14, which makes 15 shapes.
Tee ReadTee(const TShapes& shapes, int stripDivisions, int mainDivisions)
{
    // Ticks mark only the inner division lines, a pair on each: 4 divisions have 3 inner lines and
    // so 6 ticks.
    const int stripTicks = 2 * (stripDivisions - 1);
    const int mainTicks = 2 * (mainDivisions - 1);
    EXPECT_EQ(shapes.Count(), 3 + stripTicks + mainTicks);
    Tee t{StripOf(shapes.Poly(0)), unfoldtest::StraightVertices(shapes.Poly(1 + stripTicks)),
          unfoldtest::StraightVertices(shapes.Poly(2 + stripTicks))};
    EXPECT_EQ(t.Strip.Top.size(), static_cast<size_t>(stripDivisions + 1));
    unfoldtest::ExpectStripTicks(shapes, 1, t.Strip);
    // Main rectangle ticks: first at the right edge, then at the left edge.
    EXPECT_EQ(t.Main.size(), 4u);
    const double xL = t.Main[0].X, xR = t.Main[1].X, yT = t.Main[0].Y, yB = t.Main[2].Y;
    for (int j = 1; j < mainDivisions; ++j) {
        // Ticks are counted downwards from the top edge, and Y falls on the way, so j = 1 is the
        // highest pair.
        const double yj = yT - j * (yT - yB) / mainDivisions;
        const host::TGksLine& right = shapes.Line(3 + stripTicks + 2 * (j - 1));
        const host::TGksLine& left = shapes.Line(4 + stripTicks + 2 * (j - 1));
        ExpectPoint(right.GetStartPoint(), {xR, yj}, 1e-9);
        ExpectPoint(right.GetEndPoint(), {xR - 10, yj}, 1e-9);
        ExpectPoint(left.GetStartPoint(), {xL, yj}, 1e-9);
        ExpectPoint(left.GetEndPoint(), {xL + 10, yj}, 1e-9);
        EXPECT_EQ(right.GetLayer(), 15);
        EXPECT_EQ(left.GetLayer(), 15);
    }
    return t;
}

// The strip and the main rectangle are both split into 4·AN parts here, as both pipes have the
// same circumference.
Tee ExplodeEqual(TEqualDiaCirPipeTee& tee, TShapes& shapes, int AN, double x = 0, double y = 0)
{
    tee.ExplodeTo(shapes.List, x, y, AN);
    return ReadTee(shapes, 4 * AN, 4 * AN);
}

// The main rectangle gets 8·AN parts against the strip's 4·AN, so its tick count differs from that
// of the equal tee.
Tee ExplodeVar(TVarDiaCirPipeTee& tee, TShapes& shapes, int AN, double x = 0, double y = 0)
{
    tee.ExplodeTo(shapes.List, x, y, AN);
    return ReadTee(shapes, 4 * AN, 8 * AN);
}

TEST(TEqualDiaCirPipeTee, ExampleAtOneDivision)
{
    // Argument order is D, main length, branch length, angle, crossing length, wall. The unequal
    // tee takes the crossing length before the angle, so the two lists can't be swapped over.
    TEqualDiaCirPipeTee tee(100, 300, 200, Pi / 2, 150, 2);
    TShapes shapes;
    const Tee t = ExplodeEqual(tee, shapes, 1);
    EXPECT_EQ(shapes.Count(), 15);
    // Quarters of the mid circumference: Pi · (100 + 2) = 320.442, and a quarter of that is
    // 80.111.
    const double xs[5] = {0, 80.111, 160.221, 240.332, 320.442};
    // At the seam and halfway round, the depth is the branch length less the mid radius, 200 − 51
    // = 149. At the quarter points nothing is taken off.
    const double depths[5] = {149, 200, 149, 200, 149};
    const std::vector<double> d = t.Strip.Depths();
    for (int m = 0; m < 5; ++m) {
        EXPECT_NEAR(t.Strip.Top[m].X, xs[m], 1e-3);
        EXPECT_NEAR(t.Strip.Top[m].Y, 0, 0);
        EXPECT_NEAR(d[m], depths[m], 1e-9);
    }
    // The hole is centred at twice the strip width plus the main length, 640.885 + 300 = 940.885.
    // Its tips lie 52 to either side, which is the outer radius 50 + 2, while its height uses the
    // mid circumference.
    const TPoint2D hole[4] = {{888.885, 0}, {940.885, 80.111}, {992.885, 0}, {940.885, -80.111}};
    ASSERT_EQ(t.Hole.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(t.Hole[i], hole[i], 1e-3);
    // The right edge lies the crossing length beyond the hole centre, 940.885 + 150 = 1090.885,
    // and the left edge is 300 before it. The height is ±320.442 / 2.
    const TPoint2D main[4] = {{790.885, 160.221}, {1090.885, 160.221}, {1090.885, -160.221}, {790.885, -160.221}};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(t.Main[i], main[i], 1e-3);
}

TEST(TEqualDiaCirPipeTee, RightAngleGivesMirroredHalves)
{
    TEqualDiaCirPipeTee tee(160, 500, 300, Pi / 2, 260, 3);
    TShapes shapes;
    const Tee t = ExplodeEqual(tee, shapes, 6);
    const std::vector<double> d = t.Strip.Depths();
    const size_t n = d.size() - 1;
    for (size_t m = 0; m <= n; ++m) {
        // With n = 24 this compares 3 with 21, the two sides of the seam. The next check compares
        // 3 with (12 + 24 − 3) % 24 = 9, a mirror about the quarter point 6.
        EXPECT_NEAR(d[m], d[n - m], 1e-9);
        EXPECT_NEAR(d[m], d[(n / 2 + n - m) % n], 1e-9); // the halves facing the angle and its supplement
    }
    const double x0 = t.Hole[static_cast<size_t>(6)].X; // the top point lies on the crossing point
    // Each point needs a partner at 2·x0 − X with the same Y. Searching the whole loop keeps the
    // check independent of the direction and the start of the outline.
    for (const TPoint2D& p : t.Hole) {
        bool mirrored = false;
        for (const TPoint2D& q : t.Hole)
            mirrored = mirrored || (std::abs(2 * x0 - p.X - q.X) < 1e-9 && std::abs(p.Y - q.Y) < 1e-9);
        EXPECT_TRUE(mirrored) << p.X << ", " << p.Y;
    }
}

// Strip and rectangle roll up to the mid circumference; with the wall taken
// as thin, the strip's cut edge and the hole are one curve of one length.
TEST(TEqualDiaCirPipeTee, StripAndHoleDevelopOneIntersectionCurve)
{
    for (double angle : {Pi / 2, Pi / 3, Pi / 4, 2 * Pi / 3, 1.2}) {
        SCOPED_TRACE(angle);
        TEqualDiaCirPipeTee thick(100, 800, 400, angle, 400, 4);
        TShapes a;
        const Tee t = ExplodeEqual(thick, a, 8);
        EXPECT_NEAR(t.Strip.Width(), Pi * 104, 1e-9);
        EXPECT_NEAR(t.Main[0].Y - t.Main[2].Y, Pi * 104, 1e-9);
        // Compared exactly, not within a tolerance: both ends are the same seam and have to meet
        // when the strip is rolled up.
        EXPECT_EQ(t.Strip.Depths().front(), t.Strip.Depths().back());

        // Without a wall, the inner, mid and outer diameters coincide. Otherwise the hole and the
        // cut edge would be taken at different radii and their lengths would differ.
        TEqualDiaCirPipeTee thin(100, 800, 400, angle, 400, 0);
        TShapes b;
        // 90 gives 360 chords per curve, enough for the chord sums to agree within the relative
        // 1e-5.
        const Tee u = ExplodeEqual(thin, b, 90);
        const double cut = unfoldtest::ChainLength(u.Strip.Cut, 0, static_cast<int>(u.Strip.Cut.size()) - 1);
        EXPECT_NEAR(unfoldtest::LoopLength(u.Hole), cut, 1e-5 * cut);
    }
}

TEST(TEqualDiaCirPipeTee, RepeatedCallsMatchAFreshObject)
{
    TEqualDiaCirPipeTee used(100, 300, 200, 1.1, 150, 2);
    // Built from the same arguments as the used object, so a difference in output points to state
    // left behind by earlier calls.
    TEqualDiaCirPipeTee fresh(100, 300, 200, 1.1, 150, 2);
    unfoldtest::ExpectLikeAFreshObject(used, fresh, 7, 2, TPoint2D(33, -12));
}

TEST(TEqualDiaCirPipeTee, ImpossibleDimensionsAppendNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double D, MainLen, BranchLen, Angle, CrossLen, t;
        int AN;
        const char* fragment;
    };
    // Each row spoils one aspect and keeps the others plausible. A branch of 40 ends inside the
    // mid radius 51. At Pi / 6 the cut reaches 51 / tan(15°) ≈ 190, beyond 150, and the main pipe
    // is 2000 long so that its ends don't interfere. Crossing lengths 20 and 290 leave 20 and 10
    // to the nearer end, less than the 52 the hole needs. NaN fails every ordered comparison, so a
    // range check has to be written to catch it.
    const Case cases[] = {
        {100, 300, 200, Pi / 2, 150, 2, 0, "the division count AN must be at least 1"},
        {100, 300, 200, 0, 150, 2, 1, "BranchAngle must lie between 0 and"},
        {100, 300, 200, Pi, 150, 2, 1, "BranchAngle"},
        {100, 300, 200, -0.5, 150, 2, 1, "BranchAngle"},
        {100, 300, 200, nan, 150, 2, 1, "BranchAngle"},
        {0, 300, 200, Pi / 2, 150, 2, 1, "CircleD"},
        {100, 300, 200, Pi / 2, 150, -1, 1, "t must not be negative"},
        {100, 300, 40, Pi / 2, 150, 2, 2, "BranchPipeLen is too short"},
        {100, 2000, 150, Pi / 6, 1000, 2, 2, "BranchPipeLen is too short"},
        {100, 300, 200, 1e-9, 150, 2, 2, "BranchPipeLen is too short"}, // the branch lies along the main pipe
        {100, 300, 200, Pi / 2, 20, 2, 2, "reaches over an end of the main pipe"},
        {100, 300, 200, Pi / 2, 290, 2, 2, "reaches over an end of the main pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        unfoldtest::ExpectRejected(
            [&](host::TGksShapeList& list) {
                // Built inside the callback, so a rejection counts whether it comes from the
                // constructor or from ExplodeTo.
                TEqualDiaCirPipeTee tee(c.D, c.MainLen, c.BranchLen, c.Angle, c.CrossLen, c.t);
                tee.ExplodeTo(list, 0, 0, c.AN);
            },
            "TEqualDiaCirPipeTee", c.fragment);
    }
}

TEST(TVarDiaCirPipeTee, RightAngleCentresTheHoleOnTheCrossingPoint)
{
    TVarDiaCirPipeTee tee(200, 60, 500, 300, 250, Pi / 2, 4, 3);
    TShapes shapes;
    const Tee t = ExplodeVar(tee, shapes, 3);
    EXPECT_NEAR(tee.HoleOffset(), 0, 1e-12);
    // The strip width follows the branch's mid diameter 60 + 3, and the hole centre again lies at
    // twice that width plus the main length.
    const double Cb = Pi * 63, x0 = 2 * Cb + 500;
    double lo = 1e300, hi = -1e300;
    for (const TPoint2D& p : t.Hole) {
        lo = std::min(lo, p.X);
        hi = std::max(hi, p.X);
    }
    // The half length 33 is the branch's outer radius, 30 + 3.
    EXPECT_NEAR(lo, x0 - 33, 1e-9);
    EXPECT_NEAR(hi, x0 + 33, 1e-9);
    EXPECT_NEAR(t.Main[1].X, x0 + 250, 1e-9);
    EXPECT_NEAR(t.Main[1].X - t.Main[0].X, 500, 1e-9);
    EXPECT_NEAR(t.Main[0].Y - t.Main[2].Y, Pi * 204, 1e-9);
    EXPECT_NEAR(t.Strip.Width(), Cb, 1e-9);
}

TEST(TVarDiaCirPipeTee, TwoDivisionsGiveTheCountsOfTheLayout)
{
    TVarDiaCirPipeTee tee(200, 60, 500, 300, 250, Pi / 3, 4, 3);
    TShapes shapes;
    const Tee t = ExplodeVar(tee, shapes, 2); // also checks the strip's 7 and the rectangle's 15 tick pairs
    EXPECT_EQ(t.Strip.Top.size(), 9u);
    EXPECT_EQ(t.Hole.size(), 8u);
    // In order: strip, 2 · 7 strip ticks, hole, rectangle, 2 · 15 rectangle ticks, 47 in all.
    EXPECT_EQ(shapes.Count(), 1 + 14 + 1 + 1 + 30);
    // The hole starts at the tip on the BranchAngle side and reaches the
    // other tip halfway.
    EXPECT_NEAR(t.Hole[0].Y, 0, 1e-12);
    EXPECT_NEAR(t.Hole[4].Y, 0, 1e-12);
    // The tip on the BranchAngle side is the right one, so this outline starts at the opposite end
    // from that of the equal tee.
    EXPECT_GT(t.Hole[0].X, t.Hole[4].X);
}

// With equal diameters and thin walls the unequal tee is the equal tee: the
// same strip and rectangle, the same hole traced the other way round.
TEST(TVarDiaCirPipeTee, EqualDiametersGiveTheEqualTee)
{
    for (double angle : {Pi / 2, Pi / 3, 2.2, 0.9}) {
        for (int AN : {1, 3}) {
            SCOPED_TRACE(angle * 100 + AN);
            TEqualDiaCirPipeTee equal(120, 700, 350, angle, 330, 0);
            // Both wall thicknesses are 0, because the two classes could otherwise measure the
            // same joint at different radii. Rectangle ticks are left out of the comparison, as
            // the two tees divide that edge differently.
            TVarDiaCirPipeTee var(120, 120, 700, 350, 330, angle, 0, 0);
            TShapes a, b;
            const Tee e = ExplodeEqual(equal, a, AN, 10, 20);
            const Tee v = ExplodeVar(var, b, AN, 10, 20);
            for (size_t m = 0; m < e.Strip.Top.size(); ++m) {
                ExpectPoint(v.Strip.Top[m], e.Strip.Top[m], 1e-9);
                ExpectPoint(v.Strip.Cut[m], e.Strip.Cut[m], 1e-9);
            }
            for (size_t i = 0; i < 4; ++i)
                ExpectPoint(v.Main[i], e.Main[i], 1e-9);
            ASSERT_EQ(v.Hole.size(), e.Hole.size());
            const size_t n = e.Hole.size();
            // e runs from the left tip over the top; v from the right tip over the top.
            for (size_t i = 0; i < n; ++i)
                ExpectPoint(v.Hole[i], e.Hole[(2 * AN + n - i) % n], 1e-9);
        }
    }
}

TEST(TVarDiaCirPipeTee, StripAndHoleDevelopOneIntersectionCurve)
{
    for (double angle : {Pi / 2, Pi / 3, 2 * Pi / 3, 0.8}) {
        // The last diameter equals the main pipe's, the largest branch that still fits, so the
        // limit case is covered as well.
        for (double branchD : {40.0, 120.0, 200.0}) {
            SCOPED_TRACE(angle * 1000 + branchD);
            TVarDiaCirPipeTee tee(200, branchD, 1200, 500, 600, angle, 0, 0);
            TShapes shapes;
            const Tee t = ExplodeVar(tee, shapes, 360);
            const double cut = unfoldtest::ChainLength(t.Strip.Cut, 0, static_cast<int>(t.Strip.Cut.size()) - 1);
            EXPECT_NEAR(unfoldtest::LoopLength(t.Hole), cut, 1e-5 * cut);
            EXPECT_NEAR(t.Strip.Width(), Pi * branchD, 1e-9);
        }
    }
}

TEST(TVarDiaCirPipeTee, RepeatedCallsMatchAFreshObject)
{
    TVarDiaCirPipeTee used(200, 60, 500, 300, 250, 1.0, 4, 3);
    TVarDiaCirPipeTee fresh(200, 60, 500, 300, 250, 1.0, 4, 3);
    unfoldtest::ExpectLikeAFreshObject(used, fresh, 5, 2);
}

TEST(TVarDiaCirPipeTee, ImpossibleDimensionsAppendNothing)
{
    struct Case {
        double MainD, BranchD, MainLen, BranchLen, CrossLen, Angle, Maint, Brancht;
        int AN;
        const char* fragment;
    };
    // A branch of 196 is below 200 by itself and goes over only with its two walls, 196 + 6 = 202,
    // so that row proves the wall is counted. 3.2 lies just above Pi, while Pi − 1e-9 is within
    // the range and fails on length, since the pipes are almost parallel. A length of 90 doesn't
    // even reach the main pipe's surface at radius 100, and a crossing length of 10 is less than
    // the hole's half length 33.
    const Case cases[] = {
        {200, 60, 500, 300, 250, Pi / 2, 4, 3, 0, "the division count AN must be at least 1"},
        {200, 60, 500, 300, 250, 0, 4, 3, 1, "BranchAngle must lie between 0 and"},
        {200, 60, 500, 300, 250, 3.2, 4, 3, 1, "BranchAngle"},
        {200, 196, 500, 300, 250, Pi / 2, 4, 3, 1, "must not exceed MainInnerD"},
        {200, 220, 500, 300, 250, Pi / 2, 4, 3, 1, "must not exceed MainInnerD"},
        {200, 0, 500, 300, 250, Pi / 2, 4, 3, 1, "BranchInnerD must be greater than 0"},
        {200, 60, 500, 300, 250, Pi / 2, -4, 3, 1, "Maint"},
        {200, 60, 500, 300, 250, Pi / 2, 4, -3, 1, "Brancht"},
        {200, 60, 500, 90, 250, Pi / 2, 4, 3, 2, "BranchLen is too short"},
        {200, 60, 500, 300, 250, Pi - 1e-9, 4, 3, 2, "BranchLen is too short"},
        {200, 60, 500, 300, 10, Pi / 2, 4, 3, 2, "reaches over an end of the main pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        unfoldtest::ExpectRejected(
            [&](host::TGksShapeList& list) {
                TVarDiaCirPipeTee tee(c.MainD, c.BranchD, c.MainLen, c.BranchLen, c.CrossLen, c.Angle, c.Maint,
                                      c.Brancht);
                tee.ExplodeTo(list, 0, 0, c.AN);
            },
            "TVarDiaCirPipeTee", c.fragment);
    }
}

} // namespace
