/*
 * Computes the true lengths of the corner lines and face diagonals of an offset rectangular
 * transition, then builds the flat pattern from them triangle by triangle. The chain starts at the
 * corner line P1-P0 and grows left over two sides and right over the other two, so each new point
 * rests on two already placed. ExplodeTo checks the dimensions first, fills a local pattern inside
 * Guarded and hands it to Emit last.
 */
#include "unfold/TFlatEccentricRectConicalTube.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::TPoint2D;

TFlatEccentricRectConicalTube::TFlatEccentricRectConicalTube(double BaseRectLen, double BaseRectWidth,
                                                             double TopRectWidth, double TopRectLen, double AHeight,
                                                             double OffsetX, double OffsetY, double At)
    : FBaseRectLen(BaseRectLen), FBaseRectWidth(BaseRectWidth), FTopRectWidth(TopRectWidth),
      FTopRectLen(TopRectLen), FHeight(AHeight), FOffsetX(OffsetX), FOffsetY(OffsetY), Ft(At)
{
}

// A positive height keeps each slant height and corner line above zero even where a side stands
// upright, since hypot(0, H) = H. The offsets need only be finite, as either sign is valid.
void TFlatEccentricRectConicalTube::CheckDimensions() const
{
    Check()
        .Positive(QStringLiteral("BaseRectLen"), FBaseRectLen)
        .Positive(QStringLiteral("BaseRectWidth"), FBaseRectWidth)
        .Positive(QStringLiteral("TopRectWidth"), FTopRectWidth)
        .Positive(QStringLiteral("TopRectLen"), FTopRectLen)
        .Positive(QStringLiteral("AHeight"), FHeight)
        .Finite(QStringLiteral("OffsetX"), FOffsetX)
        .Finite(QStringLiteral("OffsetY"), FOffsetY)
        .NonNegative(QStringLiteral("At"), Ft);
}

void TFlatEccentricRectConicalTube::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int)
{
    ExplodeTo(AShapes, PtBaseX, PtBaseY);
}

void TFlatEccentricRectConicalTube::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY)
{
    CheckDimensions();
    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        const double l1 = FBaseRectLen / 2.0;
        const double w1 = FBaseRectWidth / 2.0;
        const double l2 = FTopRectLen / 2.0;
        const double w2 = FTopRectWidth / 2.0;
        const double H = FHeight;
        const double Lmax = std::max(l1, l2);
        const double Lmin = std::min(l1, l2);
        const double Wmax = std::max(w1, w2);
        const double Wmin = std::min(w1, w2);
        // With these signs the lengths below hold whichever rectangle is larger.
        const double ox = FBaseRectLen > FTopRectLen ? FOffsetX : -FOffsetX;
        // Base length 100, top length 60 and OffsetX = 10 give ox = 10: side x > 0 has a run of 50
        // − 30 − 10 = 10, side x < 0 one of 30. With the two lengths swapped ox is −10 and the
        // runs become 30 and 10. For equal lengths the sign drops out, because hypot squares the
        // run.
        const double oy = FBaseRectWidth > FTopRectWidth ? FOffsetY : -FOffsetY;

        // Heights of the four sides (y < 0, y > 0, x > 0, x < 0).
        const double hA = std::hypot(Wmax - Wmin + oy, H);
        const double hB = std::hypot(Wmax - Wmin - oy, H);
        const double hC = std::hypot(Lmax - Lmin - ox, H);
        const double hD = std::hypot(Lmax - Lmin + ox, H);
        // Corner lines (+, −), (−, −), (+, +), (−, +).
        const double dA = std::hypot(Wmax - Wmin + oy, hC);
        // The slant height of the x side already contains the run in x and H, so only the run in y
        // is added: runs of 3 and 4 with H = 12 give a corner line of 13.
        const double dB = std::hypot(Wmax - Wmin + oy, hD);
        const double dC = std::hypot(Wmax - Wmin - oy, hC);
        const double dD = std::hypot(Wmax - Wmin - oy, hD);
        // Diagonals of the four sides.
        const double eA = std::hypot(Lmax + Lmin + FOffsetX, hA);
        const double eB = std::hypot(Lmax + Lmin + FOffsetX, hB);
        // The unadjusted offsets serve here because a sum of half sides does not depend on which
        // rectangle is larger. eA and eB go from base −x to top +x, so the offset adds; eC and eD
        // go from base +y to top −y, so it subtracts.
        const double eC = std::hypot(Wmax + Wmin - FOffsetY, hC);
        const double eD = std::hypot(Wmax + Wmin - FOffsetY, hD);

        const TPoint2D P0(PtBaseX, PtBaseY); // top (+, −)
        const TPoint2D P1(PtBaseX, PtBaseY - dA); // base (+, −), straight below
        // Side y < 0 and side x < 0, to the left of P1 -> P0.
        const TPoint2D P2 = CalcTrianglePoint(P1, P0, eA, FBaseRectLen, dA, true); // base (−, −)
        // The third argument is the new point's distance from the second point, the fourth its
        // distance from the first, and the fifth the known side between them: P3 lies FTopRectLen
        // from P0 and dB from P2.
        const TPoint2D P3 = CalcTrianglePoint(P2, P0, FTopRectLen, dB, eA, true); // top (−, −)
        const TPoint2D P4 = CalcTrianglePoint(P2, P3, eD, FBaseRectWidth, dB, true); // base (−, +)
        const TPoint2D P5 = CalcTrianglePoint(P4, P3, FTopRectWidth, dD, eD, true); // top (−, +)
        // Side x > 0 and side y > 0, to the right.
        const TPoint2D P6 = CalcTrianglePoint(P1, P0, eC, FBaseRectWidth, dA, false); // base (+, +)
        const TPoint2D P7 = CalcTrianglePoint(P6, P0, FTopRectWidth, dC, eC, false); // top (+, +)
        const TPoint2D P8 = CalcTrianglePoint(P6, P7, eB, FBaseRectLen, dC, false); // base (−, +)
        // P8-P9 and P4-P5 are the same corner line, both laid out with dD, so the two seam edges
        // match in length.
        const TPoint2D P9 = CalcTrianglePoint(P8, P7, FTopRectLen, dD, eB, false); // top (−, +)

        // Base perimeter P4 ... P8, seam P8-P9, top perimeter P9 ... P5; the
        // closing side P5-P4 is the other seam edge.
        pattern.AddOutline({P4, P2, P1, P6, P8, P9, P7, P0, P3, P5});
        pattern.AddMarkLine(P2, P3);
        pattern.AddMarkLine(P3, P2);
        pattern.AddMarkLine(P1, P0);
        pattern.AddMarkLine(P0, P1);
        pattern.AddMarkLine(P6, P7);
        pattern.AddMarkLine(P7, P6);
    });
    Emit(pattern, AShapes);
}

} // namespace pds
