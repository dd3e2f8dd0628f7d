/*
 * Develops a slanted tee by following generators of the branch's outer surface to the main pipe.
 * CalcLnPnMn tabulates, over half the branch's circumference, the generator lengths and the hole's
 * coordinates; ExplodeTo mirrors these tables into the full strip and the closed hole and places
 * the main rectangle around the hole. FN must be set and the tables emptied before CalcLnPnMn
 * runs, since it appends to them.
 */
#include "unfold/TVarDiaCirPipeTee.h"

#include "unfold/UnfoldStrips.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

TVarDiaCirPipeTee::TVarDiaCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen, double BranchLen,
                                     double CrossLen, double BranchAngle, double Maint, double Brancht)
    : FMainInnerD(MainInnerD), FBranchInnerD(BranchInnerD), FMainLen(MainLen), FBranchLen(BranchLen),
      FCrossLen(CrossLen), FBranchAngle(BranchAngle), FMaint(Maint), FBrancht(Brancht),
      FMainOutR(MainInnerD / 2.0 + Maint), FMainInnerR(MainInnerD / 2.0),
      FMainMidR(MainInnerD / 2.0 + Maint / 2.0), FBranchOutR(BranchInnerD / 2.0 + Brancht)
{
}

void TVarDiaCirPipeTee::CheckDimensions(int AN) const
{
    const TDimensionCheck check = Check();
    CheckNarrowBranchTee(check, AN, FMainInnerD, FBranchInnerD, FMainLen, FBranchLen, FCrossLen, FBranchAngle, FMaint,
                         FBrancht);
    // With r_o at most R_i, the roots in CalcLnPnMn stay real for each generator and the arcsine
    // argument stays within 1, apart from rounding. Equality is allowed: the side generator then
    // just touches the inner surface.
    check.Require(FBranchOutR <= FMainInnerR,
                 QStringLiteral("the branch's outer diameter BranchInnerD + 2·Brancht (%1) must not exceed "
                                "MainInnerD (%2)")
                     .arg(2.0 * FBranchOutR)
                     .arg(FMainInnerD));
}

void TVarDiaCirPipeTee::CalcLnPnMn()
{
    const double Ro = FMainOutR;
    const double Ri = FMainInnerR;
    const double Rm = FMainMidR;
    const double ro = FBranchOutR;
    const double T = std::tan(FBranchAngle);
    const double S = std::sin(FBranchAngle);
    const double h = FBranchLen * S;
    // Rounding must not push a square root of a generator that just touches
    // a surface below zero.
    auto root = [](double v) { return std::sqrt(std::max(0.0, v)); };
    // The side generators meet the outer surface lower than the axis does, and dividing that drop
    // by T turns it into a shift along the main pipe. R_o = 60, r_o = 30 and 45° give 60 − 51.96 =
    // 8.04.
    Fb = (Ro - root(Ro * Ro - ro * ro)) / T;
    for (int i = 0; i <= FN; ++i) {
        const double phi = i * Pi / FN;
        const double s = std::sin(phi);
        const double c = std::cos(phi);
        // Measured to the inner surface. At a right angle with R_i = 50, r_o = 30 and a branch
        // length of 200, the generator at φ = 0 is 200 − 50 = 150 long and the one at φ = π/2 is
        // 200 − 40 = 160.
        FLnList.push_back((h - root(Ri * Ri - ro * s * ro * s)) / S - ro * c / T);
        // Distance from the side generators' crossing, hence 0 at i = FNHalf. The signed value is
        // positive before that index and negative after it, so ExplodeTo can restore the sign from
        // the index alone.
        FPnList.push_back(std::abs(ro * c / S - (Ro - root(Ro * Ro - ro * s * ro * s)) / T + Fb));
        // The angle is taken on the outer surface, where the hole is traced, but its arc is laid
        // out at the mid radius to match the main rectangle's height Cm.
        FMnList.push_back(Rm * std::asin(std::min(1.0, ro * s / Ro)));
    }
}

void TVarDiaCirPipeTee::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FNHalf = AN;
    FN = 2 * AN;
    for (auto* list : {&FLnList, &FPnList, &FMnList})
        list->clear();
    CalcLnPnMn();

    const double x = PtBaseX;
    const double y = PtBaseY;
    const double Cb = Pi * (2.0 * FBranchOutR - FBrancht); // branch mid circumference
    const double Cm = Pi * (FMainInnerD + FMaint);         // main mid circumference
    const double T = std::tan(FBranchAngle);
    auto at = [](const TLengthList& l, int i) { return l.at(static_cast<size_t>(i)); };

    // 2·FN strips need 2·FN + 1 edges. Index m runs up to FN and back to 0, so both short edges of
    // the strip get FLnList[0] and match at the seam.
    const TLengthList depths =
        StripDepths(2 * FN + 1, [&](int m) { return m <= FN ? at(FLnList, m) : at(FLnList, 2 * FN - m); });

    const double x0 = x + 2.0 * Cb + FMainLen;
    TPointList hole;
    hole.reserve(2 * static_cast<size_t>(FN));
    for (int i = 0; i <= FNHalf; ++i)
        hole.push_back({x0 + at(FPnList, i), y + at(FMnList, i)});
    for (int i = FNHalf + 1; i <= FN; ++i)
        hole.push_back({x0 - at(FPnList, i), y + at(FMnList, i)});
    // The way back starts at FN − 1 and ends at 1, because points 0 and FN lie on the hole's
    // centre line and must occur once. That makes 2·FN points; for AN = 1 this loop adds none and
    // the hole has four.
    for (int i = FN - 1; i >= FNHalf + 1; --i)
        hole.push_back({x0 - at(FPnList, i), y - at(FMnList, i)});
    for (int i = FNHalf; i >= 1; --i)
        hole.push_back({x0 + at(FPnList, i), y - at(FMnList, i)});

    // The hole lies where the branch meets the main pipe's outer surface:
    // the branch axis meets it R_o/T along the main pipe from the crossing
    // point of the axes, at x0 + b. The right end lies CrossLen from the
    // crossing point.
    const double xR = x0 + Fb - FMainOutR / T + FCrossLen;
    const TMainPipeRect main{xR - FMainLen, xR, y + Cm / 2.0, y - Cm / 2.0, 4 * FN};

    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        AddTeePatterns(Check(), pattern, {x, y}, Cb / (2.0 * FN), depths, QStringLiteral("BranchLen"), hole, main);
    });
    Emit(pattern, AShapes);
}

} // namespace pds
