#pragma once
// What the unfolding tests share: a shape list that frees what it collected,
// views of the appended outlines and marker lines, checks of the development
// by parallel lines, comparisons of two emitted patterns and the check that
// impossible dimensions are rejected with nothing appended.
#include "host/gks/Cadgks.h"
#include "unfold/UnfoldCommon.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace unfoldtest {

using pds::host::TGksLine;
using pds::host::TGksLwPolyline;
using pds::host::TGksShape;
using pds::host::TGksShapeList;
using pds::host::TPoint2D;

// A shape list that owns what the code under test appended to it.
struct TShapes {
    TGksShapeList List;
    TShapes() = default;
    TShapes(const TShapes&) = delete;
    ~TShapes() { List.FreeShapes(); }
    int Count() const { return List.Count(); }
    TGksShape* operator[](int i) const { return List[i]; }
    // The shape at i as a closed polyline on the default layer (fails the
    // test otherwise).
    const TGksLwPolyline& Poly(int i) const;
    const TGksLine& Line(int i) const;
};

const TGksLwPolyline* AsPolyline(const TGksShape* shape);
const TGksLine* AsLine(const TGksShape* shape);
std::vector<const TGksLwPolyline*> Polylines(const TGksShapeList& list);
std::vector<const TGksLine*> Lines(const TGksShapeList& list);

// The polyline's vertices.
std::vector<TPoint2D> Vertices(const TGksLwPolyline& poly);
// The same, expecting every bulge to be 0 (an outline of straight sides).
std::vector<TPoint2D> StraightVertices(const TGksLwPolyline& poly);
// Length of the open chain pts[from] ... pts[to].
double ChainLength(const std::vector<TPoint2D>& pts, std::size_t from, std::size_t to);
// Length of the closed outline through the points.
double LoopLength(const std::vector<TPoint2D>& pts);

// Every line is a marker line: on layer 15 and `length` long.
void ExpectMarkLines(const std::vector<const TGksLine*>& lines, double length);

// Area of the surface ruled between two closed space curves, base(u) and
// top(u) for u in [0, 1), from a mesh of `n` quads split into triangles: the
// true surface area for a fine mesh.
using TSpaceCurve = std::function<pds::host::TPoint3D(double u)>;
double RuledSurfaceArea(const TSpaceCurve& base, const TSpaceCurve& top, int n);

// A strip outline of n + 1 top points followed by n + 1 cut points in
// reverse: its top and cut edges, element line m from Top[m] to Cut[m].
struct TStripView {
    std::vector<TPoint2D> Top;
    std::vector<TPoint2D> Cut;
    std::vector<double> Depths() const;
    double Width() const { return Top.back().X - Top.front().X; }
};
// With straightTop the top points must lie on one horizontal line.
TStripView StripOf(const TGksLwPolyline& poly, bool straightTop = true);

// The shapes at [from, from + count) are tick pairs on the element lines of
// the strip (Top[m], Cut[m]) for m = 1 ... n − 1: first the 10-unit tick at
// the cut end pointing up the line, then the one at the top end.
void ExpectStripTicks(const TShapes& shapes, int from, const TStripView& strip);

// Both lists hold shapes of the same kinds, layers, closed flags, bulges and
// coordinates (exactly).
void ExpectIdenticalShapes(const TGksShapeList& a, const TGksShapeList& b);
// Every shape of `b` is the shape at the same index of `a` moved by `shift`
// (same kind, layer, closed flag and bulges; coordinates within tol).
void ExpectShapesMoved(const TGksShapeList& a, const TGksShapeList& b, const TPoint2D& shift, double tol);
// explode(list, x, y) run at (0, 0), at `shift` and at (0, 0) again: the
// second pattern is the first moved by `shift`, the third the first exactly.
void ExpectMovesAndRepeats(const std::function<void(TGksShapeList&, double, double)>& explode,
                           const TPoint2D& shift);

// `used`, after an ExplodeTo at (5, 5) with otherAN, gives at (0, 0) with AN
// exactly the pattern of `fresh` (a new object of the same dimensions), and
// with a shift that pattern moved by it at the shifted base point.
void ExpectLikeAFreshObject(pds::TUnfoldShape& used, pds::TUnfoldShape& fresh, int otherAN, int AN,
                            std::optional<TPoint2D> shift = std::nullopt);

// Runs `explode` on a list that already holds one shape and expects an
// EUnfoldError whose message starts with "<className>: " and, when given,
// contains `fragment`, with the list left as it was.
void ExpectRejected(const std::function<void(TGksShapeList&)>& explode, const char* className,
                    const char* fragment = nullptr);

} // namespace unfoldtest
