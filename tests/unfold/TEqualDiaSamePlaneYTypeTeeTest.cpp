// Y piece of three pipes with their axes in one plane, rolled back into
// its solid too.
#include "unfold/TEqualDiaSamePlaneYTypeTee.h"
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

struct Strips {
    TStripView Main, Right, Left;
};

Strips Explode(TEqualDiaSamePlaneYTypeTee& tee, TShapes& shapes, int AN, double x = 0, double y = 0)
{
    tee.ExplodeTo(shapes.List, x, y, AN);
    const int per = 1 + 2 * (4 * AN - 1);
    EXPECT_EQ(shapes.Count(), 3 * per);
    Strips s{StripOf(shapes.Poly(0)), StripOf(shapes.Poly(per)), StripOf(shapes.Poly(2 * per))};
    unfoldtest::ExpectStripTicks(shapes, 1, s.Main);
    unfoldtest::ExpectStripTicks(shapes, 1 + per, s.Right);
    unfoldtest::ExpectStripTicks(shapes, 1 + 2 * per, s.Left);
    return s;
}

void ExpectDepths(const TStripView& strip, const std::vector<double>& expected)
{
    const std::vector<double> d = strip.Depths();
    ASSERT_EQ(d.size(), expected.size());
    for (size_t m = 0; m < d.size(); ++m)
        EXPECT_NEAR(d[m], expected[m], 1e-3) << m;
}

TEST(TEqualDiaSamePlaneYTypeTee, ExampleAtOneDivision)
{
    TEqualDiaSamePlaneYTypeTee tee(100, 300, 250, 200, Pi / 4, Pi / 6, 2);
    TShapes shapes;
    const Strips s = Explode(tee, shapes, 1);
    EXPECT_EQ(shapes.Count(), 21);
    EXPECT_NEAR(s.Main.Top[1].X, 80.111, 1e-3);
    EXPECT_NEAR(s.Right.Top[0].X, 640.885, 1e-3);
    EXPECT_NEAR(s.Left.Top[0].X, 4 * Pi * 102, 1e-9);
    ExpectDepths(s.Main, {278.461, 300, 286.067, 300, 278.461});
    ExpectDepths(s.Right, {228.461, 250, 182.232, 250, 228.461});
    ExpectDepths(s.Left, {132.232, 200, 186.067, 200, 132.232});
}

// Each mitre is one plane cut seen from its two pipes: the two pipes' cuts
// along it have one shape (their shortening profiles are equal), and every
// strip rolls up to the mid circumference.
TEST(TEqualDiaSamePlaneYTypeTee, NeighbouringHalvesShareTheirMitre)
{
    struct Case {
        double R, L;
        int AN;
    };
    const Case cases[] = {{Pi / 4, Pi / 6, 3}, {0.3, 1.2, 5}, {Pi / 2, Pi / 3, 2}, {0, Pi / 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.R * 100 + c.L);
        TEqualDiaSamePlaneYTypeTee tee(120, 400, 350, 380, c.R, c.L, 3);
        TShapes shapes;
        const Strips s = Explode(tee, shapes, c.AN);
        const int FN = 2 * c.AN, H = c.AN;
        const std::vector<double> dm = s.Main.Depths(), dr = s.Right.Depths(), dl = s.Left.Depths();
        for (const TStripView* v : {&s.Main, &s.Right, &s.Left})
            EXPECT_NEAR(v->Width(), Pi * 123, 1e-9);
        for (int i = 0; i <= H; ++i) {
            SCOPED_TRACE(i);
            // Main/right mitre: the main's X2 half and the right branch's X2 half.
            EXPECT_NEAR(400 - dm[H - i], 350 - dr[H - i], 1e-9);
            // Main/left mitre: the main's X half and the left branch's X half.
            EXPECT_NEAR(400 - dm[H + i], 380 - dl[H + i], 1e-9);
            // Right/left mitre: the right branch's X half and the left branch's X2 half.
            EXPECT_NEAR(350 - dr[H + i], 380 - dl[H - i], 1e-9);
        }
        EXPECT_EQ(dm.front(), dm.back());
        EXPECT_NEAR(dm[static_cast<size_t>(H)], 400, 1e-9); // full-length generators
        EXPECT_NEAR(dm[static_cast<size_t>(FN + H)], 400, 1e-9);
    }
}

