// Y piece whose branch leaves the main pipe's plane.
#include "unfold/TEqualDiaDifPlaneYTypeTee.h"
#include "unfold/UnfoldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Besides the divisions at θ0 + m·π/2 the cut has an element line on
    // each corner at the crotch, where mitre and plane of symmetry meet on
    // the branch: at ψ = π (x 796.582, the bottom crotch, BranchLen + y_S)
    // and ψ = 2π (x 956.803, the top crotch, BranchLen − y_S).
    ExpectDepths(s.Branch, {239.040, 237.452, 259.805, 251.155, 152.309, 240.195, 239.040});
    EXPECT_NEAR(s.Branch.Top[2].X, 640.885 + (Pi - 0.088713) * 51, 1e-3);
    EXPECT_NEAR(s.Branch.Top[5].X, 640.885 + (2 * Pi - 0.088713) * 51, 1e-3);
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
            const TPoint3D u = p.u();
            const TPoint3D n(-u.X, 1 - u.Y, -u.Z);
            auto mirror = [&](const TPoint3D& q) { return q - n * (2 * Dot(q, n) / n.MagSqr()); };
            int onMain = 0, onTwin = 0;
            for (int m = 0; m < static_cast<int>(d.size()); ++m) {
                SCOPED_TRACE(m);
                // Generator m of the branch: the mirror image in the mitre of
                // the main generator at the angle of its place on the strip
                // (θ0 + m·π/FN at the divisions, the crotch's corners
                // between them), the strip rolled on the mid radius.
                const double psi = tee.SeamAngle() + (s.Branch.Top[static_cast<size_t>(m)].X - s.Branch.Top[0].X) / 51;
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

// The solid of the Y: main pipe and branch of outer radius R meet in the
// mitre (normal n = ŷ − u), branch and twin in the plane of symmetry x = 0.
// The branch is the mirror image of the main pipe in the mitre: its
// generator at ψ starts at the mirror image of (R sin ψ, 0, R cos ψ), on its
// cross-section through the common point.
struct YSolid {
    double D, MainLen, BranchLen, A, B, t;
    double R() const { return D / 2 + t; }
    double Rm() const { return D / 2 + t / 2; }
    TPoint3D u() const { return {std::cos(B) * std::sin(A), -std::cos(B) * std::cos(A), std::sin(B)}; }
    TPoint3D n() const { return {-u().X, 1 - u().Y, -u().Z}; }
    TPoint3D Mirror(const TPoint3D& p) const { return p - n() * (2 * Dot(p, n()) / n().MagSqr()); }
    TPoint3D BranchStart(double psi, double r) const { return Mirror({r * std::sin(psi), 0, r * std::cos(psi)}); }
    // Where the main generator at θ meets the mitre or its mirror image.
    double MainCutY(double theta) const
    {
        return (u().X * std::abs(R() * std::sin(theta)) + u().Z * R() * std::cos(theta)) / (1 - u().Y);
    }
    // How far along u the branch generator at ψ runs from its cross-section
    // to the first of the mitre and the plane of symmetry.
    double BranchCutS(double psi) const
    {
        const TPoint3D p = BranchStart(psi, R());
        return std::max(-Dot(n(), p) / Dot(n(), u()), -p.X / u().X);
    }
    // The crotch, where main pipe, branch and twin meet: on the main pipe's
    // top (z = R) and bottom (z = −R) generators in the plane of symmetry.
    TPoint3D Crotch(double z) const { return {0, u().Z * z / (1 - u().Y), z}; }
};

// Distance from p to the open polyline through pts.
double DistanceToChain(const TPoint2D& p, const std::vector<TPoint2D>& pts)
{
    double best = 1e300;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const TPoint2D a = pts[k], ab = pts[k + 1] - a;
        const double f = std::clamp(((p - a).X * ab.X + (p - a).Y * ab.Y) / ab.MagSqr(), 0.0, 1.0);
        best = std::min(best, p.DistanceTo(a + ab * f));
    }
    return best;
}

