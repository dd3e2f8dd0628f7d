// Y piece whose branch leaves the main pipe's plane.
#include "unfold/TEqualDiaDifPlaneYTypeTee.h"
#include "unfold/UnfoldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pds;
using host::Pi;
using host::TPoint2D;
using host::TPoint3D;
using unfoldtest::StripOf;
using unfoldtest::TShapes;
using unfoldtest::TStripView;

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

struct Strips {
    TStripView Main, Branch;
};

Strips Explode(TEqualDiaDifPlaneYTypeTee& tee, TShapes& shapes, int AN, double x = 0, double y = 0)
{
    tee.ExplodeTo(shapes.List, x, y, AN);
    EXPECT_EQ(shapes.Count(), 2);
    return {StripOf(shapes.Poly(0)), StripOf(shapes.Poly(1))};
}

void ExpectDepths(const TStripView& strip, const std::vector<double>& expected)
{
    const std::vector<double> d = strip.Depths();
    ASSERT_EQ(d.size(), expected.size());
    for (size_t m = 0; m < d.size(); ++m)
        EXPECT_NEAR(d[m], expected[m], 1e-3) << m;
}

// The piece of the tests: outer radius 52, main pipe 300, branch 250.
struct Piece {
    double A, B;
    TPoint3D u() const { return {std::cos(B) * std::sin(A), -std::cos(B) * std::cos(A), std::sin(B)}; }
};
constexpr double Ro = 52;

TEST(TEqualDiaDifPlaneYTypeTee, ExampleAtOneDivision)
{
    TEqualDiaDifPlaneYTypeTee tee(100, 300, 250, Pi / 6, Pi / 9, 2);
    TShapes shapes;
    const Strips s = Explode(tee, shapes, 1);
    EXPECT_NEAR(tee.SurCrossPt().Y, 9.805, 1e-3);
    EXPECT_NEAR(tee.SeamAngle(), 0.088713, 1e-6);
    ExpectDepths(s.Main, {290.195, 286.530, 309.805, 286.530, 290.195});
    EXPECT_NEAR(s.Branch.Top[0].X, 640.885, 1e-3);
    // Both short edges are the seam generator: the strip rolls into a tube.
    ExpectDepths(s.Branch, {239.040, 237.452, 251.155, 152.309, 239.040});
    EXPECT_NEAR(s.Branch.Width(), Pi * 102, 1e-9);
    EXPECT_NEAR(s.Main.Width(), Pi * 102, 1e-9);
}

// The main pipe's cut is the mitre that bisects the two axes: every cut
// point lies on the branch's cylinder and in that plane, also at coarse
// divisions where the far intersection lies close by.
TEST(TEqualDiaDifPlaneYTypeTee, MainCutLiesInTheMitre)
{
    {
        TEqualDiaDifPlaneYTypeTee tee(100, 300, 250, Pi / 4, Pi / 6, 2);
        TShapes shapes;
        const Strips s = Explode(tee, shapes, 2);
        ExpectDepths(s.Main, {283.875, 274.633, 280.251, 297.437, 316.125, 297.437, 280.251, 274.633, 283.875});
    }
    const Piece pieces[] = {{Pi / 4, Pi / 6}, {Pi / 6, Pi / 9}, {1.2, 0.3}, {Pi / 2, Pi / 4}, {2.2, 0.5},
                            {0.5, 0.9}};
    for (const Piece& p : pieces) {
        for (int AN : {1, 2, 3, 7}) {
            SCOPED_TRACE(p.A * 1000 + p.B * 10 + AN);
            TEqualDiaDifPlaneYTypeTee tee(100, 300, 250, p.A, p.B, 2);
            TShapes shapes;
            const Strips s = Explode(tee, shapes, AN);
            const std::vector<double> d = s.Main.Depths();
            const int FN = 2 * AN;
            const TPoint3D u = p.u();
            const TPoint3D n(-u.X, 1 - u.Y, -u.Z); // normal of the mitre
            for (int m = 0; m <= FN; ++m) {        // the +x half; the rest mirrors it
                const double theta = m * Pi / FN;
                const TPoint3D c(Ro * std::sin(theta), 300 - d[static_cast<size_t>(m)], Ro * std::cos(theta));
                const double along = Dot(c, u);
                EXPECT_NEAR(std::sqrt(c.MagSqr() - along * along), Ro, 1e-7) << "off the branch, m = " << m;
                EXPECT_NEAR(Dot(c, n), 0, 1e-9) << "off the mitre, m = " << m;
                EXPECT_NEAR(d[static_cast<size_t>(m)], d[static_cast<size_t>(2 * FN - m)], 1e-12);
            }
        }
    }
}

