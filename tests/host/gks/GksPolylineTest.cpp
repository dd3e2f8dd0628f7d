/*
 * Checks polylines that store each segment as a start vertex plus a bulge, the tangent of a
 * quarter of the arc's sweep, positive for counterclockwise and 0 for a straight line. Paths are
 * built from lines, arcs or bare vertices, then closed, reversed or transformed, and read back as
 * segments, lengths, areas and boxes. The bulge at index i belongs to the segment that leaves
 * vertex i, so the last vertex's bulge matters only once the path is closed.
 */
#include "host/gks/Cadgks.h"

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

TEST(GksPolyline, HalfCircleThroughThreePointsHasBulgeOneLengthAndArea)
{
    TGksLwPolyline p;
    p.AddArc({10, 0}, {0, 10}, {-10, 0});
    ASSERT_EQ(p.GetPointCount(), 2);
    // A half circle sweeps Pi, and tan(Pi / 4) is 1.
    EXPECT_NEAR(p.GetBulge(0), 1.0, 1e-12);
    EXPECT_EQ(p.GetBulge(1), 0.0);
    EXPECT_NEAR(p.Length(), 10 * Pi, 1e-9);
    EXPECT_EQ(p.Area(), 0.0); // open

    p.SetFlagBit(0, true); // the diameter closes it
    EXPECT_TRUE(p.IsClosed());
    // Closing adds a segment without adding a vertex: the straight one from (-10, 0) back to (10,
    // 0), 20 long.
    ASSERT_EQ(p.GetSemgentCount(), 2);
    EXPECT_NEAR(p.Length(), 10 * Pi + 20, 1e-9);
    EXPECT_NEAR(p.Area(), 50 * Pi, 1e-9);
    // Positive because the path runs counterclockwise; the half disc of radius 10 has area 50 *
    // Pi.
    EXPECT_NEAR(p.SignedArea(), 50 * Pi, 1e-9);

    const TGksSegment arc = p.GetSegment(0);
    EXPECT_EQ(arc.StartPoint, TPoint2D(10, 0));
    EXPECT_EQ(arc.EndPoint, TPoint2D(-10, 0));
    EXPECT_TRUE(arc.IsArc);
    ExpectPoint(arc.Center, {0, 0}, 1e-12);
    EXPECT_NEAR(arc.Radius, 10, 1e-12);
    const TGksSegment closing = p.GetSegment(1);
    EXPECT_FALSE(closing.IsArc);
    EXPECT_EQ(closing.EndPoint, TPoint2D(10, 0));

    // The box holds the top of the arc, not just the vertices.
    const TRect2D box = p.GetBoundBox();
    EXPECT_NEAR(box.Top(), 10, 1e-12);
    EXPECT_NEAR(box.Bottom(), 0, 1e-12);
}

