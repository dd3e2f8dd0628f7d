#pragma once
// Kernel helpers that work on whole shape sets.
#include "host/gks/Cadgks.h"

namespace pds::host {

// Joins, in place, shapes whose ends nearly meet into polylines.
//
// Rules:
// - Candidates are the active open curves with two ends: lines, arcs and
//   open polylines. Circles, closed polylines, Bezier curves, texts, inserts
//   and inactive shapes are left untouched, and so are curves shorter than
//   the tolerance (they have no usable direction).
// - Only shapes on the same layer join.
// - A chain starts at the first unused candidate (container order) and keeps
//   its direction; it grows at its end, then at its start, each time with the
//   candidate whose nearer end lies closest (within `tol`; ties go to the
//   earlier shape), reversed when needed: a reversed arc or polyline piece
//   changes the sign of its bulges. The joint takes the point already in the
//   chain, so tiny gaps disappear.
// - When the chain's two ends meet within `tol` it becomes a closed polyline
//   (the repeated point is dropped). A single open polyline whose ends meet
//   is closed in place.
// - A chain of two or more pieces replaces its first piece by a new polyline
//   that takes that piece's layer, layer name, infos, lead-in and document;
//   the other pieces are removed and freed. A lone line or arc stays as it is.
// `flags` selects nothing yet; 0 is the only mode.
class TGksConnectNearOptimizer {
public:
    TGksConnectNearOptimizer() = default;

    // Returns the number of polylines made or closed.
    int OptimizeParam(TGksShapes& shapes, double tol = 0.0001, int flags = 0);
    // The same on a list that does not own its shapes: the joined pieces are
    // freed and the new polylines listed in their place; the caller owns
    // those like the rest of the list.
    int OptimizeParam(TGksShapeList& shapes, double tol = 0.0001, int flags = 0);
};

} // namespace pds::host
