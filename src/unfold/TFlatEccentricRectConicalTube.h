#pragma once
// Flat pattern of a rectangle-to-rectangle transition piece: a base
// rectangle joined to a top rectangle in a parallel plane whose centre is
// offset in both directions. Each of the four plane sides is split by one
// diagonal into two triangles; the eight triangles are laid out one after the
// other from their true lengths, the seam running along one corner line.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TFlatEccentricRectConicalTube : public TUnfoldShape {
public:
    // BaseRectLen, BaseRectWidth: the base rectangle's sides along x and y;
    // TopRectWidth, TopRectLen: the top rectangle's sides along y and x (the
    // width comes first); AHeight: the distance between the two planes;
    // OffsetX, OffsetY: the offset of the top's centre from the base's
    // centre; At: sheet thickness (kept, the pattern does not use it).
    TFlatEccentricRectConicalTube(double BaseRectLen, double BaseRectWidth, double TopRectWidth, double TopRectLen,
                                  double AHeight, double OffsetX, double OffsetY, double At);

    QString ClassName() const override { return QStringLiteral("TFlatEccentricRectConicalTube"); }
    bool TakesDivisionCount() const override { return false; }

    // (PtBaseX, PtBaseY) becomes the top corner (+, −). Appends one closed
    // outline and six ticks on the three inner corner lines.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY);
    // The same; AN is ignored.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

private:
    void CheckDimensions() const;

    double FBaseRectLen;
    double FBaseRectWidth;
    double FTopRectWidth;
    double FTopRectLen;
    double FHeight;
    double FOffsetX;
    double FOffsetY;
    double Ft;
};

} // namespace pds