// Covers both directions and a sweep beyond half a turn, where the bulge exceeds 1: for 1.5 * Pi
// it is about 2.414.
TEST(GksPolyline, ArcBulgeIsTanOfQuarterSweepSignedByDirection)
{
    struct Case {
        double sweep;
        double bulge;
    };
    const Case cases[] = {
        {Pi / 2, std::tan(Pi / 8)},
        {-Pi / 2, -std::tan(Pi / 8)},
        {1.5 * Pi, std::tan(3 * Pi / 8)},
        {-Pi, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        TGksLwPolyline p;
        p.AddArc(TArc2D({0, 0}, 5, 0.0, c.sweep));
        ASSERT_EQ(p.GetPointCount(), 2);
        EXPECT_NEAR(p.GetBulge(0), c.bulge, 1e-12);
        ExpectPoint(p.GetPoint(1), {5 * std::cos(c.sweep), 5 * std::sin(c.sweep)}, 1e-12);
        // The segment read back is the same arc.
        const TGksSegment s = p.GetSegment(0);
        // Reading back inverts the formula, sweep = 4 * atan(bulge). For -Pi the end points are
        // the same as for +Pi, so only the sign of the bulge tells which side the arc is on.
        EXPECT_NEAR(s.SweepAngle, c.sweep, 1e-12);
        EXPECT_NEAR(s.Radius, 5, 1e-12);
        EXPECT_NEAR(s.Length(), 5 * std::abs(c.sweep), 1e-9);
    }
}

TEST(GksPolyline, AddArcAndAddLineJoinTheCurrentEnd)
{
    TGksLwPolyline p;
    p.AddLine({0, 0}, {10, 0});
    p.AddArc(TArc2D::CreateAngle({10, 0}, {10, 10}, Pi)); // starts at the end: joins
    p.AddLine({10, 10}, {0, 10});
    p.AddLine({0, 10}, {0, 10}); // nothing new
    // Each piece that starts at the current end adds just its own end point, and the zero-length
    // line adds none, leaving (0, 0), (10, 0), (10, 10) and (0, 10).
    ASSERT_EQ(p.GetPointCount(), 4);
    EXPECT_EQ(p.GetBulge(0), 0.0);
    EXPECT_NEAR(p.GetBulge(1), 1.0, 1e-12);
    EXPECT_EQ(p.GetBulge(2), 0.0);
    EXPECT_EQ(p.GetEndPoint(), TPoint2D(0, 10));

    // An arc that starts elsewhere leaves a straight gap segment.
    p.AddArc(TArc2D({-5, 0}, 5, Pi / 2, Pi / 2));
    // The arc starts at (-5, 5), away from the current end (0, 10), so both its ends are added.
    // Its bulge sits on vertex 4, and the gap from vertex 3 stays straight.
    ASSERT_EQ(p.GetPointCount(), 6);
    ExpectPoint(p.GetPoint(4), {-5, 5});
    EXPECT_NEAR(p.GetBulge(4), std::tan(Pi / 8), 1e-12);

    // Closing square with a half circle bulging out on the right side.
    TGksLwPolyline sq;
    sq.AddLine({0, 0}, {10, 0});
    sq.AddArc({10, 0}, {15, 5}, {10, 10});
    sq.AddLine({10, 10}, {0, 10});
    sq.AddLine({0, 10}, {0, 0});
    EXPECT_TRUE(sq.CheckClosed());
    // The last line ended on the first point again; CheckClosed removed that fifth vertex and lets
    // the closing segment take its place.
    EXPECT_EQ(sq.GetPointCount(), 4);
    // The bulge adds half a disc of radius 5, 12.5 * Pi, to the 10 x 10 square.
    EXPECT_NEAR(sq.Area(), 100 + 12.5 * Pi, 1e-9);
}

// One segment cannot hold a full turn: its ends coincide, and the tangent of Pi / 2 has no finite
// value.
TEST(GksPolyline, FullCircleArcBecomesTwoHalves)
{
    TGksLwPolyline p;
    p.AddArc(TArc2D({0, 0}, 2, 0.0, 2 * Pi));
    ASSERT_EQ(p.GetPointCount(), 3);
    EXPECT_NEAR(p.GetBulge(0), 1.0, 1e-12);
    EXPECT_NEAR(p.GetBulge(1), 1.0, 1e-12);
    EXPECT_TRUE(p.CheckClosed());
    // The third vertex repeated the first, so two remain, each with the bulge of one half circle.
    EXPECT_EQ(p.GetPointCount(), 2);
    EXPECT_NEAR(p.Area(), 4 * Pi, 1e-9);
}

TEST(GksPolyline, CheckClosedDropsARepeatedFirstPointOnly)
{
    TGksLwPolyline p;
    for (const TPoint2D& v : {TPoint2D(0, 0), TPoint2D(4, 0), TPoint2D(4, 3), TPoint2D(0, 1e-9)})
        p.AddPoint(v);
    EXPECT_TRUE(p.CheckClosed());
    // The last vertex is only 1e-9 from the first and goes, leaving a 4 x 3 right triangle of area
    // 6. The gap of 0.01 in the second path is too wide to count as closed.
    EXPECT_EQ(p.GetPointCount(), 3);
    EXPECT_NEAR(p.Area(), 6.0, 1e-12);
    EXPECT_EQ(p.GetSemgentCount(), 3);

    TGksLwPolyline open;
    for (const TPoint2D& v : {TPoint2D(0, 0), TPoint2D(4, 0), TPoint2D(4, 3), TPoint2D(0, 0.01)})
        open.AddPoint(v);
    EXPECT_FALSE(open.CheckClosed());
    EXPECT_EQ(open.GetPointCount(), 4);
    EXPECT_EQ(open.GetSemgentCount(), 3);
}

// Backwards, each arc must change the sign of its bulge and hang on the vertex that used to be its
// end. The unequal bulges 0.5, -0.3 and 0.2 would expose one left on the wrong vertex.
TEST(GksPolyline, ReverseRunsTheSamePathBackwards)
{
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        TGksLwPolyline p;
        p.AddPoint({0, 0}, 0.0);
        p.AddPoint({10, 0}, 0.5);
        p.AddPoint({10, 10}, -0.3);
        // In the open case no segment leaves the last vertex, so its bulge stays 0; closed, it
        // shapes the segment back to the start.
        p.AddPoint({0, 10}, closed ? 0.2 : 0.0);
        p.SetClosed(closed);
        TGksLwPolyline r = p;
        r.Reverse();
        EXPECT_NEAR(r.SignedArea(), -p.SignedArea(), 1e-9);
        EXPECT_NEAR(r.Length(), p.Length(), 1e-9);
        const TDynPoints2D a = p.GetCurvePoints(0.001), b = r.GetCurvePoints(0.001);
        ASSERT_EQ(a.size(), b.size());
        // Point i of the original must match point i counted from the end of the reversed path.
        for (size_t i = 0; i < a.size(); ++i)
            ExpectPoint(b[b.size() - 1 - i], a[i], 1e-9);
    }
}

