#pragma once
// Flat patterns of a tee of two circular pipes whose axes cross at an angle,
// the branch narrower than the main pipe: the branch strip, the hole in the
// main pipe and the main pipe's rectangle, developed by parallel lines. The
// branch's outer surface is developed down to the main pipe's inner surface.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TVarDiaCirPipeTee : public TUnfoldShape {
public:
    // MainInnerD, BranchInnerD: inner diameters; MainLen: length of the main
    // pipe; BranchLen: length of the branch along its axis from the crossing
    // point of the axes to its free end; CrossLen: distance along the main
    // axis from the crossing point to the main pipe's right end; BranchAngle: angle between the axes, radians, 0 < angle < pi;
    // Maint, Brancht: wall thicknesses. The branch's outer diameter
    // (BranchInnerD + 2·Brancht) must not exceed MainInnerD.
    TVarDiaCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen, double BranchLen, double CrossLen,
                      double BranchAngle, double Maint, double Brancht);

    QString ClassName() const override { return QStringLiteral("TVarDiaCirPipeTee"); }

    // (PtBaseX, PtBaseY) is the upper left corner of the branch strip; AN (at
    // least 1) divides a quarter of the branch's circumference. Appends the
    // strip's outline and ticks, the hole's outline, the main rectangle and
    // its ticks.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    // Axial offset of the hole: from where the branch's side generators meet
    // the main pipe's outer surface to where its axis does (last ExplodeTo).
    double HoleOffset() const { return Fb; }

private:
    void CheckDimensions(int AN) const;
    void CalcLnPnMn();

    double FMainInnerD;
    double FBranchInnerD;
    double FMainLen;
    double FBranchLen;
    double FCrossLen;
    double FBranchAngle;
    double FMaint;
    double FBrancht;
    int FN = 0;
    int FNHalf = 0;
    double FMainOutR;
    double FMainInnerR;
    double FMainMidR;
    double FBranchOutR;
    double Fb = 0.0;
    TLengthList FLnList;
    TLengthList FPnList;
    TLengthList FMnList;
};

} // namespace pds