// The branch strip closes on its seam and every cut point lies where the
// branch meets the main pipe (on its surface, on the branch's side of the
// plane of symmetry) or its mirrored twin (in the plane of symmetry).
TEST(TEqualDiaDifPlaneYTypeTee, BranchStripRollsIntoTheBranchBetweenMainAndTwin)
{
    const Piece pieces[] = {{Pi / 6, Pi / 9}, {Pi / 4, Pi / 6}, {1.2, 0.3}, {Pi / 2, Pi / 4}, {2.0, 0.6},
                            {0.5, 0.9}};
    for (const Piece& p : pieces) {
        for (int AN : {1, 2, 5, 24}) {
            SCOPED_TRACE(p.A * 1000 + p.B * 10 + AN);
            TEqualDiaDifPlaneYTypeTee tee(100, 400, 350, p.A, p.B, 2);
            TShapes shapes;
            const Strips s = Explode(tee, shapes, AN);
            const std::vector<double> d = s.Branch.Depths();
            EXPECT_EQ(d.front(), d.back());
            const int FN = 2 * AN;
            const TPoint3D u = p.u();
            const TPoint3D n(-u.X, 1 - u.Y, -u.Z);
            auto mirror = [&](const TPoint3D& q) { return q - n * (2 * Dot(q, n) / n.MagSqr()); };
            int onMain = 0, onTwin = 0;
            for (int m = 0; m <= 2 * FN; ++m) {
                SCOPED_TRACE(m);
                // Generator m of the branch: the mirror image in the mitre of
                // the main generator at θ0 + m·π/FN.
                const double psi = tee.SeamAngle() + m * Pi / FN;
                const TPoint3D start = mirror({Ro * std::sin(psi), 0, Ro * std::cos(psi)});
                const TPoint3D c = start + u * (350 - d[static_cast<size_t>(m)]);
                const double along = Dot(c, u);
                ASSERT_NEAR(std::sqrt(c.MagSqr() - along * along), Ro, 1e-7);
                EXPECT_GT(d[static_cast<size_t>(m)], 0);
                const bool mainSurface = std::abs(std::hypot(c.X, c.Z) - Ro) < 1e-7 && c.X >= -1e-9;
                const bool symmetryPlane = std::abs(c.X) < 1e-9;
                EXPECT_TRUE(mainSurface || symmetryPlane) << c.X << ", " << c.Y << ", " << c.Z;
                onMain += mainSurface;
                onTwin += symmetryPlane && !mainSurface;
                // Between the free end and the cut the generator stays on the
                // branch's side of both planes.
                const TPoint3D mid = start + u * (350 - d[static_cast<size_t>(m)] / 2);
                EXPECT_GT(mid.X, 0);
                EXPECT_LT(Dot(mid, n), 0);
            }
            EXPECT_GT(onMain, 0);
            EXPECT_GT(onTwin, 0);
        }
    }
}

