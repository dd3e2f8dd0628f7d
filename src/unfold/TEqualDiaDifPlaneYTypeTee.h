#pragma once
// Flat patterns of a Y piece of pipes of one diameter whose branch leaves the
// main pipe's plane. The main pipe is cut alike on both sides of its plane of
// symmetry, as by a pair of branches mirrored in that plane; the class emits
// the main pipe's strip and one branch's strip.
//
// Frame: the origin is the common point of the axes, the main axis runs along
// +y to the main pipe's free end, the main pipe's plane is z = 0 and its plane
// of symmetry x = 0. The branch axis has the direction
// u = (cos B·sin A, −cos B·cos A, sin B) with A = BranchCrossAngle and
// B = MainBranchAngle; its mirrored twin lies at x < 0. All surfaces are taken
// at the outer radius R_o.
//
// Main pipe and branch meet in their mitre, the plane through the common
// point with the normal ŷ − u, which bisects the two axes; the branch and its
// twin meet in the plane x = 0. The main generator at the angle θ (around the
// main axis from +z towards +x) is cut by the mitre for x ≥ 0 and by its
// mirror image for x < 0. The branch generator at the angle ψ is the mirror
// image in the mitre of the main generator at θ = ψ; it runs from the free
// end to the first of the two planes (the mitre, x = 0) it meets.
#include "host/gks/Cadtypes.h"
#include "unfold/UnfoldCommon.h"

namespace pds {

class TEqualDiaDifPlaneYTypeTee : public TUnfoldShape {
public:
    // MainInnerD: inner diameter of main pipe and branch; MainLen, BranchLen:
    // lengths from the common point to the free ends; BranchCrossAngle (A):
    // angle between the branch axis's projection onto the main pipe's plane
    // and the main axis produced beyond the common point, radians,
    // 0 < A < pi; MainBranchAngle (B): angle by which the branch axis rises out
    // of that plane, radians, 0 < B < pi/2; Maint: wall thickness.
    TEqualDiaDifPlaneYTypeTee(double MainInnerD, double MainLen, double BranchLen, double BranchCrossAngle,
                              double MainBranchAngle, double Maint);

    QString ClassName() const override { return QStringLiteral("TEqualDiaDifPlaneYTypeTee"); }

    // (PtBaseX, PtBaseY) is the upper left corner of the main pipe's strip;
    // AN (at least 1) divides a quarter circumference. Appends the main
    // strip's outline (from the top generator over the +x side to the bottom
    // and back), then the branch strip's outline (from the seam at θ0, with
    // an element line on each of the two corners of its cut besides the
    // divisions), no ticks.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    // The line parallel to the y axis through Q meets the cylinder of radius
    // R about the axis through P1 and P2 at the y coordinates P1.y + U1 and
    // P1.y + U2, U1 >= U2. Raises EUnfoldError when the line misses the
    // cylinder (beyond rounding) or the axis is parallel to the y axis.
    static void CalcCylinderRoots(const host::TPoint3D& P1, const host::TPoint3D& P2, const host::TPoint3D& Q,
                                  double R, double& U1, double& U2);

    // Where the main pipe's top generator meets the branch, the centre of the
    // branch's free end, and the seam angle θ0 of the branch strip (last
    // ExplodeTo).
    const host::TPoint3D& SurCrossPt() const { return FSurCrossPt; }
    const host::TPoint3D& BranchPt() const { return FBranchPt; }
    double SeamAngle() const { return FTheta0; }

private:
    void CheckDimensions(int AN) const;
    host::TPoint3D BranchDir() const;
    // The y coordinate at which the main pipe's generator through Q meets the
    // mitre: the root of CalcCylinderRoots that lies on that plane.
    double MitreRoot(const host::TPoint3D& Q) const;
    void CalcMainLn();
    void CalcBranchPn();
    // Depth of the branch generator at ψ, from the free end to the first of
    // the mitre and the plane x = 0.
    double BranchDepth(double psi) const;
    // The branch strip hanging from `origin`: the element lines of the
    // divisions `step` apart, cut to `depths`, with one more element line on
    // each corner of the cut between the divisions.
    TParallelStrip BranchStrip(const host::TPoint2D& origin, double step, const TLengthList& depths) const;

    double FMainInnerD;
    double FMainLen;
    double FBranchLen;
    double FBranchCrossAngle;
    double FMainBranchAngle;
    double FMaint;
    int FN = 0;
    int FNHalf = 0;
    double FMainOutR;
    host::TPoint3D FSurCrossPt;
    host::TPoint3D FBranchPt;
    double FTheta0 = 0.0;
    TLengthList FLnList;
    TLengthList FLn2List;
    TLengthList FPnList;
    TLengthList FPn2List;
};

} // namespace pds
