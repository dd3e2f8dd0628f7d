#include "unfold/TVarDiaEccentricCirPipeTee.h"

#include "unfold/UnfoldStrips.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

namespace {

// Rounding must not push the square root of a generator that just touches a
// surface below zero, nor an arcsine argument beyond 1.
double Root(double v)
{
    return std::sqrt(std::max(0.0, v));
}

double ArcSin(double v)
{
    return std::asin(std::clamp(v, -1.0, 1.0));
}

} // namespace

TVarDiaEccentricCirPipeTee::TVarDiaEccentricCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen,
                                                       double BranchLen, double CrossLen, double BranchAngle,
                                                       double Maint, double Brancht, double Eccentric)
    : FMainInnerD(MainInnerD), FBranchInnerD(BranchInnerD), FMainLen(MainLen), FBranchLen(BranchLen),
      FCrossLen(CrossLen), FBranchAngle(BranchAngle), FMaint(Maint), FBrancht(Brancht), FEccentricB(Eccentric),
      FMainOutR(MainInnerD / 2.0 + Maint), FMainInnerR(MainInnerD / 2.0),
      FBranchOutR(BranchInnerD / 2.0 + Brancht)
{
}

void TVarDiaEccentricCirPipeTee::CheckDimensions(int AN) const
{
    const TDimensionCheck check = Check();
    CheckNarrowBranchTee(check, AN, FMainInnerD, FBranchInnerD, FMainLen, FBranchLen, FCrossLen, FBranchAngle, FMaint,
                         FBrancht);
    check.NonNegative(QStringLiteral("Eccentric"), FEccentricB)
        .Require(FEccentricB + FBranchOutR <= FMainInnerR,
                 QStringLiteral("the branch runs off the main pipe: Eccentric + the branch's outer radius (%1) "
                                "must not exceed the main pipe's inner radius (%2)")
                     .arg(FEccentricB + FBranchOutR)
                     .arg(FMainInnerR));
}

void TVarDiaEccentricCirPipeTee::CalcLnPnMn()
{
    const double Ri = FMainInnerR;
    const double ro = FBranchOutR;
    const double e = FEccentricB;
    const double T = std::tan(FBranchAngle);
    const double S = std::sin(FBranchAngle);
    const double h = FBranchLen * S;
    // Arcs around the main pipe are laid on its mid-surface development.
    Fe = MainMidR() * ArcSin(e / FMainOutR);
    // Generator lengths from the free end to the main pipe's inner surface:
    // the far half (lateral distance e + r_o·sin φ), then the near half.
    for (int i = 0; i <= FN; ++i) {
        const double phi = i * Pi / FN;
        const double w = e + ro * std::sin(phi);
        FLnList.push_back((h - Root(Ri * Ri - w * w)) / S - ro * std::cos(phi) / T);
    }
    for (int i = 1; i <= FN; ++i) {
        const double phi = i * Pi / FN;
        const double w = e - ro * std::sin(phi);
        FLn2List.push_back((h - Root(Ri * Ri - w * w)) / S - ro * std::cos(phi) / T);
    }
}

void TVarDiaEccentricCirPipeTee::CalcCrossPts()
{
    const double Ro = FMainOutR;
    const double ro = FBranchOutR;
    const double e = FEccentricB;
    const double T = std::tan(FBranchAngle);
    const double S = std::sin(FBranchAngle);
    FMidb = Root(Ro * Ro - e * e);
    const double Rm = MainMidR();
    // The point where a generator of lateral distance w and cosine c meets
    // the outer surface, relative to where the branch axis meets it: along
    // the main pipe, and as the arc of its angle on the mid circle, where the
    // main pipe's development is taken.
    auto point = [&](double w, double c) {
        const double Z = Root(Ro * Ro - w * w);
        return TPoint2D((Z - FMidb) / T + ro * c / S, Rm * (ArcSin(e / Ro) - ArcSin(w / Ro)));
    };
    for (int i = 0; i <= FN; ++i) {
        const double phi = i * Pi / FN;
        FCrossPtsDown.push_back(point(e + ro * std::sin(phi), std::cos(phi)));
    }
    for (int i = 1; i <= FN - 1; ++i) {
        const double phi = i * Pi / FN;
        FCrossPtsTop.push_back(point(e - ro * std::sin(phi), std::cos(phi)));
    }
}

void TVarDiaEccentricCirPipeTee::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FNHalf = AN;
    FN = 2 * AN;
    FLnList.clear();
    FLn2List.clear();
    CalcLnPnMn();

    const double x = PtBaseX;
    const double y = PtBaseY;
    const double Cb = Pi * (2.0 * FBranchOutR - FBrancht);
    const double Cm = Pi * (FMainInnerD + FMaint);
    const double T = std::tan(FBranchAngle);
    auto at = [](const TLengthList& l, int i) { return l.at(static_cast<size_t>(i)); };

    // Generator m lies at the angle m·π/FN around the whole circumference:
    // the far half first, then the near half; both short edges are φ = 0.
    TLengthList& depths = FDepths;
    FillStripDepths(depths, 2 * FN + 1, [&](int m) {
        if (m <= FN)
            return at(FLnList, m);
        if (m < 2 * FN)
            return at(FLn2List, 2 * FN - 1 - m);
        return at(FLnList, 0);
    });

    const double x0 = x + 2.0 * Cb + FMainLen;
    FCrossPtsDown.clear();
    FCrossPtsTop.clear();
    CalcCrossPts();
    const TPoint2D shift(x0, y);
    TPointList& hole = FHole;
    hole.clear();
    hole.reserve(FCrossPtsDown.size() + FCrossPtsTop.size());
    for (const TPoint2D& p : FCrossPtsDown)
        hole.push_back(p + shift);
    for (auto it = FCrossPtsTop.rbegin(); it != FCrossPtsTop.rend(); ++it)
        hole.push_back(*it + shift);

    // x0 is where the branch axis meets the main pipe's outer surface, M/T
    // along the main pipe from the crossing point (the foot of the common
    // perpendicular); the right end lies CrossLen from the crossing point.
    const double xR = x0 - FMidb / T + FCrossLen;
    const TMainPipeRect main{xR - FMainLen, xR, y + Cm / 2.0 + Fe, y - Cm / 2.0 + Fe, 4 * FN};

    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        AddTeePatterns(Check(), pattern, {x, y}, Cb / (2.0 * FN), depths, QStringLiteral("BranchLen"), hole, main);
    });
    Emit(pattern, AShapes);
}

} // namespace pds
