#pragma once
// Geometry value types of the graphics kernel: points, arcs, circles, lines,
// affine matrices and bounding boxes. Lengths are in the document's unit,
// angles in radians, counter-clockwise positive, y axis up.
#include <limits>
#include <vector>

namespace pds::host {

// The kernel's tolerance for coincident points and iterative geometry.
inline constexpr double DefTol = 1e-6;

inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double TwoPi = 2.0 * Pi;

struct TPoint2D {
    double X = 0.0;
    double Y = 0.0;

    constexpr TPoint2D() = default;
    constexpr TPoint2D(double x, double y) : X(x), Y(y) {}
    static constexpr TPoint2D Create(double x, double y) { return {x, y}; }

    // The origin (0, 0).
    static const TPoint2D FZero;

    constexpr TPoint2D operator+(const TPoint2D& o) const { return {X + o.X, Y + o.Y}; }
    constexpr TPoint2D operator-(const TPoint2D& o) const { return {X - o.X, Y - o.Y}; }
    constexpr TPoint2D operator-() const { return {-X, -Y}; }
    constexpr TPoint2D operator*(double f) const { return {X * f, Y * f}; }
    constexpr TPoint2D operator/(double f) const { return {X / f, Y / f}; }
    TPoint2D& operator+=(const TPoint2D& o) { X += o.X; Y += o.Y; return *this; }
    TPoint2D& operator-=(const TPoint2D& o) { X -= o.X; Y -= o.Y; return *this; }
    TPoint2D& operator*=(double f) { X *= f; Y *= f; return *this; }
    TPoint2D& operator/=(double f) { X /= f; Y /= f; return *this; }
    constexpr bool operator==(const TPoint2D& o) const { return X == o.X && Y == o.Y; }

    double Mag() const;
    constexpr double MagSqr() const { return X * X + Y * Y; }
    // Direction of the vector from the origin, in [0, 2*pi); 0 for the zero vector.
    double Angle() const;
    constexpr double DotMul(const TPoint2D& o) const { return X * o.X + Y * o.Y; }
    // z component of the cross product: positive when `o` lies counter-clockwise of this.
    constexpr double CrossMul(const TPoint2D& o) const { return X * o.Y - Y * o.X; }
    double DistanceTo(const TPoint2D& o) const;
    // Same point within `tol` (Euclidean distance).
    bool IsEqual(const TPoint2D& o, double tol = DefTol) const;
    // The unit vector in this direction; the zero vector stays zero.
    TPoint2D Normalized() const;
    // Rotated counter-clockwise by `angle` about the origin.
    TPoint2D Rotated(double angle) const;
    // Rotated by +90 degrees: the left normal.
    constexpr TPoint2D Perp() const { return {-Y, X}; }
};

inline const TPoint2D TPoint2D::FZero{0.0, 0.0};

constexpr TPoint2D operator*(double f, const TPoint2D& p) { return {p.X * f, p.Y * f}; }

struct TPoint3D {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    constexpr TPoint3D() = default;
    constexpr TPoint3D(double x, double y, double z) : X(x), Y(y), Z(z) {}
    static constexpr TPoint3D Create(double x, double y, double z) { return {x, y, z}; }

