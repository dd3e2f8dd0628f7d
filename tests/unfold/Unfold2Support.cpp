/*
 * Turns the shapes that an unfolding appends to a list into plain point vectors and checks them
 * with gtest. A polyline goes through Vertices to StripOf, which splits it into two edges paired
 * by element line, and the tick check then works on that strip. List comparison reuses Vertices,
 * so its bulge check applies there too. Mismatches are mostly recorded as non-fatal failures,
 * while a shape of the wrong type throws.
 */
#include "unfold/Unfold2Support.h"

#include <cmath>

namespace unfold2 {

const TGksLwPolyline& TShapes::Poly(int i) const
{
    auto* p = dynamic_cast<const TGksLwPolyline*>(List[i]);
    // Throws because gtest's fatal ASSERT macros work only in functions returning void, and there
    // is no polyline to return a reference to.
    if (!p)
        throw std::runtime_error("shape " + std::to_string(i) + " is not a polyline");
    EXPECT_TRUE(p->IsClosed()) << "shape " << i;
    EXPECT_EQ(p->GetLayer(), 0) << "shape " << i;
    return *p;
}

const TGksLine& TShapes::Line(int i) const
{
    auto* l = dynamic_cast<const TGksLine*>(List[i]);
    if (!l)
        throw std::runtime_error("shape " + std::to_string(i) + " is not a line");
    return *l;
}

std::vector<TPoint2D> Vertices(const TGksLwPolyline& poly)
{
    std::vector<TPoint2D> out;
    for (const auto& v : poly.GetVertices()) {
        // A non-zero bulge would make the segment an arc, and the straight distances summed by
        // ChainLength would then fall short of the outline.
        EXPECT_EQ(v.Bulge, 0.0);
        out.push_back(v.Point);
    }
    return out;
}

// Both indices are inclusive points: 0 to 3 sums three segments, and from >= to gives 0.
double ChainLength(const std::vector<TPoint2D>& pts, int from, int to)
{
    double len = 0.0;
    for (int i = from; i < to; ++i)
        len += pts[static_cast<size_t>(i)].DistanceTo(pts[static_cast<size_t>(i + 1)]);
    return len;
}

// Adds the closing segment from last point to first; pts must not be empty.
double LoopLength(const std::vector<TPoint2D>& pts)
{
    return ChainLength(pts, 0, static_cast<int>(pts.size()) - 1) + pts.back().DistanceTo(pts.front());
}

std::vector<double> TStripView::Depths() const
{
    std::vector<double> d;
    for (size_t m = 0; m < Top.size(); ++m)
        d.push_back(Top[m].Y - Cut[m].Y);
    return d;
}

TStripView StripOf(const TGksLwPolyline& poly, bool straightTop)
{
    const std::vector<TPoint2D> v = Vertices(poly);
    TStripView s;
    const size_t n = v.size() / 2;
    EXPECT_EQ(v.size(), 2 * n);
    // The outline runs along the top edge and returns along the cut, so the second half is read
    // backwards to give Top[m] and Cut[m] the same X. With 34 vertices n is 17, and Cut[0] is
    // vertex 33.
    s.Top.assign(v.begin(), v.begin() + static_cast<long>(n));
    s.Cut.assign(v.rbegin(), v.rbegin() + static_cast<long>(n));
    for (size_t m = 0; m < n; ++m) {
        EXPECT_DOUBLE_EQ(s.Top[m].X, s.Cut[m].X) << "element line " << m << " is not vertical";
        if (straightTop && m > 0) {
            EXPECT_EQ(s.Top[m].Y, s.Top[0].Y) << "straight edge at " << m;
        }
    }
    return s;
}

void ExpectStripTicks(const TShapes& shapes, int from, const TStripView& strip)
{
    const int n = static_cast<int>(strip.Top.size()) - 1;
    // Ticks exist only on inner element lines, two per line: 17 points give n = 16 and 30 ticks.
    // Stopping here keeps Line from indexing past the list.
    ASSERT_GE(shapes.Count(), from + 2 * (n - 1));
    for (int m = 1; m < n; ++m) {
        const TGksLine& atCut = shapes.Line(from + 2 * (m - 1));
        const TGksLine& atTop = shapes.Line(from + 2 * (m - 1) + 1);
        for (const TGksLine* l : {&atCut, &atTop}) {
            EXPECT_EQ(l->GetLayer(), 15);
            EXPECT_NEAR(l->Length(), 10.0, 1e-9);
        }
        const TPoint2D top = strip.Top[static_cast<size_t>(m)];
        const TPoint2D cut = strip.Cut[static_cast<size_t>(m)];
        EXPECT_EQ(atCut.GetStartPoint(), cut) << "element line " << m;
        // The cut tick runs up and the top tick down, so both point into the strip.
        EXPECT_NEAR(atCut.GetEndPoint().Y, cut.Y + 10.0, 1e-9);
        EXPECT_EQ(atTop.GetStartPoint(), top) << "element line " << m;
        EXPECT_NEAR(atTop.GetEndPoint().Y, top.Y - 10.0, 1e-9);
    }
}

namespace {

void CompareShapes(const TGksShapeList& a, const TGksShapeList& b, const TPoint2D& shift, double tol)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        // Must be fatal and precede the casts, since q is dereferenced without a null check.
        ASSERT_EQ(a[i]->GetKind(), b[i]->GetKind());
        EXPECT_EQ(a[i]->GetLayer(), b[i]->GetLayer());
        std::vector<TPoint2D> pa;
        std::vector<TPoint2D> pb;
        if (auto* p = dynamic_cast<const TGksLwPolyline*>(a[i])) {
            auto* q = dynamic_cast<const TGksLwPolyline*>(b[i]);
            EXPECT_EQ(p->IsClosed(), q->IsClosed());
            pa = Vertices(*p);
            pb = Vertices(*q);
        } else {
            auto* la = dynamic_cast<const TGksLine*>(a[i]);
            auto* lb = dynamic_cast<const TGksLine*>(b[i]);
            ASSERT_TRUE(la && lb);
            pa = {la->GetStartPoint(), la->GetEndPoint()};
            pb = {lb->GetStartPoint(), lb->GetEndPoint()};
        }
        ASSERT_EQ(pa.size(), pb.size());
        for (size_t k = 0; k < pa.size(); ++k) {
            // Zero tolerance demands exactly equal points and leaves shift unapplied.
            if (tol == 0.0) {
                EXPECT_EQ(pa[k], pb[k]) << "point " << k;
            } else {
                EXPECT_NEAR(pa[k].X + shift.X, pb[k].X, tol) << "point " << k;
                EXPECT_NEAR(pa[k].Y + shift.Y, pb[k].Y, tol) << "point " << k;
            }
        }
    }
}

} // namespace

void ExpectIdenticalShapes(const TGksShapeList& a, const TGksShapeList& b)
{
    CompareShapes(a, b, {}, 0.0);
}

void ExpectShapesMoved(const TGksShapeList& a, const TGksShapeList& b, const TPoint2D& shift, double tol)
{
    CompareShapes(a, b, shift, tol);
}

void ExpectRejected(const std::function<void(TGksShapeList&)>& explode, const char* fragment)
{
    TShapes shapes;
    // A shape already in the list reveals whether a rejected call appended, removed or replaced
    // anything before throwing; the final check compares its pointer.
    auto* before = new pds::host::TGksLine(TPoint2D(0, 0), TPoint2D(1, 1));
    shapes.List.Add(before);
    try {
        explode(shapes.List);
        ADD_FAILURE() << "no error raised; expected one mentioning \"" << fragment << "\"";
    } catch (const pds::EUnfoldError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(fragment)))
            << "message: " << e.Message().toStdString() << "\nexpected to contain: " << fragment;
    }
    ASSERT_EQ(shapes.Count(), 1);
    EXPECT_EQ(shapes[0], before);
}

} // namespace unfold2