// Rolled back into the solid: both strips are the mid girth; every element
// line is as long as the solid's; the main strip's seam and middle are its
// generators through the crotch; the branch strip's cut edge runs through
// both crotch points (its corners), also at one division; the developed
// areas are the solid's. Thick plates and extreme angles included.
TEST(TEqualDiaDifPlaneYTypeTee, StripsRollBackIntoTheSolidThroughTheCrotch)
{
    const struct {
        YSolid y;
        int AN;
    } cases[] = {
        {{200, 300, 400, 40 * Pi / 180, 30 * Pi / 180, 2}, 12},   // the script's defaults
        {{200, 300, 400, 40 * Pi / 180, 30 * Pi / 180, 2}, 1},
        {{100, 300, 250, Pi / 6, Pi / 9, 2}, 1},
        {{200, 400, 500, 40 * Pi / 180, 30 * Pi / 180, 20}, 4},  // thick plate
        {{200, 300, 400, Pi / 2, Pi / 4, 2}, 3},
        {{200, 1500, 1500, 170 * Pi / 180, 5 * Pi / 180, 2}, 6}, // turned back alongside the main pipe
        {{200, 300, 2500, 15 * Pi / 180, 80 * Pi / 180, 2}, 6},  // steep: branch and twin close together
        {{200, 600, 1500, 5 * Pi / 180, 10 * Pi / 180, 2}, 2},   // almost straight on
    };
    for (const auto& c : cases) {
        const YSolid& y = c.y;
        SCOPED_TRACE(&c - cases);
        TEqualDiaDifPlaneYTypeTee tee(y.D, y.MainLen, y.BranchLen, y.A, y.B, y.t);
        TShapes shapes;
        const Strips s = Explode(tee, shapes, c.AN);
        const int FN = 2 * c.AN;

        EXPECT_NEAR(s.Main.Width(), 2 * Pi * y.Rm(), 1e-9);
        const std::vector<double> main = s.Main.Depths();
        for (int m = 0; m <= 2 * FN; ++m)
            EXPECT_NEAR(main[static_cast<size_t>(m)], y.MainLen - y.MainCutY(m * Pi / FN), 1e-9) << m;
        EXPECT_NEAR(main.front(), y.MainLen - y.Crotch(y.R()).Y, 1e-9);
        EXPECT_NEAR(main[static_cast<size_t>(FN)], y.MainLen - y.Crotch(-y.R()).Y, 1e-9);

        EXPECT_NEAR(s.Branch.Width(), 2 * Pi * y.Rm(), 1e-9);
        const std::vector<double> branch = s.Branch.Depths();
        EXPECT_EQ(branch.front(), branch.back());
        const double x0 = s.Branch.Top[0].X;
        for (size_t m = 0; m < branch.size(); ++m) {
            const double psi = tee.SeamAngle() + (s.Branch.Top[m].X - x0) / y.Rm();
            EXPECT_NEAR(branch[m], y.BranchLen - y.BranchCutS(psi), 1e-9) << m;
        }
        // Each crotch point, unrolled onto the branch strip, lies on its cut.
        const TPoint3D e1 = y.Mirror({0, 0, 1}), e2 = y.Mirror({1, 0, 0});
        for (double z : {y.R(), -y.R()}) {
            const TPoint3D k = y.Crotch(z);
            const double along = Dot(k, y.u());
            const TPoint3D p = k - y.u() * along;
            EXPECT_NEAR(std::sqrt(p.MagSqr()), y.R(), 1e-9); // on the branch
            double turn = std::atan2(Dot(p, e2), Dot(p, e1)) - tee.SeamAngle();
            turn -= 2 * Pi * std::floor(turn / (2 * Pi));
            const TPoint2D unrolled(x0 + turn * y.Rm(), -(y.BranchLen - along));
            EXPECT_LT(DistanceToChain(unrolled, s.Branch.Cut), 1e-6) << "crotch at z = " << z;
        }
    }
    // Developed areas at fine divisions, against the solid's mid surfaces.
    for (const auto& c : cases) {
        const YSolid& y = c.y;
        SCOPED_TRACE(&c - cases);
        TEqualDiaDifPlaneYTypeTee tee(y.D, y.MainLen, y.BranchLen, y.A, y.B, y.t);
        TShapes shapes;
        tee.ExplodeTo(shapes.List, 0, 0, 90);
        auto around = [&](double theta, double along) {
            return TPoint3D(y.Rm() * std::sin(theta), along, y.Rm() * std::cos(theta));
        };
        const double main = unfoldtest::RuledSurfaceArea(
            [&](double v) { return around(2 * Pi * v, y.MainLen); },
            [&](double v) { return around(2 * Pi * v, y.MainCutY(2 * Pi * v)); }, 20000);
        EXPECT_NEAR(std::abs(unfoldtest::AsPolyline(shapes[0])->Area()), main, 1e-4 * main);
        const double branch = unfoldtest::RuledSurfaceArea(
            [&](double v) { return y.BranchStart(2 * Pi * v, y.Rm()) + y.u() * y.BranchLen; },
            [&](double v) { return y.BranchStart(2 * Pi * v, y.Rm()) + y.u() * y.BranchCutS(2 * Pi * v); }, 20000);
        EXPECT_NEAR(std::abs(unfoldtest::AsPolyline(shapes[1])->Area()), branch, 1e-4 * branch);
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
