// Tee whose branch axis runs beside the main axis, and both unequal tees
// rolled back into the solid they are cut for.
#include "unfold/TVarDiaCirPipeTee.h"
#include "unfold/TVarDiaEccentricCirPipeTee.h"
#include "unfold/UnfoldTestSupport.h"

#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

// The three patterns of either unequal tee (their layouts have the same
// counts), checked for their ticks on the way.
Tee Explode(TUnfoldShape& tee, TShapes& shapes, int AN)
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
    // Arcs around the main pipe lie on its mid circle (R_m 102), where its
    // development is taken: E = 102·arcsin(30/104), not 104·arcsin(30/104) =
    // 30.432, and the hole's arcs likewise (the outer radius would roll the
    // hole 104/102 times too wide).
    EXPECT_NEAR(tee.ArcOffset(), 29.847, 1e-3);
    const double depths[5] = {204.606, 222.340, 204.606, 200.045, 204.606};
    const std::vector<double> d = t.Strip.Depths();
    for (int m = 0; m < 5; ++m)
        EXPECT_NEAR(d[m], depths[m], 1e-3) << m;
    const TPoint2D hole[4] = {{928.841, 0}, {895.841, -36.527}, {862.841, 0}, {895.841, 32.790}};
    ASSERT_EQ(t.Hole.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(t.Hole[i], hole[i], 1e-3);
    const TPoint2D main[4] = {{645.841, 350.290}, {1145.841, 350.290}, {1145.841, -290.595}, {645.841, -290.595}};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(t.Main[i], main[i], 1e-3);
    EXPECT_NEAR(t.Main[0].Y - t.Main[2].Y, 640.885, 1e-3);
}

