/*
 * Checks who owns a shape as it passes between the owning collection, the plain pointer list,
 * blocks with their inserts, and the document. The raw pointers kept from the add calls serve as
 * identities in later comparisons and stay usable only while some owner holds the object. An
 * insert refers to its block and yields transformed copies when exploded, so the block has to
 * outlive it. Expected coordinates and areas follow by hand from small shapes with round sizes.
 */
#include "host/gks/Cadgks.h"

#include <gtest/gtest.h>

#include "support/GeometryAsserts.h"

#include <cmath>

using namespace pds::host;

namespace {

// Points of this file compare to 1e-9 unless a test says otherwise.
void ExpectPoint(const TPoint2D& actual, const TPoint2D& expected, double tol = 1e-9)
{
    // The namespace qualifier matters: an unqualified call would find this wrapper again and
    // recurse without end.
    testsupport::ExpectPoint(actual, expected, tol);
}

// Corners run counterclockwise from (x, y), and the fourth side comes from the closed flag rather
// than from a repeated first point.
std::unique_ptr<TGksLwPolyline> Rect(double x, double y, double w, double h)
{
    auto p = std::make_unique<TGksLwPolyline>();
    p->AddPoint(x, y);
    p->AddPoint(x + w, y);
    p->AddPoint(x + w, y + h);
    p->AddPoint(x, y + h);
    // Bit 0 closes the outline. An open polyline reports area 0, so the area checks on these
    // rectangles depend on it.
    p->SetFlagBit(0, true);
    return p;
}

} // namespace

TEST(GksContainers, ShapesOwnUntilRemovedAndSkipInactiveWhenCopiedOut)
{
    TGksShapes shapes;
    TGksShape* a = shapes.Add(std::make_unique<TGksLine>(TPoint2D(0, 0), TPoint2D(1, 0)));
    TGksShape* b = shapes.Add(new TGksCircle({5, 5}, 1)); // raw pointer: ownership passes too
    TGksShape* c = shapes.Add(Rect(0, 0, 2, 2));
    b->SetInactive(true);
    EXPECT_EQ(shapes.GetCount(), 3);
    // The inactive circle still counts as a member and keeps index 1; only the active count leaves
    // it out.
    EXPECT_EQ(shapes.GetCountActive(), 2);
    EXPECT_EQ(shapes.GetShape(1), b);

    TGksShapeList view;
    shapes.CopyToList(view);
    ASSERT_EQ(view.Count(), 2);
    // The list holds the container's own pointers, so a change made through it reaches the
    // originals. The clone list further down holds different objects.
    EXPECT_EQ(view[0], a);
    EXPECT_EQ(view.Last(), c);

    TGksShapeList clones;
    shapes.CloneToList(clones);
    ASSERT_EQ(clones.Count(), 2);
    EXPECT_NE(clones[0], a);
    EXPECT_EQ(clones[1]->Area(), 4.0);
    // Has to run before the list goes out of scope, since the list itself never deletes what it
    // points to.
    clones.FreeShapes(); // the clones are ours
    EXPECT_EQ(clones.Count(), 0);

    std::unique_ptr<TGksShape> back = shapes.Remove(a);
    ASSERT_EQ(back.get(), a); // handed back, no longer freed by the container
    EXPECT_EQ(shapes.GetCount(), 2);
    // The shape is still alive through `back`, but the container no longer knows the pointer, so a
    // second removal yields null instead of handing out ownership twice.
    EXPECT_EQ(shapes.Remove(a), nullptr);
    EXPECT_EQ(shapes.GetShape(0), b);

    // A list dropped without FreeShapes leaves its shapes alone.
    {
        TGksShapeList temp;
        temp.Add(b);
        temp.Add(c);
        // Drops only the entry for `b`; `c` moves down to index 0 and both shapes stay with the
        // container.
        temp.Delete(0);
        EXPECT_EQ(temp.Items(0), c);
    }
    EXPECT_EQ(c->Area(), 4.0);
}

TEST(GksContainers, CloneCopiesAttributesAndInfos)
{
    TGksCircle c({1, 2}, 3);
    c.SetLayer(15);
    c.SetlayerName("Marks");
    c.AttachInfo("Part", 7);
    c.AttachInfo("Part", 8); // replaces
    c.SetLeadIn({1, 2.0, 0.5});
    // The mark is stored as an info of its own, which is why the copy has two entries: one for
    // \"Part\", attached twice under the same key, and one for the mark.
    TGksBendingLineHelper::MarkBendingLine(&c);
    const std::unique_ptr<TGksShape> copy = c.Clone();
    EXPECT_EQ(copy->GetLayer(), 15);
    EXPECT_EQ(copy->GetLayerName(), "Marks");
    ASSERT_EQ(copy->GetInfos().size(), 2u);
    EXPECT_EQ(copy->GetInfo("Part").toInt(), 8);
    EXPECT_EQ(copy->GetLeadIn(), TGksLeadParam(1, 2.0, 0.5));
    EXPECT_TRUE(TGksBendingLineHelper::IsBendingLine(copy.get()));
    EXPECT_TRUE(TGksLeadParam(0, 0.0, 0.0).IsNone());

    TGksText t;
    t.AttachInfo(TGksBendingLineHelper::InfoKey, true);
    EXPECT_FALSE(TGksBendingLineHelper::IsBendingLine(&t)); // only curves bend
    TGksLine l;
    // The layer name alone is enough for a curve to count as a bending line; no info is attached
    // to this one.
    l.SetlayerName(TGksBendingLineHelper::LayerName);
    EXPECT_TRUE(TGksBendingLineHelper::IsBendingLine(&l));
}

