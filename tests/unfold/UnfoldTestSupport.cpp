/*
 * Reads emitted patterns back into typed shapes, point lists and strip edges, and checks them
 * against the geometry or against a second pattern. Access by index throws on the wrong kind of
 * shape, while the plain casts return null and leave the decision to the caller. The comparisons
 * share one routine that runs through two lists in step, so the order of shapes counts as part of
 * a pattern. The checks on whole unfolding runs build on it: they explode into separate lists,
 * which free their shapes at the end, and compare the results.
 */
#include "unfold/UnfoldTestSupport.h"

#include <algorithm>

#include <stdexcept>
#include <string>

namespace unfoldtest {

const TGksLwPolyline& TShapes::Poly(int i) const
{
    auto* p = AsPolyline(List[i]);
    // The method returns a reference, so there is nothing to hand back for another kind of shape
    // and it has to throw. An open outline or a wrong layer is recorded as a failure, and the test
    // goes on.
    if (!p)
        throw std::runtime_error("shape " + std::to_string(i) + " is not a polyline");
    EXPECT_TRUE(p->IsClosed()) << "shape " << i;
    EXPECT_EQ(p->GetLayer(), 0) << "shape " << i;
    return *p;
}

// Unlike Poly, this checks the kind alone; callers test the layer themselves.
const TGksLine& TShapes::Line(int i) const
{
    auto* l = AsLine(List[i]);
    if (!l)
        throw std::runtime_error("shape " + std::to_string(i) + " is not a line");
    return *l;
}

const TGksLwPolyline* AsPolyline(const TGksShape* shape)
{
    return dynamic_cast<const TGksLwPolyline*>(shape);
}

const TGksLine* AsLine(const TGksShape* shape)
{
    return dynamic_cast<const TGksLine*>(shape);
}

std::vector<const TGksLwPolyline*> Polylines(const TGksShapeList& list)
{
    std::vector<const TGksLwPolyline*> out;
    for (const TGksShape* s : list)
        if (auto* p = AsPolyline(s))
            out.push_back(p);
    return out;
}

std::vector<const TGksLine*> Lines(const TGksShapeList& list)
{
    std::vector<const TGksLine*> out;
    for (const TGksShape* s : list)
        if (auto* l = AsLine(s))
            out.push_back(l);
    return out;
}

std::vector<TPoint2D> Vertices(const TGksLwPolyline& poly)
{
    std::vector<TPoint2D> out;
    for (const auto& v : poly.GetVertices())
        out.push_back(v.Point);
    return out;
}

std::vector<TPoint2D> StraightVertices(const TGksLwPolyline& poly)
{
    for (const auto& v : poly.GetVertices())
        EXPECT_EQ(v.Bulge, 0.0);
    return Vertices(poly);
}

// `to` names the last point, not one past it, so it must be below pts.size().
double ChainLength(const std::vector<TPoint2D>& pts, std::size_t from, std::size_t to)
{
    double len = 0.0;
    for (std::size_t i = from; i < to; ++i)
        len += pts[i].DistanceTo(pts[i + 1]);
    return len;
}

double LoopLength(const std::vector<TPoint2D>& pts)
{
    // The list must not be empty: size() − 1 would wrap around and back() would have nothing to
    // return. For a square of side 10 the chain gives 30 and the closing side adds 10.
    return ChainLength(pts, 0, pts.size() - 1) + pts.back().DistanceTo(pts.front());
}

void ExpectMarkLines(const std::vector<const TGksLine*>& lines, double length)
{
    for (const TGksLine* l : lines) {
        EXPECT_EQ(l->GetLayer(), 15);
        EXPECT_NEAR(l->Length(), length, 1e-9);
    }
}

double RuledSurfaceArea(const TSpaceCurve& base, const TSpaceCurve& top, int n)
{
    using pds::host::TPoint3D;
    auto triangle = [](const TPoint3D& a, const TPoint3D& b, const TPoint3D& c) {
        const TPoint3D u = b - a;
        const TPoint3D v = c - a;
        const TPoint3D w(u.Y * v.Z - u.Z * v.Y, u.Z * v.X - u.X * v.Z, u.X * v.Y - u.Y * v.X);
        return 0.5 * w.Mag();
    };
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u0 = static_cast<double>(i) / n;
        // The last u1 is exactly 1, so the curves are also evaluated there and have to come back
        // to their start.
        const double u1 = static_cast<double>(i + 1) / n;
        const TPoint3D b0 = base(u0), b1 = base(u1), t0 = top(u0), t1 = top(u1);
        // The quad is cut along the diagonal from b1 to t0. Its four corners need not lie in one
        // plane, which is why the sum approaches the true area as `n` grows.
        area += triangle(b0, b1, t0) + triangle(t0, b1, t1);
    }
    return area;
}

