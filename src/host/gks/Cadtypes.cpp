/*
 * Computes the plane geometry behind points, boxes, matrices, arcs and lines. Directions taken
 * from points pass through NormalizeAngle, so an arc built from points starts in [0, 2*pi), while
 * its sweep keeps a sign that carries the travel direction. Matrix calls change the object and
 * return it, so a chain of calls applies in reading order. The length, midpoint, bulge and
 * bounding box of an arc first check for the degenerate case, where the straight chord between the
 * stored end points stands for the arc.
 */
#include "host/gks/Cadtypes.h"

#include <algorithm>
#include <cmath>

namespace pds::host {

double NormalizeAngle(double a)
{
    // fmod would return NaN for an infinite angle and spread it to whatever is derived from the
    // result, so non-finite input becomes 0.
    if (!std::isfinite(a))
        return 0.0;
    // fmod keeps the sign of its argument: 5*pi gives pi, but -pi/2 stays -pi/2 and the next step
    // lifts it to 3*pi/2.
    double r = std::fmod(a, TwoPi);
    if (r < 0.0)
        r += TwoPi;
    // fmod of a value just below a multiple of 2*pi can round up to 2*pi.
    if (r >= TwoPi)
        r = 0.0;
    return r;
}

// ---- TPoint2D, TPoint3D ----

double TPoint2D::Mag() const
{
    return std::hypot(X, Y);
}

double TPoint2D::Angle() const
{
    // Both signs of zero compare equal to 0.0, so this also catches X = -0.0, for which atan2
    // would give pi.
    if (X == 0.0 && Y == 0.0)
        return 0.0;
    return NormalizeAngle(std::atan2(Y, X));
}

double TPoint2D::DistanceTo(const TPoint2D& o) const
{
    return std::hypot(X - o.X, Y - o.Y);
}

bool TPoint2D::IsEqual(const TPoint2D& o, double tol) const
{
    return DistanceTo(o) <= tol;
}

TPoint2D TPoint2D::Normalized() const
{
    const double m = Mag();
    return m > 0.0 ? TPoint2D(X / m, Y / m) : TPoint2D();
}

TPoint2D TPoint2D::Rotated(double angle) const
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {X * c - Y * s, X * s + Y * c};
}

double TPoint3D::Mag() const
{
    return std::sqrt(MagSqr());
}

// ---- TRect2D ----

TRect2D::TRect2D(const TPoint2D& a, const TPoint2D& b)
    : P1(std::min(a.X, b.X), std::min(a.Y, b.Y)), P2(std::max(a.X, b.X), std::max(a.Y, b.Y))
{
}

double TRect2D::Width() const
{
    return IsEmpty() ? 0.0 : P2.X - P1.X;
}

double TRect2D::Height() const
{
    return IsEmpty() ? 0.0 : P2.Y - P1.Y;
}

void TRect2D::Extend(const TPoint2D& p)
{
    // A default box needs no special case: its corners start at +infinity and -infinity, so the
    // first point replaces both.
    P1.X = std::min(P1.X, p.X);
    P1.Y = std::min(P1.Y, p.Y);
    P2.X = std::max(P2.X, p.X);
    P2.Y = std::max(P2.Y, p.Y);
}

void TRect2D::Extend(const TRect2D& r)
{
    // The corners of a default empty box are infinite, and extending by them would stretch this
    // box to infinity.
    if (r.IsEmpty())
        return;
    Extend(r.P1);
    Extend(r.P2);
}

void TRect2D::Inflate(double d)
{
    if (IsEmpty())
        return;
    // A negative d shrinks the box and can leave it empty: x from 0 to 4 with d = -3 becomes 3 to
    // 1.
    P1 -= TPoint2D(d, d);
    P2 += TPoint2D(d, d);
}

bool TRect2D::Contains(const TPoint2D& p, double tol) const
{
    return !IsEmpty() && p.X >= P1.X - tol && p.X <= P2.X + tol && p.Y >= P1.Y - tol && p.Y <= P2.Y + tol;
}

bool TRect2D::Contains(const TRect2D& r, double tol) const
{
    // Two opposite corners are enough because both boxes are axis-parallel; an empty outer box
    // fails in the point test.
    return !r.IsEmpty() && Contains(r.P1, tol) && Contains(r.P2, tol);
}

bool TRect2D::Intersects(const TRect2D& r, double tol) const
{
    if (IsEmpty() || r.IsEmpty())
        return false;
    return r.P1.X <= P2.X + tol && r.P2.X >= P1.X - tol && r.P1.Y <= P2.Y + tol && r.P2.Y >= P1.Y - tol;
}

// ---- TMatrix2D ----

