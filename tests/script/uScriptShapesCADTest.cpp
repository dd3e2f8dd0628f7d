/*
 * Checks the object that scripts know as "CAD": it makes shapes behind references, fills polylines
 * with points, arcs and regular polygons, shows messages and frees what a script made. The earlier
 * tests call TCADUtils straight from C++ and play the script's part, holding each reference in a
 * unique_ptr and freeing the shape through FreeAndNilObject. The last two run real scripts in a
 * TMScriptHost together with a TShapeListAgent. The ownership rule behind them is that a new shape
 * belongs to the script until a list takes it, and from then on to the list's owner.
 */
#include "script/uScriptShapesCAD.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/script/ScriptAuto.h"
#include "support/GeometryAsserts.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pds;
using namespace pds::host;
using testsupport::ExpectPoint;

namespace {

// A polyline made through "CAD" with its automation reference; freed
// through FreeAndNilObject as a script would.
struct TScriptPoly {
    // Held by reference, so the TCADUtils must be declared before the TScriptPoly and outlive it.
    TCADUtils& CAD;
    std::unique_ptr<QObject> Ref;
    explicit TScriptPoly(TCADUtils& cad) : CAD(cad), Ref(cad.NewPolyline()) {}
    // The body of the destructor runs before the members go, so Ref is still alive when the shape
    // behind it is freed. FreeAndNilObject leaves the reference itself, which the unique_ptr then
    // deletes.
    ~TScriptPoly() { CAD.FreeAndNilObject(Ref.get()); }
    TGksLwPolyline& Poly() const { return *Unwrap<TGksLwPolyline>(Ref.get()); }
};

} // namespace

TEST(TCADUtilsTest, NewShapesAreKernelShapesBehindReferences)
{
    TCADUtils cad;
    std::unique_ptr<QObject> circle(cad.NewCircle());
    std::unique_ptr<QObject> text(cad.NewText());
    ASSERT_NE(Unwrap<TGksCircle>(circle.get()), nullptr);
    EXPECT_EQ(Unwrap<TGksCircle>(circle.get())->GetRadius(), 0.0);
    ASSERT_NE(Unwrap<TGksText>(text.get()), nullptr);
    // A reference also answers for a base class of its shape.
    EXPECT_NE(Unwrap<TGksShape>(text.get()), nullptr);
    cad.FreeAndNilObject(circle.get());
    cad.FreeAndNilObject(text.get());

    TScriptPoly p(cad);
    EXPECT_EQ(p.Poly().GetPointCount(), 0);
}

TEST(TCADUtilsTest, NewEllipseTakesTheAxisRatioAsAbsolute)
{
    TCADUtils cad;
    // The two half axes are 20 and 10, or 20 and -10, and both pairs must give the ratio 0.5 and
    // the same ellipse. With the sign kept, the point at Pi / 2 would lie at y = 2 - 10 = -8
    // instead of 12.
    for (double axisY : {10.0, -10.0}) {
        std::unique_ptr<QObject> ref(cad.NewEllipse(1, 2, 20, axisY));
        auto* e = Unwrap<TGksPolyBezier>(ref.get());
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsEllipse());
        EXPECT_TRUE(e->IsClosed());
        EXPECT_DOUBLE_EQ(e->GetEllipse().Ratio, 0.5);
        ExpectPoint(e->PointAtParam(0), {21, 2}, 1e-12);
        ExpectPoint(e->PointAtParam(Pi / 2), {1, 12}, 1e-12);
        const TRect2D box = e->GetBoundBox();
        // The arguments are half axes, hence a box of twice 20 by twice 10.
        EXPECT_NEAR(box.Width(), 40, 1e-6);
        EXPECT_NEAR(box.Height(), 20, 1e-6);
        cad.FreeAndNilObject(ref.get());
    }
}

