/*
 * Checks how drawing calls on a TShapeListAgent turn into shapes in a list that the caller owns.
 * Go, Line and Round build up one open polyline; ClosePoly, the next Go, a Circle or the end of
 * the agent finishes it and hands it over. Where that last hand-over matters, the agent sits in an
 * inner block and the list is read after the block. Groups made by NewShapes collect into lists of
 * their own and reach the target as transformed copies through AddTo.
 */
#include "script/uScriptShapesAgents.h"

#include "host/script/ScriptAuto.h"
#include "support/GeometryAsserts.h"

#include <QJSEngine>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pds;
using namespace pds::host;
using testsupport::ExpectPoint;

namespace {

// The caller's list: owns what the agents handed over.
struct TTarget {
    TGksShapeList List;
    // Locals declared after a TTarget are destroyed before it, so an agent in the same scope still
    // hands over its last polyline before the shapes are freed.
    ~TTarget() { List.FreeShapes(); }

    // Gives null when the shape at `i` is of another kind, so a test that is not sure of the kind
    // asserts the pointer first.
    TGksLwPolyline* Poly(int i) const { return dynamic_cast<TGksLwPolyline*>(List.Items(i)); }
};

} // namespace

TEST(TShapeListAgentTest, ClosedRectangle)
{
    TTarget t;
    {
        TShapeListAgent a(&t.List);
        a.Go(0, 0);
        a.Line(100, 0);
        a.Line(100, 50);
        a.Line(0, 50);
        a.ClosePoly();
        // With no open polyline left, the end of the agent has nothing more to hand over.
        EXPECT_EQ(a.OpenPoly(), nullptr);
        // Handed over at ClosePoly, not at the end.
        ASSERT_EQ(t.List.Count(), 1);
    }
    // Counted again after the agent is gone: the closed polyline must not arrive a second time.
    ASSERT_EQ(t.List.Count(), 1);
    TGksLwPolyline* p = t.Poly(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsClosed());
    // The edge from (0, 50) back to (0, 0) comes from the closed flag, so there is no fifth
    // vertex.
    ASSERT_EQ(p->GetPointCount(), 4);
    ExpectPoint(p->GetPoint(0), {0, 0}, 0);
    ExpectPoint(p->GetPoint(2), {100, 50}, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->GetBulge(i), 0.0);
}

TEST(TShapeListAgentTest, DegeneratePolylinesAreDropped)
{
    // A polyline needs two vertices and some extent. In "tiny" there are two vertices, but they
    // lie about 0.007 apart, and it is dropped as well. In "ended by Go" each Go starts afresh,
    // which leaves three polylines of one vertex.
    const struct {
        const char* name;
        std::function<void(TShapeListAgent&)> draw;
    } cases[] = {
        {"one vertex", [](TShapeListAgent& a) { a.Go(0, 0); a.ClosePoly(); }},
        {"Go only, ended by the agent", [](TShapeListAgent& a) { a.Go(5, 5); }},
        {"tiny", [](TShapeListAgent& a) { a.Go(0, 0); a.Line(0.005, 0.005); a.ClosePoly(); }},
        {"ended by Go", [](TShapeListAgent& a) { a.Go(0, 0); a.Go(10, 10); a.Go(20, 20); }},
        {"ended by Circle", [](TShapeListAgent& a) { a.Go(0, 0); a.Circle(1, 1, 1); }},
    };
    for (const auto& c : cases) {
        TTarget t;
        {
            TShapeListAgent a(&t.List);
            c.draw(a);
        }
        // The kinds are checked instead of the count because the last case rightly leaves its
        // circle in the list.
        for (TGksShape* s : t.List)
            EXPECT_NE(s->GetKind(), TGksShapeKind::LwPolyline) << c.name;
    }
}

