#pragma once
// Flat pattern of a frustum of a circular cone whose two parallel end circles
// have sideways offset centres. Without offset (below 0.001) the pattern is
// the exact annular sector of the right frustum; otherwise the generators are
// turned flat about the apex, the base circle divided into steps of equal arc
// length.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TFlatEccentricCone : public TUnfoldShape {
public:
    // ConeTopR, ConeBaseR: radii of the top and base circles; ConeHeight: the
    // distance between their planes; ConeOffset: the offset of the top
    // circle's centre from the base circle's centre, parallel to the planes.
    TFlatEccentricCone(double ConeTopR, double ConeBaseR, double ConeHeight, double ConeOffset);

    QString ClassName() const override { return QStringLiteral("TFlatEccentricCone"); }

    // (PtBaseX, PtBaseY) is the apex of the cone; AN divides half the base
    // circumference (eccentric case only). Appends one closed outline (layer
    // 1 when eccentric, with a tick at each end of every inner element line;
    // the default layer and no ticks for the right frustum).
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    // Offsets below this count as none: the pattern is the right frustum's.
    static constexpr double ConcentricTolerance = 0.001;

    int DivisionCount() const { return FN; }
    // Per element line i = 0 ... FN: apex to base circle, element length,
    // apex to top circle (last eccentric pattern).
    const TLengthList& KnList() const { return FKnList; }
    const TLengthList& LnList() const { return FLnList; }
    const TLengthList& JnList() const { return FJnList; }

private:
    void CheckDimensions(int AN) const;
    void CalcKnLnJn();
    void ExplodeConcentric(TUnfoldPattern& pattern, double X, double Y) const;
    void ExplodeEccentric(TUnfoldPattern& pattern, double X, double Y, int AN);
    bool IsConcentric() const;

    double FConeTopR;
    double FConeBaseR;
    double FConeHeight;
    double FConeOffset;
    int FN = 0;
    TLengthList FKnList;
    TLengthList FLnList;
    TLengthList FJnList;
    TPointList FBasePtsL;
    TPointList FBasePtsR;
    TPointList FTopPtsL;
    TPointList FTopPtsR;
};

} // namespace pds
