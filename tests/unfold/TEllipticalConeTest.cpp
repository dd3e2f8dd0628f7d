// Flat pattern of the cone over an elliptical base: a fan of triangles.
#include "unfold/TEllipticalCone.h"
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

// Ramanujan's second approximation of an ellipse's perimeter (semi-axes a, b).
double EllipsePerimeter(double a, double b)
{
    const double h = std::pow((a - b) / (a + b), 2);
    return Pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

TEST(TEllipticalCone, ThreeDivisionsGiveFourteenVerticesAndElevenTicks)
{
    TEllipticalCone cone(300, 200, 250, 2);
    TShapes shapes;
    const TPoint2D apex(4, 5);
    cone.ExplodeTo(shapes.List, apex.X, apex.Y, 3);
    EXPECT_EQ(cone.LnList().size(), 4u);
    EXPECT_EQ(cone.PtsBaseL().size(), 7u);
    EXPECT_EQ(cone.PtsBaseR().size(), 7u);
    ASSERT_EQ(shapes.Count(), 1 + 11);
    const TGksLwPolyline* outline = AsPolyline(shapes[0]);
    ASSERT_EQ(outline->GetPointCount(), 14);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetLayer(), 0);
    const std::vector<TPoint2D> v = Vertices(*outline);
    ExpectPoint(v[0], apex, 1e-12);
    // The short-axis generator hangs straight down from the apex, in the middle.
    EXPECT_NEAR(v[7].X, apex.X, 1e-12);
    EXPECT_GT(v[1].X, v[13].X); // right seam end first, left seam end last
    const auto ticks = Lines(shapes.List);
    ExpectMarkLines(ticks, 10);
    // Ticks from the base edge towards the apex: right half from the seam in,
    // the centre point once, then the left half out.
    for (size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(ticks[i]->GetStartPoint(), v[2 + i], 1e-12);
        EXPECT_NEAR(ticks[i]->GetEndPoint().DistanceTo(apex), v[2 + i].DistanceTo(apex) - 10, 1e-9);
    }
}

TEST(TEllipticalCone, EdgesSeamsAndAreaMatchTheConeInSpace)
{
    struct Case {
        double longLen, shortLen, height, t;
    };
    const Case cases[] = {{300, 200, 250, 2}, {500, 120, 90, 0}, {150, 150, 100, 3}};
    const int N = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longLen);
        TEllipticalCone cone(c.longLen, c.shortLen, c.height, c.t);
        TShapes shapes;
        cone.ExplodeTo(shapes.List, 0, 0, N);
        const TGksLwPolyline* outline = AsPolyline(shapes[0]);
        const std::vector<TPoint2D> v = Vertices(*outline);
        ASSERT_EQ(v.size(), static_cast<size_t>(4 * N + 2));
        const double a = (c.longLen + c.t) / 2, b = (c.shortLen + c.t) / 2; // mid-surface semi-axes
        // The base edge rolls onto the mid-surface ellipse.
        EXPECT_NEAR(ChainLength(v, 1, v.size() - 1), EllipsePerimeter(a, b), 1e-6 * EllipsePerimeter(a, b));
        // The seam edges are both the generator at the end of the short axis.
        const double seam = std::hypot(b, c.height);
        EXPECT_NEAR(v[0].DistanceTo(v[1]), seam, 1e-6);
        EXPECT_NEAR(v.back().DistanceTo(v[0]), seam, 1e-6);
        // The generator at the end of the long axis lies a quarter round from the seam.
        EXPECT_NEAR(v[1 + N].DistanceTo(v[0]), std::hypot(a, c.height), 1e-6);
        const TPoint3D apex(0, 0, c.height);
        const double area = RuledSurfaceArea(
            [&](double u) { return TPoint3D(a * std::cos(2 * Pi * u), b * std::sin(2 * Pi * u), 0); },
            [&](double) { return apex; }, 20000);
        EXPECT_NEAR(outline->Area(), area, area * 1e-4);
    }
}

