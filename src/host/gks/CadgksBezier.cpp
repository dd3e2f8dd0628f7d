// Bezier curves and the ellipses kept in them.
#include "host/gks/Cadgks.h"
#include "host/gks/CadgksInternal.h"

#include <array>
#include <tuple>
#include <cmath>

namespace pds::host {

namespace {

// Largest parameter span of one Bezier piece of an ellipse. A cubic piece
// over pi/8 of a circle strays about 7e-8 of the radius from it.
constexpr double EllipsePieceSpan = Pi / 8.0;

// 7-point Gauss-Legendre rule on [a, b].
template <class F>
double Gauss7(const F& f, double a, double b)
{
    // The nodes are symmetric about 0 and lie strictly inside (-1, 1), so `f` is not sampled at
    // the ends of an interval. LengthAtParam and Area rely on this: at a whole parameter i + 1 the
    // curve functions already switch to the next piece, which may have another derivative there.
    static constexpr std::array<double, 7> x{0.0, 0.4058451513773972, -0.4058451513773972, 0.7415311855993945,
                                             -0.7415311855993945, 0.9491079123427585, -0.9491079123427585};
    static constexpr std::array<double, 7> w{0.4179591836734694, 0.3818300505051189, 0.3818300505051189,
                                             0.2797053914892766, 0.2797053914892766, 0.1294849661688697,
                                             0.1294849661688697};
    const double h = (b - a) / 2.0, m = (a + b) / 2.0;
    double s = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
        s += w[i] * f(m + h * x[i]);
    return s * h;
}

// Adaptive integration: halves an interval until the two halves agree with
// the whole within `tol`.
template <class F>
double Adapt(const F& f, double a, double b, double whole, double tol, int depth)
{
    const double m = (a + b) / 2.0;
    const double l = Gauss7(f, a, m), r = Gauss7(f, m, b);
    // `depth` stops the recursion where rounding keeps the two estimates further apart than `tol`;
    // the finer sum is then taken as it is. Each half gets half the tolerance, so the accepted
    // differences add up to no more than the caller's `tol`.
    if (depth <= 0 || std::abs(l + r - whole) <= tol)
        return l + r;
    return Adapt(f, a, m, l, tol / 2.0, depth - 1) + Adapt(f, m, b, r, tol / 2.0, depth - 1);
}

// Cuts [a, b] into equal parts no longer than `maxSpan` before adapting, so that the first
// estimate of each part already sees the shape of `f`. With a span of 1 and `maxSpan` 0.25 there
// are 4 parts, each with a quarter of `tol`. An empty or reversed interval gives 0.
template <class F>
double Integrate(const F& f, double a, double b, double maxSpan, double tol)
{
    if (b <= a)
        return 0.0;
    const int n = std::max(1, static_cast<int>(std::ceil((b - a) / maxSpan)));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x0 = a + (b - a) * i / n, x1 = a + (b - a) * (i + 1) / n;
        sum += Adapt(f, x0, x1, Gauss7(f, x0, x1), tol / n, 40);
    }
    return sum;
}

TPoint2D EllipsePoint(const TGksEllipseParams& e, double t)
{
    return e.Center + e.Major * std::cos(t) + e.Minor() * std::sin(t);
}

TPoint2D EllipseDerivative(const TGksEllipseParams& e, double t)
{
    return e.Minor() * std::cos(t) - e.Major * std::sin(t);
}

} // namespace

// The margin of 1e-9 absorbs the rounding of end minus start; without it a whole ellipse with a
// shifted range could count as open.
bool TGksEllipseParams::IsFull() const
{
    return Sweep() >= TwoPi - 1e-9;
}

QString TGksPolyBezier::TypeName() const
{
    return FIsEllipse ? QStringLiteral("ellipse") : QStringLiteral("bezier");
}

void TGksPolyBezier::SetAsEllipse(const TPoint2D& centre, const TPoint2D& major, double ratio, double startParam,
                                  double endParam)
{
    CheckFinite(centre, "ellipse centre");
    CheckFinite(major, "ellipse major axis");
    CheckFinite(ratio, "ellipse axis ratio");
    CheckFinite(startParam, "ellipse start parameter");
    CheckFinite(endParam, "ellipse end parameter");
    // An end at or before the start means the arc runs on through the next turn: 3*pi/2 to pi/2
    // becomes 3*pi/2 to 5*pi/2, a sweep of pi. Equal parameters thus give the full ellipse, and a
    // sweep above one turn is cut back to one.
    if (endParam <= startParam)
        endParam += TwoPi;
    if (endParam - startParam > TwoPi)
        endParam = startParam + TwoPi;
    FIsEllipse = true;
    FEllipse = {centre, major, ratio, startParam, endParam};
    FClosed = FEllipse.IsFull();
    RebuildControlPoints();
}