TEST(TCADUtilsTest, PointsAndEvalPoint)
{
    TCADUtils cad;
    const QVariantMap ip = cad.Point(2.5, -3.5);
    // Halves are rounded to the even neighbour: 2.5 gives 2 and -3.5 gives -4.
    EXPECT_EQ(ip.value("X").toInt(), 2);
    EXPECT_EQ(ip.value("Y").toInt(), -4);
    EXPECT_EQ(ip.value("X").typeId(), QMetaType::Int);
    // Point2D keeps the fractions that Point rounds away.
    const QVariantMap dp = cad.Point2D(1.25, -7.5);
    EXPECT_EQ(dp.value("X").toDouble(), 1.25);
    EXPECT_EQ(dp.value("Y").toDouble(), -7.5);

    // Angles are degrees counter-clockwise from the positive X axis with Y pointing up, so 90
    // leads from the origin to (0, 10).
    ExpectPoint(TCADUtils::EvalPoint2D(0, 0, 10, 90), {0, 10}, 1e-12);
    ExpectPoint(TCADUtils::EvalPoint2D(5, 5, 2, 180), {3, 5}, 1e-12);
    ExpectPoint(TCADUtils::EvalPoint2D(0, 0, 1, -90), {0, -1}, 1e-12);
    const QVariantMap e = cad.EvalPoint(0, 0, 10, 90);
    EXPECT_NEAR(e.value("X").toDouble(), 0, 1e-12);
    EXPECT_NEAR(e.value("Y").toDouble(), 10, 1e-12);
}

TEST(TCADUtilsTest, AddPointAddPoint2AndAddArc)
{
    TCADUtils cad;
    TScriptPoly p(cad);
    cad.AddPoint(p.Ref.get(), 0, 0);
    // The bulge is stored with the new vertex and bends the segment that leaves it, here (10, 0)
    // to (20, 0), not the one that arrives.
    cad.AddPoint2(p.Ref.get(), 10, 0, 0.5);
    cad.AddPoint(p.Ref.get(), 20, 0);
    ASSERT_EQ(p.Poly().GetPointCount(), 3);
    EXPECT_EQ(p.Poly().GetBulge(0), 0.0);
    EXPECT_EQ(p.Poly().GetBulge(1), 0.5);

    TScriptPoly arc(cad);
    cad.AddArc(arc.Ref.get(), 10, 0, 0, 10, -10, 0);   // upper half circle, counter-clockwise
    // The middle point (0, 10) fixes the bulge and is not stored as a vertex.
    ASSERT_EQ(arc.Poly().GetPointCount(), 2);
    EXPECT_NEAR(arc.Poly().GetBulge(0), 1.0, 1e-12);
    ExpectPoint(arc.Poly().GetPoint(1), {-10, 0}, 1e-12);

    EXPECT_THROW(cad.AddPoint(nullptr, 1, 1), std::invalid_argument);
    std::unique_ptr<QObject> circle(cad.NewCircle());
    EXPECT_THROW(cad.AddArcWithAng(circle.get(), 0, 0, 1, 0, 90), std::invalid_argument);
    // The refused call did not take the circle over, so it still has to be freed.
    cad.FreeAndNilObject(circle.get());
}

