// Building blocks of the pipe tees developed by parallel lines.
#include "unfold/UnfoldStrips.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

namespace {

// Rounding slack, relative to the size of the piece, for the fit of a hole.
constexpr double FitSlack = 1e-9;

} // namespace

// Draws the main pipe's rectangle, then a tick pair on each inner division line, working down from
// yT. The lines at yT and yB are edges of the outline and get no ticks. With yT = 300, yB = 0 and
// 12 divisions the step is 25, so ticks run from y = 275 to y = 25.
void AddMainPipeRectangle(TUnfoldPattern& pattern, const TMainPipeRect& main)
{
    const double xL = main.xL;
    const double xR = main.xR;
    pattern.Reserve(1 + (main.divisions > 1 ? 2 * (main.divisions - 1) : 0));
    pattern.AddOutline({{xL, main.yT}, {xR, main.yT}, {xR, main.yB}, {xL, main.yB}});
    const double step = (main.yT - main.yB) / main.divisions;
    for (int j = 1; j < main.divisions; ++j) {
        const double yj = main.yT - j * step;
        pattern.AddTickPair({xL, yj}, {xR, yj});
    }
}

// Compares the hole's extent along x with the pipe's ends; y is not checked. The hole must have at
// least one point, since the search starts from its first.
void RequireHoleOnMainPipe(const TDimensionCheck& check, const TPointList& hole, double xL, double xR)
{
    double lo = hole.front().X;
    double hi = lo;
    for (const TPoint2D& p : hole) {
        lo = std::min(lo, p.X);
        hi = std::max(hi, p.X);
    }
    // The slack grows with the coordinates, so rounding does not reject a hole that just touches
    // an end: for xL = 0 and xR = 2000 it is 2e-6. The 1.0 keeps it from vanishing near zero.
    const double slack = FitSlack * std::max({1.0, std::abs(xL), std::abs(xR)});
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo < xL - slack || hi > xR + slack)
        check.Fail(QStringLiteral("the hole (from %1 to %2 along the main pipe) reaches over an end of the main pipe "
                                  "(from %3 to %4); lengthen the main pipe or move the crossing point")
                       .arg(FormatNumber(lo), FormatNumber(hi), FormatNumber(xL), FormatNumber(xR)));
}

// Both checks come before the first shape is added. The order of shapes is fixed: strip with
// ticks, hole, rectangle with ticks.
void AddTeePatterns(const TDimensionCheck& check, TUnfoldPattern& pattern, const TPoint2D& stripOrigin,
                    double step, const TLengthList& depths, const QString& branchLen, const TPointList& hole,
                    const TMainPipeRect& main)
{
    RequirePositiveDepths(check, depths, branchLen);
    RequireHoleOnMainPipe(check, hole, main.xL, main.xR);
    // The strip (outline and ticks), the hole, the rectangle and its ticks.
    const int n = static_cast<int>(depths.size());
    // n depths give n − 2 inner element lines with two ticks each: 13 depths and 12 main divisions
    // reserve 1 + 22 + 1 + 1 + 22 = 47.
    pattern.Reserve(1 + (n > 2 ? 2 * (n - 2) : 0) + 1 + 1 + (main.divisions > 1 ? 2 * (main.divisions - 1) : 0));
    pattern.AddStrip(stripOrigin, step, depths);
    pattern.AddHoleOutline(hole);
    AddMainPipeRectangle(pattern, main);
}

void CheckNarrowBranchTee(const TDimensionCheck& check, int AN, double MainInnerD, double BranchInnerD,
                          double MainLen, double BranchLen, double CrossLen, double BranchAngle, double Maint,
                          double Brancht)
{
    // The first rule that fails raises, so the order decides which message appears. CrossLen may
    // be negative or zero, and both Maint and Brancht may be zero.
    check.Divisions(AN)
        .Positive(QStringLiteral("MainInnerD"), MainInnerD)
        .Positive(QStringLiteral("BranchInnerD"), BranchInnerD)
        .Positive(QStringLiteral("MainLen"), MainLen)
        .Positive(QStringLiteral("BranchLen"), BranchLen)
        .Finite(QStringLiteral("CrossLen"), CrossLen)
        .Between(QStringLiteral("BranchAngle"), BranchAngle, 0.0, Pi)
        .NonNegative(QStringLiteral("Maint"), Maint)
        .NonNegative(QStringLiteral("Brancht"), Brancht);
}

} // namespace pds