    constexpr TPoint3D operator+(const TPoint3D& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    constexpr TPoint3D operator-(const TPoint3D& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    constexpr TPoint3D operator*(double f) const { return {X * f, Y * f, Z * f}; }
    constexpr bool operator==(const TPoint3D& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    constexpr double MagSqr() const { return X * X + Y * Y + Z * Z; }
    double Mag() const;
};

// Integer point (pixels, rounded coordinates).
struct TIntPoint {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TIntPoint& o) const { return X == o.X && Y == o.Y; }
};

using TDynPoints2D = std::vector<TPoint2D>;
using TDynPoints = std::vector<TIntPoint>;

// Axis-parallel box. P1 is the first corner (smallest x and y), P2 the other.
// A default box is empty: it holds no point, Extend makes it the point itself.
struct TRect2D {
    TPoint2D P1{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    TPoint2D P2{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

    TRect2D() = default;
    // The box spanned by two opposite corners, in any order.
    TRect2D(const TPoint2D& a, const TPoint2D& b);
    static TRect2D Empty() { return {}; }

    bool IsEmpty() const { return !(P1.X <= P2.X && P1.Y <= P2.Y); }
    double Left() const { return P1.X; }
    double Bottom() const { return P1.Y; }
    double Right() const { return P2.X; }
    double Top() const { return P2.Y; }
    // 0 for an empty box.
    double Width() const;
    double Height() const;
    double AreaAbs() const { return Width() * Height(); }
    TPoint2D Center() const { return (P1 + P2) * 0.5; }
    TPoint2D XMinYMax() const { return {P1.X, P2.Y}; }
    TPoint2D XMaxYMin() const { return {P2.X, P1.Y}; }

    void Extend(const TPoint2D& p);
    void Extend(const TRect2D& r);
    // Grows the box by `d` on every side (an empty box stays empty).
    void Inflate(double d);
    bool Contains(const TPoint2D& p, double tol = DefTol) const;
    // `r` lies inside this box (within tol).
    bool Contains(const TRect2D& r, double tol = DefTol) const;
    bool Intersects(const TRect2D& r, double tol = DefTol) const;
};

// 2D affine transformation: x' = A*x + B*y + Tx, y' = C*x + D*y + Ty.
// Rotate, Scale and Translate compose after the transformation built so far:
// Create().Rotate(a).Translate(v) rotates first and then translates.
class TMatrix2D {
public:
    double A = 1.0, B = 0.0, C = 0.0, D = 1.0, Tx = 0.0, Ty = 0.0;

    TMatrix2D() = default;
    static TMatrix2D Create() { return {}; }

    TMatrix2D& Rotate(double angle);
    TMatrix2D& Rotate(double angle, const TPoint2D& centre);
    TMatrix2D& Scale(double factor) { return Scale(factor, factor); }
    TMatrix2D& Scale(double sx, double sy);
    TMatrix2D& Translate(double dx, double dy);
    TMatrix2D& Translate(const TPoint2D& v) { return Translate(v.X, v.Y); }
    // Composes `next` after this transformation.
    TMatrix2D& Multiply(const TMatrix2D& next);

    TPoint2D Transform(const TPoint2D& p) const { return {A * p.X + B * p.Y + Tx, C * p.X + D * p.Y + Ty}; }
    TPoint2D operator()(const TPoint2D& p) const { return Transform(p); }
    // The linear part only (for direction vectors).
    TPoint2D TransformVector(const TPoint2D& v) const { return {A * v.X + B * v.Y, C * v.X + D * v.Y}; }

    double Determinant() const { return A * D - B * C; }
    // Reverses orientation (counter-clockwise becomes clockwise).
    bool IsMirror() const { return Determinant() < 0.0; }
    // Keeps shapes similar (rotation, uniform scale, mirror, translation): circles stay circles.
    bool IsSimilarity(double tol = 1e-9) const;
    // sqrt(|det|): the length factor of a similarity.
    double ScaleFactor() const;
    // Angle by which the x axis is turned.
    double RotationAngle() const;
    // False when the matrix is singular.
    bool Invert(TMatrix2D& out) const;
};

// Circular arc by centre, radius, start angle and signed sweep (negative is
// clockwise). An arc made from two points keeps those points exactly as its
// start and end points.
class TArc2D {
public:
    TArc2D() = default;
    TArc2D(const TPoint2D& centre, double radius, double startAngle, double sweepAngle);

    // The arc from `start` to `end` turning through `includedAngle` (signed,
    // |angle| < 2*pi; positive runs counter-clockwise). A zero angle or
    // coincident points give a degenerate arc (radius 0, the straight chord).
    static TArc2D CreateAngle(const TPoint2D& start, const TPoint2D& end, double includedAngle);
    // The arc from p1 through p2 to p3; false (and `out` untouched) when the
    // points are collinear or two coincide.
    static bool CreateThreePoints(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3, TArc2D& out);

    const TPoint2D& Center() const { return FCenter; }
    double Radius() const { return FRadius; }
    double StartAngle() const { return FStartAngle; }
    double SweepAngle() const { return FSweep; }
    double EndAngle() const { return FStartAngle + FSweep; }
    const TPoint2D& StartPoint() const { return FStart; }
    const TPoint2D& EndPoint() const { return FEnd; }
    TPoint2D MidPoint() const;
    TPoint2D PointAtAngle(double a) const;
    bool IsClockwise() const { return FSweep < 0.0; }
    bool IsDegenerate() const { return FRadius <= 0.0 || FSweep == 0.0; }
    double Length() const;
    // tan(sweep / 4): the polyline bulge of this arc.
    double Bulge() const;
    // Whether the direction `a` lies on the arc (within the sweep).
    bool ContainsAngle(double a) const;
    // Bounding box including the extreme points on the arc.
    TRect2D GetBoundBox() const;
    // The same arc traversed the other way.
    TArc2D Reversed() const;

private:
    TPoint2D FCenter;
    double FRadius = 0.0;
    double FStartAngle = 0.0;
    double FSweep = 0.0;
    TPoint2D FStart;
    TPoint2D FEnd;
};

struct TCircle2D {
    TPoint2D Center;
    double Radius = 0.0;

    TCircle2D() = default;
    TCircle2D(const TPoint2D& centre, double radius) : Center(centre), Radius(radius) {}
    // centre + radius * (cos a, sin a)
    TPoint2D PointAtAngle(double a) const;
};

struct TLine2D {
    TPoint2D P1;
    TPoint2D P2;

    TLine2D() = default;
    TLine2D(const TPoint2D& p1, const TPoint2D& p2) : P1(p1), P2(p2) {}
    TPoint2D Direction() const { return P2 - P1; }
    double Length() const { return P1.DistanceTo(P2); }
    // Intersection of the two infinite lines; false (point untouched) when
    // they are parallel or one of them has no direction.
    bool Cross(const TLine2D& other, TPoint2D& point) const;
    // Distance from `p` to the infinite line.
    double DistanceTo(const TPoint2D& p) const;
};

// Wraps an angle into [0, 2*pi).
double NormalizeAngle(double a);

} // namespace pds::host
