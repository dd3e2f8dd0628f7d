/*
 * Develops the tee from one quarter turn of closed-form values. CalcLnPnMn fills five tables
 * indexed by division 0 to FN, and ExplodeTo mirrors them into the branch strip's depths and the
 * hole's outline. The tables and FN are members that each ExplodeTo call rebuilds, so the checks,
 * FN, the clearing and the calculation must keep their order.
 */
#include "unfold/TEqualDiaCirPipeTee.h"

#include "unfold/UnfoldStrips.h"

#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

TEqualDiaCirPipeTee::TEqualDiaCirPipeTee(double CircleD, double MainPipeLen, double BranchPipeLen,
                                         double BranchAngle, double CrossPtLen, double t)
    : FCircleD(CircleD), FMainPipeLen(MainPipeLen), FBranchPipeLen(BranchPipeLen), FBranchAngle(BranchAngle),
      FCrossPtLen(CrossPtLen), Ft(t), FMainOutR(CircleD / 2.0 + t)
{
}

void TEqualDiaCirPipeTee::CheckDimensions(int AN) const
{
    // Runs before any arithmetic: CalcLnPnMn divides by AN and by tan(BranchAngle / 2), which is 0
    // at angle 0.
    Check()
        .Divisions(AN)
        .Positive(QStringLiteral("CircleD"), FCircleD)
        .Positive(QStringLiteral("MainPipeLen"), FMainPipeLen)
        .Positive(QStringLiteral("BranchPipeLen"), FBranchPipeLen)
        .Between(QStringLiteral("BranchAngle"), FBranchAngle, 0.0, Pi)
        .Finite(QStringLiteral("CrossPtLen"), FCrossPtLen)
        .NonNegative(QStringLiteral("t"), Ft);
}

void TEqualDiaCirPipeTee::CalcLnPnMn()
{
    const double Ro = FMainOutR;
    const double rm = Ro - Ft / 2.0; // mid radius
    // The side facing BranchAngle uses 1 / k, the other side k. At 60 degrees these are about
    // 1.732 and 0.577, so the cut is deeper on the facing side; at 90 degrees both are 1.
    const double k = std::tan(FBranchAngle / 2.0);
    for (int i = 0; i <= FN; ++i) {
        const double theta = i * (Pi / 2.0) / FN;
        const double s = std::sin(theta);
        FLnList.push_back(FBranchPipeLen - rm * s * k);
        FLn2List.push_back(FBranchPipeLen - rm * s / k);
        FPnList.push_back(Ro * s * k);
        FPn2List.push_back(Ro * s / k);
        FMnList.push_back(rm * (Pi / 2.0 - theta));
    }
}

void TEqualDiaCirPipeTee::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FN = AN;
    // CalcLnPnMn only appends, so values left from an earlier call would stay in front and be read
    // instead.
    for (auto* list : {&FLnList, &FLn2List, &FPnList, &FPn2List, &FMnList})
        list->clear();
    CalcLnPnMn();

    const double x = PtBaseX;
    const double y = PtBaseY;
    const double C = Pi * (FCircleD + Ft); // mid circumference
    auto at = [](const TLengthList& l, int i) { return l.at(static_cast<size_t>(i)); };

    // Branch strip: both short edges are the generator in the axis plane that
    // faces BranchAngle; m = FN and 3·FN are the full-length side generators.
    const TLengthList depths = StripDepths(4 * FN + 1, [&](int m) {
        // For FN = 2 the nine depths are Ln2[2], Ln2[1], Ln2[0], Ln[1], Ln[2], Ln[1], Ln[0],
        // Ln2[1], Ln2[2]. The tables join without a step because entry 0 is BranchPipeLen in both.
        if (m <= FN)
            return at(FLn2List, FN - m);
        if (m <= 2 * FN)
            return at(FLnList, m - FN);
        if (m <= 3 * FN)
            return at(FLnList, 3 * FN - m);
        return at(FLn2List, m - 3 * FN);
    });

    // Hole, centred on the crossing point of the axes.
    const double x0 = x + 2.0 * C + FMainPipeLen;
    TPointList hole;
    hole.reserve(4 * static_cast<size_t>(FN));
    // The outline starts at the left tip and runs over the top, the right tip and the bottom. The
    // loop bounds skip points already placed, which leaves exactly 4 * FN distinct divisions.
    for (int i = FN; i >= 0; --i)
        hole.push_back({x0 - at(FPnList, i), y + at(FMnList, i)});
    for (int i = 1; i <= FN; ++i)
        hole.push_back({x0 + at(FPn2List, i), y + at(FMnList, i)});
    for (int i = FN - 1; i >= 1; --i)
        hole.push_back({x0 + at(FPn2List, i), y - at(FMnList, i)});
    for (int i = 0; i <= FN - 1; ++i)
        hole.push_back({x0 - at(FPnList, i), y - at(FMnList, i)});

    // Puts the right end at x0 + CrossPtLen, so the hole sits at the crossing point within the
    // rectangle.
    const double xL = x0 - (FMainPipeLen - FCrossPtLen);
    const TMainPipeRect main{xL, xL + FMainPipeLen, y + C / 2.0, y - C / 2.0, 4 * FN};

    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        AddTeePatterns(Check(), pattern, {x, y}, C / (4.0 * FN), depths, QStringLiteral("BranchPipeLen"), hole, main);
    });
    Emit(pattern, AShapes);
}

} // namespace pds