// Without offset the eccentric tee is the centred one: the same strip, and
// the same hole at the same place on the main pipe's development (measured
// from its right end and its centre line, which lie CrossLen from the
// crossing point and on the branch's generator in both).
TEST(TVarDiaEccentricCirPipeTee, NoOffsetMatchesTheCentredTee)
{
    for (double angle : {Pi / 2, Pi / 3, 2.0, 0.5}) {
        SCOPED_TRACE(angle);
        Dims d = Example;
        d.Angle = angle;
        d.e = 0;
        d.MainLen = 900;
        d.CrossLen = 450;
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
        const TPoint2D eEnd(e.Main[1].X, (e.Main[0].Y + e.Main[2].Y) / 2);
        const TPoint2D cEnd(cMain[1].X, (cMain[0].Y + cMain[2].Y) / 2);
        ASSERT_EQ(e.Hole.size(), cHole.size());
        // Both start at the tip on the BranchAngle side; one runs round the
        // lower half first, the other the upper half.
        const size_t n = cHole.size();
        for (size_t i = 0; i < n; ++i) {
            const TPoint2D p = e.Hole[i] - eEnd;
            const TPoint2D q = cHole[(n - i) % n] - cEnd;
            EXPECT_NEAR(p.X, q.X, 1e-6) << i;
            EXPECT_NEAR(p.Y, q.Y, 1e-6) << i;
        }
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

// The solid of an unequal tee, the centred one being e = 0: the main axis
// along x, the crossing point (the foot of the axes' common perpendicular)
// at the origin, the branch axis through (0, e, 0) with the direction
// d = (cos α, 0, sin α). The branch generator at ψ passes through
// (0, e, 0) + r_o·(cos ψ·n + sin ψ·ŷ), n = (sin α, 0, −cos α) the side facing
// the angle α, and ends at its free end BranchLen along d.
struct TeeSolid {
    Dims d;
    double Ri() const { return d.MainD / 2; }
    double Ro() const { return Ri() + d.Maint; }
    double Rm() const { return Ri() + d.Maint / 2; }
    double ro() const { return d.BranchD / 2 + d.Brancht; }
    double rm() const { return ro() - d.Brancht / 2; }
    host::TPoint3D Dir() const { return {std::cos(d.Angle), 0, std::sin(d.Angle)}; }
    host::TPoint3D Side() const { return {std::sin(d.Angle), 0, -std::cos(d.Angle)}; }
    // The point of the generator at ψ at radius r about the branch axis, t
    // along the axis from the axis's point nearest to the main axis.
    host::TPoint3D At(double psi, double r, double t) const
    {
        return host::TPoint3D(0, d.e, 0) + Side() * (r * std::cos(psi)) + host::TPoint3D(0, r * std::sin(psi), 0) +
               Dir() * t;
    }
    // Where the outer generator at ψ enters the cylinder of radius R about
    // the main axis, from above: t along the branch axis.
    double Enters(double psi, double R) const
    {
        const host::TPoint3D p = At(psi, ro(), 0);
        return (std::sqrt(R * R - p.Y * p.Y) - p.Z) / Dir().Z;
    }
    // Length of the element line at ψ: from the free end to the main pipe's
    // inner surface.
    double Depth(double psi) const { return d.BranchLen - Enters(psi, Ri()); }
    // Distance of a point from the branch axis.
    double OffAxis(const host::TPoint3D& p) const
    {
        const host::TPoint3D w = p - host::TPoint3D(0, d.e, 0);
        const double along = w.X * Dir().X + w.Z * Dir().Z;
        return std::sqrt(std::max(0.0, w.MagSqr() - along * along));
    }
    // Area of the hole on the main pipe's mid-surface development: for each
    // angle θ around the main axis, the stretch of the outer generator at θ
    // inside the branch's outer cylinder, laid on the mid circle.
    double HoleArea() const
    {
        const int n = 200000;
        double area = 0;
        for (int k = 0; k < n; ++k) {
            const double theta = -Pi / 2 + (k + 0.5) * Pi / n;
            // |w − (w·d)d|² = ro² for w = (x, R sin θ − e, R cos θ): a
            // quadratic in x.
            const double wy = Ro() * std::sin(theta) - d.e, wz = Ro() * std::cos(theta);
            const double c = std::cos(d.Angle), s = std::sin(d.Angle);
            const double qa = 1 - c * c, qb = -2 * c * s * wz, qc = wy * wy + wz * wz * (1 - s * s) - ro() * ro();
            const double disc = qb * qb - 4 * qa * qc;
            if (disc > 0)
                area += std::sqrt(disc) / qa * Rm() * Pi / n;
        }
        return area;
    }
};

// The centred tee for e = 0, the eccentric one otherwise.
std::unique_ptr<TUnfoldShape> MakeEither(const Dims& d)
{
    if (d.e == 0)
        return std::make_unique<TVarDiaCirPipeTee>(d.MainD, d.BranchD, d.MainLen, d.BranchLen, d.CrossLen, d.Angle,
                                                   d.Maint, d.Brancht);
    return std::make_unique<TVarDiaEccentricCirPipeTee>(d.MainD, d.BranchD, d.MainLen, d.BranchLen, d.CrossLen,
                                                        d.Angle, d.Maint, d.Brancht, d.e);
}

// Rolled back into the solid: the strip is the branch's girth on its mid
// surface with every element line as long as the solid's, both short edges
// the seam generator; the rectangle is the main pipe's mid girth by its
// length; every vertex of the hole, placed on the main pipe by the
// rectangle's right end (CrossLen from the crossing point along the main
// axis) and centre line (the generator facing the branch), lies on the
// branch's outer surface; the developed areas are the solid's. Thick plates
// and extreme angles included.
TEST(TVarDiaEccentricCirPipeTee, BothTeesRollBackIntoTheirSolid)
{
    const struct {
        Dims d;
        int AN;
    } cases[] = {
        {{400, 200, 1000, 450, 550, Pi / 3, 3, 2, 0}, 12},       // the centred tee's script defaults
        {{400, 150, 800, 500, 400, Pi / 3, 3, 2, 80}, 12},       // the eccentric tee's script defaults
        {{400, 200, 1500, 600, 800, Pi / 6, 10, 10, 0}, 6},      // thick plates at 30 degrees
        {{400, 200, 1500, 600, 800, Pi / 6, 10, 10, 40}, 6},
        {{400, 150, 2400, 1600, 1500, Pi / 12, 3, 2, 0}, 4},     // a branch lying almost along the main pipe
        {{400, 150, 1200, 700, 250, 5 * Pi / 6, 3, 2, 0}, 5},    // obtuse
        {{400, 150, 1200, 500, 250, 2 * Pi / 3, 3, 2, 120}, 5},  // branch touching the bore from the side
        {{200, 60, 500, 300, 250, Pi / 2, 4, 3, 10}, 1},         // branch over the main axis, one division
        {{200, 60, 500, 300, 250, Pi / 2, 20, 10, 30}, 3},       // walls thicker than the offset is wide
    };
    for (const auto& c : cases) {
        const TeeSolid solid{c.d};
        SCOPED_TRACE(c.d.e * 1000 + c.d.Angle * 10 + c.AN);
        const std::unique_ptr<TUnfoldShape> tee = MakeEither(c.d);
        TShapes shapes;
        const Tee t = Explode(*tee, shapes, c.AN);

        EXPECT_NEAR(t.Strip.Width(), 2 * Pi * solid.rm(), 1e-9);
        const std::vector<double> depth = t.Strip.Depths();
        const int n = 4 * c.AN;
        for (int m = 0; m <= n; ++m)
            EXPECT_NEAR(depth[static_cast<size_t>(m)], solid.Depth(m * 2 * Pi / n), 1e-9) << "element line " << m;
        EXPECT_NEAR(depth.front(), solid.Depth(0), 1e-9);

        EXPECT_NEAR(t.Main[1].X - t.Main[0].X, c.d.MainLen, 1e-9);
        EXPECT_NEAR(t.Main[0].Y - t.Main[2].Y, 2 * Pi * solid.Rm(), 1e-9);
        const double xR = t.Main[1].X, yc = (t.Main[0].Y + t.Main[2].Y) / 2;
        for (const TPoint2D& h : t.Hole) {
            const double theta = -(h.Y - yc) / solid.Rm();
            const host::TPoint3D p(c.d.CrossLen - (xR - h.X), solid.Ro() * std::sin(theta),
                                   solid.Ro() * std::cos(theta));
            EXPECT_NEAR(solid.OffAxis(p), solid.ro(), 1e-6) << h.X << ", " << h.Y;
        }
    }
    // Developed areas at fine divisions, against the solid's.
    for (const auto& c : cases) {
        const TeeSolid solid{c.d};
        SCOPED_TRACE(c.d.e * 1000 + c.d.Angle * 10);
        const std::unique_ptr<TUnfoldShape> tee = MakeEither(c.d);
        TShapes shapes;
        tee->ExplodeTo(shapes.List, 0, 0, 90);
        const double strip = unfoldtest::RuledSurfaceArea(
            [&](double u) { return solid.At(2 * Pi * u, solid.rm(), c.d.BranchLen); },
            [&](double u) { return solid.At(2 * Pi * u, solid.rm(), solid.Enters(2 * Pi * u, solid.Ri())); }, 20000);
        EXPECT_NEAR(std::abs(unfoldtest::AsPolyline(shapes[0])->Area()), strip, 1e-4 * strip);
        const double hole = solid.HoleArea();
        EXPECT_NEAR(std::abs(unfoldtest::AsPolyline(shapes[1 + 2 * 359])->Area()), hole, 1e-4 * hole);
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