TEST(TCADUtilsTest, AddArcWithAngRunsThroughTheMiddleAngle)
{
    // The sign of end minus start gives the direction: 0 to 90 bends by +tan(22.5 degrees), 90 to
    // 0 by the negative. The case 180 to 360 sweeps +180 degrees and has bulge 1.
    const struct {
        double start, end;
        TPoint2D s, e;
        double bulge;
    } cases[] = {
        {0, 90, {10, 0}, {0, 10}, std::tan(Pi / 8)},
        {90, 0, {0, 10}, {10, 0}, -std::tan(Pi / 8)},
        {-90, 90, {0, -10}, {0, 10}, 1.0},
        {180, 360, {-10, 0}, {10, 0}, 1.0},
    };
    for (const auto& c : cases) {
        TGksLwPolyline poly;
        // This overload takes the polyline itself, so no reference is needed.
        TCADUtils::AddArcWithAng(poly, 0, 0, 10, c.start, c.end);
        ASSERT_EQ(poly.GetPointCount(), 2) << c.start << " " << c.end;
        ExpectPoint(poly.GetPoint(0), c.s, 1e-9);
        ExpectPoint(poly.GetPoint(1), c.e, 1e-9);
        EXPECT_NEAR(poly.GetBulge(0), c.bulge, 1e-9) << c.start << " " << c.end;
        const TArc2D arc = poly.GetSegment(0).Arc();
        // The end points alone would not tell the lower half circle from the upper one. For 180 to
        // 360 the middle angle is 270, and the arc must pass through (0, -10).
        const double mid = (c.start + c.end) / 2 * Pi / 180;
        ExpectPoint(arc.MidPoint(), {10 * std::cos(mid), 10 * std::sin(mid)}, 1e-9);
    }
    // Appended after what the polyline holds, away from the centre.
    TGksLwPolyline poly;
    poly.AddPoint(100, 100);
    TCADUtils::AddArcWithAng(poly, 100, 50, 5, 0, 90);
    // The start of the arc becomes a vertex of its own, joined to (100, 100) by a straight
    // segment.
    ASSERT_EQ(poly.GetPointCount(), 3);
    ExpectPoint(poly.GetPoint(1), {105, 50}, 1e-12);
    ExpectPoint(poly.GetPoint(2), {100, 55}, 1e-12);
}

TEST(TCADUtilsTest, AddRegPolygonReplacesThePointsByAClosedPolygon)
{
    TCADUtils cad;
    TScriptPoly p(cad);
    cad.AddPoint(p.Ref.get(), 500, 500);
    cad.AddPoint(p.Ref.get(), 600, 500);
    // The two points added before are discarded, and the polygon is built about the origin.
    cad.AddRegPolygon(p.Ref.get(), 10, 4);
    const TGksLwPolyline& poly = p.Poly();
    EXPECT_TRUE(poly.IsClosed());
    ASSERT_EQ(poly.GetPointCount(), 4);
    // The size given is the side length, not the radius. The radius follows as half a side over
    // sin(Pi / n), and the vertices run counter-clockwise from the one straight above the centre.
    const double r = 5 / std::sin(Pi / 4);   // 7.0711
    ExpectPoint(poly.GetPoint(0), {0, r}, 1e-12);
    ExpectPoint(poly.GetPoint(1), {-r, 0}, 1e-12);
    ExpectPoint(poly.GetPoint(2), {0, -r}, 1e-12);
    ExpectPoint(poly.GetPoint(3), {r, 0}, 1e-12);
    EXPECT_NEAR(poly.GetPoint(0).Y, 7.0711, 1e-4);
    // Four sides of 10, which confirms the reading of the size as a side.
    EXPECT_NEAR(poly.Length(), 40, 1e-9);

    TGksLwPolyline one;
    one.AddPoint(1, 1);
    MakeRegPolygon(one, 10, 1);
    // One side makes no polygon, but the old point is still removed and the polyline closed.
    EXPECT_EQ(one.GetPointCount(), 0);
    EXPECT_TRUE(one.IsClosed());

    TGksLwPolyline two;
    MakeRegPolygon(two, 10, 2);
    // For two sides sin(Pi / 2) is 1 and the radius 5, so the polygon is a line of length 10,
    // there and back.
    ASSERT_EQ(two.GetPointCount(), 2);
    ExpectPoint(two.GetPoint(0), {0, 5}, 1e-12);
    ExpectPoint(two.GetPoint(1), {0, -5}, 1e-12);
    EXPECT_TRUE(two.IsClosed());

    // Script numbers for the side count are rounded as integers.
    TScriptPoly hex(cad);
    cad.AddRegPolygon(hex.Ref.get(), 1, 5.6);
    // 5.6 sides become 6.
    EXPECT_EQ(hex.Poly().GetPointCount(), 6);

    // A side count no drawing needs is refused before the points are touched.
    TGksLwPolyline kept;
    kept.AddPoint(1, 1);
    EXPECT_THROW(MakeRegPolygon(kept, 1, MaxRegPolygonSides + 1), std::invalid_argument);
    EXPECT_EQ(kept.GetPointCount(), 1);
    // The limit applies to the side count even when a single vertex with a small index is asked
    // for.
    EXPECT_THROW(TCADUtils::RegPolygonPoint(0, 0, 1, 2000000000, 5), std::invalid_argument);

    // A side count of 0 or less gives an empty closed polyline, no failure.
    TGksLwPolyline none;
    MakeRegPolygon(none, 10, 0);
    EXPECT_EQ(none.GetPointCount(), 0);
    MakeRegPolygon(none, 10, -3);
    EXPECT_EQ(none.GetPointCount(), 0);
}

