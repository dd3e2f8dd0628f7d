/*
 * Builds nest parts from shapes, computes the outline each is nested by and admits parts to the
 * nest document. AddPart and AddShape both end in Adopt, which checks quantity, part limit and
 * content before the document takes ownership. Outlines are stored, not live: they follow the
 * shapes only when UpdateOutline runs. Undo and Redo just switch an entity's inactive flag and
 * report it through the nest document, so an undone part stays allocated.
 */
#include "host/nest/Unestentity.h"

#include <algorithm>
#include <cmath>

namespace pds::host {

namespace {

// Flattening tolerance for outlines: fine enough for nesting, relative to the
// contour's size.
double OutlineTolerance(const TRect2D& box)
{
    // A contour 50 long gets 0.005; sizes up to 1 get 1e-4 and sizes from 100 up get 0.01.
    const double size = std::max(box.Width(), box.Height());
    return std::clamp(size * 1e-4, 1e-4, 0.01);
}

TDynPoints2D ClosedPolygon(const TGksCurve& curve)
{
    TDynPoints2D pts = curve.GetCurvePoints(OutlineTolerance(curve.GetBoundBox()));
    if (pts.size() > 1 && pts.front().IsEqual(pts.back()))
        pts.pop_back();
    return pts;
}

// Andrew's monotone chain; counter-clockwise, no repeated point.
TDynPoints2D ConvexHull(TDynPoints2D pts)
{
    // Sorting by X, then Y, lets the chain run left to right and puts equal points side by side,
    // which unique needs.
    std::sort(pts.begin(), pts.end(), [](const TPoint2D& a, const TPoint2D& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3)
        return pts;
    TDynPoints2D hull(2 * pts.size());
    size_t k = 0;
    auto cross = [](const TPoint2D& o, const TPoint2D& a, const TPoint2D& b) { return (a - o).CrossMul(b - o); };
    for (const TPoint2D& p : pts) {
        // A turn of zero also drops the middle point, so collinear points on an edge vanish from
        // the hull.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The way back starts at the last point but one, since the last already ends the lower chain;
    // t keeps this pass from removing points of that chain.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        const TPoint2D& p = pts[i];
        while (k >= t && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The way back ends on the starting point again, so the last entry is dropped. Points all on
    // one line leave just two here, which UpdateOutline rejects.
    hull.resize(k - 1);
    return hull;
}

// Copies of the active shapes of an insert's block, placed by the insert;
// nested inserts are resolved (a block that inserts itself stops at depth 16).
void ExplodeInto(const TGksInsert& insert, TGksShapes& out, int depth)
{
    if (depth > 16)
        return;
    TGksShapes exploded;
    insert.Explode(exploded);
    // ExtractAll hands over ownership, so plain shapes move to the result without another copy.
    for (auto& shape : exploded.ExtractAll()) {
        if (shape->GetInactive())
            continue;
        if (shape->GetKind() == TGksShapeKind::Insert)
            ExplodeInto(static_cast<const TGksInsert&>(*shape), out, depth + 1);
        else
            out.Add(std::move(shape));
    }
}

} // namespace

// ---- TGksNestOutline ----

double TGksNestOutline::GetArea() const
{
    // Shoelace sum: the square (0,0), (2,0), (2,2), (0,2) gives 0 + 4 + 4 + 0 = 8, halved to 4.
    // The absolute value makes the point order's direction irrelevant.
    double a = 0.0;
    for (size_t i = 0, n = FPoints.size(); i < n; ++i)
        a += FPoints[i].CrossMul(FPoints[(i + 1) % n]);
    return std::abs(a) * 0.5;
}

TRect2D TGksNestOutline::GetBoundBox() const
{
    TRect2D box;
    for (const TPoint2D& p : FPoints)
        box.Extend(p);
    return box;
}

// ---- TGksNestEntity ----

void TGksNestEntity::Undo()
{
    // The flag changes before the notification, so the handler sees the new state.
    SetInactive(true);
    if (FNestDocument)
        FNestDocument->NotifyEntityChanged(*this);
}

void TGksNestEntity::Redo()
{
    SetInactive(false);
    if (FNestDocument)
        FNestDocument->NotifyEntityChanged(*this);
}

// ---- TGksNestPart ----

void TGksNestPart::SetDocument(TCADDocument* doc)
{
    FDocument = doc;
    GetShapes().SetDocument(doc);
}

void TGksNestPart::SetConvexOutline(bool convex)
{
    FConvexOutline = convex;
    UpdateOutline();
}

void TGksNestPart::UpdateOutline()
{
    // The old outline goes first, so a part that no longer yields one ends with null, not with a
    // stale polygon.
    FOutline.reset();
    if (FConvexOutline) {
        TDynPoints2D all;
        for (const auto& shape : GetShapes()) {
            if (shape->GetInactive())
                continue;
            if (const auto* curve = dynamic_cast<const TGksCurve*>(shape.get())) {
                const TDynPoints2D pts = curve->GetCurvePoints(OutlineTolerance(curve->GetBoundBox()));
                all.insert(all.end(), pts.begin(), pts.end());
            } else if (const TRect2D box = shape->GetBoundBox(); !box.IsEmpty()) {
                // A shape that is no curve, such as a text, counts with the four corners of its
                // box.
                all.insert(all.end(), {box.P1, box.XMaxYMin(), box.P2, box.XMinYMax()});
            }
        }
        TDynPoints2D hull = ConvexHull(std::move(all));
        if (hull.size() >= 3)
            FOutline = std::make_unique<TGksNestOutline>(std::move(hull));
        return;
    }
    const TGksCurve* outer = nullptr;
    double best = 0.0;
    for (const auto& shape : GetShapes()) {
        const auto* curve = dynamic_cast<const TGksCurve*>(shape.get());
        if (!curve || shape->GetInactive() || !shape->IsClosed())
            continue;
        const double area = shape->Area();
        // The first closed curve is taken whatever its area; later ones must be strictly larger,
        // so ties go to the earlier shape.
        if (!outer || area > best) {
            outer = curve;
            best = area;
        }
    }
    if (outer)
        FOutline = std::make_unique<TGksNestOutline>(ClosedPolygon(*outer));
}

int TGksNestPart::GetContourCount() const
{
    int n = 0;
    for (const auto& shape : GetShapes())
        if (!shape->GetInactive() && shape->IsClosed() && dynamic_cast<const TGksCurve*>(shape.get()))
            ++n;
    return n;
}

// Meant for a newly made part: clones are added to the shapes already there, and an existing
// outline stays when the source has none. The outline is copied as it stands, not recomputed.
void TGksNestPart::AssignPart(const TGksNestPart& source)
{
    SetName(source.GetName());
    SetPortionName(source.GetPortionName());
    GetShapes().AddClones(source.GetShapes());
    FAmount = source.FAmount;
    FProcessKind = source.FProcessKind;
    FBlockName = source.FBlockName;
    FDocument = source.FDocument;
    FConvexOutline = source.FConvexOutline;
    if (source.FOutline)
        FOutline = std::make_unique<TGksNestOutline>(*source.FOutline);
}

std::unique_ptr<TGksNestPart> TGksNestPart::ClonePart() const
{
    auto copy = std::make_unique<TGksNestPart>();
    copy->AssignPart(*this);
    return copy;
}

// Keeps the type through AddPart, which copies by this virtual call; the base version would return
// a plain TGksNestPart.
std::unique_ptr<TGksNestPart> TGksNestOriginPart::ClonePart() const
{
    auto copy = std::make_unique<TGksNestOriginPart>();
    copy->AssignPart(*this);
    return copy;
}

// ---- lists ----

int TGksNestPartList::IndexOf(const TGksNestPart* part) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), part);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Each part may be listed only once, or it would be deleted twice.
void TGksNestPartList::FreeParts()
{
    for (TGksNestPart* part : FItems)
        delete part;
    FItems.clear();
}

TGksNestObjectList::~TGksNestObjectList()
{
    Clear();
}

void TGksNestObjectList::Clear()
{
    if (FOwnsObjects)
        for (TGksNestEntity* entity : FItems)
            delete entity;
    FItems.clear();
}

// ---- TGksNestParts ----

TGksNestPart* TGksNestParts::Adopt(std::unique_ptr<TGksNestPart> part, int quantity, bool checkLimit)
{
    if (!part || quantity < 1 || quantity > MaxNestPartAmount)
        return nullptr;
    // With a limit of 5000, a part is accepted while 4999 are active and refused at 5000; inactive
    // parts do not count.
    if (checkLimit && GetCountActive() >= MaxNestPartCount)
        return nullptr;
    bool hasShape = false;
    for (const auto& shape : part->GetShapes())
        hasShape = hasShape || !shape->GetInactive();
    if (!hasShape)
        return nullptr;
    // A part its maker never asked the outline of is nested by it all the same.
    if (!part->GetOutline())
        part->UpdateOutline();
    part->SetAmount(quantity);
    part->SetInactive(false);
    part->SetNestDocument(FOwner);
    return Add(std::move(part));
}

TGksNestPart* TGksNestParts::AddPart(const TGksNestPart* part, int quantity, bool checkLimit)
{
    if (!part)
        return nullptr;
    return Adopt(part->ClonePart(), quantity, checkLimit);
}

TGksNestPart* TGksNestParts::AddShape(const TGksShape* shape, int quantity, const QString& name)
{
    // Adopt repeats these checks; making them here avoids exploding or cloning a shape that would
    // be refused anyway.
    if (!shape || quantity < 1 || quantity > MaxNestPartAmount || GetCountActive() >= MaxNestPartCount)
        return nullptr;
    auto part = std::make_unique<TGksNestPart>();
    QString partName = name;
    if (shape->GetKind() == TGksShapeKind::Insert) {
        const auto& insert = static_cast<const TGksInsert&>(*shape);
        if (insert.GetBlock()) {
            part->SetBlockName(insert.GetBlock()->GetName());
            if (partName.isEmpty())
                partName = insert.GetBlock()->GetName();
        }
        // When the block yields no active shape the part stays empty, and Adopt refuses it.
        ExplodeInto(insert, part->GetShapes(), 0);
    } else {
        part->GetShapes().Add(shape->Clone());
    }
    part->SetName(partName);
    // Comes after the shapes are in, because SetDocument passes the document on to the shapes
    // present at the time.
    part->SetDocument(shape->GetDocument());
    part->UpdateOutline();
    return Adopt(std::move(part), quantity, true);
}

// ---- TCADNestDocument ----

TCADNestDocument::TCADNestDocument() = default;
TCADNestDocument::~TCADNestDocument() = default;

void TCADNestDocument::EndUpdate()
{
    // An EndUpdate without an open bracket is ignored, so the count never goes below zero.
    if (FUpdateCount == 0)
        return;
    // After two BeginUpdate calls the first EndUpdate leaves 1 and stays silent; the second
    // reaches 0 and runs the handler, which already finds IsUpdating false.
    if (--FUpdateCount == 0 && FOnUpdated)
        FOnUpdated();
}

void TCADNestDocument::NotifyEntityChanged(TGksNestEntity& entity)
{
    if (FOnEntityChanged)
        FOnEntityChanged(entity);
}

} // namespace pds::host