TMatrix2D& TMatrix2D::Multiply(const TMatrix2D& n)
{
    // The product is n times the current matrix. The old values are copied because A is
    // overwritten while B and Tx still need it.
    const TMatrix2D m = *this;
    A = n.A * m.A + n.B * m.C;
    B = n.A * m.B + n.B * m.D;
    C = n.C * m.A + n.D * m.C;
    D = n.C * m.B + n.D * m.D;
    Tx = n.A * m.Tx + n.B * m.Ty + n.Tx;
    Ty = n.C * m.Tx + n.D * m.Ty + n.Ty;
    return *this;
}

TMatrix2D& TMatrix2D::Rotate(double angle)
{
    TMatrix2D r;
    r.A = std::cos(angle);
    r.B = -std::sin(angle);
    r.C = -r.B;
    r.D = r.A;
    return Multiply(r);
}

TMatrix2D& TMatrix2D::Rotate(double angle, const TPoint2D& centre)
{
    Translate(-centre);
    Rotate(angle);
    return Translate(centre);
}

TMatrix2D& TMatrix2D::Scale(double sx, double sy)
{
    // Scaling last also scales the translation built so far: Translate(5, 0) followed by Scale(2,
    // 2) gives Tx = 10.
    TMatrix2D s;
    s.A = sx;
    s.D = sy;
    return Multiply(s);
}

TMatrix2D& TMatrix2D::Translate(double dx, double dy)
{
    Tx += dx;
    Ty += dy;
    return *this;
}

bool TMatrix2D::IsSimilarity(double tol) const
{
    // The tolerance is relative to the largest coefficient, so the answer does not depend on the
    // overall scale of the matrix.
    const double k = std::max({std::abs(A), std::abs(B), std::abs(C), std::abs(D), 1e-300});
    const double t = tol * k;
    // A rotation with uniform scale has A = D and B = -C; with a mirror it has A = -D and B = C.
    // Scale(2, -2) passes as a mirror, Scale(2, 3) fails both.
    const bool rotation = std::abs(A - D) <= t && std::abs(B + C) <= t;
    const bool mirror = std::abs(A + D) <= t && std::abs(B - C) <= t;
    return rotation || mirror;
}

double TMatrix2D::ScaleFactor() const
{
    return std::sqrt(std::abs(Determinant()));
}

double TMatrix2D::RotationAngle() const
{
    // (A, C) is the image of the x axis. The result lies in [-pi, pi] and is not wrapped as
    // TPoint2D::Angle is.
    return std::atan2(C, A);
}

bool TMatrix2D::Invert(TMatrix2D& out) const
{
    const double det = Determinant();
    if (det == 0.0 || !std::isfinite(det))
        return false;
    TMatrix2D r;
    r.A = D / det;
    r.B = -B / det;
    r.C = -C / det;
    r.D = A / det;
    // Reads the inverted linear part from r, so r.A to r.D must be set first.
    r.Tx = -(r.A * Tx + r.B * Ty);
    r.Ty = -(r.C * Tx + r.D * Ty);
    out = r;
    return true;
}

// ---- TArc2D ----

TArc2D::TArc2D(const TPoint2D& centre, double radius, double startAngle, double sweepAngle)
    : FCenter(centre), FRadius(radius), FStartAngle(startAngle), FSweep(sweepAngle)
{
    FStart = PointAtAngle(startAngle);
    FEnd = PointAtAngle(startAngle + sweepAngle);
}

TArc2D TArc2D::CreateAngle(const TPoint2D& start, const TPoint2D& end, double includedAngle)
{
    TArc2D arc;
    arc.FStart = start;
    arc.FEnd = end;
    const TPoint2D chord = end - start;
    const double c = chord.Mag();
    const double halfSin = std::sin(includedAngle / 2.0);
    if (c == 0.0 || includedAngle == 0.0 || std::abs(halfSin) < 1e-15 || !std::isfinite(includedAngle)) {
        // Degenerate: no circle through the points with that angle; the
        // chord stands for the arc.
        arc.FCenter = (start + end) * 0.5;
        return arc;
    }
    // The centre lies on the chord's perpendicular bisector, on the left of
    // the chord for a counter-clockwise arc below a half turn.
    const TPoint2D leftNormal = chord.Perp() / c;
    // The distance is half the chord times cot(angle / 2). From (1, 0) to (0, 1) with pi/2 it is
    // 0.707, which leads from (0.5, 0.5) to the centre (0, 0). A negative angle, or one beyond a
    // half turn, flips the sign and so the side.
    const double offset = (c / 2.0) * std::cos(includedAngle / 2.0) / halfSin;
    arc.FCenter = (start + end) * 0.5 + leftNormal * offset;
    arc.FRadius = c / (2.0 * std::abs(halfSin));
    arc.FStartAngle = (start - arc.FCenter).Angle();
    arc.FSweep = includedAngle;
    return arc;
}

