#include "unfold/TLongPipeZigzagElbow.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

TLongPipeZigzagElbow::TLongPipeZigzagElbow(double LongPipeLen, double LongPipeWidth, double FirstLen, double SecLen,
                                           double SecHeight, double ThirdLen, double Maint)
    : FLongPipeLen(LongPipeLen), FLongPipeWidth(LongPipeWidth), FFirstLen(FirstLen), FSecLen(SecLen),
      FSecHeight(SecHeight), FThirdLen(ThirdLen), FMaint(Maint), FMainOutR(LongPipeWidth / 2.0 + Maint),
      FMainInnerR(LongPipeWidth / 2.0)
{
}

double TLongPipeZigzagElbow::Kappa() const
{
    const double phi = std::atan(FSecHeight / FSecLen); // the turn at each mitre
    return std::tan((Pi - phi) / 2.0);
}

double TLongPipeZigzagElbow::HalfMiddleLen() const
{
    return std::hypot(FSecLen, FSecHeight) / 2.0;
}

double TLongPipeZigzagElbow::HalfFlat() const
{
    return (FLongPipeLen - FLongPipeWidth) / 2.0;
}

double TLongPipeZigzagElbow::Q(int i) const
{
    return (FMainOutR * std::sin(i * Pi / FN) + HalfFlat()) / Kappa();
}

void TLongPipeZigzagElbow::CheckDimensions(int AN) const
{
    const TDimensionCheck check = Check();
    check.Divisions(AN)
        .Positive(QStringLiteral("LongPipeWidth"), FLongPipeWidth)
        .Finite(QStringLiteral("LongPipeLen"), FLongPipeLen)
        .Require(FLongPipeLen >= FLongPipeWidth,
                 QStringLiteral("LongPipeLen must not be less than LongPipeWidth (got %1 and %2)")
                     .arg(FLongPipeLen)
                     .arg(FLongPipeWidth))
        .Positive(QStringLiteral("FirstLen"), FFirstLen)
        .Positive(QStringLiteral("SecLen"), FSecLen)
        .Finite(QStringLiteral("SecHeight"), FSecHeight)
        .Positive(QStringLiteral("ThirdLen"), FThirdLen)
        .NonNegative(QStringLiteral("Maint"), FMaint);
}

void TLongPipeZigzagElbow::CheckLengths() const
{
    // Every element line of each segment keeps a positive length; for the
    // middle segment that means the two mitres do not meet inside the pipe.
    const TDimensionCheck check = Check();
    RequirePositiveDepths(check, FLn2List, QStringLiteral("FirstLen"));
    RequirePositiveDepths(check, FLnList, QStringLiteral("FirstLen"));
    RequirePositiveDepths(check, FPn2List, QStringLiteral("the middle segment"));
    RequirePositiveDepths(check, FPnList, QStringLiteral("the middle segment"));
    RequirePositiveDepths(check, FMnList, QStringLiteral("ThirdLen"));
    RequirePositiveDepths(check, FMn2List, QStringLiteral("ThirdLen"));
}

void TLongPipeZigzagElbow::CalcMainLnPnMn()
{
    if (FN < 1 || FNHalf < 1)
        Check().Fail(QStringLiteral("CalcMainLnPnMn needs the division count of an ExplodeTo first"));
    for (auto* list : {&FLnList, &FLn2List, &FPnList, &FPn2List, &FMnList, &FMn2List})
        list->clear();
    const double M = HalfMiddleLen();
    for (int i = 0; i <= FNHalf; ++i) {
        const double q = Q(i);
        FLnList.push_back(FFirstLen + q);
        FLn2List.push_back(FFirstLen - q);
        FPnList.push_back(M + q);
        FPn2List.push_back(M - q);
        FMnList.push_back(FThirdLen - q);
        FMn2List.push_back(FThirdLen + q);
    }
}

void TLongPipeZigzagElbow::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FNHalf = AN;
    FN = 2 * AN;
    CalcMainLnPnMn();
    CheckLengths();

    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        const double Qg = Pi * (FLongPipeWidth + FMaint) / 2.0; // a semicircle on the mid-surface
        const double s = Qg / FN;
        const double c = HalfFlat();
        const double G = 2.0 * Qg + 2.0 * c;
        const int stations = 2 * FN + 3;

        // x of station k from the pattern's origin.
        auto stationX = [&](int k) {
            if (k <= FN)
                return k * s;
            if (k == 2 * FN + 2)
                return 2.0 * Qg + 4.0 * c;
            return Qg + 2.0 * c + (k - FN - 1) * s;
        };
        // Table index of station k and whether it lies on the first semicircle.
        auto stationIndex = [&](int k, bool& first) {
            if (k == 2 * FN + 2)
                k = 0; // the girth closes on itself
            first = k <= FN;
            if (first)
                return k <= FNHalf ? k : FN - k;
            return k <= FN + 1 + FNHalf ? k - FN - 1 : 2 * FN - k + 1;
        };
        auto at = [](const TLengthList& l, int i) { return l.at(static_cast<size_t>(i)); };

        // One pattern: the two edges are Y + upper(k) and Y − lower(k), each
        // given by the table of the first or of the second semicircle.
        auto addPattern = [&](double x0, auto&& upper, auto&& lower) {
            TPointList first;
            TPointList second;
            first.reserve(static_cast<size_t>(stations));
            second.reserve(static_cast<size_t>(stations));
            for (int k = 0; k < stations; ++k) {
                bool onFirst = true;
                const int idx = stationIndex(k, onFirst);
                const double x = x0 + stationX(k);
                first.push_back({x, PtBaseY + upper(idx, onFirst)});
                second.push_back({x, PtBaseY - lower(idx, onFirst)});
            }
            pattern.AddBand(first, second);
            for (int k = 1; k <= 2 * FN + 1; ++k)
                pattern.AddTickPair(first[static_cast<size_t>(k)], second[static_cast<size_t>(k)]);
        };

        // First segment: straight edge on the base line, cut curve below.
        addPattern(PtBaseX, [](int, bool) { return 0.0; },
                   [&](int i, bool onFirst) { return onFirst ? at(FLnList, i) : at(FLn2List, i); });
        // Middle segment: both cuts, 2·M apart on every element line.
        addPattern(PtBaseX + 2.0 * G, [&](int i, bool onFirst) { return onFirst ? at(FPnList, i) : at(FPn2List, i); },
                   [&](int i, bool onFirst) { return onFirst ? at(FPn2List, i) : at(FPnList, i); });
        // Third segment.
        addPattern(PtBaseX + 4.0 * G, [](int, bool) { return 0.0; },
                   [&](int i, bool onFirst) { return onFirst ? at(FMnList, i) : at(FMn2List, i); });
    });
    Emit(pattern, AShapes);
}

} // namespace pds