TEST(TEqualDiaSamePlaneYTypeTee, EqualBranchAnglesGiveASymmetricPiece)
{
    TEqualDiaSamePlaneYTypeTee tee(100, 300, 250, 250, 0.7, 0.7, 2);
    TShapes shapes;
    const Strips s = Explode(tee, shapes, 3);
    const std::vector<double> dm = s.Main.Depths(), dr = s.Right.Depths(), dl = s.Left.Depths();
    const size_t n = dm.size() - 1, FN = n / 2;
    for (size_t m = 0; m <= n; ++m) {
        EXPECT_NEAR(dm[m], dm[(2 * FN - m + n) % n], 1e-9); // symmetric about m = FN
        EXPECT_NEAR(dr[m], dl[(m + FN) % n], 1e-9);      // shifted by half a strip
    }
}

double Dot(const TPoint3D& p, const TPoint3D& q)
{
    return p.X * q.X + p.Y * q.Y + p.Z * q.Z;
}

// The solid of the Y in the plane z = 0: the main pipe runs from the common
// point along a_M = (0, −1, 0), the right branch along a_R = (sin R, cos R, 0),
// the left along a_L = (−sin L, cos L, 0). Every two pipes meet in the mitre
// through the common point with the normal a − b. A pipe's generator at the
// strip angle ψ starts at R_o·(cos ψ·e + sin ψ·ẑ) on its cross-section
// through the common point, e the side facing the neighbour of its X2 half.
struct YPipe {
    TPoint3D a;  // axis, from the common point to the free end
    TPoint3D b1; // neighbour of the X half
    TPoint3D b2; // neighbour of the X2 half
    double Len;
    TPoint3D Side() const
    {
        const TPoint3D w = b2 - a * Dot(b2, a);
        return w.MagSqr() > 1e-18 ? w * (1 / std::sqrt(w.MagSqr())) : TPoint3D(1, 0, 0);
    }
    TPoint3D Start(double psi, double r) const { return Side() * (r * std::cos(psi)) + TPoint3D(0, 0, r * std::sin(psi)); }
    // How far along a the generator at ψ (outer radius R) runs to its mitre.
    double CutT(double psi, double R) const
    {
        const TPoint3D n = (std::cos(psi) >= 0 ? a - b2 : a - b1);
        return -Dot(n, Start(psi, R)) / Dot(n, a);
    }
};