TEST(GksContainers, InsertExplodesTransformedCopiesOfTheBlock)
{
    TGksBlock block;
    block.SetName("P");
    block.SetBasePoint({5, 5});
    block.GetShapes().Add(std::make_unique<TGksLine>(TPoint2D(5, 5), TPoint2D(15, 5)));
    block.GetShapes().Add(std::make_unique<TGksArc>(TPoint2D(5, 5), 2.0, 0.0, Pi / 2));
    TGksShape* hidden = block.GetShapes().Add(std::make_unique<TGksCircle>(TPoint2D(5, 5), 1.0));
    hidden->SetInactive(true);
    hidden->SetLayer(3);

    // Base point to the insert point, scaled by 2, turned a quarter.
    const std::unique_ptr<TGksInsert> ins = block.CreateInsert({100, 50}, Pi / 2, 2.0, 2.0);
    // The insert points at the block itself, not at a copy of it.
    EXPECT_EQ(ins->GetBlock(), &block);
    TGksShapes out;
    ins->Explode(out);
    ASSERT_EQ(out.GetCount(), 3);
    auto* line = dynamic_cast<TGksLine*>(out.GetShape(0));
    ASSERT_NE(line, nullptr);
    ExpectPoint(line->GetStartPoint(), {100, 50});
    // The end (15, 5) lies (10, 0) from the base point; doubled it is (20, 0), turned a quarter
    // (0, 20), and added to (100, 50) it gives (100, 70).
    ExpectPoint(line->GetEndPoint(), {100, 70});
    auto* arc = dynamic_cast<TGksArc*>(out.GetShape(1));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetRadius(), 4.0, 1e-12);
    // The arc starts at offset (2, 0), which becomes (4, 0) and then (0, 4). Its end offset (0, 2)
    // becomes (-4, 0) in the same way.
    ExpectPoint(arc->GetStartPoint(), {100, 54});
    ExpectPoint(arc->GetEndPoint(), {96, 50});
    EXPECT_NEAR(arc->GetSweepAngle(), Pi / 2, 1e-12);
    EXPECT_TRUE(out.GetShape(2)->GetInactive()); // flags travel with the copies
    EXPECT_EQ(out.GetShape(2)->GetLayer(), 3);
    EXPECT_EQ(block.GetShapes().GetCount(), 3); // the block keeps its own

    // The box leaves the inactive circle out: with radius 2 around (100, 50) it would push the
    // right side to 102 and the bottom to 48.
    const TRect2D box = ins->GetBoundBox();
    ExpectPoint(box.P1, {96, 50});
    ExpectPoint(box.P2, {100, 70});

    // A mirrored insert turns the arc clockwise; a stretched one makes the
    // circle an ellipse instead of a wrong circle.
    TGksShapes mirrored;
    block.CreateInsert({0, 0}, 0.0, -1.0, 1.0)->Explode(mirrored);
    // Scales of equal size but opposite sign keep an arc circular, so the cast to an arc holds
    // here. The unequal scales below give a different class, hence the dynamic casts there.
    EXPECT_NEAR(static_cast<TGksArc*>(mirrored.GetShape(1))->GetSweepAngle(), -Pi / 2, 1e-12);
    TGksShapes stretched;
    block.CreateInsert({0, 0}, 0.0, 3.0, 1.0)->Explode(stretched);
    auto* ellipse = dynamic_cast<TGksPolyBezier*>(stretched.GetShape(2));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetEllipse().Major.Mag(), 3.0, 1e-12);
    // Radius 1 scaled by 3 and 1 gives semi-axes 3 and 1. The sign of the ratio carries the
    // direction, so only its size is compared.
    EXPECT_NEAR(std::abs(ellipse->GetEllipse().Ratio), 1.0 / 3, 1e-12);
    EXPECT_TRUE(ellipse->GetInactive());
    auto* quarter = dynamic_cast<TGksPolyBezier*>(stretched.GetShape(1));
    ASSERT_NE(quarter, nullptr);
    ExpectPoint(quarter->GetStartPoint(), {6, 0});
    ExpectPoint(quarter->GetEndPoint(), {0, 2});
}

