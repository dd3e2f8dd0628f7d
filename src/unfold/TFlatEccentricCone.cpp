/*
 * Develops a cone frustum in one of two ways, chosen by IsConcentric, which also decides what
 * CheckDimensions demands. A right frustum becomes an annular sector directly from formulas; for
 * an eccentric one CalcKnLnJn measures the element lines from the apex, and ExplodeEccentric fans
 * them out, using each length on both sides of a symmetric pattern. The sector path leaves FN and
 * the element lists as the last eccentric pattern filled them.
 */
#include "unfold/TFlatEccentricCone.h"

#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

TFlatEccentricCone::TFlatEccentricCone(double ConeTopR, double ConeBaseR, double ConeHeight, double ConeOffset)
    : FConeTopR(ConeTopR), FConeBaseR(ConeBaseR), FConeHeight(ConeHeight), FConeOffset(ConeOffset)
{
}

bool TFlatEccentricCone::IsConcentric() const
{
    return std::abs(FConeOffset) < ConcentricTolerance;
}

void TFlatEccentricCone::CheckDimensions(int AN) const
{
    const TDimensionCheck check = Check();
    check.NonNegative(QStringLiteral("ConeTopR"), FConeTopR)
        .Positive(QStringLiteral("ConeBaseR"), FConeBaseR)
        .Positive(QStringLiteral("ConeHeight"), FConeHeight)
        .Finite(QStringLiteral("ConeOffset"), FConeOffset);
    // The right frustum needs the larger base because its sector is found by dividing by the
    // difference of the diameters; AN plays no part there and goes unchecked. With an offset the
    // base may also be the smaller circle, as long as the radii differ enough to give an apex.
    if (IsConcentric()) {
        check.Require(FConeBaseR > FConeTopR,
                      QStringLiteral("without offset ConeBaseR must be larger than ConeTopR (got %1 and %2)")
                          .arg(FConeBaseR)
                          .arg(FConeTopR));
    } else {
        check.Divisions(AN).Require(
            std::abs(FConeBaseR - FConeTopR) >= ConcentricTolerance,
            QStringLiteral("ConeTopR and ConeBaseR must differ, or the cone has no apex (got %1 and %2)")
                .arg(FConeTopR)
                .arg(FConeBaseR));
    }
}

void TFlatEccentricCone::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        if (IsConcentric())
            ExplodeConcentric(pattern, PtBaseX, PtBaseY);
        else
            ExplodeEccentric(pattern, PtBaseX, PtBaseY, AN);
    });
    Emit(pattern, AShapes);
}

void TFlatEccentricCone::ExplodeConcentric(TUnfoldPattern& pattern, double X, double Y) const
{
    const double D2 = 2.0 * FConeBaseR;
    const double D1 = 2.0 * FConeTopR;
    const double s = std::sqrt(std::pow((D2 - D1) / 2.0, 2) + FConeHeight * FConeHeight);
    // Base radius 100, top radius 50 and height 120 give s = 130, Ro = 200·130 / 100 = 260, Ri =
    // 130 and beta = 2.417, about 138 degrees. A top radius of 0 brings Ri down to 0, up to
    // rounding.
    const double Ro = D2 * (s / (D2 - D1));
    const double Ri = Ro - s;
    const double beta = D2 * Pi / Ro;
    // The sector hangs below the apex, symmetric about the vertical through it.
    pattern.AddShape(NewAnnularSectorOutline({X, Y}, Ro, Ri, 1.5 * Pi - beta / 2.0, beta));
}

void TFlatEccentricCone::CalcKnLnJn()
{
    const double R1 = FConeTopR;
    const double R2 = FConeBaseR;
    const double H = FConeHeight;
    const double e = FConeOffset;
    // For R1 = 50, R2 = 100, H = 100 and e = 25 the apex is 200 above the base and d = 50; Kn
    // grows from 206.2 at theta = 0 to 250 at theta = Pi, and Jn is half of it. If R2 is the
    // smaller radius, Hs and Ht are both negative, and their quotient in Jn stays positive.
    const double Hs = R2 * H / (R2 - R1); // apex above the base plane
    const double d = Hs * e / H;          // apex offset from the base centre
    const double Ht = Hs - H;             // apex above the top plane
    for (int i = 0; i <= FN; ++i) {
        const double theta = Pi / FN * i;
        const double Kn = std::sqrt(Hs * Hs + d * d + R2 * R2 - 2.0 * d * R2 * std::cos(theta));
        const double Jn = Ht * Kn / Hs;
        FKnList.push_back(Kn);
        FJnList.push_back(Jn);
        FLnList.push_back(Kn - Jn);
    }
}

void TFlatEccentricCone::ExplodeEccentric(TUnfoldPattern& pattern, double X, double Y, int AN)
{
    FN = AN;
    for (auto* list : {&FKnList, &FLnList, &FJnList})
        list->clear();
    for (auto* list : {&FBasePtsL, &FBasePtsR, &FTopPtsL, &FTopPtsR})
        list->clear();
    const double sB = FConeBaseR * 2.0 * Pi / 2.0 / AN;
    CalcKnLnJn();

    const TLengthList& Kn = FKnList;
    const TLengthList& Jn = FJnList;
    // The centre line (element line FN) hangs straight down from the apex.
    FTopPtsL.push_back({X, Y - Jn[FN]});
    FBasePtsL.push_back({X, Y - Kn[FN]});
    double phi = 0.0;
    for (int i = FN - 1; i >= 0; --i) {
        phi += FanAngle(Kn[i], Kn[i + 1], sB);
        const double sn = std::sin(phi);
        const double cs = std::cos(phi);
        FTopPtsL.push_back({X - Jn[i] * sn, Y - Jn[i] * cs});
        FTopPtsR.push_back({X + Jn[i] * sn, Y - Jn[i] * cs});
        FBasePtsL.push_back({X - Kn[i] * sn, Y - Kn[i] * cs});
        FBasePtsR.push_back({X + Kn[i] * sn, Y - Kn[i] * cs});
    }

    TPointList outline;
    AppendRange(outline, FTopPtsL, 0, FN);      // top edge, centre to left seam
    AppendRange(outline, FBasePtsL, FN, 0);     // left seam down, base edge to the centre
    AppendRange(outline, FBasePtsR, 0, FN - 1); // base edge to the right seam
    AppendRange(outline, FTopPtsR, FN - 1, 0);  // right seam up, top edge back
    pattern.AddOutline(outline, 1);

    // The seam, left index FN and right index FN − 1, gets no ticks, and the centre line is ticked
    // once, from the left lists: FN = 6 gives 11 pairs.
    for (int j = 0; j < FN; ++j) {
        pattern.AddTickPair(FBasePtsL[j], FTopPtsL[j]);
        if (j != FN - 1)
            pattern.AddTickPair(FTopPtsR[j], FBasePtsR[j]);
    }
}

} // namespace pds
