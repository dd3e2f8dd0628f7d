#pragma once
// Building blocks of the pipe tees developed by parallel lines: the main
// pipe's rectangle, the check that a hole lies on the main pipe, the three
// patterns of a tee emitted together, and the dimension rules that the tees
// of a narrower branch share.
#include "unfold/UnfoldCommon.h"

namespace pds {

// The development of a tee's main pipe: the rectangle xL ... xR by yB ... yT
// whose height is divided into `divisions` element lines.
struct TMainPipeRect {
    double xL;
    double xR;
    double yT;
    double yB;
    int divisions;
};

// Appends the main pipe's development: the closed rectangle (xL, yT),
// (xR, yT), (xR, yB), (xL, yB), then for j = 1 ... divisions − 1 a tick pair
// on the element line y_j = yT − j·(yT − yB)/divisions: first the tick at the
// right edge, then the one at the left edge.
void AddMainPipeRectangle(TUnfoldPattern& pattern, const TMainPipeRect& main);

// Raises unless the hole's extent along the main pipe (its x range) lies
// within the main pipe's development xL ... xR: a branch that reaches over
// an end of the main pipe describes no tee.
void RequireHoleOnMainPipe(const TDimensionCheck& check, const TPointList& hole, double xL, double xR);

// The three patterns of a tee, in this order: the branch strip hanging from
// `stripOrigin` with the element lines `step` apart and cut to `depths`
// (outline and tick pairs), the hole to be cut in the main pipe (outline
// only), and the main pipe's rectangle (outline and tick pairs). Raises
// before adding anything when an element line of the strip is not positive
// (`branchLen` names the length that is too short) or the hole reaches over
// an end of the main pipe.
void AddTeePatterns(const TDimensionCheck& check, TUnfoldPattern& pattern, const host::TPoint2D& stripOrigin,
                    double step, const TLengthList& depths, const QString& branchLen, const TPointList& hole,
                    const TMainPipeRect& main);

// The dimension rules of a tee whose branch is narrower than its main pipe:
// AN at least 1, positive diameters and lengths, a finite CrossLen,
// 0 < BranchAngle < pi and walls not negative.
void CheckNarrowBranchTee(const TDimensionCheck& check, int AN, double MainInnerD, double BranchInnerD,
                          double MainLen, double BranchLen, double CrossLen, double BranchAngle, double Maint,
                          double Brancht);

} // namespace pds
