// Flat pattern of the offset frustum with one tilted end, by triangulation.
#include "unfold/TSlopeEccentricCone.h"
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

// The piece in space: base circle of radius R1 about the origin, top circle of
// radius R2 about (b, 0, h); the tilted circle turned by Q about its diameter
// along y. u in [0, 1) runs once around, u = 0 at +x.
struct TSlopedFrustum {
    double R1, R2, Q, b, h;
    bool isTop;
    TPoint3D Base(double u) const
    {
        const double c = std::cos(2 * Pi * u), s = std::sin(2 * Pi * u);
        if (isTop)
            return {R1 * c, R1 * s, 0};
        return {R1 * c * std::cos(Q), R1 * s, R1 * c * std::sin(Q)};
    }
    TPoint3D Top(double u) const
    {
        const double c = std::cos(2 * Pi * u), s = std::sin(2 * Pi * u);
        if (isTop)
            return {b + R2 * c * std::cos(Q), R2 * s, h - R2 * c * std::sin(Q)};
        return {b + R2 * c, R2 * s, h};
    }
};

struct TSlopePattern {
    std::vector<TPoint2D> v;
    int N;
    // Left half, element line i = 0 (seam) ... N (centre).
    TPoint2D B(int i) const { return v[static_cast<size_t>(N - i)]; }
    TPoint2D T(int i) const { return v[static_cast<size_t>(N + 1 + i)]; }
};

TEST(TSlopeEccentricCone, FourDivisionsGiveEighteenVerticesAndFourteenTicks)
{
    TSlopeEccentricCone cone(100, 60, 0.3, 20, 150, true);
    TShapes shapes;
    cone.ExplodeTo(shapes.List, 5, 6, 4);
    ASSERT_EQ(shapes.Count(), 1 + 14);
    const TGksLwPolyline* outline = AsPolyline(shapes[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetPointCount(), 18);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetLayer(), 0);
    const auto ticks = Lines(shapes.List);
    ASSERT_EQ(ticks.size(), 14u);
    ExpectMarkLines(ticks, 10);
    // The centre line stands upright on the base point. Ticks: element lines
    // 1 ... N of the left half (top end first), then N − 1 ... 1 of the right.
    const TSlopePattern p{Vertices(*outline), 4};
    ExpectPoint(p.B(4), {5, 6}, 1e-12);
    EXPECT_NEAR(p.T(4).X, 5, 1e-12);
    ExpectPoint(ticks[0]->GetStartPoint(), p.T(1), 1e-9);
    ExpectPoint(ticks[1]->GetStartPoint(), p.B(1), 1e-9);
    ExpectPoint(ticks[6]->GetStartPoint(), p.T(4), 1e-9);
    ExpectPoint(ticks[7]->GetStartPoint(), p.B(4), 1e-9);
    // Then the right half from element line N − 1 down to 1.
    ExpectPoint(ticks[8]->GetStartPoint(), MirrorX(p.B(3), 5), 1e-9);
    ExpectPoint(ticks[9]->GetStartPoint(), MirrorX(p.T(3), 5), 1e-9);
}

TEST(TSlopeEccentricCone, ElementLinesAndDiagonalsKeepTheirLengthsInSpace)
{
    // Odd counts with an offset put one diagonal across the quarter point.
    const TSlopedFrustum pieces[] = {
        {100, 60, 0.3, 40, 150, true},  {100, 60, 0.3, 40, 150, false}, {80, 120, -0.4, -35, 200, true},
        {80, 120, 0.25, 60, 200, false}, {100, 60, 0.0, 40, 150, true},
    };
    for (const TSlopedFrustum& f : pieces) {
        for (int N : {4, 5, 7, 12, 13}) {
            SCOPED_TRACE(testing::Message() << "b " << f.b << " Q " << f.Q << " top " << f.isTop << " N " << N);
            TSlopeEccentricCone cone(f.R1, f.R2, f.Q, f.b, f.h, f.isTop);
            TShapes shapes;
            cone.ExplodeTo(shapes.List, 0, 0, N);
            const TSlopePattern p{Vertices(*AsPolyline(shapes[0])), N};
            auto at = [&](int i) { return 0.5 * i / N; }; // element line i at the angle i·pi/N
            for (int i = 0; i <= N; ++i)
                EXPECT_NEAR(p.B(i).DistanceTo(p.T(i)), (f.Top(at(i)) - f.Base(at(i))).Mag(), 1e-9) << "line " << i;
            for (int i = 1; i <= N; ++i)
                EXPECT_NEAR(p.B(i).DistanceTo(p.T(i - 1)), (f.Top(at(i - 1)) - f.Base(at(i))).Mag(), 1e-9)
                    << "diagonal " << i;
            // The edges roll onto the true circles.
            EXPECT_NEAR(p.B(0).DistanceTo(p.B(1)), f.R1 * Pi / N, 1e-9);
            EXPECT_NEAR(p.T(0).DistanceTo(p.T(1)), f.R2 * Pi / N, 1e-9);
        }
    }
}

