// Flat pattern of the frustum with parallel, offset end circles.
#include "unfold/TFlatEccentricCone.h"
#include "unfold/UnfoldTestSupport.h"

#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pds;
using host::Pi;
using host::TPoint2D;
using host::TPoint3D;
using testsupport::ExpectPoint;
using namespace unfoldtest;

TEST(TFlatEccentricCone, RightFrustumIsOneAnnularSectorBelowTheApex)
{
    TFlatEccentricCone cone(50, 100, 100, 0);
    TShapes shapes;
    const TPoint2D apex(7, -3);
    cone.ExplodeTo(shapes.List, apex.X, apex.Y, 0); // AN is not used here
    ASSERT_EQ(shapes.Count(), 1);
    const TGksLwPolyline* outline = AsPolyline(shapes[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetLayer(), 0);
    ASSERT_EQ(outline->GetPointCount(), 4);
    const double Ro = 223.6068, Ri = 111.8034;
    EXPECT_NEAR(outline->GetPoint(0).DistanceTo(apex), Ro, 1e-3);
    EXPECT_NEAR(outline->GetPoint(1).DistanceTo(apex), Ro, 1e-3);
    EXPECT_NEAR(outline->GetPoint(2).DistanceTo(apex), Ri, 1e-3);
    EXPECT_NEAR(outline->GetPoint(3).DistanceTo(apex), Ri, 1e-3);
    // Sweep 2.81 rad (161.0 degrees), counter-clockwise on the outer arc,
    // centred on the downward direction.
    const double sweep = 4.0 * std::atan(outline->GetBulge(0));
    EXPECT_NEAR(sweep, 2.8099, 1e-3);
    EXPECT_NEAR(outline->GetBulge(2), -outline->GetBulge(0), 1e-12);
    EXPECT_NEAR(outline->GetPoint(0).X - apex.X, -(outline->GetPoint(1).X - apex.X), 1e-9);
    EXPECT_LT(outline->GetPoint(0).X, apex.X);
    EXPECT_NEAR(outline->GetPoint(0).Y, outline->GetPoint(1).Y, 1e-9);
    // The arcs roll onto the base and top circles; the area is the frustum's.
    const auto outer = outline->GetSegment(0);
    const auto inner = outline->GetSegment(2);
    EXPECT_NEAR(outer.Length(), 2 * Pi * 100, 1e-6);
    EXPECT_NEAR(inner.Length(), 2 * Pi * 50, 1e-6);
    EXPECT_NEAR(outline->Area(), Pi * (50 + 100) * std::sqrt(50.0 * 50 + 100 * 100), 1e-6);
}

TEST(TFlatEccentricCone, OffsetThresholdChoosesTheCase)
{
    struct Case {
        double offset;
        int shapes, vertices, layer;
    };
    const Case cases[] = {
        {0.0005, 1, 4, 0},
        {-0.0005, 1, 4, 0},
        {0.001, 1 + 6, 10, 1},
        {-0.001, 1 + 6, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TFlatEccentricCone cone(50, 100, 100, c.offset);
        TShapes shapes;
        cone.ExplodeTo(shapes.List, 0, 0, 2);
        ASSERT_EQ(shapes.Count(), c.shapes);
        const TGksLwPolyline* outline = AsPolyline(shapes[0]);
        EXPECT_EQ(outline->GetPointCount(), c.vertices);
        EXPECT_EQ(outline->GetLayer(), c.layer);
    }
}

TEST(TFlatEccentricCone, TwoDivisionsGiveTenVerticesAndSixTicks)
{
    TFlatEccentricCone cone(50, 100, 100, 30);
    TShapes shapes;
    cone.ExplodeTo(shapes.List, 0, 0, 2);
    ASSERT_EQ(shapes.Count(), 7);
    const TGksLwPolyline* outline = AsPolyline(shapes[0]);
    ASSERT_EQ(outline->GetPointCount(), 10);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetLayer(), 1);
    const std::vector<TPoint2D> v = Vertices(*outline);
    const auto ticks = Lines(shapes.List);
    ASSERT_EQ(ticks.size(), 6u);
    ExpectMarkLines(ticks, 10);
    // Outline: top L (centre..seam) 0-2, base L (seam..centre) 3-5,
    // base R 6-7, top R 8-9. Element line 2 (centre): top v0, base v5;
    // element line 1 left: top v1, base v4; right: base v6, top v9.
    ExpectPoint(ticks[0]->GetStartPoint(), v[0], 1e-12); // at the top end of the centre line
    ExpectPoint(ticks[1]->GetStartPoint(), v[5], 1e-12); // at its base end
    ExpectPoint(ticks[2]->GetStartPoint(), v[6], 1e-12); // right element line 1, base end
    ExpectPoint(ticks[3]->GetStartPoint(), v[9], 1e-12); // its top end
    ExpectPoint(ticks[4]->GetStartPoint(), v[1], 1e-12); // left element line 1, top end
    ExpectPoint(ticks[5]->GetStartPoint(), v[4], 1e-12); // its base end
    // Each tick points along its element line into the piece.
    EXPECT_NEAR((ticks[0]->GetEndPoint() - v[0]).CrossMul(v[5] - v[0]), 0.0, 1e-9);
    EXPECT_GT((ticks[0]->GetEndPoint() - v[0]).DotMul(v[5] - v[0]), 0.0);
}

// The oblique frustum in space: base circle about the origin, top circle of
// radius R1 about (e, 0, H).
struct TObliqueFrustum {
    double R1, R2, H, e;
    TPoint3D Base(double u) const { return {R2 * std::cos(2 * Pi * u), R2 * std::sin(2 * Pi * u), 0}; }
    TPoint3D Top(double u) const { return {e + R1 * std::cos(2 * Pi * u), R1 * std::sin(2 * Pi * u), H}; }
};

TEST(TFlatEccentricCone, EccentricPatternRollsOntoBothCirclesAndKeepsTheArea)
{
    const TObliqueFrustum cases[] = {
        {50, 100, 100, 30},
        {50, 100, 100, -30},
        {80, 40, 120, 25}, // widening upwards: apex below the base plane
        {0, 60, 90, 20},   // a complete oblique cone
    };
    const int N = 360;
    for (const TObliqueFrustum& f : cases) {
        SCOPED_TRACE(testing::Message() << f.R1 << " " << f.R2 << " " << f.e);
        TFlatEccentricCone cone(f.R1, f.R2, f.H, f.e);
        TShapes shapes;
        cone.ExplodeTo(shapes.List, 10, 20, N);
        ASSERT_EQ(shapes.Count(), 1 + 2 * N + 2 * (N - 1));
        const std::vector<TPoint2D> v = Vertices(*AsPolyline(shapes[0]));
        ASSERT_EQ(v.size(), static_cast<size_t>(4 * N + 2));
        ExpectMarkLines(Lines(shapes.List), 10);
        // Base edge: vertices N + 1 ... 3N + 1; top edge: 0 ... N and 3N + 2 ... 4N + 1.
        EXPECT_NEAR(ChainLength(v, N + 1, 3 * N + 1), 2 * Pi * f.R2, 1e-6);
        const double top = ChainLength(v, 0, N) + ChainLength(v, 3 * N + 2, 4 * N + 1) + v[4 * N + 1].DistanceTo(v[0]);
        EXPECT_NEAR(top, 2 * Pi * f.R1, 1e-6);
        // Both seam edges are the generator at angle 0, the centre line the one at pi.
        const double seam = (f.Top(0) - f.Base(0)).Mag();
        EXPECT_NEAR(v[N].DistanceTo(v[N + 1]), seam, 1e-6);
        EXPECT_NEAR(v[3 * N + 1].DistanceTo(v[3 * N + 2]), seam, 1e-6);
        EXPECT_NEAR(v[0].DistanceTo(v[2 * N + 1]), (f.Top(0.5) - f.Base(0.5)).Mag(), 1e-6);
        EXPECT_NEAR(v[0].X, 10, 1e-12);
        // Developed area against the surface in space.
        const double area = RuledSurfaceArea([&](double u) { return f.Base(u); }, [&](double u) { return f.Top(u); },
                                             20000);
        EXPECT_NEAR(AsPolyline(shapes[0])->Area(), area, area * 1e-4);
    }
}

TEST(TFlatEccentricCone, BasePointShiftsAndRepeatsGiveTheSamePattern)
{
    for (double offset : {0.0, 25.0}) {
        TFlatEccentricCone cone(40, 90, 150, offset);
        ExpectMovesAndRepeats([&](host::TGksShapeList& list, double x, double y) { cone.ExplodeTo(list, x, y, 12); },
                              {123.5, -45.25});
    }
}

TEST(TFlatEccentricCone, DimensionsThatMakeNoPieceAreRejected)
{
    struct Case {
        const char* what;
        double top, base, height, offset;
        int AN;
    };
    const Case cases[] = {
        {"no divisions", 50, 100, 100, 30, 0},
        {"equal radii: apex at infinity", 100, 100, 100, 30, 8},
        {"base not larger than top without offset", 100, 100, 100, 0, 8},
        {"base smaller than top without offset", 120, 100, 100, 0, 8},
        {"zero height", 50, 100, 0, 30, 8},
        {"zero height without offset", 50, 100, 0, 0, 8},
        {"negative top radius", -5, 100, 100, 30, 8},
        {"zero base radius", 50, 0, 100, 30, 8},
        {"non-finite offset", 50, 100, 100, std::nan(""), 8},
        {"base step wider than the fan can close", 50, 100, 1, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFlatEccentricCone cone(c.top, c.base, c.height, c.offset);
        ExpectRejected([&](host::TGksShapeList& list) { cone.ExplodeTo(list, 0, 0, c.AN); }, "TFlatEccentricCone");
    }
}

} // namespace
