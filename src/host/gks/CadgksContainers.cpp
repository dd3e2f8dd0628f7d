// Shape lists, shape containers, portions, blocks and documents.
#include "host/gks/Cadgks.h"
#include "host/gks/CadgksInternal.h"

#include <algorithm>
#include <cmath>

namespace pds::host {

using namespace gksdetail;

// ---- TGksShapeList ----

void TGksShapeList::AddRange(const TGksShapeList& other)
{
    const std::vector<TGksShape*> items = other.FItems; // `other` may be this list
    FItems.insert(FItems.end(), items.begin(), items.end());
}

// Grows to at least twice the old capacity, so callers that reserve one more each time do not
// reallocate at every call: with a capacity of 8, Reserve(9) asks for 16.
void TGksShapeList::Reserve(int count)
{
    if (count <= 0 || static_cast<size_t>(count) <= FItems.capacity())
        return;
    FItems.reserve(std::max(static_cast<size_t>(count), 2 * FItems.capacity()));
}

// An index out of range is moved to the nearest end: in a list of 3, index 99 appends and -1 puts
// the shape first.
void TGksShapeList::Insert(int index, TGksShape* shape)
{
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, shape);
}

// Takes the pointer out of the list without deleting the shape. Remove relies on bad indices being
// ignored, since IndexOf gives -1 for a shape that is not in the list.
void TGksShapeList::Delete(int index)
{
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

int TGksShapeList::Remove(const TGksShape* shape)
{
    const int i = IndexOf(shape);
    Delete(i);
    return i;
}

int TGksShapeList::IndexOf(const TGksShape* shape) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == shape)
            return static_cast<int>(i);
    return -1;
}

void TGksShapeList::Exchange(int i, int j)
{
    std::swap(FItems.at(static_cast<size_t>(i)), FItems.at(static_cast<size_t>(j)));
}

// For lists that own their shapes, such as those filled by CloneToList. Shapes from CopyToList
// still belong to their container and must not be freed here, and a shape may be in the list only
// once. The list is emptied first, so it holds no dangling pointers during the deletes.
void TGksShapeList::FreeShapes()
{
    std::vector<TGksShape*> items = std::exchange(FItems, {});
    for (TGksShape* s : items)
        delete s;
}

TRect2D TGksShapeList::GetBoundBox() const
{
    TRect2D box;
    for (const TGksShape* s : FItems)
        if (s && !s->GetInactive())
            box.Extend(s->GetBoundBox());
    return box;
}

// ---- TGksShapes ----

void TGksShapes::AddList(const TGksShapeList& shapes)
{
    for (TGksShape* s : shapes)
        Add(s);
}

void TGksShapes::CopyToList(TGksShapeList& list) const
{
    for (const auto& s : FItems)
        if (!s->GetInactive())
            list.Add(s.get());
}

void TGksShapes::CloneToList(TGksShapeList& list) const
{
    for (const auto& s : FItems)
        if (!s->GetInactive())
            list.Add(s->Clone().release());
}

void TGksShapes::AddClones(const TGksShapes& other)
{
    for (const auto& s : other.FItems)
        Add(s->Clone());
}

TRect2D TGksShapes::GetBoundBox() const
{
    TRect2D box;
    for (const auto& s : FItems)
        if (!s->GetInactive())
            box.Extend(s->GetBoundBox());
    return box;
}

void TGksShapes::Transform(const TMatrix2D& m)
{
    for (const auto& s : FItems)
        s->Transform(m);
}

void TGksShapes::Move(const TPoint2D& v)
{
    for (const auto& s : FItems)
        s->Move(v);
}

void TGksShapes::SetDocument(TCADDocument* doc)
{
    for (const auto& s : FItems)
        s->SetDocument(doc);
}

// Sets each shape's level to the number of closed, active contours around it: a plate gets 0, a
// hole in it 1 and an island in the hole 2. Inactive shapes get a level too but do not count as
// contours. The first pass flattens each contour once, so the second can test all shapes against
// it.
void TGksShapes::FillInOut()
{
    struct Contour {
        const TGksShape* Shape;
        TRect2D Box;
        double Area;
        TDynPoints2D Outline;
    };
    std::vector<Contour> contours;
    for (const auto& s : FItems) {
        const auto* curve = dynamic_cast<const TGksCurve*>(s.get());
        if (!curve || s->GetInactive() || !s->IsClosed())
            continue;
        const TRect2D box = s->GetBoundBox();
        // The outline tolerance follows the size of the contour: a box of 50 by 100 gives 0.01,
        // and tiny contours stop at 1e-6.
        const double tol = std::max(1e-6, 1e-4 * std::max(box.Width(), box.Height()));
        contours.push_back({s.get(), box, s->Area(), curve->GetCurvePoints(tol)});
    }
    for (const auto& s : FItems) {
        const auto* curve = dynamic_cast<const TGksCurve*>(s.get());
        const TRect2D box = s->GetBoundBox();
        const TPoint2D probe = curve ? curve->GetStartPoint() : box.Center();
        // An open shape counts as area 0, so the area test lets it lie in any contour of positive
        // area. Two identical contours have equal areas, so neither encloses the other.
        const double area = s->IsClosed() ? s->Area() : 0.0;
        int level = 0;
        for (const Contour& c : contours) {
            // A contour encloses a shape lying inside its box and its outline,
            // and (for two closed shapes) the larger one encloses the smaller.
            if (c.Shape == s.get() || !c.Box.Contains(box) || c.Area <= area)
                continue;
            if (PointInPolygon(probe, c.Outline))
                ++level;
        }
        s->SetInOutLevel(level);
    }
}

