#include "host/gks/Cadgks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pds::host;

namespace {

// Perimeter of the ellipse with semi-axes a >= b through the arithmetic-
// geometric mean (Gauss-Kummer): 2*pi/M(a, b) * (a^2 - sum 2^(n-1) c_n^2).
double PerimeterAgm(double a, double b)
{
    double x = a, y = b, c2 = a * a - b * b;
    double sum = 0.5 * c2, pow2 = 0.5;
    for (int i = 0; i < 40 && c2 > 1e-300; ++i) {
        const double nx = (x + y) / 2, ny = std::sqrt(x * y);
        c2 = ((x - y) / 2) * ((x - y) / 2);
        pow2 *= 2;
        sum += pow2 * c2;
        x = nx;
        y = ny;
    }
    return 2 * Pi / x * (a * a - sum);
}

// Length along the true ellipse by summing very short chords.
double ChordLength(const TPoint2D& c, const TPoint2D& major, double ratio, double t0, double t1, int n = 400000)
{
    const TPoint2D minor = major.Perp() * ratio;
    const auto at = [&](double t) { return c + major * std::cos(t) + minor * std::sin(t); };
    double len = 0;
    TPoint2D prev = at(t0);
    for (int i = 1; i <= n; ++i) {
        const TPoint2D p = at(t0 + (t1 - t0) * i / n);
        len += p.DistanceTo(prev);
        prev = p;
    }
    return len;
}

// Distance of `p` from the ellipse (centre, semi-axes a along x, b along y), in
// the implicit form's units: |(x/a)^2 + (y/b)^2 - 1|.
double OffEllipse(const TPoint2D& p, const TPoint2D& c, double a, double b)
{
    const TPoint2D d = p - c;
    return std::abs(d.X * d.X / (a * a) + d.Y * d.Y / (b * b) - 1);
}

} // namespace

TEST(GksPolyBezier, EllipseLengthMatchesThePerimeter)
{
    // Checks the reference itself on a circle first.
    ASSERT_NEAR(PerimeterAgm(3, 3), 6 * Pi, 1e-12);
    for (double ratio : {1.0, 0.5, 0.3, 0.02}) {
        SCOPED_TRACE(ratio);
        TGksPolyBezier e;
        e.SetAsEllipse({7, -3}, {20, 0}, ratio, 0.0, 2 * Pi);
        const double expected = PerimeterAgm(20, 20 * ratio);
        EXPECT_NEAR(e.CurveLength() / expected, 1.0, 1e-6);
        EXPECT_TRUE(e.IsClosed());
        EXPECT_NEAR(e.Area(), Pi * 400 * ratio, 1e-9);
    }
    // A rotated major axis changes nothing.
    TGksPolyBezier r;
    r.SetAsEllipse({0, 0}, TPoint2D(20, 0).Rotated(0.7), 0.3, 0.0, 2 * Pi);
    EXPECT_NEAR(r.CurveLength() / PerimeterAgm(20, 6), 1.0, 1e-6);
}

TEST(GksPolyBezier, PartialEllipseLengthAndParameterAtLength)
{
    const TPoint2D c(1, 2), major(0, 15); // major axis along y
    const double ratio = 0.4, t0 = 0.3, t1 = 4.0;
    TGksPolyBezier e;
    e.SetAsEllipse(c, major, ratio, t0, t1);
    EXPECT_FALSE(e.IsClosed());
    const double total = ChordLength(c, major, ratio, t0, t1);
    EXPECT_NEAR(e.CurveLength() / total, 1.0, 1e-6);

    for (double s : {0.0, 1.0, 7.5, 20.0, total - 1e-3}) {
        SCOPED_TRACE(s);
        const double t = e.ParamAtLength(s, DefTol);
        EXPECT_GE(t, t0);
        EXPECT_LE(t, t1);
        EXPECT_NEAR(ChordLength(c, major, ratio, t0, t, 200000), s, 1e-5);
        EXPECT_NEAR(e.LengthAtParam(t), s, DefTol);
    }
    EXPECT_DOUBLE_EQ(e.ParamAtLength(total * 2), t1);
    EXPECT_DOUBLE_EQ(e.ParamAtLength(-1), t0);
}

TEST(GksPolyBezier, QuarterOfTheEllipseEndsAtTheMinorAxis)
{
    // The elliptical cone divides the full curve by arc length from the end
    // of the long axis; a quarter of the length lands on the short axis.
    TGksPolyBezier e;
    e.SetAsEllipse({0, 0}, {30, 0}, 0.5, 0.0, 2 * Pi);
    const double quarter = e.CurveLength() / 4;
    const double t = e.ParamAtLength(quarter, DefTol);
    EXPECT_NEAR(t, Pi / 2, 1e-6);
    const TPoint2D p = e.PointAtParam(t);
    EXPECT_NEAR(p.X, 0, 1e-5);
    EXPECT_NEAR(p.Y, 15, 1e-9);
    EXPECT_EQ(e.PointAtParam(0), TPoint2D(30, 0));
}

