#include "host/nest/UnestentityPartDefiner.h"

#include "host/gks/Ugkshelper.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace pds::host {

namespace {

// The grid cell (0 .. n-1) of a position `v` measured in cells; positions
// past either end, and one that is not a number, go to the nearest end cell
// (the value is clamped as a double: casting a double beyond int is undefined).
int CellIndex(double v, int n)
{
    if (!(v > 0.0))
        return 0;
    return v >= n - 1 ? n - 1 : static_cast<int>(v);
}

// The hash-grid cell of a coordinate for cells of size `tol`. Coordinates too
// far out for the grid share its outermost cells; ends are compared by their
// real distance afterwards, so that only costs time.
long long CellCoordinate(double v, double tol)
{
    constexpr double kLimit = 1LL << 40;
    const double q = std::floor(v / tol);
    if (std::isnan(q))
        return 0;
    return static_cast<long long>(std::clamp(q, -kLimit, kLimit));
}

enum class TRole { Contour, Open, Mark };

// One copied shape with what the definer found out about it.
struct TItem {
    std::unique_ptr<TGksShape> Shape;
    TRole Role = TRole::Mark;
    bool Joined = false;
    int Contour = -1;   // index into the contours, for Role::Contour
    int Group = -1;     // contour index of the group root the item goes with; -1 none yet
    TDefinePartErrorRecs Errors;
};

struct TContour {
    int Item = -1;
    TRect2D Box;
    double Area = 0.0;
    TDynPoints2D Poly;   // closed: the last point repeats the first
    bool Circle = false;
    int Parent = -1;
    int Depth = 0;
    int Group = -1;
    int DuplicateOf = -1;
    // How far the flattened polygon may lie inside the true curve (the
    // flattening tolerance); 0 for a contour of straight segments, whose
    // polygon is exact.
    double Sag = 0.0;
};

enum class TPip { Outside, Inside, OnBoundary };

double SegmentDistance(const TPoint2D& p, const TPoint2D& a, const TPoint2D& b)
{
    const TPoint2D ab = b - a;
    const double len2 = ab.MagSqr();
    double t = len2 > 0.0 ? (p - a).DotMul(ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return (a + ab * t - p).Mag();
}

TPip PointInPolygon(const TPoint2D& p, const TDynPoints2D& poly, double tol)
{
    bool inside = false;
    for (size_t i = 0, n = poly.size(); i + 1 < n; ++i) {
        const TPoint2D& a = poly[i];
        const TPoint2D& b = poly[i + 1];
        if (p.X >= std::min(a.X, b.X) - tol && p.X <= std::max(a.X, b.X) + tol && p.Y >= std::min(a.Y, b.Y) - tol &&
            p.Y <= std::max(a.Y, b.Y) + tol && SegmentDistance(p, a, b) <= tol)
            return TPip::OnBoundary;
        if ((a.Y > p.Y) != (b.Y > p.Y)) {
            const double x = a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            if (p.X < x)
                inside = !inside;
        }
    }
    return inside ? TPip::Inside : TPip::Outside;
}

// Whether p lies on the boundary of a contour of the part `group`, within
// `tol` of the true curve.
bool OnPartBoundary(const std::vector<TContour>& contours, int group, const TPoint2D& p, double tol)
{
    for (const TContour& c : contours) {
        if (c.Group != group || c.DuplicateOf >= 0)
            continue;
        const double t = tol + c.Sag;
        if (c.Box.Contains(p, t) && PointInPolygon(p, c.Poly, t) == TPip::OnBoundary)
            return true;
    }
    return false;
}

struct TSeg {
    TPoint2D A;
    TPoint2D B;
    int Index;   // position in its contour
    double MinX() const { return std::min(A.X, B.X); }
    double MaxX() const { return std::max(A.X, B.X); }
};

// Whether two segments cross properly: each one's ends lie on both sides of
// the other. Touching (an end on the other segment, a shared vertex, a common
// stretch of two collinear segments) is no crossing: parts may touch.
bool SegmentsCross(const TSeg& p, const TSeg& q, double eps, TPoint2D& at)
{
    if (std::max(std::min(p.A.Y, p.B.Y), std::min(q.A.Y, q.B.Y)) >
        std::min(std::max(p.A.Y, p.B.Y), std::max(q.A.Y, q.B.Y)) + eps)
        return false;
    const TPoint2D dp = p.B - p.A;
    const TPoint2D dq = q.B - q.A;
    const double lp = dp.Mag();
    const double lq = dq.Mag();
    if (lp <= eps || lq <= eps)
        return false;
    // Signed distances of each segment's ends from the other's line.
    const double s1 = dq.CrossMul(p.A - q.A) / lq;
    const double s2 = dq.CrossMul(p.B - q.A) / lq;
    const double s3 = dp.CrossMul(q.A - p.A) / lp;
    const double s4 = dp.CrossMul(q.B - p.A) / lp;
    const bool straddleP = (s1 > eps && s2 < -eps) || (s1 < -eps && s2 > eps);
    const bool straddleQ = (s3 > eps && s4 < -eps) || (s3 < -eps && s4 > eps);
    if (straddleP && straddleQ) {
        at = p.A + dp * (s1 / (s1 - s2));
        return true;
    }
    return false;
}

// Whether the contour of `p` (its closed polygon `poly`) passes through `q`
// at the end of `p`: that end lies inside `q` (not at its ends) and the
// contour comes from one side of `q` and goes on to the other. Proper
// crossings miss this case, where a vertex lies exactly on the other contour.
bool PassesThrough(const TSeg& p, const TDynPoints2D& poly, const TSeg& q, double eps, TPoint2D& at)
{
    const TPoint2D dq = q.B - q.A;
    const double lq = dq.Mag();
    if (lq <= eps || poly.size() < 4)
        return false;
    const TPoint2D& v = p.B;
    if (std::abs(dq.CrossMul(v - q.A) / lq) > eps)
        return false;
    const double t = (v - q.A).DotMul(dq) / lq;
    if (t <= eps || t >= lq - eps)
        return false;
    const size_t last = poly.size() - 1;   // poly[last] repeats poly[0]
    const size_t next = static_cast<size_t>(p.Index) + 2 <= last ? static_cast<size_t>(p.Index) + 2 : 1;
    const double before = dq.CrossMul(p.A - q.A) / lq;
    const double after = dq.CrossMul(poly[next] - q.A) / lq;
    if ((before > eps && after < -eps) || (before < -eps && after > eps)) {
        at = v;
        return true;
    }
    return false;
}

std::vector<TSeg> SegmentsIn(const TContour& c, const TRect2D& region)
{
    std::vector<TSeg> segs;
    for (size_t i = 0; i + 1 < c.Poly.size(); ++i) {
        const TPoint2D& a = c.Poly[i];
        const TPoint2D& b = c.Poly[i + 1];
        if (std::max(a.X, b.X) < region.P1.X || std::min(a.X, b.X) > region.P2.X || std::max(a.Y, b.Y) < region.P1.Y ||
            std::min(a.Y, b.Y) > region.P2.Y)
            continue;
        segs.push_back({a, b, static_cast<int>(i)});
    }
    return segs;
}

// Sweep over two segment sets sorted by their smallest x: calls `test` for
// every pair whose x ranges overlap until it returns true.
template <class Test>
bool SweepPairs(std::vector<TSeg>& a, std::vector<TSeg>& b, double eps, Test test)
{
    auto byMinX = [](const TSeg& s, const TSeg& t) { return s.MinX() < t.MinX(); };
    std::sort(a.begin(), a.end(), byMinX);
    std::sort(b.begin(), b.end(), byMinX);
    size_t ia = 0, ib = 0;
    std::vector<const TSeg*> activeA, activeB;
    while (ia < a.size() || ib < b.size()) {
        const bool takeA = ib >= b.size() || (ia < a.size() && a[ia].MinX() <= b[ib].MinX());
        const TSeg& s = takeA ? a[ia++] : b[ib++];
        std::vector<const TSeg*>& others = takeA ? activeB : activeA;
        const double x = s.MinX() - eps;
        others.erase(std::remove_if(others.begin(), others.end(), [x](const TSeg* o) { return o->MaxX() < x; }),
                     others.end());
        for (const TSeg* o : others)
            if (takeA ? test(s, *o) : test(*o, s))
                return true;
        (takeA ? activeA : activeB).push_back(&s);
    }
    return false;
}

bool ContoursCross(const TContour& a, const TContour& b, double eps, TPoint2D& at)
{
    // Where arcs are flattened, a contour touching a curved one from inside
    // (a hole tangent to a round edge) can poke through the other's chords by
    // up to the flattening tolerance: that much is touching, not crossing.
    eps = std::max(eps, a.Sag + b.Sag);
    TRect2D region(TPoint2D(std::max(a.Box.P1.X, b.Box.P1.X), std::max(a.Box.P1.Y, b.Box.P1.Y)),
                   TPoint2D(std::min(a.Box.P2.X, b.Box.P2.X), std::min(a.Box.P2.Y, b.Box.P2.Y)));
    region.Inflate(eps);
    std::vector<TSeg> sa = SegmentsIn(a, region);
    if (sa.empty())
        return false;
    std::vector<TSeg> sb = SegmentsIn(b, region);
    if (sb.empty())
        return false;
    return SweepPairs(sa, sb, eps, [&](const TSeg& p, const TSeg& q) {
        return SegmentsCross(p, q, eps, at) || PassesThrough(p, a.Poly, q, eps, at) ||
               PassesThrough(q, b.Poly, p, eps, at);
    });
}

bool SelfCrosses(const TContour& c, double eps, TPoint2D& at)
{
    const int n = static_cast<int>(c.Poly.size()) - 1;   // segments
    if (c.Circle || n < 4)
        return false;
    std::vector<TSeg> segs;
    segs.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        segs.push_back({c.Poly[static_cast<size_t>(i)], c.Poly[static_cast<size_t>(i + 1)], i});
    std::sort(segs.begin(), segs.end(), [](const TSeg& s, const TSeg& t) { return s.MinX() < t.MinX(); });
    std::vector<const TSeg*> active;
    for (const TSeg& s : segs) {
        const double x = s.MinX() - eps;
        active.erase(std::remove_if(active.begin(), active.end(), [x](const TSeg* o) { return o->MaxX() < x; }),
                     active.end());
        for (const TSeg* o : active) {
            const int d = std::abs(o->Index - s.Index);
            if (d == 1 || d == n - 1)
                continue;   // neighbours share a vertex
            if (SegmentsCross(s, *o, eps, at))
                return true;
        }
        active.push_back(&s);
    }
    return false;
}

// A uniform grid of contour boxes for the containment and crossing queries.
class TGrid {
public:
    TGrid(const std::vector<TContour>& contours)
    {
        for (const TContour& c : contours)
            FBox.Extend(c.Box);
        if (contours.empty())
            return;
        const double w = std::max(FBox.Width(), 1e-9);
        const double h = std::max(FBox.Height(), 1e-9);
        const double n = static_cast<double>(contours.size());
        // Clamped as doubles: a long thin drawing's ratio can lie beyond int.
        FNx = static_cast<int>(std::clamp(std::ceil(std::sqrt(n * w / h)), 1.0, 512.0));
        FNy = static_cast<int>(std::clamp(std::ceil(std::sqrt(n * h / w)), 1.0, 512.0));
        FCw = w / FNx;
        FCh = h / FNy;
        FCells.resize(static_cast<size_t>(FNx) * static_cast<size_t>(FNy));
        for (size_t i = 0; i < contours.size(); ++i) {
            int x0, y0, x1, y1;
            CellRange(contours[i].Box, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    FCells[static_cast<size_t>(y) * static_cast<size_t>(FNx) + static_cast<size_t>(x)].push_back(
                        static_cast<int>(i));
        }
    }

    // The contours registered in the cell of `p`; null outside the grid.
    const std::vector<int>* At(const TPoint2D& p) const
    {
        if (FCells.empty() || !FBox.Contains(p, 0.0))
            return nullptr;
        const int x = CellIndex((p.X - FBox.P1.X) / FCw, FNx);
        const int y = CellIndex((p.Y - FBox.P1.Y) / FCh, FNy);
        return &FCells[static_cast<size_t>(y) * static_cast<size_t>(FNx) + static_cast<size_t>(x)];
    }

    void CellRange(const TRect2D& box, int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = CellIndex((box.P1.X - FBox.P1.X) / FCw, FNx);
        y0 = CellIndex((box.P1.Y - FBox.P1.Y) / FCh, FNy);
        x1 = CellIndex((box.P2.X - FBox.P1.X) / FCw, FNx);
        y1 = CellIndex((box.P2.Y - FBox.P1.Y) / FCh, FNy);
    }
    const std::vector<int>& Cell(int x, int y) const
    {
        return FCells[static_cast<size_t>(y) * static_cast<size_t>(FNx) + static_cast<size_t>(x)];
    }

private:
    TRect2D FBox;
    int FNx = 0, FNy = 0;
    double FCw = 1.0, FCh = 1.0;
    std::vector<std::vector<int>> FCells;
};

struct TUnionFind {
    std::vector<int> Parent;
    explicit TUnionFind(size_t n) : Parent(n) { std::iota(Parent.begin(), Parent.end(), 0); }
    int Find(int i)
    {
        while (Parent[static_cast<size_t>(i)] != i) {
            Parent[static_cast<size_t>(i)] = Parent[static_cast<size_t>(Parent[static_cast<size_t>(i)])];
            i = Parent[static_cast<size_t>(i)];
        }
        return i;
    }
    void Union(int a, int b)
    {
        a = Find(a);
        b = Find(b);
        if (a != b)
            Parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
    }
};

bool IsMark(const TGksShape& s)
{
    return s.GetKind() == TGksShapeKind::Text || s.GetLayer() == TPartDefiner::MarkLayer ||
           TGksBendingLineHelper::IsBendingLine(&s) || !dynamic_cast<const TGksCurve*>(&s);
}

void CopyShape(const TGksShape& shape, TGksShapes& cuts, TGksShapes& marks, int depth)
{
    if (shape.GetInactive())
        return;
    if (shape.GetKind() == TGksShapeKind::Insert) {
        if (depth > 16)
            return;
        TGksShapes exploded;
        static_cast<const TGksInsert&>(shape).Explode(exploded);
        for (const auto& s : exploded)
            CopyShape(*s, cuts, marks, depth + 1);
        return;
    }
    (IsMark(shape) ? marks : cuts).Add(shape.Clone());
}

double Tolerance(const TRect2D& box)
{
    return std::clamp(std::max(box.Width(), box.Height()) * 2e-3, 1e-4, 0.05);
}

// Whether a curve's flattened polygon only approximates it: everything but
// lines and polylines without bulges.
bool IsCurved(const TGksShape& s)
{
    if (s.GetKind() == TGksShapeKind::Line)
        return false;
    if (const auto* poly = dynamic_cast<const TGksLwPolyline*>(&s)) {
        const int n = poly->GetPointCount();
        for (int i = 0; i < n; ++i)
            if (poly->GetBulge(i) != 0.0 && (poly->IsClosed() || i + 1 < n))
                return true;
        return false;
    }
    return true;
}

TPoint2D ProbePoint(const TGksShape& s)
{
    if (const auto* curve = dynamic_cast<const TGksCurve*>(&s)) {
        const TDynPoints2D pts = curve->GetCurvePoints(Tolerance(s.GetBoundBox()));
        if (pts.size() == 2)
            return (pts[0] + pts[1]) * 0.5;
        if (!pts.empty())
            return pts[pts.size() / 2];
    }
    const TRect2D box = s.GetBoundBox();
    return box.IsEmpty() ? TPoint2D() : box.Center();
}

double BoxDistance(const TRect2D& box, const TPoint2D& p)
{
    const double dx = std::max({box.P1.X - p.X, 0.0, p.X - box.P2.X});
    const double dy = std::max({box.P1.Y - p.Y, 0.0, p.Y - box.P2.Y});
    return std::hypot(dx, dy);
}

// An arc whose ends meet within `tol` is a circle drawn as an arc (the
// optimizer leaves a lone arc as it is): it becomes that circle, with the
// arc's attributes. Any other shape comes back unchanged.
std::unique_ptr<TGksShape> CloseNearlyFullArc(std::unique_ptr<TGksShape> shape, double tol)
{
    if (shape->GetKind() != TGksShapeKind::Arc)
        return shape;
    const auto& arc = static_cast<const TGksArc&>(*shape);
    if (std::abs(arc.GetSweepAngle()) <= Pi || arc.GetStartPoint().DistanceTo(arc.GetEndPoint()) > tol)
        return shape;
    auto circle = std::make_unique<TGksCircle>(arc.GetCenterPoint(), arc.GetRadius());
    circle->AssignAttributes(arc);
    return circle;
}

// Joins the open curves of `cuts` whose ends meet within `tol`, as the
// kernel's connect-near optimizer does, but cluster by cluster: curves are
// grouped by ends lying within `tol` of each other (a hash grid of the ends),
// and the optimizer runs on each group of open curves alone. A chain never
// leaves its group, so the result is the same as one run over everything,
// without comparing every end with every other.
void JoinNearEnds(TGksShapes& cuts, double tol)
{
    std::vector<std::unique_ptr<TGksShape>> shapes = cuts.ExtractAll();
    std::vector<int> open;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (!shapes[i]->IsClosed())
            open.push_back(static_cast<int>(i));
    if (open.empty() || tol <= 0.0) {
        for (auto& s : shapes)
            cuts.Add(std::move(s));
        return;
    }
    TUnionFind clusters(open.size());
    std::unordered_map<long long, std::vector<std::pair<int, TPoint2D>>> cells;
    auto key = [](long long x, long long y) { return (x << 32) ^ (y & 0xffffffffLL); };
    for (size_t k = 0; k < open.size(); ++k) {
        const auto& curve = static_cast<const TGksCurve&>(*shapes[static_cast<size_t>(open[k])]);
        for (const TPoint2D& end : {curve.GetStartPoint(), curve.GetEndPoint()}) {
            const long long cx = CellCoordinate(end.X, tol);
            const long long cy = CellCoordinate(end.Y, tol);
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy)
                    if (const auto it = cells.find(key(cx + dx, cy + dy)); it != cells.end())
                        for (const auto& [other, p] : it->second)
                            if (p.DistanceTo(end) <= tol)
                                clusters.Union(static_cast<int>(k), other);
            cells[key(cx, cy)].emplace_back(static_cast<int>(k), end);
        }
    }
    // Each cluster is optimized on its own; its result takes the place of
    // its first curve.
    std::vector<std::vector<int>> members(open.size());
    for (size_t k = 0; k < open.size(); ++k)
        members[static_cast<size_t>(clusters.Find(static_cast<int>(k)))].push_back(static_cast<int>(k));
    std::vector<std::vector<std::unique_ptr<TGksShape>>> places(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i]->IsClosed())
            places[i].push_back(std::move(shapes[i]));
    for (const std::vector<int>& m : members) {
        if (m.empty())
            continue;
        const size_t first = static_cast<size_t>(open[static_cast<size_t>(m.front())]);
        TGksShapes group;
        for (int k : m)
            group.Add(std::move(shapes[static_cast<size_t>(open[static_cast<size_t>(k)])]));
        TGksConnectNearOptimizer().OptimizeParam(group, tol);
        for (auto& s : group.ExtractAll())
            places[first].push_back(CloseNearlyFullArc(std::move(s), tol));
    }
    for (auto& place : places)
        for (auto& s : place)
            cuts.Add(std::move(s));
}

} // namespace