TEST(TCADUtilsTest, EvalRegPolygonsPt)
{
    // For four sides of 10 the radius is 7.07. Index 0 lies at y = 57.07 and gives 57; index 1
    // lies at x = 92.93 and gives 93.
    const struct {
        double cx, cy, side;
        int n, idx;
        TIntPoint out;
    } cases[] = {
        {100, 50, 10, 4, 0, {100, 57}},
        {100, 50, 10, 4, 1, {93, 50}},
        {100, 50, 10, 4, 2, {100, 43}},
        {100, 50, 10, 4, 3, {107, 50}},
        {100, 50, 10, 4, 4, {100, 50}},    // outside: the centre
        {100, 50, 10, 4, -1, {100, 50}},
        {100.4, 49.6, 10, 4, 9, {100, 50}},  // the centre rounded too
        // Halves go to the even neighbour: R = 0.5 for two sides of length 1.
        {0, 2, 1, 2, 0, {0, 2}},             // 2.5 -> 2
        {0, 3, 1, 2, 0, {0, 4}},             // 3.5 -> 4
        {0, 2, 1, 2, 1, {0, 2}},             // 1.5 -> 2
        {0, 0, 10, 0, 0, {0, 0}},            // no vertices
    };
    for (const auto& c : cases) {
        const TIntPoint p = TCADUtils::RegPolygonPoint(c.cx, c.cy, c.side, c.n, c.idx);
        EXPECT_EQ(p, c.out) << c.cx << "," << c.cy << " n=" << c.n << " idx=" << c.idx << " got " << p.X << ","
                            << p.Y;
    }
    TCADUtils cad;
    // The call made by scripts returns the same point as a map with X and Y.
    const QVariantMap m = cad.EvalRegPolygonsPt(100, 50, 10, 4, 1);
    EXPECT_EQ(m.value("X").toInt(), 93);
    EXPECT_EQ(m.value("Y").toInt(), 50);
}

TEST(TCADUtilsTest, MessagesGoToTheUserOrTheDeveloper)
{
    TCADUtils cad;
    TMessageRecorder messages;
    TTraceRecorder traces;
    cad.ShowMessage(QStringLiteral("尺寸错误"));
    cad.ShowMessage(QString());
    cad.Cerr(QStringLiteral("debug only"));
    // The empty text is shown as well and counts as a message, while the text given to Cerr goes
    // to the trace and does not appear here.
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0].Text, QStringLiteral("尺寸错误"));
    EXPECT_EQ(messages.Messages()[0].Flags, 0);
    EXPECT_EQ(messages.Messages()[1].Text, QString());
    EXPECT_EQ(traces.Traces(), QStringList{"debug only"});
}

