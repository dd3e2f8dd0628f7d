/*
 * Checks the plane geometry types on small figures whose results can be worked out by hand. Arcs
 * are built from end points and an angle, from a centre, or from three points, and the forms are
 * held against one another. Matrices, lines, rectangles and circles are judged by the points and
 * sizes they give. The tests share no state, and computed points are compared through one helper
 * that allows for rounding.
 */
#include "host/gks/Cadtypes.h"

#include <gtest/gtest.h>

#include "support/GeometryAsserts.h"

#include <cmath>

using namespace pds::host;

namespace {

// Points of this file compare to 1e-12 unless a test says otherwise.
void ExpectPoint(const TPoint2D& actual, const TPoint2D& expected, double tol = 1e-12)
{
    testsupport::ExpectPoint(actual, expected, tol);
}

} // namespace

TEST(Cadtypes, PointAngleRunsCounterClockwiseFromZeroToTwoPi)
{
    EXPECT_DOUBLE_EQ(TPoint2D(0, 1).Angle(), Pi / 2);
    EXPECT_DOUBLE_EQ(TPoint2D(-1, 0).Angle(), Pi);
    EXPECT_DOUBLE_EQ(TPoint2D(0, -1).Angle(), 1.5 * Pi);
    EXPECT_DOUBLE_EQ(TPoint2D::FZero.Angle(), 0.0);
    EXPECT_DOUBLE_EQ(TPoint2D(3, 4).Mag(), 5.0);
    EXPECT_DOUBLE_EQ((TPoint3D(1, 2, 3) - TPoint3D(0, 0, 1)).MagSqr(), 9.0);
}

// Each case gives the arc by its end points and included angle and the
// centre form it must equal.
TEST(Cadtypes, ArcCreateAngleMatchesCentreForm)
{
    struct Case {
        double angle;
        TPoint2D centre;
        double startAngle;
    };
    const TPoint2D s(1, 0), e(0, 1);
    // The sign of the angle picks the side of the chord. For -Pi / 2 the centre is (1, 1): the
    // start (1, 0) lies straight below it at 1.5 * Pi, and a quarter turn clockwise ends at Pi,
    // which is (0, 1).
    const Case cases[] = {
        {Pi / 2, {0, 0}, 0.0},             // quarter, counter-clockwise
        {-Pi / 2, {1, 1}, 1.5 * Pi},       // quarter, clockwise
        {1.5 * Pi, {1, 1}, 1.5 * Pi},      // three quarters, counter-clockwise
        {-1.5 * Pi, {0, 0}, 0.0},          // three quarters, clockwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const TArc2D arc = TArc2D::CreateAngle(s, e, c.angle);
        ExpectPoint(arc.Center(), c.centre);
        EXPECT_NEAR(arc.Radius(), 1.0, 1e-12);
        EXPECT_NEAR(arc.StartAngle(), c.startAngle, 1e-12);
        EXPECT_DOUBLE_EQ(arc.SweepAngle(), c.angle);
        EXPECT_EQ(arc.StartPoint(), s); // the given points are kept exactly
        EXPECT_EQ(arc.EndPoint(), e);
        // Going back from centre form must reach the same end points, here within rounding because
        // they are computed.
        const TArc2D byCentre(c.centre, 1.0, c.startAngle, c.angle);
        ExpectPoint(byCentre.StartPoint(), s);
        ExpectPoint(byCentre.EndPoint(), e);
        ExpectPoint(byCentre.MidPoint(), arc.MidPoint());
        EXPECT_NEAR(arc.Length(), std::abs(c.angle), 1e-12);
    }
}

TEST(Cadtypes, ArcThroughThreePointsFollowsTheTurnOfThePoints)
{
    TArc2D ccw, cw, none;
    ASSERT_TRUE(TArc2D::CreateThreePoints({1, 0}, {0, 1}, {-1, 0}, ccw));
    ExpectPoint(ccw.Center(), {0, 0});
    EXPECT_NEAR(ccw.SweepAngle(), Pi, 1e-12);
    ASSERT_TRUE(TArc2D::CreateThreePoints({-1, 0}, {0, 1}, {1, 0}, cw));
    EXPECT_NEAR(cw.SweepAngle(), -Pi, 1e-12);
    EXPECT_NEAR(cw.Bulge(), -1.0, 1e-12);
    // Through the point below: three quarters of a turn, clockwise.
    TArc2D big;
    ASSERT_TRUE(TArc2D::CreateThreePoints({1, 0}, {0, -1}, {0, 1}, big));
    EXPECT_NEAR(big.SweepAngle(), -1.5 * Pi, 1e-12);
    // Points on one straight line lie on no circle, so creation reports failure.
    EXPECT_FALSE(TArc2D::CreateThreePoints({0, 0}, {1, 1}, {2, 2}, none));
}

