// What a shape script cannot make: a number that is not finite, a circle
// without a radius, an ellipse without an axis, a polygon of fewer than three
// sides, an arc of more than a full turn. Each is a script error naming the
// function, the value, the script file and the line; full turns are circles.
#include "ScriptTestSupport.h"

#include "host/gks/Cadgks.h"
#include "host/script/Mscripts.h"
#include "script/uScriptShapes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pds::testing {
namespace {

using host::EScriptError;
using host::TGksShapeList;

struct TOutline {
    TGksShapeList List;
    ~TOutline() { List.FreeShapes(); }
};

// A script whose "CalcGksShapes" runs `body` on line BodyLine, with a
// dimension object d and a new polyline p at hand.
constexpr int BodyLine = 6;
QString OutlineScript(const QString& name, const QString& body)
{
    const QString stubs = ContractStubs().remove("function CalcGksShapes(shapes) {}\n");
    return WriteScript(name, "function DimensionsInitial() {}\n" + stubs +
                                 "function CalcGksShapes(shapes) {\n"
                                 "  var d = {Width: 10}, p = CAD.NewPolyline();\n" +
                                 body + "\n}\n");
}

class ScriptRefusals : public ScriptUnitTest {};

TEST_F(ScriptRefusals, NonFiniteAndDegenerateArgumentsAreScriptErrorsWithTheirPlace)
{
    struct TCase {
        const char* Body;
        const char* Message;
    };
    const TCase cases[] = {
        // a misspelt member reads as undefined, which arrives as NaN
        {"shapes.Go(d.Widht, 0);", "Go: X is NaN, not a finite number"},
        {"shapes.Line(0, 1 / 0);", "Line: Y is Infinity, not a finite number"},
        {"shapes.Go(0, 0).Line(-1 / 0, 0);", "Line: X is -Infinity, not a finite number"},
        {"shapes.Go(0, 0).Round(10, 0, d.Angel);", "Round: Angle is NaN"},
        {"shapes.Round(10, d.Y, 90);", "Round: Y is NaN"},
        {"shapes.Circle(0, 0, d.R);", "Circle: R is NaN"},
        {"var g = shapes.NewShapes(); g.Circle(0, 0, 1); g.AddTo(shapes, 0, 0, d.Rot, 1);", "AddTo: Rotation is NaN"},
        {"CAD.AddPoint(p, d.Widht, 0);", "AddPoint: X is NaN"},
        {"CAD.AddPoint2(p, 0, 0, d.Bulge);", "AddPoint2: Bulge is NaN"},
        {"CAD.AddArc(p, 0, 0, 1, 1, 2, d.Y);", "AddArc: ArcEnd_Y is NaN"},
        {"CAD.AddArcWithAng(p, 0, 0, 10, 0, d.End);", "AddArcWithAng: EndAng is NaN"},
        {"CAD.AddRegPolygon(p, d.Side, 4);", "AddRegPolygon: SideLen is NaN"},
        {"CAD.EvalRegPolygonsPt(0, 0, 10, d.N, 0);", "EvalRegPolygonsPt: SideCnt is NaN"},
        {"CAD.EvalPoint(0, 0, d.R, 90);", "EvalPoint: Radius is NaN"},
        {"CAD.NewEllipse(0, 0, d.A, 5);", "NewEllipse: AxisX is NaN"},
        {"CAD.Point(d.X, 0);", "Point: X is NaN"},
        {"CAD.FreeAndNilObject(CAD.NewConicalTube(100, d.H, 1));", "NewConicalTube: argument 2 is NaN"},
        // degenerate geometry
        {"shapes.Circle(0, 0, 0);", "Circle: the radius R is 0; a circle needs a radius above 0"},
        {"shapes.Circle(0, 0, -5);", "Circle: the radius R is -5"},
        {"shapes.Add(CAD.NewCircle());", "Add: the circle's radius is 0"},
        {"CAD.NewEllipse(0, 0, 10, 0);", "NewEllipse: an ellipse needs two axes apart from 0 (AxisX 10, AxisY 0)"},
        {"CAD.NewEllipse(0, 0, 0, 10);", "NewEllipse: an ellipse needs two axes"},
        {"CAD.AddRegPolygon(p, 10, 2);", "AddRegPolygon: a polygon needs at least 3 sides, SideCnt is 2"},
        {"CAD.AddRegPolygon(p, 0, 5);", "AddRegPolygon: the side length SideLen is 0"},
        {"CAD.AddRegPolygon(p, -10, 5);", "AddRegPolygon: the side length SideLen is -10"},
        {"CAD.EvalRegPolygonsPt(0, 0, 10, 1, 0);", "EvalRegPolygonsPt: a polygon needs at least 3 sides"},
        {"CAD.AddArcWithAng(p, 0, 0, 0, 0, 90);", "AddArcWithAng: the Radius is 0"},
        {"var g = shapes.NewShapes(); g.Circle(0, 0, 1); g.AddTo(shapes, 0, 0, 0, 0);", "AddTo: a Scale of 0"},
        // more than a full turn (a huge one used to split into 2^k pieces)
        {"shapes.Go(0, 0).Round(10, 0, 720);", "Round: an Angle of 720 degrees is more than a full turn"},
        {"shapes.Go(0, 0).Round(10, 0, Math.pow(2, 31));", "is more than a full turn"},
        {"CAD.AddArcWithAng(p, 0, 0, 10, 0, 1e12);", "AddArcWithAng: from 0 to 1e+12 degrees is more than a full turn"},
        {"shapes.Go(5, 5).Round(5, 5, 360);", "Round: a full turn needs an end point apart from the start point"},
        // the members of the shapes a script holds
        {"CAD.NewCircle().SetRadius(0);", "SetRadius: R is 0; a circle needs a radius above 0"},
        {"CAD.NewCircle().SetRadius(d.R);", "SetRadius: R is NaN"},
        {"CAD.NewCircle().SetCenterPoint(0, d.Y);", "SetCenterPoint: Y is NaN"},
        {"CAD.NewText().SetHeight(-1);", "SetHeight: H is -1; a text needs a height above 0"},
        {"CAD.NewText().SetPosition(d.X, 0);", "SetPosition: X is NaN"},
        {"CAD.NewEllipse(0, 0, 5, 2).SetAsEllipse(0, 0, 0, 0, 1, 0, 6);", "SetAsEllipse: an ellipse needs two axes"},
        {"var c = CAD.NewCircle(); CAD.FreeAndNilObject(c); c.SetRadius(1);", "SetRadius: the shape is gone"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        const QString file = OutlineScript(QString("refused%1.js").arg(n++), c.Body);
        TScriptShapes engine(file);
        TOutline outline;
        try {
            engine.CalcShapes(outline.List);
            ADD_FAILURE() << "no error";
        } catch (const EScriptError& e) {
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.Message().toStdString();
            EXPECT_EQ(e.FileName(), file);
            EXPECT_EQ(e.Line(), BodyLine);
        }
    }
}

// The kernel refuses what no script object may hand it, whoever calls.
TEST(KernelShapes, HoldFiniteNumbersOnly)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    host::TGksLwPolyline poly;
    host::TGksCircle circle;
    host::TGksText text;
    host::TGksPolyBezier bezier;
    host::TGksLine line;
    EXPECT_THROW(poly.AddPoint(nan, 0.0), std::invalid_argument);
    EXPECT_THROW(poly.AddPoint(0.0, 0.0, inf), std::invalid_argument);
    EXPECT_THROW(poly.InsertPoint(0, {0.0, inf}), std::invalid_argument);
    EXPECT_THROW(circle.SetRadius(nan), std::invalid_argument);
    EXPECT_THROW(circle.SetCenterPoint({inf, 0.0}), std::invalid_argument);
    EXPECT_THROW(host::TGksCircle({0.0, 0.0}, nan), std::invalid_argument);
    EXPECT_THROW(text.SetHeight(nan), std::invalid_argument);
    EXPECT_THROW(text.SetPosition({nan, 0.0}), std::invalid_argument);
    EXPECT_THROW(text.SetAngle(inf), std::invalid_argument);
    EXPECT_THROW(bezier.SetAsEllipse({0.0, 0.0}, {10.0, 0.0}, nan, 0.0, 1.0), std::invalid_argument);
    EXPECT_THROW(line.SetEndPoint({nan, nan}), std::invalid_argument);
    EXPECT_THROW(host::TGksArc({0.0, 0.0}, 1.0, 0.0, nan), std::invalid_argument);
    EXPECT_EQ(poly.GetPointCount(), 0);
    EXPECT_EQ(circle.GetRadius(), 0.0);

    // An arc of more than a full turn is refused at once instead of being
    // halved until it fits.
    EXPECT_THROW(poly.AddArc(host::TArc2D({0.0, 0.0}, 1.0, 0.0, 1e12)), std::invalid_argument);
    EXPECT_THROW(poly.AddArc(host::TArc2D({0.0, 0.0}, 1.0, 0.0, -3.0 * host::Pi)), std::invalid_argument);
}

// A whole turn of Round, AddArcWithAng or a three-point arc back to its start
// is a full circle of two halves.
TEST_F(ScriptRefusals, FullTurnsAreCirclesOfTwoHalves)
{
    struct TCase {
        const char* Body;
        double Diameter;
        double Bulge;   // of both halves
        double StartX, StartY;
    };
    const TCase cases[] = {
        {"shapes.Go(0, 0).Round(20, 0, 360);", 20.0, 1.0, 0.0, 0.0},
        {"shapes.Go(0, 0).Round(0, 8, -360);", 8.0, -1.0, 0.0, 0.0},
        {"CAD.AddArcWithAng(p, 0, 0, 10, 0, 360); shapes.Add(p);", 20.0, 1.0, 10.0, 0.0},
        {"CAD.AddArcWithAng(p, 0, 0, 10, 90, -270); shapes.Add(p);", 20.0, -1.0, 0.0, 10.0},
        {"CAD.AddArc(p, 0, 0, 0, 30, 0, 0); shapes.Add(p);", 30.0, 1.0, 0.0, 0.0},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        TScriptShapes engine(OutlineScript(QString("turn%1.js").arg(n++), c.Body));
        TOutline outline;
        engine.CalcShapes(outline.List);
        ASSERT_EQ(outline.List.Count(), 1);
        const auto* poly = dynamic_cast<const host::TGksLwPolyline*>(outline.List.Items(0));
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(poly->GetPointCount(), 3);
        EXPECT_NEAR(poly->GetBulge(0), c.Bulge, 1e-12);
        EXPECT_NEAR(poly->GetBulge(1), c.Bulge, 1e-12);
        EXPECT_NEAR(poly->Length(), host::Pi * c.Diameter, 1e-9);
        EXPECT_NEAR(poly->GetPoint(0).X, c.StartX, 1e-9);
        EXPECT_NEAR(poly->GetPoint(0).Y, c.StartY, 1e-9);
        EXPECT_NEAR(poly->GetPoint(2).DistanceTo(poly->GetPoint(0)), 0.0, 1e-9);
    }
}

} // namespace
} // namespace pds::testing
