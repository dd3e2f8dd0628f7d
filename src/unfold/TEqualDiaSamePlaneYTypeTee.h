#pragma once
// Flat patterns of a Y piece of three pipes of one diameter whose axes lie in
// one plane and meet in the common point: the main pipe, the right and the
// left branch. Every two pipes meet in a mitre, the plane through the common
// point that bisects the angle between their axes; each half of a pipe is cut
// by the mitre with its neighbour on that side.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TEqualDiaSamePlaneYTypeTee : public TUnfoldShape {
public:
    // MainInnerD: inner diameter of the three pipes; MainLen, Branch1Len,
    // Branch2Len: lengths of the main pipe, the right and the left branch
    // from the common point to their free ends; Branch1Angle, Branch2Angle:
    // angles of the right and the left branch from the main axis produced
    // beyond the common point, on either side of it, radians, each at least 0
    // and together between 0 and pi; Maint: wall thickness.
    TEqualDiaSamePlaneYTypeTee(double MainInnerD, double MainLen, double Branch1Len, double Branch2Len,
                               double Branch1Angle, double Branch2Angle, double Maint);

    QString ClassName() const override { return QStringLiteral("TEqualDiaSamePlaneYTypeTee"); }

    // (PtBaseX, PtBaseY) is the upper left corner of the main pipe's strip;
    // AN (at least 1) divides a quarter circumference. Appends the main strip,
    // the right branch's strip and the left branch's strip, each outline
    // followed by its ticks.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

private:
    void CheckDimensions(int AN) const;
    void CalcLnPnMn();

    double FMainInnerD;
    double FMainLen;
    double FBranchRLen;
    double FBranchLLen;
    double FBranchRAngle;
    double FBranchLAngle;
    double FMaint;
    int FN = 0;
    int FNHalf = 0;
    double FMainOutR;
    TLengthList FLnList;
    TLengthList FLn2List;
    TLengthList FPnList;
    TLengthList FPn2List;
    TLengthList FMnList;
    TLengthList FMn2List;
    // The cut depths of the last pattern's three strips, kept for their memory.
    TLengthList FMainDepths;
    TLengthList FRightDepths;
    TLengthList FLeftDepths;
};

} // namespace pds