// Keeps the longest run of points that forms whole cubic pieces, 3n + 1 of them: 9 points give (9
// - 1) / 3 * 3 + 1 = 7, two pieces, and the last two are dropped. Fewer than 4 points leave the
// curve empty. The closed flag is lowered, so a caller with a closed chain has to run CheckClosed
// afterwards.
void TGksPolyBezier::SetControlPoints(const TDynPoints2D& points)
{
    for (const TPoint2D& p : points)
        CheckFinite(p, "Bezier control point");
    FIsEllipse = false;
    FClosed = false;
    FControl.clear();
    if (points.size() >= 4)
        FControl.assign(points.begin(), points.begin() + static_cast<long>((points.size() - 1) / 3 * 3 + 1));
}

// FEllipse is the master description and the control points are derived from it, so each change to
// FEllipse has to be followed by this call.
void TGksPolyBezier::RebuildControlPoints()
{
    FControl = EllipseControlPoints(FEllipse);
}

TDynPoints2D TGksPolyBezier::EllipseControlPoints(const TGksEllipseParams& e)
{
    const double sweep = e.Sweep();
    // The 1e-9 keeps a sweep that is a multiple of pi/8 up to rounding from getting one more
    // piece: a full turn gives 16 pieces and 49 control points, not 17 pieces.
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / EllipsePieceSpan - 1e-9)));
    const double step = sweep / n;
    // Handle length of a cubic that follows a circular arc of `step`; the
    // ellipse is an affine image of a circle, so the same factor holds.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    TDynPoints2D pts{EllipsePoint(e, e.StartParam)};
    for (int i = 0; i < n; ++i) {
        const double t0 = e.StartParam + step * i, t1 = e.StartParam + step * (i + 1);
        const TPoint2D p0 = EllipsePoint(e, t0), p3 = EllipsePoint(e, t1);
        pts.push_back(p0 + EllipseDerivative(e, t0) * k);
        pts.push_back(p3 - EllipseDerivative(e, t1) * k);
        pts.push_back(p3);
    }
    return pts;
}

namespace {

// Moves the parameter range by whole turns so that it starts in [0, 2*pi).
void ShiftStartIntoFirstTurn(TGksEllipseParams& e)
{
    // floor makes this work for negative starts too: a start of -pi/2 gives floor(-0.25) = -1, a
    // shift of -2*pi and a new start of 3*pi/2. The end moves by the same amount, so the sweep
    // stays as it was.
    const double shift = std::floor(e.StartParam / TwoPi) * TwoPi;
    e.StartParam -= shift;
    e.EndParam -= shift;
}

// The same curve described in the other rotational sense: ratio negated,
// parameter range mirrored.
void FlipDirection(TGksEllipseParams& e)
{
    e.Ratio = -e.Ratio;
    std::tie(e.StartParam, e.EndParam) = std::pair(-e.EndParam, -e.StartParam);
    ShiftStartIntoFirstTurn(e);
}

} // namespace

// Finds the axes of the ellipse c + u cos t + v sin t, where u and v need not be perpendicular, as
// after a shear. The result runs through the same points in the same direction; a clockwise curve
// is expressed by a negative ratio, since the parameter range has to keep ascending.
TGksEllipseParams TGksPolyBezier::EllipseFromConjugate(const TPoint2D& c, const TPoint2D& u, const TPoint2D& v,
                                                       double t0, double t1)
{
    const bool clockwise = u.CrossMul(v) < 0.0;
    TPoint2D vv = v;
    if (clockwise) {
        // c + u cos t + v sin t with t = -s: a counter-clockwise frame (u, -v)
        // over [-t1, -t0]; turned back at the end.
        vv = -v;
        std::tie(t0, t1) = std::pair(-t1, -t0);
    }
    // The parameter shift phi that makes u cos phi + v sin phi the longest
    // semi-diameter: the major axis.
    const double phi = 0.5 * std::atan2(2.0 * u.DotMul(vv), u.MagSqr() - vv.MagSqr());
    const TPoint2D major = u * std::cos(phi) + vv * std::sin(phi);
    const TPoint2D minor = vv * std::cos(phi) - u * std::sin(phi);
    TGksEllipseParams e;
    e.Center = c;
    e.Major = major;
    // An ellipse shrunk to a point has no major length to divide by, hence the fixed ratio of 1.
    e.Ratio = major.Mag() > 0.0 ? minor.Mag() / major.Mag() : 1.0;
    e.StartParam = t0 - phi;
    e.EndParam = t1 - phi;
    if (clockwise)
        FlipDirection(e);
    else
        ShiftStartIntoFirstTurn(e);
    return e;
}