TEST(Cadtypes, ArcBoundBoxIncludesTheExtremePointsOnTheArc)
{
    struct Case {
        double start, sweep;
        TRect2D box;
    };
    const double h = std::sqrt(0.5);
    // The boxes are given for a centre at the origin. In the second case the arc runs from -Pi / 4
    // to Pi / 4: both ends have x = h, but angle 0 between them pushes the right edge out to 1.
    const Case cases[] = {
        {0.0, Pi / 2, {{0, 0}, {1, 1}}},                 // no extreme inside
        {-Pi / 4, Pi / 2, {{h, -h}, {1, h}}},            // passes angle 0
        {Pi / 4, Pi, {{-1, -h}, {h, 1}}},                // passes pi/2 and pi
        {Pi / 4, -Pi, {{-h, -1}, {1, h}}},               // clockwise: passes 0 and 3pi/2
        {0.1, 2 * Pi - 0.2, {{-1, -1}, {std::cos(0.1), 1}}}, // nearly full: misses angle 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const TRect2D box = TArc2D({5, 5}, 1.0, c.start, c.sweep).GetBoundBox();
        ExpectPoint(box.P1, c.box.P1 + TPoint2D(5, 5));
        ExpectPoint(box.P2, c.box.P2 + TPoint2D(5, 5));
    }
}

TEST(Cadtypes, MatrixComposesEachStepAfterTheOnesBefore)
{
    const TPoint2D p(1, 0);
    // Order matters: turning first takes (1, 0) to (0, 1) and then to (10, 1), while moving first
    // gives (11, 0), which turns to (0, 11).
    ExpectPoint(TMatrix2D::Create().Rotate(Pi / 2).Translate(10, 0).Transform(p), {10, 1});
    ExpectPoint(TMatrix2D::Create().Translate(10, 0).Rotate(Pi / 2).Transform(p), {0, 11});
    ExpectPoint(TMatrix2D::Create().Scale(2, 3).Translate(1, 1).Transform({1, 1}), {3, 4});
    ExpectPoint(TMatrix2D::Create().Translate(1, 1).Scale(2, 3).Transform({1, 1}), {4, 6});
    // The point lies 4 left of the pivot, so half a turn puts it 4 right, at x = 9.
    ExpectPoint(TMatrix2D::Create().Rotate(Pi, {5, 0}).Transform(p), {9, 0});

    TMatrix2D m = TMatrix2D::Create().Rotate(0.3).Scale(2, -1).Translate(4, 5);
    TMatrix2D inv;
    ASSERT_TRUE(m.Invert(inv));
    ExpectPoint(inv.Transform(m.Transform({7, -3})), {7, -3}, 1e-12);
    EXPECT_TRUE(m.IsMirror());
    EXPECT_FALSE(m.IsSimilarity());
    // Equal scale sizes are enough for a similarity; the differing signs make it a mirror without
    // changing that.
    EXPECT_TRUE(TMatrix2D::Create().Rotate(0.3).Scale(2, -2).IsSimilarity());
}

TEST(Cadtypes, LineCrossIntersectsInfiniteLinesAndRejectsParallels)
{
    TPoint2D x(-1, -1);
    ASSERT_TRUE(TLine2D({0, 0}, {1, 1}).Cross(TLine2D({4, 0}, {3, 1}), x)); // beyond both segments' ends
    ExpectPoint(x, {2, 2});
    const TPoint2D before = x;
    // Both lines have slope 1. A failed crossing must leave the output point as it was.
    EXPECT_FALSE(TLine2D({0, 0}, {1, 1}).Cross(TLine2D({0, 1}, {2, 3}), x));
    EXPECT_EQ(x, before);
}

TEST(Cadtypes, RectStartsEmptyAndGrowsByExtend)
{
    TRect2D r;
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Width(), 0.0);
    EXPECT_EQ(r.AreaAbs(), 0.0);
    r.Extend({3, -1});
    EXPECT_FALSE(r.IsEmpty());
    // One point makes the rectangle non-empty although its area is still zero.
    EXPECT_EQ(r.AreaAbs(), 0.0);
    r.Extend({-2, 4});
    EXPECT_EQ(r.P1, TPoint2D(-2, -1));
    EXPECT_EQ(r.XMinYMax(), TPoint2D(-2, 4));
    EXPECT_EQ(r.XMaxYMin(), TPoint2D(3, -1));
    EXPECT_DOUBLE_EQ(r.Height(), 5.0);
    EXPECT_DOUBLE_EQ(r.AreaAbs(), 25.0);
    EXPECT_EQ(TRect2D({5, 1}, {1, 5}).P1, TPoint2D(1, 1));
}

TEST(Cadtypes, CirclePointAtAngle)
{
    const TCircle2D c({1, 2}, 10);
    ExpectPoint(c.PointAtAngle(Pi / 2), {1, 12}, 1e-12);
    ExpectPoint(c.PointAtAngle(Pi), {-9, 2}, 1e-12);
}