TEST(GksPolyBezier, ControlPointsFollowTheEllipse)
{
    TGksPolyBezier e;
    e.SetAsEllipse({5, 5}, {-10, 0}, -0.6, 0.0, 2 * Pi); // negative ratio runs clockwise
    const TDynPoints2D& cp = e.GetControlPoints();
    ASSERT_EQ((cp.size() - 1) % 3, 0u);
    EXPECT_GE(e.GetPieceCount(), 16);
    // Evaluate the cubic pieces themselves.
    double worst = 0;
    for (int i = 0; i < e.GetPieceCount(); ++i) {
        const TPoint2D* p = &cp[3 * i];
        for (double u = 0; u <= 1.0; u += 0.125) {
            const double w = 1 - u;
            const TPoint2D q = p[0] * (w * w * w) + p[1] * (3 * w * w * u) + p[2] * (3 * w * u * u) + p[3] * (u * u * u);
            worst = std::max(worst, OffEllipse(q, {5, 5}, 10, 6));
        }
    }
    EXPECT_LT(worst, 1e-6);
    const TRect2D box = e.GetBoundBox();
    EXPECT_NEAR(box.Left(), -5, 1e-9);
    EXPECT_NEAR(box.Right(), 15, 1e-9);
    EXPECT_NEAR(box.Bottom(), -1, 1e-9);
    EXPECT_NEAR(box.Top(), 11, 1e-9);
}

TEST(GksPolyBezier, TransformKeepsTheEllipseAndItsDirection)
{
    struct Case {
        const char* name;
        TMatrix2D m;
    };
    const Case cases[] = {
        {"rotate and move", TMatrix2D::Create().Rotate(0.4).Translate(3, -2)},
        {"stretch", TMatrix2D::Create().Rotate(0.4).Scale(3, 0.5)},
        {"mirror", TMatrix2D::Create().Scale(-2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGksPolyBezier e;
        e.SetAsEllipse({1, 1}, {8, 2}, 0.5, 0.5, 2.5);
        TGksPolyBezier t = e;
        t.Transform(c.m);
        ASSERT_TRUE(t.IsEllipse());
        EXPECT_GE(t.GetEllipse().Major.Mag(), t.GetEllipse().Minor().Mag() - 1e-12);
        EXPECT_NEAR(t.GetStartPoint().DistanceTo(c.m.Transform(e.GetStartPoint())), 0, 1e-9);
        EXPECT_NEAR(t.GetEndPoint().DistanceTo(c.m.Transform(e.GetEndPoint())), 0, 1e-9);
        // Each point of the new curve maps back onto the old ellipse.
        TMatrix2D inv;
        ASSERT_TRUE(c.m.Invert(inv));
        const TGksEllipseParams& g = t.GetEllipse();
        for (int i = 0; i <= 10; ++i) {
            const TPoint2D back = inv.Transform(t.PointAtParam(g.StartParam + g.Sweep() * i / 10));
            // In the old ellipse's own frame.
            const TPoint2D d = back - TPoint2D(1, 1);
            const TPoint2D u = TPoint2D(8, 2).Normalized();
            EXPECT_NEAR(OffEllipse({d.DotMul(u), d.CrossMul(u) * -1}, {0, 0}, std::hypot(8, 2), std::hypot(8, 2) * 0.5),
                        0, 1e-9);
        }
        TGksEllipseParams canon = t.CanonicalEllipse();
        EXPECT_GT(canon.Ratio, 0);
        EXPECT_LE(canon.Ratio, 1);
    }
}

TEST(GksPolyBezier, GeneralCurveClosesAndMeasures)
{
    // A circle of radius 1 from four standard cubic quarters.
    const double k = 0.5522847498307936;
    TGksPolyBezier b;
    b.SetControlPoints({{1, 0}, {1, k}, {k, 1}, {0, 1}, {-k, 1}, {-1, k}, {-1, 0}, {-1, -k}, {-k, -1}, {0, -1},
                        {k, -1}, {1, -k}, {1, 1e-9}});
    EXPECT_EQ(b.TypeName(), "bezier");
    EXPECT_TRUE(b.CheckClosed());
    EXPECT_NEAR(b.CurveLength(), 2 * Pi, 2e-3);
    EXPECT_NEAR(b.Area(), Pi, 2e-3);
    const double half = b.ParamAtLength(b.CurveLength() / 2);
    EXPECT_NEAR(half, 2.0, 1e-6);
    EXPECT_NEAR(b.GetBoundBox().Top(), 1, 1e-3);
}