// Gives the form the DXF writer stores: major axis the longer one, ratio not negative, start in
// the first turn. Flipping a clockwise ellipse swaps its start and end, so the points are kept but
// not the direction of travel.
TGksEllipseParams TGksPolyBezier::CanonicalEllipse() const
{
    const TGksEllipseParams& g = FEllipse;
    TGksEllipseParams e = EllipseFromConjugate(g.Center, g.Major, g.Minor(), g.StartParam, g.EndParam);
    if (e.Ratio < 0.0)
        FlipDirection(e);
    return e;
}

double TGksPolyBezier::GetStartParam() const
{
    return FIsEllipse ? FEllipse.StartParam : 0.0;
}

// An ellipse is parametrised by its angle, a Bezier chain by piece number plus position in the
// piece, from 0 to the piece count. Code that walks the curve has to take its range from
// GetStartParam and GetEndParam.
double TGksPolyBezier::GetEndParam() const
{
    return FIsEllipse ? FEllipse.EndParam : static_cast<double>(GetPieceCount());
}

TPoint2D TGksPolyBezier::PointAtParam(double t) const
{
    if (FIsEllipse)
        return EllipsePoint(FEllipse, t);
    const int n = GetPieceCount();
    if (n == 0)
        return FControl.empty() ? TPoint2D() : FControl.front();
    t = std::clamp(t, 0.0, static_cast<double>(n));
    // The end of the chain belongs to the last piece: with 2 pieces, t = 2 gives i = 1 and u = 1,
    // while t = 1.25 gives i = 1 and u = 0.25. Without the min, t = 2 would read past the control
    // points.
    const int i = std::min(static_cast<int>(t), n - 1);
    const double u = t - i, w = 1.0 - u;
    const TPoint2D* p = &FControl[static_cast<size_t>(3 * i)];
    return p[0] * (w * w * w) + p[1] * (3 * w * w * u) + p[2] * (3 * w * u * u) + p[3] * (u * u * u);
}

TPoint2D TGksPolyBezier::Derivative(double t) const
{
    if (FIsEllipse)
        return EllipseDerivative(FEllipse, t);
    const int n = GetPieceCount();
    if (n == 0)
        return {};
    t = std::clamp(t, 0.0, static_cast<double>(n));
    const int i = std::min(static_cast<int>(t), n - 1);
    const double u = t - i, w = 1.0 - u;
    const TPoint2D* p = &FControl[static_cast<size_t>(3 * i)];
    return ((p[1] - p[0]) * (w * w) + (p[2] - p[1]) * (2 * w * u) + (p[3] - p[2]) * (u * u)) * 3.0;
}

// Integrates the speed |C'(t)| from the start. The tolerance is scaled by the size of the curve,
// so small and large curves get the same relative accuracy; the floor of 1e-300 keeps it above
// zero for a curve without extent.
double TGksPolyBezier::LengthAtParam(double t) const
{
    const double t0 = GetStartParam();
    t = std::clamp(t, t0, GetEndParam());
    const auto speed = [this](double x) { return Derivative(x).Mag(); };
    double size = 0.0;
    if (FIsEllipse) {
        size = FEllipse.Major.Mag() * std::max(1.0, std::abs(FEllipse.Ratio));
        return Integrate(speed, t0, t, EllipsePieceSpan, 1e-14 * std::max(size, 1e-300));
    }
    const TRect2D box = GetBoundBox();
    size = std::max(std::hypot(box.Width(), box.Height()), 1e-300);
    // Piece by piece: the speed is smooth inside a piece only.
    double sum = 0.0;
    // The last piece is integrated only up to `t`: for t = 1.5 the intervals are [0, 1] and [1,
    // 1.5].
    for (int i = 0; i < GetPieceCount() && i < t; ++i)
        sum += Integrate(speed, i, std::min<double>(i + 1, t), 0.25, 1e-14 * size);
    return sum;
}