// Rolled back into the solid: every strip is the mid girth, every element
// line ends on its pipe's mitre with the neighbour on its side, the crotch
// (where the three mitres meet, on the line through the common point
// perpendicular to the axes' plane) lies on an element line of full length
// in every strip, and the developed areas are the solid's. Thick plates and
// extreme angles included.
TEST(TEqualDiaSamePlaneYTypeTee, StripsRollBackIntoTheSolid)
{
    const struct {
        double D, MainLen, RLen, LLen, R, L, t;
        int AN;
    } cases[] = {
        {100, 300, 250, 200, Pi / 4, Pi / 6, 2, 1},
        {200, 300, 400, 400, Pi / 6, Pi / 6, 2, 12},
        {200, 500, 600, 600, Pi / 4, Pi / 3, 20, 4},        // thick plate
        {200, 400, 900, 600, 0, Pi / 3, 2, 3},              // right branch straight on
        {200, 1800, 2500, 2500, 85 * Pi / 180, 85 * Pi / 180, 2, 6}, // branches turned back almost to the main pipe
        {200, 300, 2500, 2500, 3 * Pi / 180, 4 * Pi / 180, 2, 2},    // branches close together
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        TEqualDiaSamePlaneYTypeTee tee(c.D, c.MainLen, c.RLen, c.LLen, c.R, c.L, c.t);
        TShapes shapes;
        const Strips s = Explode(tee, shapes, c.AN);
        const TPoint3D aM(0, -1, 0), aR(std::sin(c.R), std::cos(c.R), 0), aL(-std::sin(c.L), std::cos(c.L), 0);
        const YPipe pipes[3] = {{aM, aL, aR, c.MainLen}, {aR, aL, aM, c.RLen}, {aL, aM, aR, c.LLen}};
        const TStripView* strips[3] = {&s.Main, &s.Right, &s.Left};
        const double R = c.D / 2 + c.t, Rm = c.D / 2 + c.t / 2;
        const int FN = 2 * c.AN;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(strips[k]->Width(), 2 * Pi * Rm, 1e-9);
            const std::vector<double> d = strips[k]->Depths();
            for (int m = 0; m <= 2 * FN; ++m)
                EXPECT_NEAR(d[static_cast<size_t>(m)], pipes[k].Len - pipes[k].CutT(m * Pi / FN, R), 1e-9) << m;
            // The crotch: the element lines through (0, 0, ±R).
            EXPECT_NEAR(d[static_cast<size_t>(c.AN)], pipes[k].Len, 1e-9);
            EXPECT_NEAR(d[static_cast<size_t>(FN + c.AN)], pipes[k].Len, 1e-9);
        }
        TShapes fine;
        tee.ExplodeTo(fine.List, 0, 0, 90);
        const int per = 1 + 2 * (4 * 90 - 1);
        for (int k = 0; k < 3; ++k) {
            const YPipe& p = pipes[k];
            const double area = unfoldtest::RuledSurfaceArea(
                [&](double v) { return p.Start(2 * Pi * v, Rm) + p.a * p.Len; },
                [&](double v) { return p.Start(2 * Pi * v, Rm) + p.a * p.CutT(2 * Pi * v, R); }, 20000);
            EXPECT_NEAR(std::abs(fine.Poly(k * per).Area()), area, 1e-4 * area) << k;
        }
    }
}

TEST(TEqualDiaSamePlaneYTypeTee, RepeatedCallsMatchAFreshObject)
{
    TEqualDiaSamePlaneYTypeTee used(100, 300, 250, 200, Pi / 4, Pi / 6, 2);
    TEqualDiaSamePlaneYTypeTee fresh(100, 300, 250, 200, Pi / 4, Pi / 6, 2);
    unfoldtest::ExpectLikeAFreshObject(used, fresh, 8, 2, TPoint2D(9, 99));
}

TEST(TEqualDiaSamePlaneYTypeTee, ImpossibleDimensionsAppendNothing)
{
    struct Case {
        double D, MainLen, RLen, LLen, R, L, t;
        int AN;
        const char* fragment;
    };
    const Case cases[] = {
        {100, 300, 250, 200, Pi / 4, Pi / 6, 2, 0, "the division count AN must be at least 1"},
        {100, 300, 250, 200, -0.1, Pi / 6, 2, 1, "Branch1Angle must not be negative"},
        {100, 300, 250, 200, Pi / 4, -0.1, 2, 1, "Branch2Angle must not be negative"},
        {100, 300, 250, 200, 0, 0, 2, 1, "Branch1Angle + Branch2Angle must lie between 0 and"},
        {100, 300, 250, 200, 2, 1.2, 2, 1, "Branch1Angle + Branch2Angle"},
        {100, 300, 250, 200, Pi / 4, Pi / 6, -2, 1, "Maint"},
        {100, 0, 250, 200, Pi / 4, Pi / 6, 2, 1, "MainLen must be greater than 0"},
        {100, 300, 30, 200, Pi / 4, Pi / 6, 2, 1, "Branch1Len is too short"},
        {100, 300, 250, 30, Pi / 4, Pi / 6, 2, 1, "Branch2Len is too short"},
        {100, 10, 250, 200, Pi / 4, Pi / 6, 2, 1, "MainLen is too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        unfoldtest::ExpectRejected(
            [&](host::TGksShapeList& list) {
                TEqualDiaSamePlaneYTypeTee tee(c.D, c.MainLen, c.RLen, c.LLen, c.R, c.L, c.t);
                tee.ExplodeTo(list, 0, 0, c.AN);
            },
            "TEqualDiaSamePlaneYTypeTee", c.fragment);
    }
}

} // namespace
