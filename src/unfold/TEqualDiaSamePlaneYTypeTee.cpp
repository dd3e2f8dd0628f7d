/*
 * Lays out the three pipes of a flat Y piece as strips whose cut edge follows the mitres with the
 * two neighbouring pipes. ExplodeTo checks the dimensions, has the cut depths of each quarter
 * circumference computed, chains them into one full round per pipe and only then draws. The
 * division counts must be set and the quarter lists emptied before CalcLnPnMn runs, as it loops
 * over the counts and only appends to the lists.
 */
#include "unfold/TEqualDiaSamePlaneYTypeTee.h"

#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

TEqualDiaSamePlaneYTypeTee::TEqualDiaSamePlaneYTypeTee(double MainInnerD, double MainLen, double Branch1Len,
                                                       double Branch2Len, double Branch1Angle, double Branch2Angle,
                                                       double Maint)
    : FMainInnerD(MainInnerD), FMainLen(MainLen), FBranchRLen(Branch1Len), FBranchLLen(Branch2Len),
      FBranchRAngle(Branch1Angle), FBranchLAngle(Branch2Angle), FMaint(Maint), FMainOutR(MainInnerD / 2.0 + Maint)
{
}

void TEqualDiaSamePlaneYTypeTee::CheckDimensions(int AN) const
{
    // A single branch angle may be 0, which puts that branch in line with the main pipe: its
    // tangent in CalcLnPnMn becomes huge and their mitre shortens practically nothing.
    Check()
        .Divisions(AN)
        .Positive(QStringLiteral("MainInnerD"), FMainInnerD)
        .Positive(QStringLiteral("MainLen"), FMainLen)
        .Positive(QStringLiteral("Branch1Len"), FBranchRLen)
        .Positive(QStringLiteral("Branch2Len"), FBranchLLen)
        .NonNegative(QStringLiteral("Branch1Angle"), FBranchRAngle)
        .NonNegative(QStringLiteral("Branch2Angle"), FBranchLAngle)
        .Between(QStringLiteral("Branch1Angle + Branch2Angle"), FBranchRAngle + FBranchLAngle, 0.0, Pi)
        .NonNegative(QStringLiteral("Maint"), FMaint);
}

void TEqualDiaSamePlaneYTypeTee::CalcLnPnMn()
{
    // A mitre between pipes whose axes make the angle γ shortens a generator
    // at the distance s towards the other pipe by s / tan(γ/2).
    const double tR = std::tan((Pi - FBranchRAngle) / 2.0);
    const double tL = std::tan((Pi - FBranchLAngle) / 2.0);
    const double tRL = std::tan((FBranchRAngle + FBranchLAngle) / 2.0);
    for (int i = 0; i <= FNHalf; ++i) {
        // At i = 0 the generator is farthest from the plane of the axes, s is 0 and the lengths
        // stay whole; i = FNHalf lies in that plane with s = R_o. For R_o = 50 and a right branch
        // at 60 degrees, tR = tan 60° = 1.732 and the main pipe loses 28.9 there.
        const double s = FMainOutR * std::sin(i * Pi / FN);
        FLnList.push_back(FMainLen - s / tL);
        FLn2List.push_back(FMainLen - s / tR);
        FPnList.push_back(FBranchRLen - s / tRL);
        FPn2List.push_back(FBranchRLen - s / tR);
        FMnList.push_back(FBranchLLen - s / tL);
        FMn2List.push_back(FBranchLLen - s / tRL);
    }
}

void TEqualDiaSamePlaneYTypeTee::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FNHalf = AN;
    FN = 2 * AN;
    for (auto* list : {&FLnList, &FLn2List, &FPnList, &FPn2List, &FMnList, &FMn2List})
        list->clear();
    CalcLnPnMn();

    // The girth is that of the mean diameter, whereas the cut depths are taken at the outer
    // radius.
    const double C = Pi * (FMainInnerD + FMaint);
    auto at = [](const TLengthList& l, int i) { return l.at(static_cast<size_t>(i)); };
    // Both short edges are the generator in the plane of the axes on the X2
    // side; m = FN is the one on the X side.
    auto depthsOf = [&](TLengthList& depths, const TLengthList& X, const TLengthList& X2) -> const TLengthList& {
        // With AN = 2 the nine depths are X2[2], X2[1], X2[0], X[1], X[2], X[1], X[0], X2[1],
        // X2[2]. X[0] and X2[0] are both the full length, so changing lists makes no jump.
        FillStripDepths(depths, 2 * FN + 1, [&](int m) {
            if (m <= FNHalf)
                return at(X2, FNHalf - m);
            if (m <= FN)
                return at(X, m - FNHalf);
            if (m <= FN + FNHalf)
                return at(X, FN + FNHalf - m);
            return at(X2, m - FN - FNHalf);
        });
        return depths;
    };
    const TLengthList& mainDepths = depthsOf(FMainDepths, FLnList, FLn2List);
    const TLengthList& rightDepths = depthsOf(FRightDepths, FPnList, FPn2List);
    const TLengthList& leftDepths = depthsOf(FLeftDepths, FMnList, FMn2List);

    // A depth of 0 or less means that a mitre reaches the pipe's free end, so that a generator has
    // nothing left to draw.
    const TDimensionCheck check = Check();
    RequirePositiveDepths(check, mainDepths, QStringLiteral("MainLen"));
    RequirePositiveDepths(check, rightDepths, QStringLiteral("Branch1Len"));
    RequirePositiveDepths(check, leftDepths, QStringLiteral("Branch2Len"));

    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        const double step = C / (2.0 * FN);
        pattern.AddStrip({PtBaseX, PtBaseY}, step, mainDepths);
        // Strips start two girths apart and are one girth wide, which leaves a gap of one girth.
        pattern.AddStrip({PtBaseX + 2.0 * C, PtBaseY}, step, rightDepths);
        pattern.AddStrip({PtBaseX + 4.0 * C, PtBaseY}, step, leftDepths);
    });
    Emit(pattern, AShapes);
}

} // namespace pds
