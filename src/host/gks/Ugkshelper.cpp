/*
 * Joins lines, arcs and open polylines whose ends lie within a tolerance of each other into single
 * polylines. BuildChains only reads the shapes and returns a plan made of indexes into its input.
 * The two OptimizeParam overloads then carry out that plan, one on an owning container and one on
 * a list of raw pointers. Both close polylines first, then replace shapes index by index, and
 * remove absorbed shapes last, because a removal would shift the indexes the plan relies on.
 */
#include "host/gks/Ugkshelper.h"

#include <deque>

namespace pds::host {

namespace {

// A curve that can take part in a chain, with its ends.
struct Candidate {
    // Null marks a shape that cannot be chained. It keeps its slot, so candidate and shape indexes
    // stay equal.
    TGksCurve* Curve = nullptr;
    TPoint2D Start;
    TPoint2D End;
    bool Used = false;
};

// One piece of a chain in travel order.
struct Piece {
    int Index;
    bool Reversed;
};

// A chain turned into a polyline: it takes the place of Pieces[first].
struct Joined {
    // Index of the shape the chain was grown from, which need not be the first piece in travel
    // order.
    int FirstIndex = -1;
    std::unique_ptr<TGksLwPolyline> Polyline;
    // Indexes of the remaining pieces, which the polyline absorbs and the caller has to remove.
    std::vector<int> Others;
};

// Rejects null and inactive shapes, closed polylines and pieces no longer than tol. An arc whose
// ends lie within tol of each other is left out as well, since it would count as meeting itself.
bool IsCandidate(const TGksShape* s, double tol)
{
    if (!s || s->GetInactive())
        return false;
    if (const auto* line = dynamic_cast<const TGksLine*>(s))
        return line->Length() > tol;
    if (const auto* arc = dynamic_cast<const TGksArc*>(s))
        return !arc->GetArc().IsDegenerate() && arc->GetStartPoint().DistanceTo(arc->GetEndPoint()) > tol;
    if (const auto* poly = dynamic_cast<const TGksLwPolyline*>(s))
        return !poly->IsClosed() && poly->GetPointCount() >= 2 && poly->Length() > tol;
    return false;
}

// The vertices of a piece in travel order, with their bulges.
std::vector<TGksVertex> PieceVertices(const TGksCurve* curve, bool reversed)
{
    std::vector<TGksVertex> v;
    if (const auto* line = dynamic_cast<const TGksLine*>(curve)) {
        v = {{line->GetStartPoint(), 0.0}, {line->GetEndPoint(), 0.0}};
    } else if (const auto* arc = dynamic_cast<const TGksArc*>(curve)) {
        // A bulge belongs to the segment that starts at its vertex, so the arc's bulge sits on the
        // start point and the end point has none.
        v = {{arc->GetStartPoint(), arc->GetArc().Bulge()}, {arc->GetEndPoint(), 0.0}};
    } else if (const auto* poly = dynamic_cast<const TGksLwPolyline*>(curve)) {
        v = poly->GetVertices();
        // In an open polyline no segment starts at the last vertex, so a bulge stored there is
        // dropped.
        v.back().Bulge = 0.0;
    }
    if (reversed) {
        // Merely flipping the vertex list would leave the bulges on the wrong segments, so the
        // polyline's own Reverse does it.
        TGksLwPolyline tmp;
        for (const TGksVertex& x : v)
            tmp.AddPoint(x.Point, x.Bulge);
        tmp.Reverse();
        v = tmp.GetVertices();
    }
    return v;
}

// Finds the unused candidate whose nearer end lies closest to `p` within
// `tol`; `atStart` tells whether that end is the candidate's start.
int FindNearest(const std::vector<Candidate>& cands, const std::vector<TGksShape*>& shapes, int layer,
                const TPoint2D& p, double tol, bool& atStart)
{
    int best = -1;
    double bestDist = tol;
    for (size_t i = 0; i < cands.size(); ++i) {
        const Candidate& c = cands[i];
        if (!c.Curve || c.Used || shapes[i]->GetLayer() != layer)
            continue;
        const double ds = c.Start.DistanceTo(p), de = c.End.DistanceTo(p);
        const double d = std::min(ds, de);
        // Testing best < 0 lets a first hit at exactly tol count. After that only a smaller
        // distance wins, so equal distances keep the lower index. With tol 0.1 and distances 0.1,
        // 0.05, 0.05 the second candidate is chosen.
        if (d <= tol && (best < 0 || d < bestDist)) {
            best = static_cast<int>(i);
            bestDist = d;
            atStart = ds <= de;
        }
    }
    return best;
}

struct Result {
    std::vector<Joined> Chains;
    std::vector<int> ClosedInPlace;
};

// Greedy and dependent on input order: the first unused candidate seeds a chain, which takes the
// nearest fitting end until none is left or it closes. A used candidate is not offered again, so
// no shape ends up in two chains.
Result BuildChains(const std::vector<TGksShape*>& shapes, double tol)
{
    std::vector<Candidate> cands(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!IsCandidate(shapes[i], tol))
            continue;
        // The cast relies on IsCandidate accepting only lines, arcs and polylines.
        auto* curve = static_cast<TGksCurve*>(shapes[i]);
        cands[i] = {curve, curve->GetStartPoint(), curve->GetEndPoint(), false};
    }
    Result result;
    for (size_t seed = 0; seed < cands.size(); ++seed) {
        Candidate& first = cands[seed];
        if (!first.Curve || first.Used)
            continue;
        // Marked before the search, or the seed could be found as its own neighbour.
        first.Used = true;
        const int layer = shapes[seed]->GetLayer();
        const auto* poly = dynamic_cast<const TGksLwPolyline*>(first.Curve);
        // A polyline whose own ends already meet needs no partner; it is noted for closing and
        // keeps its object.
        if (poly && poly->GetPointCount() >= 3 && first.Start.DistanceTo(first.End) <= tol) {
            result.ClosedInPlace.push_back(static_cast<int>(seed));
            continue;
        }
        std::deque<Piece> chain{{static_cast<int>(seed), false}};
        TPoint2D head = first.Start, tail = first.End;
        bool closed = false;
        // Grow at the end, then at the start.
        for (int side = 0; side < 2 && !closed; ++side) {
            for (;;) {
                bool atStart = true;
                const TPoint2D& at = side == 0 ? tail : head;
                const int next = FindNearest(cands, shapes, layer, at, tol, atStart);
                if (next < 0)
                    break;
                Candidate& c = cands[static_cast<size_t>(next)];
                c.Used = true;
                if (side == 0) {
                    // Joins by its start: runs forward; by its end: reversed.
                    chain.push_back({next, !atStart});
                    tail = atStart ? c.End : c.Start;
                } else {
                    // Joins by its end: runs forward before the chain.
                    chain.push_front({next, atStart});
                    head = atStart ? c.End : c.Start;
                }
                // Tested after every added piece, so a chain stops growing as soon as its ends
                // meet, even if other candidates lie near that point.
                if (head.DistanceTo(tail) <= tol) {
                    closed = true;
                    break;
                }
            }
        }
        // A seed without neighbours stays as it is.
        if (chain.size() < 2)
            continue;
        Joined j;
        j.FirstIndex = static_cast<int>(seed);
        j.Polyline = std::make_unique<TGksLwPolyline>();
        std::vector<TGksVertex> verts;
        for (const Piece& p : chain) {
            std::vector<TGksVertex> pv = PieceVertices(cands[static_cast<size_t>(p.Index)].Curve, p.Reversed);
            if (verts.empty()) {
                verts = std::move(pv);
                continue;
            }
            // The joint keeps the chain's point and takes the piece's bulge.
            verts.back().Bulge = pv.front().Bulge;
            // Skips the piece's first point, as the joint is already there. With tol 0.01, (0,
            // 0)-(1, 0) followed by (1.001, 0)-(2, 0) gives x values 0, 1, 2.
            verts.insert(verts.end(), pv.begin() + 1, pv.end());
            if (p.Index != j.FirstIndex)
                j.Others.push_back(p.Index);
        }
        // The loop skips its bookkeeping for the front piece, so that piece is added here unless
        // it is the seed.
        if (chain.front().Index != j.FirstIndex)
            j.Others.push_back(chain.front().Index);
        if (closed && verts.size() >= 3) {
            // The last vertex repeats the first within tol. The vertex before it keeps the bulge
            // of the closing segment, so three lines forming a triangle end up with 3 vertices,
            // not 4.
            verts.pop_back();
            j.Polyline->SetClosed(true);
        }
        for (const TGksVertex& v : verts)
            j.Polyline->AddPoint(v.Point, v.Bulge);
        // The polyline takes its attributes from the seed, whichever piece comes first in travel
        // order.
        j.Polyline->AssignAttributes(*shapes[seed]);
        j.Polyline->SetInOutLevel(-1);
        result.Chains.push_back(std::move(j));
    }
    return result;
}

void CloseInPlace(TGksShape* shape, double tol)
{
    static_cast<TGksLwPolyline*>(shape)->CheckClosed(tol);
}

} // namespace