// Puts the deepest level first, then the box corner nearest to `basePoint`; ties keep their order.
// A plate, its hole and an island in the hole come out as island, hole, plate. Shapes with an
// empty box go last in their level.
void TGksShapes::Sort(const TPoint2D& basePoint, int mode, int direction, bool reverse)
{
    struct Key {
        int Level;
        double Distance;
    };
    std::vector<std::pair<Key, std::unique_ptr<TGksShape>>> keyed;
    keyed.reserve(FItems.size());
    for (auto& s : FItems) {
        const TRect2D box = s->GetBoundBox();
        const double d = box.IsEmpty() ? std::numeric_limits<double>::infinity() : box.P1.DistanceTo(basePoint);
        // From here until the last loop FItems holds null pointers, so nothing in between may use
        // the container.
        keyed.emplace_back(Key{std::max(0, s->GetInOutLevel()), d}, std::move(s));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.Level != b.first.Level)
            return a.first.Level > b.first.Level;
        return a.first.Distance < b.first.Distance;
    });
    if (reverse)
        std::reverse(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i)
        FItems[i] = std::move(keyed[i].second);
}

// ---- TGksDocPortion, TGksBlock ----

TPoint2D TGksDocPortion::GetBoundsCorner() const
{
    const TRect2D box = FShapes.GetBoundBox();
    return box.IsEmpty() ? TPoint2D() : box.P1;
}

void TGksDocPortion::SortShapes(const TPoint2D& point, int mode)
{
    // Sort reads the levels that FillInOut sets, so this order matters.
    FShapes.FillInOut();
    FShapes.Sort(point, mode, 0, false);
}

// The insert keeps a pointer to this block, so the block has to outlive it. The caller owns the
// insert.
std::unique_ptr<TGksInsert> TGksBlock::CreateInsert(const TPoint2D& insertPoint, double angle, double xScale,
                                                    double yScale)
{
    return std::make_unique<TGksInsert>(this, insertPoint, angle, xScale, yScale);
}

// ---- TCADDocument ----

TCADDocument::TCADDocument()
{
    AddPortion(QStringLiteral("Model"));
}

TCADDocument::~TCADDocument() = default;

void TCADDocument::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
}

// Takes ownership; the returned pointer stays valid while the list grows, as only the owning
// pointers move. A nameless block gets the next free number: if "Block1" is taken, it becomes
// "Block2".
TGksBlock* TCADDocument::AddBlock(std::unique_ptr<TGksBlock> block)
{
    if (!block)
        return nullptr;
    if (block->GetName().isEmpty()) {
        QString name;
        do
            name = QStringLiteral("Block%1").arg(++FBlockCounter);
        while (FBlockNames.contains(name));
        block->SetName(name);
    }
    FBlockNames.insert(block->GetName());
    FBlocks.push_back(std::move(block));
    return FBlocks.back().get();
}

TGksBlock* TCADDocument::FindBlock(const QString& name) const
{
    for (const auto& b : FBlocks)
        if (b->GetName() == name)
            return b.get();
    return nullptr;
}

std::unique_ptr<TGksBlock> TCADDocument::RemoveBlock(const TGksBlock* block)
{
    for (auto it = FBlocks.begin(); it != FBlocks.end(); ++it) {
        if (it->get() == block) {
            // The block is moved out before the erase, which would otherwise destroy it. The
            // caller owns it from then on; LoadFromFile hands blocks from one document to another
            // this way.
            std::unique_ptr<TGksBlock> b = std::move(*it);
            FBlocks.erase(it);
            return b;
        }
    }
    return nullptr;
}

TGksDocPortion* TCADDocument::AddPortion(const QString& name)
{
    auto portion = std::make_unique<TGksDocPortion>();
    portion->SetPortionName(name);
    portion->SetName(name);
    FPortions.push_back(std::move(portion));
    return FPortions.back().get();
}

void TCADDocument::SetActivePortion(int index)
{
    if (index >= 0 && index < GetPortionCount())
        FActive = index;
}

// Leaves the document as the constructor does, with one "Model" portion for index 0 to refer to.
// The technology is reset as well, which is why LoadFromFile saves it before this call and puts it
// back afterwards.
void TCADDocument::Clear()
{
    // Shapes first: inserts in them refer to the blocks.
    FPortions.clear();
    FBlocks.clear();
    FBlockNames.clear();
    FBlockCounter = 0;
    FActive = 0;
    FTech = {};
    AddPortion(QStringLiteral("Model"));
}

} // namespace pds::host