// ---- TDefinePartResult ----

const TDefinePartErrorRecs* TDefinePartResult::GetErrorRecs(const TGksShape* shape) const
{
    const auto it = FErrors.find(shape);
    return it == FErrors.end() || it->second.empty() ? nullptr : &it->second;
}

std::vector<int> TDefinePartResult::ErrorKinds() const
{
    std::vector<int> kinds;
    for (const auto& [shape, recs] : FErrors)
        for (const TDefinePartErrorRec& r : recs)
            kinds.push_back(static_cast<int>(r.Kind));
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    return kinds;
}

void TDefinePartResult::SetConvexOutlineB(bool value)
{
    if (FPart)
        FPart->SetConvexOutline(value);
}

// ---- TPartDefiner ----

bool TPartDefiner::DefinePart(const TGksShapeList& Shapes, TCADDocument* Doc, bool JoinNear)
{
    FResults.clear();

    // Copies: cutting curves and marks apart.
    TGksShapes cuts, marks;
    for (TGksShape* shape : Shapes)
        if (shape)
            CopyShape(*shape, cuts, marks, 0);
    std::unordered_set<const TGksShape*> closedBefore;
    for (const auto& s : cuts)
        if (s->IsClosed())
            closedBefore.insert(s.get());
    if (JoinNear)
        JoinNearEnds(cuts, JoinTolerance);

    // Items; degenerate curves (no extent) are dropped.
    std::vector<TItem> items;
    std::vector<TContour> contours;
    TRect2D all;
    for (auto& s : cuts.ExtractAll()) {
        const TRect2D box = s->GetBoundBox();
        const double diag = box.IsEmpty() ? 0.0 : box.P1.DistanceTo(box.P2);
        if (diag <= DefTol)
            continue;
        TItem item;
        if (s->IsClosed()) {
            item.Role = TRole::Contour;
            item.Joined = !closedBefore.contains(s.get());
            TContour c;
            c.Item = static_cast<int>(items.size());
            c.Box = box;
            c.Area = s->Area();
            c.Circle = s->GetKind() == TGksShapeKind::Circle;
            c.Poly = static_cast<const TGksCurve&>(*s).GetCurvePoints(Tolerance(box));
            c.Sag = IsCurved(*s) ? Tolerance(box) : 0.0;
            if (!c.Poly.empty() && !c.Poly.front().IsEqual(c.Poly.back()))
                c.Poly.push_back(c.Poly.front());
            // Without area and too few sides to cross itself, a closed curve
            // is a degenerate one (a line drawn back and forth).
            if (c.Poly.size() < 4 || (c.Area <= DefTol * diag && c.Poly.size() < 5))
                continue;
            item.Contour = static_cast<int>(contours.size());
            contours.push_back(std::move(c));
        } else {
            item.Role = TRole::Open;
        }
        all.Extend(box);
        item.Shape = std::move(s);
        items.push_back(std::move(item));
    }
    for (auto& s : marks.ExtractAll()) {
        TItem item;
        item.Role = TRole::Mark;
        if (const TRect2D box = s->GetBoundBox(); !box.IsEmpty())
            all.Extend(box);
        item.Shape = std::move(s);
        items.push_back(std::move(item));
    }
    const double size = all.IsEmpty() ? 1.0 : std::max({all.Width(), all.Height(), 1.0});
    const double eps = 1e-7 * size;
    const double boundaryTol = 1e-6 * size;

    // Containment: each contour's parent is the smallest larger contour
    // around it. Larger contours come first so a parent's depth is known.
    const TGrid grid(contours);
    std::vector<int> order(contours.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return contours[static_cast<size_t>(a)].Area > contours[static_cast<size_t>(b)].Area; });
    std::vector<char> processed(contours.size(), 0);
    for (int ci : order) {
        TContour& c = contours[static_cast<size_t>(ci)];
        const double areaTol = 1e-9 * std::max(1.0, c.Area);
        const std::vector<int>* cell = grid.At(c.Poly.front());
        double parentArea = 0.0;
        if (cell) {
            for (int pi : *cell) {
                const TContour& p = contours[static_cast<size_t>(pi)];
                if (pi == ci || p.DuplicateOf >= 0 || !processed[static_cast<size_t>(pi)])
                    continue;
                if (std::abs(p.Area - c.Area) <= areaTol) {
                    if (p.Box.P1.IsEqual(c.Box.P1, boundaryTol) && p.Box.P2.IsEqual(c.Box.P2, boundaryTol)) {
                        c.DuplicateOf = pi;
                        break;
                    }
                    continue;
                }
                if (p.Area < c.Area || !p.Box.Contains(c.Box, boundaryTol))
                    continue;
                if (c.Parent >= 0 && p.Area >= parentArea)
                    continue;
                // Points on the candidate's boundary decide nothing; on a
                // curved candidate that takes in the points between its
                // flattened chords and the true curve.
                bool inside = false;
                for (size_t k = 0; k + 1 < c.Poly.size(); ++k) {
                    const TPip r = PointInPolygon(c.Poly[k], p.Poly, boundaryTol + p.Sag);
                    if (r == TPip::OnBoundary)
                        continue;
                    inside = r == TPip::Inside;
                    break;
                }
                if (inside) {
                    c.Parent = pi;
                    parentArea = p.Area;
                }
            }
        }
        if (c.DuplicateOf >= 0) {
            const TContour& d = contours[static_cast<size_t>(c.DuplicateOf)];
            c.Parent = d.Parent;
            c.Depth = d.Depth;
            c.Group = d.Group;
            items[static_cast<size_t>(c.Item)].Errors.push_back({PartErrorKind::DuplicateContour, c.Poly.front()});
        } else {
            c.Depth = c.Parent >= 0 ? contours[static_cast<size_t>(c.Parent)].Depth + 1 : 0;
            c.Group = c.Depth % 2 == 0 ? ci : contours[static_cast<size_t>(c.Parent)].Group;
        }
        processed[static_cast<size_t>(ci)] = 1;
    }

    // Crossings, between contours (their groups become one result) and
    // within one contour.
    TUnionFind groups(contours.size());
    {
        std::vector<int> stamp(contours.size(), -1);
        for (size_t ai = 0; ai < contours.size(); ++ai) {
            const TContour& a = contours[ai];
            if (a.DuplicateOf >= 0)
                continue;
            int x0, y0, x1, y1;
            grid.CellRange(a.Box, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    for (int bi : grid.Cell(x, y)) {
                        if (static_cast<size_t>(bi) <= ai || stamp[static_cast<size_t>(bi)] == static_cast<int>(ai))
                            continue;
                        stamp[static_cast<size_t>(bi)] = static_cast<int>(ai);
                        const TContour& b = contours[static_cast<size_t>(bi)];
                        if (b.DuplicateOf >= 0 || !a.Box.Intersects(b.Box, eps))
                            continue;
                        TPoint2D at;
                        if (ContoursCross(a, b, eps, at)) {
                            groups.Union(a.Group, b.Group);
                            items[static_cast<size_t>(a.Item)].Errors.push_back({PartErrorKind::CrossingContour, at});
                            items[static_cast<size_t>(b.Item)].Errors.push_back({PartErrorKind::CrossingContour, at});
                        }
                    }
                }
            }
        }
        for (const TContour& c : contours) {
            TPoint2D at;
            if (c.DuplicateOf < 0 && SelfCrosses(c, eps, at))
                items[static_cast<size_t>(c.Item)].Errors.push_back({PartErrorKind::SelfCrossing, at});
        }
    }
    for (TContour& c : contours) {
        c.Group = groups.Find(c.Group);
        items[static_cast<size_t>(c.Item)].Group = c.Group;
    }

    // Open curves and marks go with the part whose contour they lie in.
    std::vector<int> roots;
    for (size_t i = 0; i < contours.size(); ++i)
        if (contours[i].Group == static_cast<int>(i))
            roots.push_back(static_cast<int>(i));
    std::vector<int> orphanOpen;
    std::vector<int> orphanMarks;
    for (size_t ii = 0; ii < items.size(); ++ii) {
        TItem& item = items[ii];
        if (item.Role == TRole::Contour)
            continue;
        const TPoint2D probe = ProbePoint(*item.Shape);
        int best = -1;
        if (const std::vector<int>* cell = grid.At(probe)) {
            for (int ci : *cell) {
                const TContour& c = contours[static_cast<size_t>(ci)];
                if (c.DuplicateOf >= 0 || !c.Box.Contains(probe, boundaryTol))
                    continue;
                if (best >= 0 && c.Area >= contours[static_cast<size_t>(best)].Area)
                    continue;
                if (PointInPolygon(probe, c.Poly, boundaryTol) != TPip::Outside)
                    best = ci;
            }
        }
        if (item.Role == TRole::Open) {
            // A cut that runs from edge to edge of its part divides the
            // plate (the pieces of a developed cone nested on one sector);
            // any other open cutting curve is a contour that does not close.
            const auto& curve = static_cast<const TGksCurve&>(*item.Shape);
            const int group = best >= 0 ? contours[static_cast<size_t>(best)].Group : -1;
            if (group < 0 || !OnPartBoundary(contours, group, curve.GetStartPoint(), JoinTolerance) ||
                !OnPartBoundary(contours, group, curve.GetEndPoint(), JoinTolerance))
                item.Errors.push_back({PartErrorKind::OpenContour, curve.GetStartPoint()});
        }
        if (best >= 0) {
            item.Group = contours[static_cast<size_t>(best)].Group;
            continue;
        }
        if (item.Role == TRole::Open) {
            orphanOpen.push_back(static_cast<int>(ii));
            continue;
        }
        // A mark outside every part goes with the nearest one.
        double bestDistance = 0.0;
        for (int r : roots) {
            const double d = BoxDistance(contours[static_cast<size_t>(r)].Box, probe);
            if (best < 0 || d < bestDistance) {
                best = r;
                bestDistance = d;
            }
        }
        if (best >= 0) {
            item.Group = best;
            item.Errors.push_back({PartErrorKind::OutsideOutline, probe});
        } else {
            orphanMarks.push_back(static_cast<int>(ii));
        }
    }

    // Results: one per group of contours in drawing order, then one per open
    // curve outside every part, then the marks when there is no part at all.
    std::vector<std::vector<int>> members(contours.size());
    for (size_t ii = 0; ii < items.size(); ++ii)
        if (items[ii].Group >= 0)
            members[static_cast<size_t>(items[ii].Group)].push_back(static_cast<int>(ii));
    std::vector<std::vector<int>> resultItems;
    std::vector<int> groupOfResult;
    for (int r : roots) {
        std::vector<int>& m = members[static_cast<size_t>(r)];
        std::stable_sort(m.begin(), m.end(), [&](int a, int b) {
            const bool ca = items[static_cast<size_t>(a)].Role == TRole::Contour;
            const bool cb = items[static_cast<size_t>(b)].Role == TRole::Contour;
            return ca && !cb;
        });
        resultItems.push_back(m);
        groupOfResult.push_back(r);
    }
    std::stable_sort(resultItems.begin(), resultItems.end(),
                     [](const std::vector<int>& a, const std::vector<int>& b) { return a.front() < b.front(); });
    for (int ii : orphanOpen)
        resultItems.push_back({ii});
    if (!orphanMarks.empty())
        resultItems.push_back(orphanMarks);

    for (const std::vector<int>& m : resultItems) {
        auto result = std::make_unique<TDefinePartResult>();
        auto part = std::make_unique<TGksNestPart>();
        double outerArea = -1.0;
        for (int ii : m) {
            TItem& item = items[static_cast<size_t>(ii)];
            TGksShape* shape = part->GetShapes().Add(std::move(item.Shape));
            result->FShapes.Add(shape);
            if (item.Role == TRole::Contour) {
                const TContour& c = contours[static_cast<size_t>(item.Contour)];
                ++result->FContourCount;
                if (c.Depth % 2 == 1)
                    result->FFlags |= PartFlags::HasHoles;
                if (c.DuplicateOf < 0 && c.Area > outerArea) {
                    outerArea = c.Area;
                    result->FOuter = shape;
                }
            } else if (item.Role == TRole::Mark) {
                result->FFlags |= PartFlags::HasMarks;
            }
            if (item.Joined)
                result->FFlags |= PartFlags::Joined;
            for (const TDefinePartErrorRec& rec : item.Errors) {
                switch (static_cast<int>(rec.Kind)) {
                case 1: result->FFlags |= PartFlags::OpenContour; break;
                case 2: result->FFlags |= PartFlags::SelfCrossing; break;
                case 3: result->FFlags |= PartFlags::CrossingContours; break;
                case 5: result->FFlags |= PartFlags::DuplicateContour; break;
                case 6: result->FFlags |= PartFlags::OutsideOutline; break;
                default: break;
                }
            }
            if (!item.Errors.empty())
                result->FErrors[shape] = std::move(item.Errors);
        }
        if (!result->FOuter)
            result->FFlags |= PartFlags::NoOuterContour;
        part->SetDocument(Doc);
        part->UpdateOutline();
        result->FPart = std::move(part);
        FResults.push_back(std::move(result));
    }
    return !FResults.empty();
}

} // namespace pds::host
