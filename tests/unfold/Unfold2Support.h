#pragma once
// What the tests of the tee, Y-piece, elbow and transition patterns share: a
// shape list that frees what it collected, views of the appended shapes, and
// checks of the development by parallel lines.
#include "host/gks/Cadgks.h"
#include "unfold/UnfoldCommon.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace unfold2 {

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
    const TGksShape* operator[](int i) const { return List[i]; }
    // The shape at i as a closed polyline (fails the test otherwise).
    const TGksLwPolyline& Poly(int i) const;
    const TGksLine& Line(int i) const;
};

std::vector<TPoint2D> Vertices(const TGksLwPolyline& poly);
// Length of the open chain pts[from] ... pts[to].
double ChainLength(const std::vector<TPoint2D>& pts, int from, int to);
// Length of the closed outline through the points.
double LoopLength(const std::vector<TPoint2D>& pts);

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

// Both lists hold shapes of the same kinds, layers, closed flags and
// coordinates (exactly).
void ExpectIdenticalShapes(const TGksShapeList& a, const TGksShapeList& b);
// Every coordinate of `b` is that of `a` moved by `shift`, within tol.
void ExpectShapesMoved(const TGksShapeList& a, const TGksShapeList& b, const TPoint2D& shift, double tol);

// Runs `explode` on a list that already holds one shape and checks that an
// EUnfoldError whose message contains `fragment` is raised and that the list
// still holds only that shape.
void ExpectRejected(const std::function<void(TGksShapeList&)>& explode, const char* fragment);

} // namespace unfold2