TEST(TShapeListAgentTest, CurrentPositionChangesOnlyByGo)
{
    TTarget t;
    {
        TShapeListAgent a(&t.List);
        a.Go(10, 10);
        a.Line(20, 10);
        a.ClosePoly();
        a.Line(30, 30);   // opens at the last Go point, not at (20, 10)
    }
    // The first polyline has just two vertices, (10, 10) and (20, 10), and is kept although
    // closed; the second arrives when the agent ends.
    ASSERT_EQ(t.List.Count(), 2);
    ExpectPoint(t.Poly(1)->GetPoint(0), {10, 10}, 0);
    ExpectPoint(t.Poly(1)->GetPoint(1), {30, 30}, 0);
    EXPECT_FALSE(t.Poly(1)->IsClosed());   // handed over open at the end

    TTarget first;
    {
        TShapeListAgent a(&first.List);
        a.Line(5, 5);   // the first call opens at (0, 0)
    }
    ASSERT_EQ(first.List.Count(), 1);
    ExpectPoint(first.Poly(0)->GetPoint(0), {0, 0}, 0);
}

TEST(TShapeListAgentTest, RoundAppendsArcsByIncludedAngle)
{
    TTarget t;
    {
        TShapeListAgent a(&t.List);
        // Go returns an agent, so calls can be chained. Each further Go ends the polyline before
        // it, and the third one is handed over by the end of the agent.
        a.Go(0, 0)->Round(10, 0, 180);
        a.Go(0, 0)->Round(10, 0, -90);
        a.Go(0, 0)->Line(10, 0)->Round(10, 10, 90)->Line(0, 10);
    }
    ASSERT_EQ(t.List.Count(), 3);
    // Half circle counter-clockwise: bulge tan(180/4) = 1.
    TGksLwPolyline* half = t.Poly(0);
    ASSERT_EQ(half->GetPointCount(), 2);
    EXPECT_NEAR(half->GetBulge(0), 1.0, 1e-12);
    ExpectPoint(half->GetPoint(1), {10, 0}, 1e-12);
    // The chord from (0, 0) to (10, 0) is the diameter of a half circle, which puts the centre at
    // (5, 0) with radius 5.
    const TGksSegment seg = half->GetSegment(0);
    EXPECT_TRUE(seg.IsArc);
    ExpectPoint(seg.Center, {5, 0}, 1e-9);
    EXPECT_NEAR(seg.Radius, 5, 1e-9);
    // A negative angle turns clockwise.
    EXPECT_NEAR(t.Poly(1)->GetBulge(0), -std::tan(Pi / 8), 1e-12);
    // Round starts at the polyline's end point.
    TGksLwPolyline* mixed = t.Poly(2);
    // A bulge belongs to the segment that starts at its vertex. The arc from (10, 0) to (10, 10)
    // therefore sits at index 1, with tan(90/4 degrees) = 0.414, between two straight segments of
    // bulge 0.
    ASSERT_EQ(mixed->GetPointCount(), 4);
    EXPECT_EQ(mixed->GetBulge(0), 0.0);
    EXPECT_NEAR(mixed->GetBulge(1), std::tan(Pi / 8), 1e-12);
    EXPECT_EQ(mixed->GetBulge(2), 0.0);
}

TEST(TShapeListAgentTest, CloseDropsARepeatedFirstVertex)
{
    TTarget t;
    {
        TShapeListAgent a(&t.List);
        a.Go(0, 0)->Line(10, 0)->Line(10, 10)->Line(0, 0);
        a.ClosePoly();
    }
    ASSERT_EQ(t.List.Count(), 1);
    // The fourth vertex repeats (0, 0). Kept, it would give the closed polyline an edge of no
    // length, so three vertices remain.
    EXPECT_EQ(t.Poly(0)->GetPointCount(), 3);
    EXPECT_TRUE(t.Poly(0)->IsClosed());
}