TEST(TCADUtilsTest, FreeAndNilObjectFreesOnlyWhatTheScriptMade)
{
    TCADUtils cad;
    // Null is accepted quietly here, whereas AddPoint throws on it.
    cad.FreeAndNilObject(nullptr);

    // Point lists: made here, freed here (LeakSanitizer checks the rest).
    TScriptPoints* points = cad.NewPoints();
    points->Add(1.0, 2.0);
    // The point list is itself the QObject, not a shape behind a reference. It is deleted by this
    // call, and nothing may delete it again.
    cad.FreeAndNilObject(points);

    // Objects of the system are left alone.
    QObject plain;
    // Both this object and `cad` live on the stack, so an attempt to delete them would be fatal.
    cad.FreeAndNilObject(&plain);
    cad.FreeAndNilObject(&cad);
    TGksShapeList target;
    QObject owner;
    QObject* ownedRef = SR(&target);
    // A parent marks the reference as someone else's. `owner` deletes it later, and the list
    // behind it must stay usable.
    ownedRef->setParent(&owner);
    cad.FreeAndNilObject(ownedRef);
    EXPECT_EQ(target.Count(), 0);

    // A QObject handed to the script.
    auto* handed = new QObject;
    QPointer<QObject> watch(handed);
    // Marks the object as the script's own. Without the mark it would be left alone like `plain`
    // above.
    TCADUtils::HandToScript(handed);
    cad.FreeAndNilObject(handed);
    // QPointer turns null when its object is destroyed.
    EXPECT_TRUE(watch.isNull());

    // A shape list behind a reference of the script's own.
    std::unique_ptr<QObject> listRef(SR(new TGksShapeList));
    cad.FreeAndNilObject(listRef.get());
}

#include "host/script/Mscripts.h"
#include "script/uScriptShapesAgents.h"

// What a script does with "CAD" and the agent, run in a script host: the
// references cross the script boundary and back, wrong arguments become
// script errors, and nothing the garbage collector does frees an object
// twice or leaks one.
TEST(TCADUtilsTest, ScriptUsesCADWithTheAgent)
{
    // The list hands its shapes to whoever holds it, so this guard frees them even if an assertion
    // leaves the test early.
    struct TFree {
        TGksShapeList& L;
        ~TFree() { L.FreeShapes(); }
    };
    TGksShapeList target;
    TFree freeTarget{target};
    {
        TMScriptHost host;
        // The flag decides who deletes the object: the host takes over the new TCADUtils, while
        // the agent stays with its unique_ptr.
        host.AddObject("CAD", new TCADUtils, true);
        auto agent = std::make_unique<TShapeListAgent>(&target);
        host.AddObject("shapes", agent.get(), false);
        // Of what `build` makes, the polygon and the ellipse go to the list. The circle and the
        // first point list are freed by the script, and the group is never placed.
        host.AddCode(
            "function build() {\n"
            "  var p = CAD.NewPolyline(); CAD.AddRegPolygon(p, 10, 4); shapes.Add(p);\n"
            "  var c = CAD.NewCircle(); CAD.FreeAndNilObject(c);\n"
            "  var e = CAD.NewEllipse(0, 0, 5, 2); shapes.Add(e);\n"
            "  var pts = CAD.NewPoints(); pts.Add(1, 2); pts.Add(3, 4); var n = pts.Count(); CAD.FreeAndNilObject(pts);\n"
            "  var lost = CAD.NewPoints(); lost = null;\n"     // left to the garbage collector
            "  var g = shapes.NewShapes(); g.Circle(0, 0, 1); g = null;\n"
            "  var q = CAD.EvalRegPolygonsPt(100, 50, 10, 4, 1); var v = CAD.EvalPoint(0, 0, 10, 90);\n"
            "  return [n, q.X, q.Y, Math.round(v.Y)].join(',');\n"
            "}\n"
            "function more() { var g2 = shapes.NewShapes(); g2.Circle(5, 5, 1); g2.AddTo(shapes, 0, 0, 0, 1); }\n"
            "function wrong() {\n  CAD.AddPoint(shapes, 1, 1);\n}\n"
            "function caught() { try { CAD.AddRegPolygon(null, 1, 3); } catch (e) { return e.message; } }\n",
            "objects.js");
        // Two points counted, vertex 1 of the square at (93, 50), and the point 10 above the
        // origin.
        EXPECT_EQ(host.Run("build").toString(), "2,93,50,10");
        host.Engine().collectGarbage();
        // The group survived the collection: it is the agent's.
        host.Run("more");
        try {
            host.Run("wrong");
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "a wrong argument raised nothing";
        } catch (const EScriptError& e) {
            EXPECT_EQ(e.Message(), "AddPoint: the first argument is not a polyline");
            EXPECT_EQ(e.Line(), 13);   // the line of the call
        }
        EXPECT_EQ(host.Run("caught").toString(), "AddRegPolygon: the first argument is not a polyline");
        // The agent is deleted while the engine still knows it; the collection after that must not
        // reach for it again.
        agent.reset();
        host.Engine().collectGarbage();
    }
    // The polygon, the ellipse and the circle that `more` placed. The circle drawn in `build`
    // stayed in its group.
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Items(0)->GetKind(), TGksShapeKind::LwPolyline);
    EXPECT_EQ(target.Items(1)->GetKind(), TGksShapeKind::PolyBezier);
    EXPECT_EQ(target.Items(2)->GetKind(), TGksShapeKind::Circle);
}

