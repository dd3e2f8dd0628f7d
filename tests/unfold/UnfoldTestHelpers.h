#pragma once
// Helpers of the unfolding tests: a shape list that frees what it collected,
// and views of the appended outlines and marker lines.
#include "host/gks/Cadgks.h"
#include "unfold/UnfoldCommon.h"

#include <functional>
#include <vector>

namespace unfoldtest {

using pds::host::TGksLine;
using pds::host::TGksLwPolyline;
using pds::host::TGksShape;
using pds::host::TGksShapeList;
using pds::host::TPoint2D;

// A shape list that owns what the code under test appended to it.
struct TOwnedShapes {
    TGksShapeList List;
    TOwnedShapes() = default;
    TOwnedShapes(const TOwnedShapes&) = delete;
    ~TOwnedShapes() { List.FreeShapes(); }
    int Count() const { return List.Count(); }
    TGksShape* operator[](int i) const { return List[i]; }
};

const TGksLwPolyline* AsPolyline(const TGksShape* shape);
const TGksLine* AsLine(const TGksShape* shape);
std::vector<const TGksLwPolyline*> Polylines(const TGksShapeList& list);
std::vector<const TGksLine*> Lines(const TGksShapeList& list);
std::vector<TPoint2D> Vertices(const TGksLwPolyline& poly);

// Every shape of `a` equals the shape at the same index of `b` moved by
// `shift` (same kind, layer, closed flag, vertices and bulges), within tol.
void ExpectSameShapesMoved(const TGksShapeList& a, const TGksShapeList& b, const TPoint2D& shift, double tol);
// Every line is a marker line: on layer 15 and `length` long.
void ExpectMarkLines(const std::vector<const TGksLine*>& lines, double length);
// Area of the surface ruled between two closed space curves, base(u) and
// top(u) for u in [0, 1), from a mesh of `n` quads split into triangles: the
// true surface area for a fine mesh.
using TSpaceCurve = std::function<pds::host::TPoint3D(double u)>;
double RuledSurfaceArea(const TSpaceCurve& base, const TSpaceCurve& top, int n);
// Runs `explode` on a list that already holds one shape and expects an
// EUnfoldError whose message starts with "<className>: ", with the list left
// as it was.
void ExpectRejected(const std::function<void(TGksShapeList&)>& explode, const char* className);
// Length of the open chain through the points.
double ChainLength(const std::vector<TPoint2D>& pts, size_t from, size_t to);

} // namespace unfoldtest