// Transforming an insert must equal applying its old matrix first and the new one after it. The
// mirror in `m` has scales of equal size, so the result still fits a rotation with two axis scales
// and needs no shear.
TEST(GksContainers, InsertTransformComposesWithItsPlacement)
{
    TGksBlock block;
    block.GetShapes().Add(std::make_unique<TGksLine>(TPoint2D(0, 0), TPoint2D(1, 0)));
    TGksInsert ins(&block, {10, 0}, 0.3, 2.0, 1.5);
    const TMatrix2D m = TMatrix2D::Create().Rotate(0.5).Scale(-2, 2).Translate(1, 1);
    TGksInsert moved = ins;
    moved.Transform(m);
    // Three points off one line already fix an affine map; the fourth is an extra check.
    for (const TPoint2D& p : {TPoint2D(0, 0), TPoint2D(1, 0), TPoint2D(0, 1), TPoint2D(3, -2)})
        ExpectPoint(moved.GetMatrix().Transform(p), m.Transform(ins.GetMatrix().Transform(p)));
}

TEST(GksContainers, FillInOutAndSortPutHolesFirstThenNearestCorner)
{
    TGksBlock part;
    TGksShapes& s = part.GetShapes();
    TGksShape* outer = s.Add(Rect(0, 0, 100, 50));
    TGksShape* far = s.Add(std::make_unique<TGksCircle>(TPoint2D(80, 25), 5));
    TGksShape* near = s.Add(Rect(10, 10, 10, 10));
    TGksShape* mark = s.Add(std::make_unique<TGksLine>(TPoint2D(0, 200), TPoint2D(0, 210)));
    // Levels count nesting: the circle and the small rectangle lie inside the outer rectangle and
    // get 1, while the line at y = 200 lies outside it and stays at 0.
    s.FillInOut();
    EXPECT_EQ(outer->GetInOutLevel(), 0);
    EXPECT_EQ(far->GetInOutLevel(), 1);
    EXPECT_TRUE(near->IsInner());
    EXPECT_EQ(mark->GetInOutLevel(), 0);

    ExpectPoint(part.GetBoundsCorner(), {0, 0});
    part.SortShapes(part.GetBoundsCorner());
    ASSERT_EQ(s.GetCount(), 4);
    // Both holes come before their outline, so level outranks distance: the outer rectangle
    // touches the corner (0, 0) and still comes third. Among the holes the one at (10, 10) beats
    // the circle around (80, 25).
    EXPECT_EQ(s.GetShape(0), near);
    EXPECT_EQ(s.GetShape(1), far);
    EXPECT_EQ(s.GetShape(2), outer);
    EXPECT_EQ(s.GetShape(3), mark);
    s.Sort({0, 0}, 0, 0, true);
    // With the last argument true, the line that came last in the previous order now leads.
    EXPECT_EQ(s.GetShape(0), mark);
}

TEST(GksContainers, DocumentOwnsBlocksAndNamesUnnamedOnes)
{
    TCADDocument doc;
    EXPECT_EQ(doc.GetActivePortion()->GetShapes().GetCount(), 0);
    TGksBlock* named = doc.AddBlock(std::make_unique<TGksBlock>());
    auto second = std::make_unique<TGksBlock>();
    second->SetName("Flange");
    TGksBlock* flange = doc.AddBlock(std::move(second));
    TGksBlock* third = doc.AddBlock(new TGksBlock);
    EXPECT_EQ(named->GetName(), "Block1");
    // The number counts generated names, not blocks: \"Flange\" sits between the two unnamed
    // blocks and uses up none.
    EXPECT_EQ(third->GetName(), "Block2");
    EXPECT_EQ(doc.FindBlock("Flange"), flange);
    EXPECT_EQ(doc.FindBlock("none"), nullptr);

    // An insert placed in the document refers to a block the document owns.
    flange->GetShapes().Add(Rect(0, 0, 1, 1));
    doc.GetActiveShapes().Add(flange->CreateInsert({5, 5}));
    // The area is that of the 1 x 1 rectangle in the block, reached through the insert, whose
    // default scale leaves it unchanged.
    EXPECT_NEAR(doc.GetActiveShapes().GetShape(0)->Area(), 1.0, 1e-12);

    // Takes out a block that no insert uses; the insert above still needs `flange` to stay in the
    // document.
    std::unique_ptr<TGksBlock> taken = doc.RemoveBlock(named);
    EXPECT_EQ(taken.get(), named);
    EXPECT_EQ(doc.GetBlockCount(), 2);

    doc.BeginUpdate();
    doc.BeginUpdate();
    doc.EndUpdate();
    // Updates nest: two begins and one end leave the count at 1.
    EXPECT_TRUE(doc.IsUpdating());
    doc.EndUpdate();
    doc.EndUpdate(); // an extra end does not go negative
    EXPECT_EQ(doc.GetUpdateCount(), 0);

    doc.GetActiveTechParam().MaterialName = "Q235";
    EXPECT_EQ(doc.GetActiveTechParam().MaterialName, "Q235");
}