std::vector<double> TStripView::Depths() const
{
    std::vector<double> d;
    // Positive when the cut edge lies below the top edge; both edges need the same number of
    // points.
    for (size_t m = 0; m < Top.size(); ++m)
        d.push_back(Top[m].Y - Cut[m].Y);
    return d;
}

TStripView StripOf(const TGksLwPolyline& poly, bool straightTop)
{
    const std::vector<TPoint2D> v = StraightVertices(poly);
    TStripView s;
    const size_t n = v.size() / 2;
    // Fails for an odd number of vertices, where the halving above has dropped one.
    EXPECT_EQ(v.size(), 2 * n);
    s.Top.assign(v.begin(), v.begin() + static_cast<long>(n));
    // The cut edge is stored from right to left, so reading from the back puts Cut[m] under
    // Top[m]. With 8 vertices n is 4, and Cut[0] is vertex 7, below vertex 0.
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
    // Here n counts the intervals; the element lines at both ends of the strip carry no ticks.
    // Line m has its pair at from + 2(m − 1) and the index after it, so four top points mean two
    // pairs, at from and from + 2.
    const int n = static_cast<int>(strip.Top.size()) - 1;
    ASSERT_GE(shapes.Count(), from + 2 * (n - 1));
    for (int m = 1; m < n; ++m) {
        const TGksLine& atCut = shapes.Line(from + 2 * (m - 1));
        const TGksLine& atTop = shapes.Line(from + 2 * (m - 1) + 1);
        const TPoint2D top = strip.Top[static_cast<size_t>(m)];
        const TPoint2D cut = strip.Cut[static_cast<size_t>(m)];
        // 10 long, or a third of an element line shorter than 30.
        const double tick = std::min(10.0, (top.Y - cut.Y) / 3);
        for (const TGksLine* l : {&atCut, &atTop}) {
            EXPECT_EQ(l->GetLayer(), 15);
            EXPECT_NEAR(l->Length(), tick, 1e-9);
        }
        EXPECT_EQ(atCut.GetStartPoint(), cut) << "element line " << m;
        EXPECT_NEAR(atCut.GetEndPoint().Y, cut.Y + tick, 1e-9);
        EXPECT_EQ(atTop.GetStartPoint(), top) << "element line " << m;
        EXPECT_NEAR(atTop.GetEndPoint().Y, top.Y - tick, 1e-9);
    }
}