bool TArc2D::CreateThreePoints(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3, TArc2D& out)
{
    const TPoint2D a = p2 - p1, b = p3 - p1;
    // The cross product grows with both lengths, so the collinearity test below compares it with
    // their product.
    const double cross = a.CrossMul(b);
    const double la = a.Mag(), lb = b.Mag();
    if (la == 0.0 || lb == 0.0 || p2 == p3 || std::abs(cross) <= 1e-12 * la * lb)
        return false;
    // Circumcentre relative to p1.
    const double d = 2.0 * cross;
    const double ux = (b.Y * a.MagSqr() - a.Y * b.MagSqr()) / d;
    const double uy = (a.X * b.MagSqr() - b.X * a.MagSqr()) / d;
    TArc2D arc;
    arc.FCenter = p1 + TPoint2D(ux, uy);
    arc.FRadius = TPoint2D(ux, uy).Mag();
    arc.FStartAngle = (p1 - arc.FCenter).Angle();
    const double endAngle = (p3 - arc.FCenter).Angle();
    // A positive cross product means p1, p2, p3 turn counter-clockwise. For (1, 0), (0, 1), (-1,
    // 0) it is 2 and the sweep becomes +pi; in the other order of travel the sweep is negative.
    if (cross > 0.0)
        arc.FSweep = NormalizeAngle(endAngle - arc.FStartAngle);
    else
        arc.FSweep = -NormalizeAngle(arc.FStartAngle - endAngle);
    arc.FStart = p1;
    arc.FEnd = p3;
    out = arc;
    return true;
}

TPoint2D TArc2D::PointAtAngle(double a) const
{
    return FCenter + TPoint2D(std::cos(a), std::sin(a)) * FRadius;
}

TPoint2D TArc2D::MidPoint() const
{
    if (IsDegenerate())
        return (FStart + FEnd) * 0.5;
    return PointAtAngle(FStartAngle + FSweep / 2.0);
}

double TArc2D::Length() const
{
    if (IsDegenerate())
        return FStart.DistanceTo(FEnd);
    return FRadius * std::abs(FSweep);
}

double TArc2D::Bulge() const
{
    return IsDegenerate() ? 0.0 : std::tan(FSweep / 4.0);
}

bool TArc2D::ContainsAngle(double a) const
{
    constexpr double eps = 1e-12;
    if (std::abs(FSweep) >= TwoPi)
        return true;
    if (FSweep >= 0.0) {
        const double d = NormalizeAngle(a - FStartAngle);
        // A direction that rounding puts just before the start wraps to nearly 2*pi, so the second
        // test still accepts it.
        return d <= FSweep + eps || d >= TwoPi - eps;
    }
    const double d = NormalizeAngle(FStartAngle - a);
    return d <= -FSweep + eps || d >= TwoPi - eps;
}

TRect2D TArc2D::GetBoundBox() const
{
    TRect2D r(FStart, FEnd);
    if (IsDegenerate())
        return r;
    // Beyond its end points an arc can only reach further at 0, 90, 180 or 270 degrees. A unit arc
    // from 45 to 135 degrees ends at y = 0.707, and k = 1 adds the top point (0, 1).
    for (int k = 0; k < 4; ++k) {
        const double a = k * (Pi / 2.0);
        if (ContainsAngle(a))
            r.Extend(PointAtAngle(a));
    }
    return r;
}

TArc2D TArc2D::Reversed() const
{
    TArc2D r = *this;
    r.FStartAngle = FStartAngle + FSweep;
    r.FSweep = -FSweep;
    // Swapping the stored points instead of recomputing them keeps them exact.
    std::swap(r.FStart, r.FEnd);
    return r;
}

// ---- TCircle2D, TLine2D ----

TPoint2D TCircle2D::PointAtAngle(double a) const
{
    return Center + TPoint2D(std::cos(a), std::sin(a)) * Radius;
}

bool TLine2D::Cross(const TLine2D& other, TPoint2D& point) const
{
    const TPoint2D d1 = Direction(), d2 = other.Direction();
    const double den = d1.CrossMul(d2);
    const double scale = d1.Mag() * d2.Mag();
    if (scale == 0.0 || std::abs(den) <= 1e-12 * scale)
        return false;
    // t is the position along this line, 0 at P1 and 1 at P2, and may lie outside that range. (0,
    // 0)-(4, 0) against (1, -1)-(1, 1) gives 2 / 8 = 0.25, the point (1, 0).
    const double t = (other.P1 - P1).CrossMul(d2) / den;
    point = P1 + d1 * t;
    return true;
}

double TLine2D::DistanceTo(const TPoint2D& p) const
{
    const TPoint2D d = Direction();
    const double len = d.Mag();
    if (len == 0.0)
        return p.DistanceTo(P1);
    return std::abs(d.CrossMul(p - P1)) / len;
}

} // namespace pds::host
