#include "unfold/TEllipticalCone.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::TPoint2D;

namespace {

// Arc length along the ellipse (a·cos t, b·sin t): the integral of its speed,
// by Gauss-Legendre quadrature halved until two levels agree.
class TEllipseArc {
public:
    TEllipseArc(double a, double b) : Fa(a), Fb(b), FTol(1e-13 * std::max(a, b)) {}

    TPoint2D PointAt(double t) const { return {Fa * std::cos(t), Fb * std::sin(t)}; }
    double Speed(double t) const { return std::hypot(Fa * std::sin(t), Fb * std::cos(t)); }
    double Length(double t0, double t1) const { return Adaptive(t0, t1, Gauss(t0, t1), 0); }

    // The parameter at arc length `length` after `from`, to within `tol` in length.
    double ParamAfter(double from, double length, double tol) const
    {
        double lo = from;
        double hi = from + host::Pi; // half a turn is longer than any step asked for
        double t = from + length / std::max(Speed(from), 1e-300);
        for (int iter = 0; iter < 100; ++iter) {
            if (!(t > lo && t < hi))
                t = (lo + hi) / 2.0;
            const double g = Length(from, t) - length;
            if (std::abs(g) <= tol)
                break;
            (g > 0.0 ? hi : lo) = t;
            t -= g / Speed(t);
        }
        return t;
    }

private:
    double Gauss(double x0, double x1) const
    {
        // Five-point Gauss-Legendre nodes and weights on [-1, 1].
        static constexpr double nodes[] = {0.0, 0.5384693101056831, -0.5384693101056831, 0.9061798459386640,
                                           -0.9061798459386640};
        static constexpr double weights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                             0.2369268850561891, 0.2369268850561891};
        const double mid = (x0 + x1) / 2.0;
        const double half = (x1 - x0) / 2.0;
        double sum = 0.0;
        for (int i = 0; i < 5; ++i)
            sum += weights[i] * Speed(mid + half * nodes[i]);
        return sum * half;
    }
    double Adaptive(double x0, double x1, double whole, int depth) const
    {
        const double mid = (x0 + x1) / 2.0;
        const double left = Gauss(x0, mid);
        const double right = Gauss(mid, x1);
        if (depth >= 40 || !std::isfinite(whole) || std::abs(left + right - whole) <= FTol)
            return left + right;
        return Adaptive(x0, mid, left, depth + 1) + Adaptive(mid, x1, right, depth + 1);
    }

    double Fa;
    double Fb;
    double FTol;
};

} // namespace

TEllipticalCone::TEllipticalCone(double InnerLongLen, double InnerShortLen, double Height, double t)
    : FInnerLongLen(InnerLongLen), FInnerShortLen(InnerShortLen), FHeight(Height), Ft(t)
{
}

void TEllipticalCone::CheckDimensions(int AN) const
{
    // One division a quarter lays the four axis ends alone: a pyramid of four
    // flat faces, not the cone.
    Check()
        .Divisions(AN, 2)
        .Positive(QStringLiteral("InnerLongLen"), FInnerLongLen)
        .Positive(QStringLiteral("InnerShortLen"), FInnerShortLen)
        .Positive(QStringLiteral("Height"), FHeight)
        .NonNegative(QStringLiteral("t"), Ft);
}

void TEllipticalCone::CalcParamsLn()
{
    CheckDimensions(FN);
    FLnList.clear();
    // The mid-surface ellipse, full axes InnerLongLen + t and InnerShortLen + t,
    // starting at the end of the long axis; its quarter from there to the end
    // of the short axis is divided into FN steps of equal arc length. Each
    // step is measured from the one before, to well within the kernel's
    // tolerance over the whole quarter.
    const TEllipseArc ellipse((FInnerLongLen + Ft) / 2.0, (FInnerShortLen + Ft) / 2.0);
    FStepS = ellipse.Length(0.0, host::Pi / 2.0) / FN;
    const double stepTol = host::DefTol / (4.0 * FN);
    double param = 0.0;
    for (int i = 0; i <= FN; ++i) {
        if (i > 0)
            param = i == FN ? host::Pi / 2.0 : ellipse.ParamAfter(param, FStepS, stepTol);
        const TPoint2D P = ellipse.PointAt(param);
        FLnList.push_back(std::sqrt(P.MagSqr() + FHeight * FHeight));
    }
}

void TEllipticalCone::CalcUnfoldPts(double PtBaseX, double PtBaseY)
{
    if (FN < 1 || FLnList.size() != static_cast<size_t>(FN) + 1)
        Check().Fail(
            QStringLiteral("CalcUnfoldPts needs the generator lengths of CalcParamsLn for the division count"));
    FPtsBaseL.clear();
    FPtsBaseR.clear();
    const TPoint2D A(PtBaseX, PtBaseY);
    // The generator at the end of the short axis hangs straight down.
    TPoint2D prev(PtBaseX, PtBaseY - FLnList[FN]);
    FPtsBaseL.push_back(prev);
    FPtsBaseR.push_back(prev);
    Guarded([&] {
        for (int j = 1; j <= 2 * FN; ++j) {
            const int k = j <= FN ? FN - j : j - FN;
            const int kPrev = j <= FN ? k + 1 : k - 1;
            const TPoint2D P = CalcTrianglePoint(prev, A, FLnList[k], FStepS, FLnList[kPrev], true);
            FPtsBaseL.push_back(P);
            FPtsBaseR.push_back(MirrorX(P, PtBaseX));
            prev = P;
        }
    });
}

void TEllipticalCone::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FN = AN;
    CalcParamsLn();
    CalcUnfoldPts(PtBaseX, PtBaseY);

    const TPoint2D A(PtBaseX, PtBaseY);
    const int last = 2 * FN;
    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        TPointList outline{A};
        AppendRange(outline, FPtsBaseR, last, 0); // right seam end along the base edge to the centre
        AppendRange(outline, FPtsBaseL, 1, last); // on to the left seam end
        pattern.AddOutline(outline);
        for (int i = last - 1; i >= 0; --i)
            pattern.AddMarkLine(A, FPtsBaseR[i]);
        for (int i = 1; i <= last - 1; ++i)
            pattern.AddMarkLine(A, FPtsBaseL[i]);
    });
    Emit(pattern, AShapes);
}

} // namespace pds