TEST(TShapeListAgentTest, OrderOfHandOver)
{
    TTarget circle;
    {
        TShapeListAgent a(&circle.List);
        a.Go(0, 0);
        a.Line(10, 0);
        a.Circle(50, 50, 5);
    }
    // Circle ends the open polyline before adding itself, which keeps the list in drawing order.
    ASSERT_EQ(circle.List.Count(), 2);
    EXPECT_EQ(circle.List.Items(0)->GetKind(), TGksShapeKind::LwPolyline);
    auto* c = dynamic_cast<TGksCircle*>(circle.List.Items(1));
    ASSERT_NE(c, nullptr);
    ExpectPoint(c->GetCenterPoint(), {50, 50}, 0);
    EXPECT_EQ(c->GetRadius(), 5);

    TTarget added;
    {
        TShapeListAgent a(&added.List);
        a.Go(0, 0);
        a.Line(10, 0);
        auto* line = new TGksLine({0, 0}, {5, 5});
        // The pointer owns the reference alone. The line behind it passes to the list with Add and
        // is freed by `added`.
        std::unique_ptr<QObject> ref(SR(line));
        a.Add(ref.get());
        // A shape listed once only, however often it is added.
        a.Add(ref.get());
        ASSERT_EQ(added.List.Count(), 1);
        EXPECT_NE(a.OpenPoly(), nullptr);   // the polyline stays open
    }
    // Unlike Circle, Add leaves the open polyline alone, so the line comes first although it was
    // drawn later.
    ASSERT_EQ(added.List.Count(), 2);
    EXPECT_EQ(added.List.Items(0)->GetKind(), TGksShapeKind::Line);
    EXPECT_EQ(added.List.Items(1)->GetKind(), TGksShapeKind::LwPolyline);
    EXPECT_FALSE(added.Poly(1)->IsClosed());
}

TEST(TShapeListAgentTest, AddRejectsWhatIsNoShape)
{
    TTarget t;
    TShapeListAgent a(&t.List);
    EXPECT_THROW(a.Add(static_cast<QObject*>(nullptr)), std::invalid_argument);
    QObject plain;
    // A QObject that is no reference is refused like null, and so is a reference to something
    // other than a shape.
    EXPECT_THROW(a.Add(&plain), std::invalid_argument);
    TGksShapeList notAShape;
    std::unique_ptr<QObject> ref(SR(&notAShape));
    EXPECT_THROW(a.Add(ref.get()), std::invalid_argument);
    EXPECT_EQ(t.List.Count(), 0);
}

TEST(TShapeListAgentTest, GroupsArePlacedAsTransformedCopies)
{
    TTarget t;
    {
        TShapeListAgent a(&t.List);
        // The agent owns the group it returns, so the raw pointer is not deleted here and is valid
        // no longer than `a`.
        TOwnerShapesListAgent* g = a.NewShapes();
        g->Go(10, 0);
        g->Line(20, 0);
        g->Circle(10, 0, 1);   // ends the polyline into the group's own list
        EXPECT_EQ(t.List.Count(), 0);

        // The arguments after the target are the shift in x and y, the angle in degrees and the
        // scale.
        g->AddTo(a, 0, 0, 0, 1);
        g->AddTo(a, 100, 50, 90, 2);
        EXPECT_EQ(g->ShapeList()->Count(), 2);   // the group keeps its shapes

        TOwnerShapesListAgent* unplaced = a.NewShapes();
        unplaced->Go(0, 0)->Line(1, 1);
        unplaced->Circle(0, 0, 3);
    }
    // Two copies of the two shapes; the groups' own shapes never arrive.
    ASSERT_EQ(t.List.Count(), 4);
    ExpectPoint(t.Poly(0)->GetPoint(0), {10, 0}, 1e-12);
    ExpectPoint(t.Poly(0)->GetPoint(1), {20, 0}, 1e-12);
    // Rotated by 90 degrees about the origin, scaled by 2, then moved.
    TGksLwPolyline* placed = t.Poly(2);
    ASSERT_NE(placed, nullptr);
    // The vertex (10, 0) is scaled to (20, 0), turned to (0, 20) and moved to (100, 70). Moving
    // before turning would give another point.
    ExpectPoint(placed->GetPoint(0), {100, 70}, 1e-9);
    ExpectPoint(placed->GetPoint(1), {100, 90}, 1e-9);
    auto* circle = dynamic_cast<TGksCircle*>(t.List.Items(3));
    ASSERT_NE(circle, nullptr);
    ExpectPoint(circle->GetCenterPoint(), {100, 70}, 1e-9);
    EXPECT_NEAR(circle->GetRadius(), 2, 1e-12);
}