int TGksConnectNearOptimizer::OptimizeParam(TGksShapes& shapes, double tol, int flags)
{
    // The pointers are a snapshot in container order, so an index in the plan fits both this
    // vector and the container.
    std::vector<TGksShape*> items;
    for (const auto& s : shapes)
        items.push_back(s.get());
    Result r = BuildChains(items, tol);
    int count = 0;
    for (int i : r.ClosedInPlace) {
        CloseInPlace(items[static_cast<size_t>(i)], tol);
        ++count;
    }
    // Replace the first pieces while the indexes still hold, then free the others.
    std::vector<TGksShape*> others;
    for (Joined& j : r.Chains) {
        // Extract and Insert at the same index leave the later indexes unchanged.
        shapes.Extract(j.FirstIndex); // freed here
        shapes.Insert(j.FirstIndex, std::move(j.Polyline));
        // Collected as pointers, which stay valid while positions shift. They never include a
        // replaced seed, whose entry in items dangles by now.
        for (int o : j.Others)
            others.push_back(items[static_cast<size_t>(o)]);
        ++count;
    }
    for (TGksShape* o : others)
        shapes.Remove(o);
    // Counts polylines closed plus chains formed, not the shapes absorbed.
    return count;
}

int TGksConnectNearOptimizer::OptimizeParam(TGksShapeList& shapes, double tol, int flags)
{
    std::vector<TGksShape*> items(shapes.begin(), shapes.end());
    Result r = BuildChains(items, tol);
    int count = 0;
    for (int i : r.ClosedInPlace) {
        CloseInPlace(items[static_cast<size_t>(i)], tol);
        ++count;
    }
    std::vector<TGksShape*> others;
    for (Joined& j : r.Chains) {
        // The list holds raw pointers, so this overload deletes replaced and absorbed shapes
        // itself; pointers to them kept elsewhere become invalid.
        delete items[static_cast<size_t>(j.FirstIndex)];
        shapes.SetItem(j.FirstIndex, j.Polyline.release());
        for (int o : j.Others)
            others.push_back(items[static_cast<size_t>(o)]);
        ++count;
    }
    for (TGksShape* o : others) {
        // Taken out of the list before it is freed, while the pointer is still valid for the
        // lookup.
        shapes.Remove(o);
        delete o;
    }
    return count;
}

} // namespace pds::host