TEST(TEqualDiaDifPlaneYTypeTee, CylinderRoots)
{
    double U1 = 0, U2 = 0;
    // Axis along x: the line x = 0, z = 0.6·R meets the cylinder at y = ±0.8·R.
    TEqualDiaDifPlaneYTypeTee::CalcCylinderRoots({0, 0, 0}, {1, 0, 0}, {0, 7, 30}, 50, U1, U2);
    EXPECT_NEAR(U1, 40, 1e-12);
    EXPECT_NEAR(U2, -40, 1e-12);
    // Only the axis direction counts, and the roots are relative to P1.y.
    double V1 = 0, V2 = 0;
    TEqualDiaDifPlaneYTypeTee::CalcCylinderRoots({1, 5, 2}, {1 + 0.6, 5 - 1.6, 2 + 2.2}, {20, 0, -10}, 40, U1, U2);
    TEqualDiaDifPlaneYTypeTee::CalcCylinderRoots({1, 5, 2}, {1 + 3, 5 - 8, 2 + 11}, {20, 0, -10}, 40, V1, V2);
    EXPECT_NEAR(U1, V1, 1e-9);
    EXPECT_NEAR(U2, V2, 1e-9);
    EXPECT_GE(U1, U2);
    for (double y : {U1, U2}) {
        const TPoint3D d(0.6, -1.6, 2.2);
        const TPoint3D w(20 - 1, 5 + y - 5, -10 - 2);
        const double along = Dot(w, d) / std::sqrt(d.MagSqr());
        EXPECT_NEAR(std::sqrt(w.MagSqr() - along * along), 40, 1e-9);
    }
    // A line that misses the cylinder, an axis parallel to the lines.
    EXPECT_THROW(TEqualDiaDifPlaneYTypeTee::CalcCylinderRoots({0, 0, 0}, {1, 0, 0}, {0, 0, 60}, 50, U1, U2),
                 EUnfoldError);
    EXPECT_THROW(TEqualDiaDifPlaneYTypeTee::CalcCylinderRoots({0, 0, 0}, {0, 3, 0}, {0, 0, 10}, 50, U1, U2),
                 EUnfoldError);
}

TEST(TEqualDiaDifPlaneYTypeTee, RepeatedCallsMatchAFreshObject)
{
    TEqualDiaDifPlaneYTypeTee used(100, 300, 250, Pi / 6, Pi / 9, 2);
    TEqualDiaDifPlaneYTypeTee fresh(100, 300, 250, Pi / 6, Pi / 9, 2);
    unfoldtest::ExpectLikeAFreshObject(used, fresh, 9, 2, TPoint2D(-7, 3));
}

TEST(TEqualDiaDifPlaneYTypeTee, ImpossibleDimensionsAppendNothing)
{
    struct Case {
        double D, MainLen, BranchLen, A, B, t;
        int AN;
        const char* fragment;
    };
    const Case cases[] = {
        {100, 300, 250, Pi / 6, Pi / 9, 2, 0, "the division count AN must be at least 1"},
        {100, 300, 250, 0, Pi / 9, 2, 1, "BranchCrossAngle must lie between 0 and"},
        {100, 300, 250, Pi, Pi / 9, 2, 1, "BranchCrossAngle"},
        {100, 300, 250, Pi / 6, 0, 2, 1, "MainBranchAngle must lie between 0 and"},
        {100, 300, 250, Pi / 6, Pi / 2, 2, 1, "MainBranchAngle"},
        {100, 300, 250, Pi / 6, -0.2, 2, 1, "MainBranchAngle"},
        {100, 300, 250, Pi / 6, Pi / 9, -1, 1, "Maint"},
        {-100, 300, 250, Pi / 6, Pi / 9, 2, 1, "MainInnerD"},
        {100, 5, 250, Pi / 6, Pi / 9, 2, 2, "MainLen is too short"},
        // Branch and twin rise almost side by side: they overlap up to the free end.
        {100, 300, 250, 0.3, 1.3, 2, 2, "BranchLen is too short"},
        {100, 300, 20, Pi / 6, Pi / 9, 2, 2, "BranchLen is too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        unfoldtest::ExpectRejected(
            [&](host::TGksShapeList& list) {
                TEqualDiaDifPlaneYTypeTee tee(c.D, c.MainLen, c.BranchLen, c.A, c.B, c.t);
                tee.ExplodeTo(list, 0, 0, c.AN);
            },
            "TEqualDiaDifPlaneYTypeTee", c.fragment);
    }
}

} // namespace