// Freeing, adding and keeping references the way a careless script does must
// neither free a shape twice, nor free one a list owns, nor reach a freed one.
TEST(TCADUtilsTest, ReferencesOfFreedOrHandedOverShapesAreSafe)
{
    struct TFree {
        TGksShapeList& L;
        ~TFree() { L.FreeShapes(); }
    };
    TGksShapeList target;
    // FreeShapes is also called by hand further down, so the list has to be empty after that call
    // for this second one to do no harm.
    TFree freeTarget{target};
    TMScriptHost host;
    host.AddObject("CAD", new TCADUtils, true);
    // `kept` is a global of the script, so its reference lives on after the run, the agent and
    // finally the shape.
    host.AddCode(
        "var kept;\n"
        "function message(f) { try { f(); return 'ok'; } catch (e) { return e.message; } }\n"
        "function first(shapes) {\n"
        "  var c = CAD.NewCircle(); c.SetRadius(1); shapes.Add(c); CAD.FreeAndNilObject(c);\n"   // the list owns it: not freed
        "  var p = CAD.NewPolyline(); CAD.FreeAndNilObject(p); CAD.FreeAndNilObject(p);\n"
        "  var afterFree = message(function () { CAD.AddPoint(p, 1, 2); });\n"
        "  var g = shapes.NewShapes(); var d = CAD.NewCircle(); d.SetRadius(2); g.Add(d); shapes.Add(d);\n"   // one owner only
        "  var lost = CAD.NewText(); lost = null;\n"   // dropped: freed with its reference
        "  kept = CAD.NewPolyline(); CAD.AddPoint(kept, 0, 0); CAD.AddPoint(kept, 10, 0); shapes.Add(kept);\n"
        "  CAD.AddPoint(kept, 10, 10);\n"   // still the script's to build during the run
        "  return afterFree;\n"
        "}\n"
        "function second() { return message(function () { CAD.AddPoint(kept, 5, 5); }); }\n",
        "careless.js");
    {
        TShapeListAgent agent(&target);
        // The agent is on the stack, so the engine must never take it for its own to delete.
        QJSEngine::setObjectOwnership(&agent, QJSEngine::CppOwnership);
        EXPECT_EQ(host.Run("first", {host.Object(&agent)}).toString(),
                  "AddPoint: the first argument is not a polyline");
    }
    // Circle `c` and polyline `kept`. The circle `d` went to the group first, so the later
    // shapes.Add(d) adds nothing, and the group takes it along when the agent ends.
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0)->GetKind(), TGksShapeKind::Circle);
    EXPECT_EQ(target.Items(1)->GetKind(), TGksShapeKind::LwPolyline);
    // The third point was added after the hand-over and still shows, so the list holds the very
    // shape the reference names and not a copy.
    EXPECT_EQ(static_cast<TGksLwPolyline*>(target.Items(1))->GetPointCount(), 3);
    // The caller frees what it got; the script's reference kept from the run
    // names nothing any more.
    target.FreeShapes();
    EXPECT_EQ(host.Run("second").toString(), "AddPoint: the first argument is not a polyline");
    // Collecting `kept`'s reference must not free its shape a second time.
    host.Engine().collectGarbage();
}
