#pragma once
// Flat patterns of a tee of two circular pipes of one diameter whose axes
// cross at an angle (a lateral tee; at 90 degrees a plain tee): the branch
// strip, the hole in the main pipe and the main pipe's rectangle, developed
// by parallel lines. For equal diameters the intersection lies in the two
// planes through the crossing point of the axes that bisect the branch angle
// and its supplement, so every generator length has a closed form.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TEqualDiaCirPipeTee : public TUnfoldShape {
public:
    // CircleD: inner diameter of both pipes; MainPipeLen: length of the main
    // pipe; BranchPipeLen: length of the branch along its axis from the
    // crossing point of the axes to its free end; BranchAngle: angle between
    // the axes, radians, 0 < BranchAngle < pi; CrossPtLen: distance along the
    // main pipe from the crossing point to its right end (the end on the
    // BranchAngle side); t: wall thickness.
    TEqualDiaCirPipeTee(double CircleD, double MainPipeLen, double BranchPipeLen, double BranchAngle,
                        double CrossPtLen, double t);

    QString ClassName() const override { return QStringLiteral("TEqualDiaCirPipeTee"); }

    // (PtBaseX, PtBaseY) is the upper left corner of the branch strip; AN
    // (at least 1) divides a quarter circumference. Appends the strip's
    // outline and ticks, the hole's outline, the main rectangle and its ticks.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

private:
    void CheckDimensions(int AN) const;
    void CalcLnPnMn();

    double FCircleD;
    double FMainPipeLen;
    double FBranchPipeLen;
    double FBranchAngle;
    double FCrossPtLen;
    double Ft;
    int FN = 0;
    double FMainOutR;
    TLengthList FLnList;
    TLengthList FLn2List;
    TLengthList FPnList;
    TLengthList FPn2List;
    TLengthList FMnList;
};

} // namespace pds