TEST(TShapeListAgentTest, GroupPlacementEndsTheGroupsOpenPolylineOnly)
{
    TTarget t;
    {
        TShapeListAgent a(&t.List);
        a.Go(0, 0)->Line(0, 10);   // open in the target
        TOwnerShapesListAgent* g = a.NewShapes();
        g->Go(0, 0)->Line(5, 0);   // still open in the group
        // The group's own polyline has to be finished first, or the copy would miss it. Its end
        // (5, 0) then lands at (6, 1).
        g->AddTo(a, 1, 1, 0, 1);
        EXPECT_NE(a.OpenPoly(), nullptr);
        ASSERT_EQ(t.List.Count(), 1);   // only the copy so far
        ExpectPoint(t.Poly(0)->GetPoint(1), {6, 1}, 1e-12);
    }
    ASSERT_EQ(t.List.Count(), 2);
}

TEST(TShapeListAgentTest, GroupPlacedIntoItselfAddsOneCopy)
{
    TTarget t;
    {
        TShapeListAgent a(&t.List);
        TOwnerShapesListAgent* g = a.NewShapes();
        g->Circle(0, 0, 1);
        // Source and target are the same list here, so the copying must stop at the shapes present
        // at the start; otherwise it would go on to copy its own copies.
        g->AddTo(*g, 10, 0, 0, 1);
        EXPECT_EQ(g->ShapeList()->Count(), 2);
        // Nested groups belong to the group that made them.
        TOwnerShapesListAgent* inner = g->NewShapes();
        inner->Circle(5, 5, 1);
        inner->AddTo(*g, 0, 0, 0, 1);
        g->AddTo(a, 0, 0, 0, 1);
    }
    // The circle, its shifted copy and the copy of the inner group's circle.
    EXPECT_EQ(t.List.Count(), 3);
}

TEST(TShapeListAgentTest, ShapeListReferenceNamesTheTarget)
{
    TTarget t;
    TShapeListAgent a(&t.List);
    EXPECT_EQ(a.ShapeList(), &t.List);
    // Read as a Qt property, the way a script reaches it.
    QObject* ref = a.property("ShapeList").value<QObject*>();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(Unwrap<TGksShapeList>(ref), &t.List);
    // As a child of the agent the reference is deleted with it, so the test must not delete it.
    EXPECT_EQ(ref->parent(), &a);
    EXPECT_EQ(a.property("ShapeList").value<QObject*>(), ref);   // one reference per agent
}

TEST(TShapeListAgentTest, ScriptsChainCallsOnTheReturnedAgents)
{
    TTarget t;
    {
        QJSEngine engine;
        auto agent = std::make_unique<TShapeListAgent>(&t.List);
        // Without this the engine could take an object without a parent for its own and delete
        // what the unique_ptr also deletes.
        QJSEngine::setObjectOwnership(agent.get(), QJSEngine::CppOwnership);
        engine.globalObject().setProperty("shapes", engine.newQObject(agent.get()));
        const QJSValue r = engine.evaluate(
            "shapes.Go(0, 0).Line(100, 0).Round(100, 50, 180).Line(0, 50);"
            "shapes.ClosePoly();"
            "var g = shapes.NewShapes(); g.Circle(0, 0, 2); g.AddTo(shapes, 10, 10, 0, 1);"
            "shapes.CurPoly.Line(3, 4);"
            "typeof shapes.ShapeList");
        ASSERT_FALSE(r.isError()) << r.toString().toStdString();
        EXPECT_EQ(r.toString(), "object");
        // The agent goes first, while the engine still holds wrappers for it and its group; the
        // collection that follows must cope with both being gone. This is also when the polyline
        // begun through CurPoly is handed over.
        agent.reset();
        engine.collectGarbage();
    }
    // The closed polyline, the circle placed from the group and the open polyline, in that order.
    ASSERT_EQ(t.List.Count(), 3);
    EXPECT_TRUE(t.Poly(0)->IsClosed());
    EXPECT_EQ(t.Poly(0)->GetPointCount(), 4);
    EXPECT_NEAR(t.Poly(0)->GetBulge(1), 1.0, 1e-12);
    EXPECT_EQ(t.List.Items(1)->GetKind(), TGksShapeKind::Circle);
    // CurPoly.Line opened at the last Go point, (0, 0), so (3, 4) is the second vertex.
    ExpectPoint(t.Poly(2)->GetPoint(1), {3, 4}, 0);
}
