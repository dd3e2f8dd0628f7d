// The members of the kernel shapes a script holds: what it sets is what the
// outline gets, and what it reads is what the shape holds.
#include "ScriptTestSupport.h"

#include "host/gks/Cadgks.h"
#include "host/script/Mscripts.h"
#include "host/script/ScriptAuto.h"
#include "script/uScriptShapes.h"

#include <gtest/gtest.h>

namespace pds::testing {
namespace {

using host::TGksShapeList;

// Sets and reads the members of circles, texts, ellipses and arcs from script, then checks the
// same values on the C++ objects. The first test goes the whole way through CalcShapes: the script
// creates shapes with CAD, adds them to the list and leaves its own readings in a global variable
// for the test. The second hands an existing arc to a bare host, so script calls change the test's
// own object, and it also checks that refused values leave the arc as it was.
class ScriptShapeMembers : public ScriptUnitTest {};

TEST_F(ScriptShapeMembers, CirclesTextsAndEllipsesTakeAndGiveTheirMembers)
{
    // The empty CalcGksShapes stub is cut out by its exact text, leaving one definition. seen is
    // filled before SetAsEllipse, so it holds what NewEllipse made: centre 0, major axis 20 and
    // ratio 10 / 20 = 0.5. The list is checked for the later values.
    const QString file = WriteScript(
        "members.js",
        "function DimensionsInitial() {}\n" + ContractStubs().remove("function CalcGksShapes(shapes) {}\n") +
            "var seen;\n"
            "function CalcGksShapes(shapes) {\n"
            "  var c = CAD.NewCircle(); c.SetCenterPoint(5, 6); c.SetRadius(3); shapes.Add(c);\n"
            "  var t = CAD.NewText(); t.SetText('A1 孔'); t.SetHeight(5); t.SetPosition(1, 2); t.SetAngle(0.5);\n"
            "  shapes.Add(t);\n"
            "  var e = CAD.NewEllipse(0, 0, 20, 10);\n"
            "  seen = [e.GetCenterPoint().X, e.GetMajorAxis().X, e.GetRatio(), e.GetStartParam(),\n"
            "          c.GetCenterPoint().Y, c.GetRadius(), t.GetText(), t.GetHeight(), t.GetPosition().X,\n"
            "          t.GetAngle()].join(' ');\n"
            "  e.SetAsEllipse(1, 2, 0, 8, 0.25, 0, Math.PI); shapes.Add(e);\n"
            "}\n");
    TScriptShapes engine(file);
    TGksShapeList list;
    // Frees the shapes when the test leaves, also when a failed ASSERT returns early. It refers to
    // list and so must be declared after it, which makes it run first.
    struct TFree {
        TGksShapeList& L;
        ~TFree() { L.FreeShapes(); }
    } freeList{list};
    engine.CalcShapes(list);
    // Pieces in the order of the script's array; the text "A1 孔" has a space of its own, and being
    // non-ASCII it also shows that the script file is read as UTF-8.
    EXPECT_EQ(engine.ScriptHost().Engine().globalObject().property("seen").toString(),
              QString::fromUtf8("0 20 0.5 0 6 3 A1 孔 5 1 0.5"));

    ASSERT_EQ(list.Count(), 3);
    const auto* circle = dynamic_cast<const host::TGksCircle*>(list.Items(0));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetCenterPoint().X, 5.0);
    EXPECT_EQ(circle->GetCenterPoint().Y, 6.0);
    EXPECT_EQ(circle->GetRadius(), 3.0);
    const auto* text = dynamic_cast<const host::TGksText*>(list.Items(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QString::fromUtf8("A1 孔"));
    EXPECT_EQ(text->GetHeight(), 5.0);
    EXPECT_EQ(text->GetPosition().Y, 2.0);
    EXPECT_EQ(text->GetAngle(), 0.5);
    const auto* ellipse = dynamic_cast<const host::TGksPolyBezier*>(list.Items(2));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->GetEllipse().Center.Y, 2.0);
    // SetAsEllipse takes the major axis as a vector, here (0, 8), so its length lies in Y; 0.25 is
    // the ratio to the minor axis.
    EXPECT_EQ(ellipse->GetEllipse().Major.Y, 8.0);
    EXPECT_EQ(ellipse->GetEllipse().Ratio, 0.25);
    EXPECT_NEAR(ellipse->GetEllipse().EndParam, host::Pi, 1e-15);
}

TEST(ScriptShapeMembersOfArcs, ArcsTakeAndGiveTheirMembers)
{
    host::TMScriptHost host;
    host::TGksArc arc({0.0, 0.0}, 1.0, 0.0, 1.0);
    // The script works on the local arc itself, not on a copy, which is why the checks below can
    // read the results from arc.
    host.Engine().globalObject().setProperty("arc", host.Object(host::SR(&arc)));
    host.AddCode("function edit() {\n"
                 "  arc.SetCenterPoint(3, 4); arc.SetRadius(2); arc.SetStartAngle(0.5); arc.SetSweepAngle(-1);\n"
                 "  return [arc.GetCenterPoint().X, arc.GetRadius(), arc.GetStartAngle(), arc.GetSweepAngle()].join();\n"
                 "}\n"
                 "function refused(f) { try { f(); return 'taken'; } catch (e) { return e.message; } }\n"
                 "function tooFar() { return refused(function () { arc.SetSweepAngle(7); }); }\n"
                 "function noRadius() { return refused(function () { arc.SetRadius(0); }); }\n",
                 "arc.js");
    // The negative sweep is accepted: the sign gives the direction, and just the size is limited.
    EXPECT_EQ(host.Run("edit").toString(), "3,2,0.5,-1");
    EXPECT_EQ(arc.GetCenterPoint().Y, 4.0);
    EXPECT_EQ(arc.GetSweepAngle(), -1.0);
    // 7 is above 2 * pi, about 6.283, so it is more than one turn. refused returns the error text,
    // or "taken" if the setter had accepted the value.
    EXPECT_EQ(host.Run("tooFar").toString(), "SetSweepAngle: a sweep of 7 radians is more than a full turn");
    EXPECT_EQ(host.Run("noRadius").toString(), "SetRadius: R is 0; an arc needs a radius above 0");
    // Still the 2 set by edit: the refused 0 was not stored.
    EXPECT_EQ(arc.GetRadius(), 2.0);
}

} // namespace
} // namespace pds::testing