TEST(TEllipticalCone, GeneratorsStandAtEqualArcLengthsOfTheKernelEllipse)
{
    struct Case {
        double longLen, shortLen, height, t;
    };
    const Case cases[] = {{300, 200, 250, 2}, {1000, 40, 90, 0}, {200, 300, 120, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longLen);
        TEllipticalCone cone(c.longLen, c.shortLen, c.height, c.t);
        cone.SetDivisionCount(24);
        cone.CalcParamsLn();
        // The mid-surface ellipse of the kernel, from the end of the long axis.
        host::TGksPolyBezier ellipse;
        const double a = c.longLen + c.t;
        ellipse.SetAsEllipse({0, 0}, {a / 2, 0}, std::abs((c.shortLen + c.t) / a), 0, 2 * Pi);
        EXPECT_NEAR(cone.StepS(), ellipse.CurveLength() / 24 / 4, 1e-9);
        ASSERT_EQ(cone.LnList().size(), 25u);
        for (int i = 0; i <= 24; ++i) {
            const TPoint2D P = ellipse.PointAtParam(ellipse.ParamAtLength(i * cone.StepS(), host::DefTol));
            EXPECT_NEAR(cone.LnList()[static_cast<size_t>(i)], std::hypot(P.Mag(), c.height), 1e-6) << i;
        }
    }
}

TEST(TEllipticalCone, EqualAxesGiveTheCircularSector)
{
    TEllipticalCone cone(100, 100, 100, 0);
    TShapes shapes;
    cone.ExplodeTo(shapes.List, 0, 0, 60);
    const std::vector<TPoint2D> v = Vertices(*AsPolyline(shapes[0]));
    const double L = std::hypot(50.0, 100.0);
    for (size_t i = 1; i < v.size(); ++i)
        EXPECT_NEAR(v[i].DistanceTo(v[0]), L, 1e-9) << i;
    // The whole fan spans the sector angle 2·pi·r / L.
    const double spanned = std::atan2(v[1].X, -v[1].Y) + std::atan2(-v.back().X, -v.back().Y);
    EXPECT_NEAR(spanned, 2 * Pi * 50 / L, 1e-3);
}

TEST(TEllipticalCone, BasePointShiftsAndRepeatsGiveTheSamePattern)
{
    TEllipticalCone cone(400, 250, 180, 1.5);
    ExpectMovesAndRepeats([&](host::TGksShapeList& list, double x, double y) { cone.ExplodeTo(list, x, y, 8); },
                          {300, -120});
}

TEST(TEllipticalCone, DimensionsThatMakeNoPieceAreRejected)
{
    struct Case {
        const char* what;
        double longLen, shortLen, height, t;
        int AN;
    };
    const Case cases[] = {
        {"no divisions", 300, 200, 250, 2, 0},
        {"one division a quarter: a pyramid, not the cone", 300, 200, 250, 2, 1},
        {"zero height", 300, 200, 0, 2, 8},
        {"zero short axis", 300, 0, 250, 0, 8},
        {"negative long axis", -300, 200, 250, 0, 8},
        {"negative thickness", 300, 200, 250, -2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEllipticalCone cone(c.longLen, c.shortLen, c.height, c.t);
        ExpectRejected([&](host::TGksShapeList& list) { cone.ExplodeTo(list, 0, 0, c.AN); }, "TEllipticalCone");
    }
    // The public steps check as well: no lengths for a division count of 0,
    // no points without lengths.
    TEllipticalCone cone(300, 200, 250, 2);
    EXPECT_THROW(cone.CalcParamsLn(), EUnfoldError);
    cone.SetDivisionCount(4);
    EXPECT_THROW(cone.CalcUnfoldPts(0, 0), EUnfoldError);
    cone.CalcParamsLn();
    EXPECT_NO_THROW(cone.CalcUnfoldPts(0, 0));
    EXPECT_EQ(cone.PtsBaseL().size(), 9u);
}

} // namespace