TEST(GksPolyline, MirrorFlipsBulgesAndStretchFlattensArcs)
{
    TGksLwPolyline p;
    p.AddArc({10, 0}, {0, 10}, {-10, 0});
    p.SetClosed(true);

    TGksLwPolyline m = p;
    m.Transform(TMatrix2D().Scale(1, -1));
    // The mirror swaps the direction, so the half circle now hangs below the x axis and reaches y
    // = -10.
    EXPECT_NEAR(m.GetBulge(0), -1.0, 1e-12);
    EXPECT_NEAR(m.GetBoundBox().Bottom(), -10, 1e-12);
    EXPECT_NEAR(m.Area(), p.Area(), 1e-9);

    TGksLwPolyline s = p;
    s.Transform(TMatrix2D().Scale(2, 1));
    // A stretched circle is an ellipse, which no bulge can describe, so the arc turns into many
    // short straight segments.
    EXPECT_GT(s.GetPointCount(), 10);
    for (int i = 0; i < s.GetPointCount(); ++i)
        EXPECT_EQ(s.GetBulge(i), 0.0);
    // The exact half ellipse has area 100 * Pi; the tolerance leaves room for the chords.
    EXPECT_NEAR(s.Area(), 2 * p.Area(), 0.05); // half ellipse 20 x 10
    EXPECT_NEAR(s.GetBoundBox().Top(), 10, 0.001);
}

TEST(GksPolyline, DegenerateWhenEverythingFitsInTheTolerance)
{
    TGksLwPolyline one;
    one.AddPoint(1, 1);
    // A single vertex has no extent at all.
    EXPECT_TRUE(one.IsDegenerate(0.01));

    TGksLwPolyline tiny;
    tiny.AddPoint(0, 0);
    tiny.AddPoint(0.005, 0.005);
    EXPECT_TRUE(tiny.IsDegenerate(0.01));

    TGksLwPolyline line;
    line.AddPoint(0, 0);
    line.AddPoint(1, 0);
    EXPECT_FALSE(line.IsDegenerate(0.01));

    // Two coincident vertices with a bulge are a small circle, not a point.
    TGksLwPolyline circle;
    circle.AddPoint(0, 0, 1.0);
    circle.AddPoint(1, 0, 1.0);
    circle.SetClosed(true);
    // Two bulges of 1 over vertices 1 apart make a circle of radius 0.5, far larger than the
    // tolerance.
    EXPECT_FALSE(circle.IsDegenerate(0.01));
}
