// Building blocks of the pipe patterns developed by parallel lines.
#include "unfold/UnfoldStrips.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::TPoint2D;

namespace {

// Rounding slack, relative to the size of the piece, for the fit of a hole.
constexpr double FitSlack = 1e-9;

QString Number(double v)
{
    return QString::number(v, 'g', 10);
}

} // namespace

void AddMainPipeRectangle(TUnfoldPattern& pattern, double xL, double xR, double yT, double yB, int divisions)
{
    pattern.AddOutline({{xL, yT}, {xR, yT}, {xR, yB}, {xL, yB}});
    const double step = (yT - yB) / divisions;
    for (int j = 1; j < divisions; ++j) {
        const double yj = yT - j * step;
        pattern.AddTickPair({xL, yj}, {xR, yj});
    }
}

TLengthList StripDepths(int count, const std::function<double(int)>& depthAt)
{
    TLengthList depths;
    depths.reserve(static_cast<size_t>(count));
    for (int m = 0; m < count; ++m)
        depths.push_back(depthAt(m));
    return depths;
}

void AddStripOutline(TUnfoldPattern& pattern, const TParallelStrip& strip, int layer)
{
    pattern.AddOutline(ChainAndReversed(strip.Top, strip.Cut), layer);
}

void RequirePositiveDepths(const TDimensionCheck& check, const TLengthList& depths, const QString& what)
{
    for (double d : depths) {
        check.Finite(what, d);
        if (!(d > 0.0))
            check.Fail(QStringLiteral("%1 is too short: the cut reaches its free end (an element line of length %2)")
                           .arg(what, Number(d)));
    }
}

void RequireHoleOnMainPipe(const TDimensionCheck& check, const TPointList& hole, double xL, double xR)
{
    double lo = hole.front().X;
    double hi = lo;
    for (const TPoint2D& p : hole) {
        lo = std::min(lo, p.X);
        hi = std::max(hi, p.X);
    }
    const double slack = FitSlack * std::max({1.0, std::abs(xL), std::abs(xR)});
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo < xL - slack || hi > xR + slack)
        check.Fail(QStringLiteral("the hole (from %1 to %2 along the main pipe) reaches over an end of the main pipe "
                                  "(from %3 to %4); lengthen the main pipe or move the crossing point")
                       .arg(Number(lo), Number(hi), Number(xL), Number(xR)));
}

} // namespace pds
