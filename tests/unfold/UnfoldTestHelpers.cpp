/*
 * Sorts appended shapes by kind, measures them, and checks two patterns or a rejected call against
 * what a test expects. The casts yield null for a shape of another kind, and the filters and the
 * pattern comparison rely on that to tell outlines from lines. The rejection check supplies its
 * own list with one line in it, runs the code under test on that, then looks at the error and at
 * what the list holds.
 */
#include "unfold/UnfoldTestHelpers.h"

#include <gtest/gtest.h>

namespace unfoldtest {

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

void ExpectSameShapesMoved(const TGksShapeList& a, const TGksShapeList& b, const TPoint2D& shift, double tol)
{
    // The fatal checks on count, kind and point count come before the indexing and casts that
    // depend on them; without them a shorter `b` would be read past its end.
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(a[i]->GetKind(), b[i]->GetKind());
        EXPECT_EQ(a[i]->GetLayer(), b[i]->GetLayer());
        if (auto* pa = AsPolyline(a[i])) {
            auto* pb = AsPolyline(b[i]);
            EXPECT_EQ(pa->IsClosed(), pb->IsClosed());
            ASSERT_EQ(pa->GetPointCount(), pb->GetPointCount());
            for (int k = 0; k < pa->GetPointCount(); ++k) {
                EXPECT_NEAR(pa->GetPoint(k).X + shift.X, pb->GetPoint(k).X, tol) << "vertex " << k;
                EXPECT_NEAR(pa->GetPoint(k).Y + shift.Y, pb->GetPoint(k).Y, tol) << "vertex " << k;
                // A shift does not change a bulge, so it gets its own tight tolerance instead of
                // `tol`.
                EXPECT_NEAR(pa->GetBulge(k), pb->GetBulge(k), 1e-12);
            }
        } else if (auto* la = AsLine(a[i])) {
            auto* lb = AsLine(b[i]);
            EXPECT_NEAR(la->GetStartPoint().X + shift.X, lb->GetStartPoint().X, tol);
            EXPECT_NEAR(la->GetStartPoint().Y + shift.Y, lb->GetStartPoint().Y, tol);
            EXPECT_NEAR(la->GetEndPoint().X + shift.X, lb->GetEndPoint().X, tol);
            EXPECT_NEAR(la->GetEndPoint().Y + shift.Y, lb->GetEndPoint().Y, tol);
        } else {
            ADD_FAILURE() << "unexpected shape kind";
        }
    }
}

void ExpectMarkLines(const std::vector<const TGksLine*>& lines, double length)
{
    for (const TGksLine* l : lines) {
        EXPECT_EQ(l->GetLayer(), 15);
        EXPECT_NEAR(l->Length(), length, 1e-9);
    }
}

// `to` is the index of the last point and must be below pts.size(); equal indices give 0.
double ChainLength(const std::vector<TPoint2D>& pts, size_t from, size_t to)
{
    double len = 0.0;
    for (size_t i = from; i < to; ++i)
        len += pts[i].DistanceTo(pts[i + 1]);
    return len;
}

double RuledSurfaceArea(const TSpaceCurve& base, const TSpaceCurve& top, int n)
{
    using pds::host::TPoint3D;
    auto triangle = [](const TPoint3D& a, const TPoint3D& b, const TPoint3D& c) {
        const TPoint3D u = b - a;
        const TPoint3D v = c - a;
        // The cross product of two edges is as long as the parallelogram they span, so half of it
        // is the triangle's area.
        const TPoint3D w(u.Y * v.Z - u.Z * v.Y, u.Z * v.X - u.X * v.Z, u.X * v.Y - u.Y * v.X);
        return 0.5 * w.Mag();
    };
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u0 = static_cast<double>(i) / n;
        // In the last step u1 is exactly 1, so both curves must accept 1 and return to their
        // starting point there for the surface to close.
        const double u1 = static_cast<double>(i + 1) / n;
        const TPoint3D b0 = base(u0), b1 = base(u1), t0 = top(u0), t1 = top(u1);
        area += triangle(b0, b1, t0) + triangle(t0, b1, t1);
    }
    return area;
}

void ExpectRejected(const std::function<void(TGksShapeList&)>& explode, const char* className)
{
    TOwnedShapes shapes;
    // A list that is not empty shows both kinds of damage: shapes left behind by the failed call
    // and loss of what was there before.
    shapes.List.Add(new TGksLine(TPoint2D(0, 0), TPoint2D(1, 0)));
    try {
        explode(shapes.List);
        ADD_FAILURE() << "no error raised";
    } catch (const pds::EUnfoldError& e) {
        EXPECT_TRUE(e.Message().startsWith(QString::fromLatin1(className) + QStringLiteral(": ")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(shapes.Count(), 1);
}

} // namespace unfoldtest