namespace {

// With tol 0 every coordinate and bulge must be equal; otherwise the
// coordinates of `b` lie within tol of those of `a` moved by `shift`.
void CompareShapes(const TGksShapeList& a, const TGksShapeList& b, const TPoint2D& shift, double tol)
{
    // A tolerance of exactly 0 selects the exact comparison, and `shift` is then ignored.
    ASSERT_EQ(a.Count(), b.Count());
    auto expectPoint = [&](const TPoint2D& pa, const TPoint2D& pb, size_t k) {
        if (tol == 0.0) {
            EXPECT_EQ(pa, pb) << "point " << k;
        } else {
            EXPECT_NEAR(pa.X + shift.X, pb.X, tol) << "point " << k;
            EXPECT_NEAR(pa.Y + shift.Y, pb.Y, tol) << "point " << k;
        }
    };
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        // Equal kinds are required first, so that the cast of b[i] below succeeds whenever that of
        // a[i] does.
        ASSERT_EQ(a[i]->GetKind(), b[i]->GetKind());
        EXPECT_EQ(a[i]->GetLayer(), b[i]->GetLayer());
        if (auto* pa = AsPolyline(a[i])) {
            auto* pb = AsPolyline(b[i]);
            EXPECT_EQ(pa->IsClosed(), pb->IsClosed());
            ASSERT_EQ(pa->GetPointCount(), pb->GetPointCount());
            for (int k = 0; k < pa->GetPointCount(); ++k) {
                expectPoint(pa->GetPoint(k), pb->GetPoint(k), static_cast<size_t>(k));
                if (tol == 0.0)
                    EXPECT_EQ(pa->GetBulge(k), pb->GetBulge(k)) << "bulge " << k;
                else
                    EXPECT_NEAR(pa->GetBulge(k), pb->GetBulge(k), 1e-12) << "bulge " << k;
            }
        } else if (auto* la = AsLine(a[i])) {
            auto* lb = AsLine(b[i]);
            ASSERT_NE(lb, nullptr);
            // The last argument merely labels the message: 0 for the start point, 1 for the end
            // point.
            expectPoint(la->GetStartPoint(), lb->GetStartPoint(), 0);
            expectPoint(la->GetEndPoint(), lb->GetEndPoint(), 1);
        } else {
            ADD_FAILURE() << "unexpected shape kind";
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

void ExpectMovesAndRepeats(const std::function<void(TGksShapeList&, double, double)>& explode,
                           const TPoint2D& shift)
{
    TShapes a, b, c;
    explode(a.List, 0, 0);
    explode(b.List, shift.X, shift.Y);
    // The third run repeats the first after a run elsewhere, so anything the callable carries over
    // from one run to the next shows up as a difference.
    explode(c.List, 0, 0);
    ExpectShapesMoved(a.List, b.List, shift, 1e-9);
    ExpectIdenticalShapes(a.List, c.List);
}

void ExpectLikeAFreshObject(pds::TUnfoldShape& used, pds::TUnfoldShape& fresh, int otherAN, int AN,
                            std::optional<TPoint2D> shift)
{
    TShapes scratch, again, first;
    // This run must come first, since its purpose is to leave state from another division count
    // and base point in `used`. Its own result is not compared.
    used.ExplodeTo(scratch.List, 5, 5, otherAN);
    used.ExplodeTo(again.List, 0, 0, AN);
    fresh.ExplodeTo(first.List, 0, 0, AN);
    ExpectIdenticalShapes(again.List, first.List);
    if (shift) {
        TShapes moved;
        // The reference here is the pattern of `fresh`, so the shifted run is also held against an
        // object without earlier runs.
        used.ExplodeTo(moved.List, shift->X, shift->Y, AN);
        ExpectShapesMoved(first.List, moved.List, *shift, 1e-9);
    }
}

void ExpectRejected(const std::function<void(TGksShapeList&)>& explode, const char* className,
                    const char* fragment)
{
    TShapes shapes;
    // The pointer is kept so that the end can check for this very line, not just for some single
    // shape.
    auto* before = new TGksLine(TPoint2D(0, 0), TPoint2D(1, 1));
    shapes.List.Add(before);
    try {
        explode(shapes.List);
        ADD_FAILURE() << "no error raised"
                      << (fragment ? std::string("; expected one mentioning \"") + fragment + "\"" : std::string());
    } catch (const pds::EUnfoldError& e) {
        EXPECT_TRUE(e.Message().startsWith(QString::fromLatin1(className) + QStringLiteral(": ")))
            << e.Message().toStdString();
        if (fragment) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(fragment)))
                << "message: " << e.Message().toStdString() << "\nexpected to contain: " << fragment;
        }
    }
    // The count is a fatal check because reading shapes[0] needs the line to be there.
    ASSERT_EQ(shapes.Count(), 1);
    EXPECT_EQ(shapes[0], before);
}

} // namespace unfoldtest
