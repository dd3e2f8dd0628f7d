// The light-weight polyline: vertices with bulges.
#include "host/gks/Cadgks.h"
#include "host/gks/CadgksInternal.h"

#include <cmath>
#include <stdexcept>

namespace pds::host {

using namespace gksdetail;

// Stores an outline as vertices in FVertices, where each bulge shapes the segment that leaves its
// vertex, so the last bulge counts only when the polyline is closed. The adding methods grow the
// chain at its end and reuse the last vertex when a new piece starts there. GetSegment turns a
// vertex and its successor into a line or arc, and length, area, bounds and flattening are built
// on it. Any edit that moves, drops or reorders vertices must therefore keep each bulge with the
// right segment.
void TGksLwPolyline::AddPoint(const TPoint2D& p, double bulge)
{
    CheckFinite(p, "polyline vertex");
    CheckFinite(bulge, "polyline bulge");
    FVertices.push_back({p, bulge});
}

void TGksLwPolyline::AddLine(const TPoint2D& p1, const TPoint2D& p2)
{
    // When the chain already ends at p1, that vertex is reused and its bulge cleared, because the
    // bulge now belongs to the new straight line. Otherwise p1 becomes a new vertex, and the
    // segment from the old end to p1 bridges the gap.
    if (FVertices.empty() || !GetEndPoint().IsEqual(p1))
        AddPoint(p1, 0.0);
    else
        FVertices.back().Bulge = 0.0;
    // A line of no length adds no second vertex.
    if (!GetEndPoint().IsEqual(p2))
        AddPoint(p2, 0.0);
}

void TGksLwPolyline::AddArc(const TArc2D& arc)
{
    // A degenerate arc is stored as its chord, with bulge 0.
    if (arc.IsDegenerate()) {
        AddLine(arc.StartPoint(), arc.EndPoint());
        return;
    }
    // This has to come before the size tests: a NaN sweep compares false with everything and would
    // slip past both.
    CheckFinite(arc.SweepAngle(), "arc sweep");
    // More than a whole turn runs over itself: no outline is drawn that way,
    // and halving it again and again would never end for a huge sweep.
    if (std::abs(arc.SweepAngle()) > TwoPi + 1e-9)
        throw std::invalid_argument(QString("An arc of %1 degrees sweeps more than a full turn")
                                        .arg(arc.SweepAngle() * 180.0 / Pi)
                                        .toStdString());
    // A bulge cannot describe a whole turn (its start and end coincide):
    // such an arc goes in as two halves.
    if (std::abs(arc.SweepAngle()) >= TwoPi - 1e-9) {
        // A sweep of 360 degrees becomes two of 180, each with bulge tan(45°) = 1. The halves are
        // far below a whole turn, so the recursion stops after one level, and the second half
        // reuses the end vertex of the first.
        const double half = arc.SweepAngle() / 2.0;
        AddArc(TArc2D(arc.Center(), arc.Radius(), arc.StartAngle(), half));
        AddArc(TArc2D(arc.Center(), arc.Radius(), arc.StartAngle() + half, half));
        return;
    }
    const double bulge = arc.Bulge();
    if (!FVertices.empty() && GetEndPoint().IsEqual(arc.StartPoint()))
        FVertices.back().Bulge = bulge;
    else
        AddPoint(arc.StartPoint(), bulge);
    // The end vertex gets bulge 0 until a following piece that starts there sets its own.
    AddPoint(arc.EndPoint(), 0.0);
}

void TGksLwPolyline::AddArc(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3)
{
    TArc2D arc;
    if (TArc2D::CreateThreePoints(p1, p2, p3, arc)) {
        AddArc(arc);
    } else if (p1.IsEqual(p3) && !p1.IsEqual(p2)) {
        // Back to the start through p2: the whole circle on the diameter p1 p2.
        const TPoint2D centre = (p1 + p2) * 0.5;
        AddArc(TArc2D(centre, p1.DistanceTo(centre), (p1 - centre).Angle(), TwoPi));
    } else {
        // With no circle through the points, p2 is dropped and only the chord remains.
        AddLine(p1, p3);
    }
}

void TGksLwPolyline::InsertPoint(int index, const TPoint2D& p, double bulge)
{
    CheckFinite(p, "polyline vertex");
    CheckFinite(bulge, "polyline bulge");
    // Index -1 inserts at the front and an index past the end appends. The vertex before the new
    // one keeps its bulge, which now shapes the segment to the new point.
    index = std::clamp(index, 0, GetPointCount());
    FVertices.insert(FVertices.begin() + index, TGksVertex{p, bulge});
}

void TGksLwPolyline::DeletePoint(int index)
{
    // An index out of range is ignored. The removed vertex takes its bulge along, and the previous
    // vertex's bulge then spans to the next remaining one.
    if (index >= 0 && index < GetPointCount())
        FVertices.erase(FVertices.begin() + index);
}

TPoint2D TGksLwPolyline::GetStartPoint() const
{
    return FVertices.empty() ? TPoint2D() : FVertices.front().Point;
}

TPoint2D TGksLwPolyline::GetEndPoint() const
{
    // An empty polyline yields a default point, which is no real end; AddLine and AddArc test for
    // emptiness before comparing with it.
    return FVertices.empty() ? TPoint2D() : FVertices.back().Point;
}

int TGksLwPolyline::GetSemgentCount() const
{
    const int n = GetPointCount();
    if (n < 2)
        return 0;
    // Four vertices make 4 segments when closed and 3 when open.
    return IsClosed() ? n : n - 1;
}

TGksSegment TGksLwPolyline::GetSegment(int index) const
{
    TGksSegment seg;
    const int n = GetPointCount();
    if (index < 0 || index >= GetSemgentCount())
        return seg;
    const TGksVertex& v = FVertices[static_cast<size_t>(index)];
    seg.StartPoint = v.Point;
    // The modulo leads the closing segment back to vertex 0.
    seg.EndPoint = FVertices[static_cast<size_t>((index + 1) % n)].Point;
    seg.Bulge = v.Bulge;
    // IsArc stays false if the arc turns out degenerate, even though Bulge is filled in, so
    // callers test IsArc and not the bulge.
    if (v.Bulge != 0.0) {
        const TArc2D arc = seg.Arc();
        if (!arc.IsDegenerate()) {
            seg.IsArc = true;
            seg.Center = arc.Center();
            seg.Radius = arc.Radius();
            seg.StartAngle = arc.StartAngle();
            seg.SweepAngle = arc.SweepAngle();
        }
    }
    return seg;
}

bool TGksLwPolyline::CheckClosed(double tol)
{
    // A whole circle from AddArc has three vertices, the last on the first; dropping it leaves two
    // with bulge 1 each. The vertex before the dropped one keeps its bulge, which now leads to
    // vertex 0.
    if (GetPointCount() >= 3 && FVertices.back().Point.IsEqual(FVertices.front().Point, tol)) {
        FVertices.pop_back();
        SetClosed(true);
    }
    return IsClosed();
}

void TGksLwPolyline::SetFlagBit(int bit, bool on)
{
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (bit < 0 || bit >= 32)
        return;
    if (on)
        FFlags |= (1u << bit);
    else
        FFlags &= ~(1u << bit);
}

bool TGksLwPolyline::IsDegenerate(double tol) const
{
    if (GetPointCount() < 2)
        return true;
    const TRect2D box = GetBoundBox();
    return std::hypot(box.Width(), box.Height()) <= tol;
}

double TGksLwPolyline::SignedArea() const
{
    const int n = GetPointCount();
    if (n < 2)
        return 0.0;
    double twice = 0.0;
    double arcs = 0.0;
    for (int i = 0; i < n; ++i) {
        const TPoint2D& a = FVertices[static_cast<size_t>(i)].Point;
        const TPoint2D& b = FVertices[static_cast<size_t>((i + 1) % n)].Point;
        // Cross products add up to twice the area of the chord polygon: the counter-clockwise unit
        // square gives 0 + 1 + 1 + 0 = 2, so area 1. Two half circles of radius 1 cancel here, and
        // their arc terms give pi/2 each.
        twice += a.CrossMul(b);
        // The closing segment of an open polyline counts as straight.
        if (i < GetSemgentCount()) {
            const TGksSegment s = GetSegment(i);
            if (s.IsArc) // circular segment between chord and arc, signed by the sweep
                arcs += 0.5 * s.Radius * s.Radius * (s.SweepAngle - std::sin(s.SweepAngle));
        }
    }
    return twice / 2.0 + arcs;
}

double TGksLwPolyline::Area() const
{
    return IsClosed() ? std::abs(SignedArea()) : 0.0;
}

double TGksLwPolyline::Length() const
{
    double len = 0.0;
    for (int i = 0, n = GetSemgentCount(); i < n; ++i)
        len += GetSegment(i).Length();
    return len;
}

TDynPoints2D TGksLwPolyline::GetCurvePoints(double tol) const
{
    TDynPoints2D pts;
    if (FVertices.empty())
        return pts;
    // Each segment adds only the points after its start, so a closed polyline ends with its first
    // point repeated.
    pts.push_back(FVertices.front().Point);
    for (int i = 0, n = GetSemgentCount(); i < n; ++i) {
        const TGksSegment s = GetSegment(i);
        if (s.IsArc)
            AppendArcPoints(pts, s.Arc(), tol);
        else
            pts.push_back(s.EndPoint);
    }
    return pts;
}

void TGksLwPolyline::Reverse()
{
    const int n = GetPointCount();
    if (n < 2)
        return;
    std::vector<TGksVertex> r;
    r.reserve(FVertices.size());
    // For three closed vertices with bulges b0, b1, b2 the result is points 0, 2, 1 with bulges
    // -b2, -b1, -b0.
    if (IsClosed()) {
        // Keeps the first vertex; vertex j of the result is old n - j, and
        // its segment is the old segment ending there, run backwards.
        r.push_back({FVertices[0].Point, -FVertices[static_cast<size_t>(n - 1)].Bulge});
        for (int j = 1; j < n; ++j)
            r.push_back({FVertices[static_cast<size_t>(n - j)].Point, -FVertices[static_cast<size_t>(n - j - 1)].Bulge});
    } else {
        // An open chain 0, 1, 2 becomes 2, 1, 0 with bulges -b1, -b0, 0; the old last bulge shaped
        // no segment and is dropped.
        for (int j = 0; j < n - 1; ++j)
            r.push_back({FVertices[static_cast<size_t>(n - 1 - j)].Point, -FVertices[static_cast<size_t>(n - 2 - j)].Bulge});
        r.push_back({FVertices[0].Point, 0.0});
    }
    FVertices = std::move(r);
}

std::unique_ptr<TGksShape> TGksLwPolyline::Clone() const
{
    return std::make_unique<TGksLwPolyline>(*this);
}

TRect2D TGksLwPolyline::GetBoundBox() const
{
    TRect2D box;
    for (const TGksVertex& v : FVertices)
        box.Extend(v.Point);
    // Vertices alone are not enough, since an arc can reach out beyond its chord.
    for (int i = 0, n = GetSemgentCount(); i < n; ++i) {
        const TGksSegment s = GetSegment(i);
        if (s.IsArc)
            box.Extend(s.Arc().GetBoundBox());
    }
    return box;
}

void TGksLwPolyline::Transform(const TMatrix2D& m)
{
    if (!m.IsSimilarity()) {
        // Arc segments cannot stay circular: replace them by short lines,
        // fine enough that they stay within FlattenTol after the stretch.
        const double t = m.A * m.A + m.B * m.B + m.C * m.C + m.D * m.D;
        const double det = m.Determinant();
        // This is the larger singular value of the linear part, the most any length can grow.
        // Scales 3 and 1 give t = 10, det = 3 and sqrt((10 + 8) / 2) = 3, so the tolerance shrinks
        // to a third. The max keeps rounding from putting a negative number under the root.
        const double stretch = std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * det * det))) / 2);
        const double tol = stretch > 0.0 ? FlattenTol / stretch : FlattenTol;
        std::vector<TGksVertex> flat;
        const int segs = GetSemgentCount();
        for (int i = 0; i < segs; ++i) {
            const TGksSegment s = GetSegment(i);
            flat.push_back({s.StartPoint, 0.0});
            if (s.IsArc) {
                TDynPoints2D pts;
                AppendArcPoints(pts, s.Arc(), tol);
                pts.pop_back(); // the end is the next segment's start
                for (const TPoint2D& p : pts)
                    flat.push_back({p, 0.0});
            }
        }
        // The last vertex of an open polyline starts no segment, so the loop has not copied it.
        if (!IsClosed() && !FVertices.empty())
            flat.push_back({FVertices.back().Point, 0.0});
        FVertices = std::move(flat);
    }
    const bool mirror = m.IsMirror();
    for (TGksVertex& v : FVertices) {
        // Points move only now, because the flattening above needs the arcs while they are still
        // circular.
        v.Point = m.Transform(v.Point);
        // A bulge depends on the sweep alone, so scaling leaves it as it is, but a mirror reverses
        // the turning direction.
        if (mirror)
            v.Bulge = -v.Bulge;
    }
}

} // namespace pds::host
