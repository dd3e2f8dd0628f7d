#pragma once
// Conversion of a solved constraint-template document into kernel shapes.
#include "host/gcs/Ugcsdocument.h"
#include "host/gks/Cadgks.h"

#include <memory>

namespace pds::host {

class TGCSAdaptTool {
public:
    // The document's geometry as a new shape container the caller owns, in
    // the document's unit: every line a kernel line, every arc a kernel arc
    // (counter-clockwise, from its start point to its end point), every
    // circle a kernel circle, in that order and in document order within
    // each kind; construction geometry comes out inactive. Points are not
    // shapes. Lines and arcs stay separate: the callers join them
    // with the kernel's connect-near pass (TGksConnectNearOptimizer).
    static std::unique_ptr<TGksShapes> GcsToGksShapes(const TGCSDocument& doc);
};

} // namespace pds::host
