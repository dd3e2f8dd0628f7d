#pragma once
// Flat patterns of a tee of two circular pipes of different diameters whose
// axes do not meet: the branch axis runs at the distance Eccentric beside the
// main axis. The half of the branch away from the main axis and the half
// towards it get their own generator tables, the hole is computed point by
// point as two chains, and the main rectangle is shifted against the hole by
// the arc of the offset.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TVarDiaEccentricCirPipeTee : public TUnfoldShape {
public:
    // MainInnerD, BranchInnerD: inner diameters; MainLen: main pipe length;
    // BranchLen: branch length along its axis from the axis's point nearest
    // to the main axis; CrossLen: distance along the main axis from the foot
    // of the axes' common perpendicular to the main pipe's right end;
    // BranchAngle: angle between the branch axis and the main axis's
    // direction, radians, 0 < angle < pi; Maint, Brancht: wall thicknesses;
    // Eccentric: offset of the branch axis from the main axis, at least 0,
    // with Eccentric + branch outer radius not above the main inner radius.
    TVarDiaEccentricCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen, double BranchLen,
                               double CrossLen, double BranchAngle, double Maint, double Brancht, double Eccentric);

    QString ClassName() const override { return QStringLiteral("TVarDiaEccentricCirPipeTee"); }

    // (PtBaseX, PtBaseY) is the upper left corner of the branch strip; AN (at
    // least 1) divides a quarter of the branch's circumference. Appends the
    // strip's outline and ticks, the hole's outline, the main rectangle and
    // its ticks.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    // The arc offset E = R_m·arcsin(e/R_o) (the angle of the offset on the
    // outer surface, laid on the mid circle) and the height M where the
    // branch axis meets the main pipe's outer surface (last ExplodeTo).
    double ArcOffset() const { return Fe; }
    double AxisMeetHeight() const { return FMidb; }

private:
    void CheckDimensions(int AN) const;
    // R_m, the main pipe's mid radius.
    double MainMidR() const { return FMainInnerR + FMaint / 2.0; }
    void CalcLnPnMn();
    void CalcCrossPts();

    double FMainInnerD;
    double FBranchInnerD;
    double FMainLen;
    double FBranchLen;
    double FCrossLen;
    double FBranchAngle;
    double FMaint;
    double FBrancht;
    double FEccentricB;
    int FN = 0;
    int FNHalf = 0;
    double FMainOutR;
    double FMainInnerR;
    double FBranchOutR;
    double Fe = 0.0;
    TLengthList FLnList;
    TLengthList FLn2List;
    TPointList FCrossPtsDown;
    TPointList FCrossPtsTop;
    // The strip's cut depths and the hole of the last pattern, kept for
    // their memory.
    TLengthList FDepths;
    TPointList FHole;
    double FMidb = 0.0;
};

} // namespace pds
