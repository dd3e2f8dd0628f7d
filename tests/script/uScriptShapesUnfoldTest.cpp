// Unfolding shapes driven from a shape script: made through "CAD", exploded
// into the agent's shape list, previewed through "Graphics", their
// properties read, their dimension errors turned into script errors, and
// freed again.
#include "ScriptTestSupport.h"

#include "host/gks/Cadgks.h"
#include "host/script/Mscripts.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"
#include "unfold/TFlatEccentricCone.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace pds::testing {
namespace {

using host::EScriptError;

class ScriptUnfold : public ScriptUnitTest {};

// A script whose CalcGksShapes runs `body` with the agent `a`.
std::unique_ptr<TScriptDefinedShape> ShapeWith(const QString& name, const QString& body,
                                               const QString& extra = QString())
{
    const QString text = "function DimensionsInitial() {}\n"
                         "function DimensionsChange(n, v) {}\n"
                         "function DimensionsValid() { return ''; }\n"
                         "function CalcGksShapes(a) {\n" +
                         body + "\n}\n" + extra;
    return std::make_unique<TScriptDefinedShape>(WriteScript(name, text));
}

TEST_F(ScriptUnfold, ScriptMakesExplodesAndFreesAnUnfoldingShape)
{
    // Twice into the same list, freed in between: the second pattern equals
    // the first, and the same pattern comes out of the class called directly.
    auto shape = ShapeWith("cone.js", "var c = CAD.NewFlatEccentricCone(50, 100, 200, 30);\n"
                                      "c.ExplodeTo(a.ShapeList, 0, 0, 12);\n"
                                      "c.ExplodeTo(a, 0, 0, 12.4);\n"
                                      "if (c.ClassName != 'TFlatEccentricCone') throw 'class ' + c.ClassName;\n"
                                      "CAD.FreeAndNilObject(c);\n"
                                      // Freed, the object is gone: freeing again does
                                      // nothing, using it is an error.
                                      "CAD.FreeAndNilObject(c);\n"
                                      "var used = true;\n"
                                      "try { c.ExplodeTo(a.ShapeList, 0, 0, 12); } catch (e) { used = false; }\n"
                                      "if (used) throw 'used after free';");
    host::TGksShapeList shapes;
    shape->CalcGksShapes(shapes);
    ASSERT_GT(shapes.Count(), 0);
    ASSERT_EQ(shapes.Count() % 2, 0);

    host::TGksShapeList direct;
    TFlatEccentricCone(50, 100, 200, 30).ExplodeTo(direct, 0, 0, 12);
    ASSERT_EQ(direct.Count() * 2, shapes.Count());
    const int half = direct.Count();
    for (int i = 0; i < half; ++i) {
        EXPECT_EQ(typeid(*shapes.Items(i)), typeid(*direct.Items(i)));
        const host::TRect2D box = direct.Items(i)->GetBoundBox();
        for (int copy : {i, half + i}) {
            EXPECT_EQ(shapes.Items(copy)->GetBoundBox().P1, box.P1);
            EXPECT_EQ(shapes.Items(copy)->GetBoundBox().P2, box.P2);
        }
        EXPECT_EQ(shapes.Items(i)->GetLayer(), direct.Items(i)->GetLayer());
    }
    shapes.FreeShapes();
    direct.FreeShapes();
}

TEST_F(ScriptUnfold, DimensionErrorsAndMisuseBecomeScriptErrors)
{
    struct Case {
        const char* body;
        const char* message;   // part of the error's message
    };
    const Case cases[] = {
        // Equal radii have no apex: the class's own reason reaches the script.
        {"CAD.NewFlatEccentricCone(100, 100, 200, 0).ExplodeTo(a.ShapeList, 0, 0, 12);", "TFlatEccentricCone"},
        {"CAD.NewFlatEccentricCone(50, 100, 200, 30).ExplodeTo(a.ShapeList, 0, 0, 0);", "TFlatEccentricCone"},
        {"CAD.NewFlatEccentricCone(50, 100, 200, 0).ExplodeTo(a.ShapeList, 0, 0);", "division count"},
        {"CAD.NewFlatEccentricCone(50, 100, 200, 0).ExplodeTo(null, 0, 0, 4);", "not a shape list"},
        {"CAD.NewConicalTube(100, 50, 2).DrawPreview(Graphics, null, 10, 10);", "no member DrawPreview"},
        {"var w = CAD.NewConicalTube(100, 50, 2).Width;", "no member Width"},
        {"CAD.NewConicalTube(100, 50, 2).CalcMainLnPnMn();", "no member CalcMainLnPnMn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto shape = ShapeWith("bad.js", c.body);
        host::TGksShapeList shapes;
        try {
            shape->CalcGksShapes(shapes);
            ADD_FAILURE() << "no error";
        } catch (const EScriptError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.Message().toStdString();
        }
        EXPECT_EQ(shapes.Count(), 0);
        shapes.FreeShapes();
    }
}

TEST_F(ScriptUnfold, PreviewPropertiesReachTheScript)
{
    // The elbow's own preview sets its properties; the script reads a point
    // as {X, Y} and a number, and labels the sketch with them.
    const QString preview =
        "function DrawPreview(canvas, w, h) {\n"
        "  var e = CAD.NewVarDiameterPipeElbow(100, 100, 300, Math.PI / 2, 2, 4);\n"
        "  e.DrawPreview(Graphics, canvas, w, h);\n"
        "  var p = e.PrewBaseCenterPt;\n"
        "  if (!(p.X >= 0 && p.X <= w && p.Y >= 0 && p.Y <= h)) throw 'point ' + p.X + ',' + p.Y;\n"
        "  if (!(e.PreviewBaseR > 0)) throw 'radius ' + e.PreviewBaseR;\n"
        "  canvas.TextOut(p.X, p.Y, 'R');\n"
        "  CAD.FreeAndNilObject(e);\n"
        "}\n"
        "function DrawTips_X(canvas) {}\n";
    auto shape = ShapeWith("elbow.js", "", preview);
    host::TBitmap bmp(190, 185);
    bmp.Canvas().SetRecording(true);
    shape->ScriptShapes()->DrawPreview(&bmp.Canvas(), 190, 185);
    bool text = false;
    for (const auto& call : bmp.Canvas().Calls())
        text = text || call.Method == "TextOut";
    EXPECT_TRUE(text);
}

} // namespace
} // namespace pds::testing