TEST(TSlopeEccentricCone, DevelopedAreaAndGirthsMatchThePieceInSpace)
{
    const TSlopedFrustum pieces[] = {{100, 60, 0.3, 40, 150, true}, {80, 120, 0.25, 60, 200, false}};
    for (const TSlopedFrustum& f : pieces) {
        for (int N : {360, 361}) {
            SCOPED_TRACE(N);
            TSlopeEccentricCone cone(f.R1, f.R2, f.Q, f.b, f.h, f.isTop);
            TShapes shapes;
            cone.ExplodeTo(shapes.List, 0, 0, N);
            const TGksLwPolyline* outline = AsPolyline(shapes[0]);
            const std::vector<TPoint2D> v = Vertices(*outline);
            // Base edge: vertices 0 ... N (left) and 3N + 1 ... 4N + 1 (right) back to 0.
            const double base =
                ChainLength(v, 0, N) + ChainLength(v, 3 * N + 2, 4 * N + 1) + v[4 * N + 1].DistanceTo(v[0]);
            EXPECT_NEAR(base, 2 * Pi * f.R1, 1e-6);
            EXPECT_NEAR(ChainLength(v, N + 1, 3 * N + 1), 2 * Pi * f.R2, 1e-6);
            // The two seam edges meet in the piece: equal lengths.
            EXPECT_NEAR(v[N].DistanceTo(v[N + 1]), v[3 * N + 1].DistanceTo(v[3 * N + 2]), 1e-9);
            const double area = RuledSurfaceArea([&](double u) { return f.Base(u); },
                                                 [&](double u) { return f.Top(u); }, 20000);
            EXPECT_NEAR(outline->Area(), area, area * 1e-4);
        }
    }
}

TEST(TSlopeEccentricCone, WithoutTiltAndOffsetItIsTheRightFrustumSector)
{
    const double R1 = 100, R2 = 50, h = 100;
    TSlopeEccentricCone cone(R1, R2, 0, 0, h, true);
    TShapes shapes;
    const int N = 120;
    cone.ExplodeTo(shapes.List, 3, 4, N);
    const TSlopePattern p{Vertices(*AsPolyline(shapes[0])), N};
    const double s = std::hypot(R1 - R2, h);
    const double Ro = R1 * s / (R1 - R2);
    const TPoint2D apex(3, 4 + Ro);
    ExpectPoint(p.B(N), {3, 4}, 1e-12);
    for (int i = 0; i <= N; ++i) {
        EXPECT_NEAR(p.B(i).DistanceTo(apex), Ro, 0.05) << i;
        EXPECT_NEAR(p.T(i).DistanceTo(apex), Ro - s, 0.05) << i;
    }
    // Half the sector's angle at the seam, as for the exact sector.
    const double half = std::atan2(-(p.B(0).X - apex.X), -(p.B(0).Y - apex.Y));
    EXPECT_NEAR(std::abs(half), Pi * R1 / Ro, 1e-3);
}

TEST(TSlopeEccentricCone, WidthAndHeightDescribeTheLastPattern)
{
    TSlopeEccentricCone cone(100, 60, 0.3, 40, 150, true);
    EXPECT_EQ(cone.Width(), 0.0);
    EXPECT_EQ(cone.Height(), 0.0);
    EXPECT_EQ(std::get<double>(*cone.Property(QStringLiteral("Width"))), 0.0);
    const int N = 6;
    TShapes shapes;
    cone.ExplodeTo(shapes.List, 10, 20, N);
    const TSlopePattern p{Vertices(*AsPolyline(shapes[0])), N};
    EXPECT_NEAR(cone.Width(), 2 * (10 - p.B(0).X), 1e-9);
    EXPECT_NEAR(cone.Height(), std::max(std::abs(20 - p.T(0).Y), std::abs(20 - p.T(N).Y)), 1e-9);
    EXPECT_EQ(std::get<double>(*cone.Property(QStringLiteral("Height"))), cone.Height());
    EXPECT_FALSE(cone.Property(QStringLiteral("Depth")).has_value());
    EXPECT_EQ(cone.PropertyNames(), (QStringList{QStringLiteral("Width"), QStringLiteral("Height")}));
    // A rejected call leaves them as they were.
    const double w = cone.Width();
    TShapes none;
    EXPECT_THROW(cone.ExplodeTo(none.List, 0, 0, 0), EUnfoldError);
    EXPECT_EQ(cone.Width(), w);
}

TEST(TSlopeEccentricCone, BasePointShiftsAndRepeatsGiveTheSamePattern)
{
    TSlopeEccentricCone cone(100, 60, 0.3, 40, 150, false);
    ExpectMovesAndRepeats([&](host::TGksShapeList& list, double x, double y) { cone.ExplodeTo(list, x, y, 9); },
                          {-70, 33});
}

TEST(TSlopeEccentricCone, DimensionsThatMakeNoPieceAreRejected)
{
    struct Case {
        const char* what;
        double R1, R2, Q, b, h;
        bool isTop;
        int AN;
    };
    const Case cases[] = {
        {"no divisions", 100, 60, 0.3, 40, 150, true, 0},
        {"negative divisions", 100, 60, 0.3, 40, 150, true, -3},
        {"zero base radius", 0, 60, 0.3, 40, 150, true, 8},
        {"negative top radius", 100, -60, 0.3, 40, 150, true, 8},
        {"zero height", 100, 60, 0.0, 40, 0, true, 8},
        {"tilt of a right angle", 100, 60, Pi / 2, 40, 150, true, 8},
        {"tilted top dips below the base", 100, 60, 0.9, 40, 40, true, 8},
        {"tilted base rises above the top", 100, 60, 0.9, 40, 70, false, 8},
        {"infinite offset", 100, 60, 0.3, HUGE_VAL, 150, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSlopeEccentricCone cone(c.R1, c.R2, c.Q, c.b, c.h, c.isTop);
        ExpectRejected([&](host::TGksShapeList& list) { cone.ExplodeTo(list, 0, 0, c.AN); }, "TSlopeEccentricCone");
    }
}

} // namespace
