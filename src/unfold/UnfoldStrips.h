#pragma once
// Building blocks of the pipe patterns developed by parallel lines (pipe
// tees, Y pieces, the obround zigzag elbow): the main pipe's rectangle of a
// tee, cut depths taken from half tables, and the checks that a computed
// strip or hole describes a real piece before anything is emitted.
#include "unfold/UnfoldCommon.h"

#include <functional>

namespace pds {

// Appends the development of a tee's main pipe: the closed rectangle
// (xL, yT), (xR, yT), (xR, yB), (xL, yB), then for j = 1 ... divisions − 1 a
// tick pair on the element line y_j = yT − j·(yT − yB)/divisions: first the
// tick at the right edge, then the one at the left edge.
void AddMainPipeRectangle(TUnfoldPattern& pattern, double xL, double xR, double yT, double yB, int divisions);

// The cut depths L_0 ... L_count−1 of a strip, each given by `depthAt`.
TLengthList StripDepths(int count, const std::function<double(int)>& depthAt);

// The outline of a strip without ticks: its top points in order, then its
// cut points in reverse order.
void AddStripOutline(TUnfoldPattern& pattern, const TParallelStrip& strip, int layer = 0);

// Raises "<class>: <what> is too short: ..." unless every element line of
// the strip keeps a positive length (a cut that reaches the free end or
// crosses it describes no piece).
void RequirePositiveDepths(const TDimensionCheck& check, const TLengthList& depths, const QString& what);

// Raises unless the hole's extent along the main pipe (its x range) lies
// within the main pipe's development xL ... xR: a branch that reaches over
// an end of the main pipe describes no tee.
void RequireHoleOnMainPipe(const TDimensionCheck& check, const TPointList& hole, double xL, double xR);

} // namespace pds