double TGksPolyBezier::CurveLength() const
{
    return LengthAtParam(GetEndParam());
}

// Lengths outside the curve return its start or end. These early returns also cover a curve of
// zero length, so the division by `total` below never sees 0.
double TGksPolyBezier::ParamAtLength(double length, double tol) const
{
    double lo = GetStartParam(), hi = GetEndParam();
    if (length <= 0.0)
        return lo;
    const double total = CurveLength();
    if (length >= total)
        return hi;
    tol = std::max(tol, total * 1e-15);
    // Newton steps on L(t) - length, kept inside a shrinking bracket.
    double t = lo + (hi - lo) * length / total;
    for (int iter = 0; iter < 200; ++iter) {
        const double g = LengthAtParam(t) - length;
        if (std::abs(g) <= tol)
            return t;
        // The length never falls as t grows, so the sign of `g` tells which side of the root t is
        // on, and [lo, hi] keeps enclosing it.
        if (g > 0.0)
            hi = t;
        else
            lo = t;
        const double speed = Derivative(t).Mag();
        double next = speed > 0.0 ? t - g / speed : (lo + hi) / 2.0;
        // Newton can leap out of the bracket where the speed is close to 0, for example at a cusp;
        // bisection takes over then. The negated test also catches a NaN.
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2.0;
        t = next;
    }
    return t;
}

bool TGksPolyBezier::CheckClosed(double tol)
{
    if (FIsEllipse) {
        FClosed = FEllipse.IsFull();
    } else if (FControl.size() >= 4 && FControl.back().IsEqual(FControl.front(), tol)) {
        // Snapping the last point onto the first removes the gap within `tol`, so that a closed
        // chain ends exactly where it starts.
        FControl.back() = FControl.front();
        FClosed = true;
    }
    return FClosed;
}

TPoint2D TGksPolyBezier::GetStartPoint() const
{
    return PointAtParam(GetStartParam());
}

// A closed curve returns its start itself, because evaluating a full ellipse at start + 2*pi can
// differ in the last digits.
TPoint2D TGksPolyBezier::GetEndPoint() const
{
    if (FClosed)
        return GetStartPoint();
    return PointAtParam(GetEndParam());
}

TDynPoints2D TGksPolyBezier::GetCurvePoints(double tol) const
{
    TDynPoints2D pts;
    if (FIsEllipse) {
        // The ellipse is a circle of the major radius squeezed along one
        // axis, which only brings chords closer to the curve.
        const double r = FEllipse.Major.Mag() * std::max(1.0, std::abs(FEllipse.Ratio));
        const int n = gksdetail::ArcPieceCount(r, FEllipse.Sweep(), tol);
        for (int i = 0; i <= n; ++i)
            pts.push_back(EllipsePoint(FEllipse, FEllipse.StartParam + FEllipse.Sweep() * i / n));
        if (FClosed)
            pts.back() = pts.front();
        return pts;
    }
    const int pieces = GetPieceCount();
    if (pieces == 0)
        return FControl;
    pts.push_back(FControl.front());
    for (int i = 0; i < pieces; ++i) {
        const TPoint2D* p = &FControl[static_cast<size_t>(3 * i)];
        // Second differences of the control polygon bound the chord error.
        const double dev = std::max((p[0] - p[1] * 2.0 + p[2]).Mag(), (p[1] - p[2] * 2.0 + p[3]).Mag());
        // A cubic cut into n chords strays at most 0.75 * dev / n^2 from them, as its second
        // derivative is at most 6 * dev and a chord errs by an eighth of that. With dev = 1 and
        // tol = 0.01 this gives sqrt(75) = 8.7, so 9 chords.
        const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dev / std::max(tol, 1e-12)))), 1, 10000);
        for (int j = 1; j <= n; ++j)
            pts.push_back(PointAtParam(i + static_cast<double>(j) / n));
    }
    return pts;
}

void TGksPolyBezier::Reverse()
{
    if (FIsEllipse) {
        // t = -s runs the same points backwards.
        const TGksEllipseParams e = FEllipse;
        // The copy `e` is needed because StartParam is overwritten before EndParam is computed
        // from it. A range of 0 to pi/2 becomes -pi/2 to 0, so a start may be negative afterwards.
        FEllipse.Ratio = -e.Ratio;
        FEllipse.StartParam = -e.EndParam;
        FEllipse.EndParam = -e.StartParam;
        RebuildControlPoints();
        return;
    }
    std::reverse(FControl.begin(), FControl.end());
}

