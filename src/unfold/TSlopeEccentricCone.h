#pragma once
// Flat pattern of a frustum between two circles whose centres are offset
// sideways and one of whose end planes is tilted, found by triangulation
// between the two end circles: element lines and diagonals take their true
// lengths in space and the triangles are laid out from the upright centre
// line towards the seam, the right half mirrored.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TSlopeEccentricCone : public TUnfoldShape {
public:
    // ABaseR, ATopR: radii of the base and top circles; AQ: tilt of the
    // tilted end plane in radians, about its diameter across the offset;
    // Ab: offset of the top centre from the base centre; Ah: height between
    // the centres; IsTop: the top plane is the tilted one (else the base).
    TSlopeEccentricCone(double ABaseR, double ATopR, double AQ, double Ab, double Ah, bool IsTop);

    QString ClassName() const override { return QStringLiteral("TSlopeEccentricCone"); }

    // (PtBaseX, PtBaseY) is the base end of the upright centre element line;
    // AN divides half of each end circle. Appends the closed outline and a
    // tick at each end of every inner element line.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    // Extent of the last pattern: the distance between the two seam ends of
    // the base edge, and the larger height of the top edge's ends above the
    // centre line's base end. 0 before the first pattern.
    double Width() const { return FWidth; }
    double Height() const { return FHeight; }

    QStringList PropertyNames() const override;
    std::optional<TUnfoldValue> Property(const QString& name) const override;

    int DivisionCount() const { return FN; }

private:
    void CheckDimensions(int AN) const;
    // LA: the N diagonals from base point i to top point i − 1 (at i − 1);
    // LB: the N + 1 element lines.
    void CalcLineLengths(TLengthList& LA, TLengthList& LB) const;
    void CalcUnfoldPts(double PtBaseX, double PtBaseY);

    double FBaseR;
    double FTopR;
    double FQ;
    double Fb;
    double Fh;
    int FN = 120;
    TPointList FPtsTop;
    TPointList FPtsBase;
    TPointList FPtsTopR;
    TPointList FPtsBaseR;
    double FWidth = 0.0;
    double FHeight = 0.0;
    bool FIsTop;
};

} // namespace pds