double TGksPolyBezier::Area() const
{
    if (!FClosed)
        return 0.0;
    if (FIsEllipse)
        return Pi * FEllipse.Major.MagSqr() * std::abs(FEllipse.Ratio);
    // Green's theorem over the pieces: the area is the integral of x dy.
    const auto xdy = [this](double t) { return PointAtParam(t).X * Derivative(t).Y; };
    double a = 0.0;
    // One Gauss7 call per piece is enough: x is of degree 3 and y' of degree 2, and the rule is
    // exact up to degree 13. The sum is negative for a clockwise contour, hence the abs.
    for (int i = 0; i < GetPieceCount(); ++i)
        a += Gauss7(xdy, i, i + 1);
    return std::abs(a);
}

std::unique_ptr<TGksShape> TGksPolyBezier::Clone() const
{
    return std::make_unique<TGksPolyBezier>(*this);
}

TRect2D TGksPolyBezier::GetBoundBox() const
{
    TRect2D box;
    if (FIsEllipse) {
        const TGksEllipseParams& e = FEllipse;
        box.Extend(GetStartPoint());
        box.Extend(PointAtParam(e.EndParam));
        const TPoint2D u = e.Major, v = e.Minor();
        // x(t) and y(t) are extreme where u.x sin t = v.x cos t (and for y).
        for (double base : {std::atan2(v.X, u.X), std::atan2(v.Y, u.Y)}) {
            for (int k = -4; k <= 4; ++k) {
                // Extremes repeat every half turn: u = (2, 0) and v = (0, 1) give x extremes at 0
                // and pi and y extremes at pi/2 and 3*pi/2. Those outside an arc's range must not
                // widen its box.
                const double t = base + k * Pi;
                if (t >= e.StartParam && t <= e.EndParam)
                    box.Extend(EllipsePoint(e, t));
            }
        }
        return box;
    }
    for (int i = 0; i < GetPieceCount(); ++i) {
        const TPoint2D* p = &FControl[static_cast<size_t>(3 * i)];
        box.Extend(p[0]);
        box.Extend(p[3]);
        // Roots of the derivative (a quadratic in u) per axis.
        for (int axis = 0; axis < 2; ++axis) {
            const auto c = [&](int j) { return axis == 0 ? p[j].X : p[j].Y; };
            // These are the coefficients of a third of the derivative, a*u^2 + b*u + cc. Ordinates
            // 0, 1, 1, 0 give a = 0, b = -2 and cc = 1, so the root is 0.5 and the box reaches
            // 0.75, not the 1 of the control points.
            const double a = -c(0) + 3 * c(1) - 3 * c(2) + c(3);
            const double b = 2 * (c(0) - 2 * c(1) + c(2));
            const double cc = c(1) - c(0);
            std::vector<double> roots;
            if (std::abs(a) < 1e-15) {
                if (std::abs(b) > 1e-15)
                    roots.push_back(-cc / b);
            } else {
                const double disc = b * b - 4 * a * cc;
                if (disc >= 0.0) {
                    roots.push_back((-b + std::sqrt(disc)) / (2 * a));
                    roots.push_back((-b - std::sqrt(disc)) / (2 * a));
                }
            }
            for (double u : roots)
                if (u > 0.0 && u < 1.0)
                    box.Extend(PointAtParam(i + u));
        }
    }
    if (box.IsEmpty() && !FControl.empty())
        for (const TPoint2D& p : FControl)
            box.Extend(p);
    return box;
}

void TGksPolyBezier::Transform(const TMatrix2D& m)
{
    if (FIsEllipse) {
        const TGksEllipseParams& e = FEllipse;
        // An affine map turns the axes into conjugate semi-diameters that may no longer be
        // perpendicular, so the axes are found anew. The sweep is unchanged, hence FClosed stays
        // valid.
        FEllipse = EllipseFromConjugate(m.Transform(e.Center), m.TransformVector(e.Major),
                                        m.TransformVector(e.Minor()), e.StartParam, e.EndParam);
        RebuildControlPoints();
        return;
    }
    for (TPoint2D& p : FControl)
        p = m.Transform(p);
}

} // namespace pds::host
