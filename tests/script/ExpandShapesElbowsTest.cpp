// The segmented pipe elbows (one diameter, reducing, reducing at a right
// angle) and the two double-offset circle-rectangle transitions. Each script
// hands its unfolding class the sizes it shows (diameters and full sides
// halved, angles turned into radians, the arguments in the class's order, the
// orientation chosen by the script's type), so its pattern and its preview
// are the class's own; it refuses the sizes the class cannot unfold and those
// that make no such piece, with a reason; the elbows give their number of
// pieces, and the elbow of one diameter gives an end piece and a middle piece
// that the part quantities can tell apart.
#include "ExpandShapesSupport.h"

#include "ScriptTestSupport.h"
#include "host/nest/UnestentityPartDefiner.h"
#include "script/uScriptShapesGraphics.h"
#include "unfold/TFlatEccentricCirSquareCone.h"
#include "unfold/TVarDiameterPipeElbow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pds::testing {
namespace {

using TMakeUnfold = std::function<std::unique_ptr<TUnfoldShape>(const TValues&)>;

struct TOwnScript {
    const char* File;
    TMakeUnfold Make; // the class made directly from the script's values
};

const TOwnScript Equal{"等径圆管弯头.js", [](const TValues& v) {
                           return std::make_unique<TVarDiameterPipeElbow>(
                               v.at("PipeD") / 2, v.at("PipeD") / 2, v.at("BendR"), Rad(v.at("BendAngle")),
                               v.at("Thickness"), int(v.at("Pieces")));
                       }};
const TOwnScript Reducing{"渐缩变径圆管虾米弯头.js", [](const TValues& v) {
                              return std::make_unique<TVarDiameterPipeElbow>(
                                  v.at("BaseD") / 2, v.at("TopD") / 2, v.at("BendR"), Rad(v.at("BendAngle")),
                                  v.at("Thickness"), int(v.at("Pieces")));
                          }};
const TOwnScript RightAngle{"偏心直角斜圆锥渐缩变径虾米弯头.js", [](const TValues& v) {
                                return std::make_unique<TVarDiameterPipeElbow>(v.at("BaseD") / 2, v.at("TopD") / 2,
                                                                               v.at("BendR"), Rad(90),
                                                                               v.at("Thickness"), int(v.at("Pieces")));
                            }};
TMakeUnfold Transition(bool circleOnTop)
{
    return [circleOnTop](const TValues& v) {
        return std::make_unique<TFlatEccentricCirSquareCone>(v.at("SquareLength") / 2, v.at("SquareWidth") / 2,
                                                             v.at("CircleD") / 2, v.at("OffsetX"),
                                                             v.at("OffsetY"), v.at("Height"), v.at("Thickness"),
                                                             circleOnTop);
    };
}
const TOwnScript CircleOnTop{"平口双偏心圆方锥台.js", Transition(true)};
const TOwnScript SquareOnTop{"平口双偏心方圆锥台.js", Transition(false)};

// A corner of a small rectangle reaching close to the edge of a large circle:
// with one division per quarter the fan closes from a height of about 68.4.
const TValues CloseCorner{{"SquareLength", 200}, {"SquareWidth", 200}, {"CircleD", 400}, {"OffsetX", 0},
                          {"OffsetY", 0},    {"Thickness", 0},     {"Divisions", 1}};

TValues With(TValues values, const TValues& more)
{
    for (const auto& [name, value] : more)
        values[name] = value;
    return values;
}

// The script's preview draws exactly what the class draws on the same canvas.
void ExpectClasssPreview(TDuctScript& s, TUnfoldShape& shape)
{
    auto own = s.Preview();
    host::TBitmap bmp(190, 185);
    bmp.Canvas().SetRecording(true);
    TGraphicUtils graphics;
    shape.DrawPreview(&graphics, &bmp.Canvas(), 190, 185);
    const auto& actual = own->Canvas().Calls();
    const auto& expected = bmp.Canvas().Calls();
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_FALSE(actual.empty());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].Method, expected[i].Method) << "call " << i;
        EXPECT_EQ(actual[i].Args, expected[i].Args) << "call " << i;
        EXPECT_EQ(actual[i].Exact, expected[i].Exact) << "call " << i;
    }
}

class ExpandScriptsElbows : public ScriptUnitTest {};

// Typical and unusual pieces, and the limits the classes draw themselves:
// where the class unfolds, the script accepts and gives the class's pattern
// at the origin and the class's preview; where the class raises, the script
// refuses with a reason and gives no pattern.
TEST_F(ExpandScriptsElbows, PatternPreviewAndVerdictAreTheClasss)
{
    struct Case {
        const TOwnScript& Script;
        TValues Overrides;
    };
    const std::vector<Case> cases = {
        {Equal, {}},
        {Equal, {{"Pieces", 2}}},                                     // two end pieces only
        {Equal, {{"Divisions", 7}, {"BendAngle", 45}, {"Thickness", 0}}}, // made even by the class
        {Equal, {{"BendAngle", 270}, {"Pieces", 6}}},
        {Equal, {{"BendR", 150}}},                                    // bend radius = pipe radius
        {Equal, {{"BendR", 150.01}}},
        {Equal, {{"BendAngle", 180}, {"Pieces", 2}}},                 // the joint would lie flat
        {Equal, {{"BendAngle", 179.9}, {"Pieces", 2}}},
        {Reducing, {}},
        {Reducing, {{"BaseD", 300}, {"TopD", 600}, {"BendR", 800}}}, // widening: the apex below
        {Reducing, {{"Pieces", 2}, {"Divisions", 1}}},
        {Reducing, {{"BendR", 200}}},
        {Reducing, {{"BendR", 200.01}}},
        // A steep cone and a slight bend: laid on the plate's mid-surface
        // cone the sector spans 2·pi·|dr|/s, just below a full turn.
        {Reducing, {{"BaseD", 400}, {"TopD", 2}, {"BendR", 300}, {"BendAngle", 1}, {"Pieces", 2}}},
        {RightAngle, {}},
        {RightAngle, {{"Pieces", 3}, {"Divisions", 5}, {"Thickness", 0}}},
        {CircleOnTop, {}},
        {CircleOnTop, {{"OffsetX", -120}, {"OffsetY", -60}}},
        {CircleOnTop, {{"OffsetY", 200}}},                        // the circle overhangs the far side
        {CircleOnTop, {{"OffsetX", 199.9}}},
        {CircleOnTop, With(CloseCorner, {{"Height", 68}})},
        {CircleOnTop, With(CloseCorner, {{"Height", 75}})},
        {SquareOnTop, {}},
        {SquareOnTop, {{"OffsetY", 200}}},
        {SquareOnTop, {{"OffsetX", -150}, {"Divisions", 1}}},
        {SquareOnTop, With(CloseCorner, {{"Height", 68}})},
        {SquareOnTop, With(CloseCorner, {{"Height", 75}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(QString::fromUtf8(c.Script.File), c.Overrides));
        TDuctScript s(c.Script.File);
        ASSERT_TRUE(s.Loaded());
        const TValues values = ValuesOf(s, c.Overrides);
        s.Set(c.Overrides);

        auto shape = c.Script.Make(values);
        TOwnedShapes expected;
        bool classUnfolds = true;
        try {
            shape->ExplodeTo(expected, 0, 0, int(values.at("Divisions")));
        } catch (const EUnfoldError&) {
            classUnfolds = false;
        }
        QString message;
        const bool valid = s.Valid(&message);
        EXPECT_EQ(valid, classUnfolds) << message.toStdString();
        EXPECT_EQ(message.isEmpty(), valid);
        auto pattern = s.Pattern();
        if (!classUnfolds) {
            EXPECT_EQ(pattern->Count(), 0);
            continue;
        }
        ExpectSamePattern(*pattern, expected);
        ExpectClasssPreview(s, *shape);
    }
}

// Sizes that make no such piece, also where the class would still compute
// something: refused with a reason that names what is wrong, and no pattern.
TEST_F(ExpandScriptsElbows, ImpossibleSizesAreRefusedWithTheirReason)
{
    struct Case {
        const char* File;
        TValues Values;
        const char* Reason; // part of the expected message
    };
    const std::vector<Case> cases = {
        {Equal.File, {{"PipeD", 0}}, "圆管内径必须大于0"},
        {Equal.File, {{"BendR", -1}}, "弯曲半径必须大于0"},
        {Equal.File, {{"BendR", 100}}, "弯曲半径必须大于圆管内半径"},
        {Equal.File, {{"Pieces", 1}}, "节数必须在2到100之间"},
        {Equal.File, {{"BendAngle", 0}}, "弯曲角度必须大于0°"},
        {Equal.File, {{"BendAngle", 540}}, "弯曲角度必须小于(节数-1)×180°"},
        {Equal.File, {{"Thickness", -1}}, "板厚不能小于0"},
        {Equal.File, {{"Divisions", 0}}, "半圆周等分数必须在1到360之间"},
        {Reducing.File, {{"BaseD", 0}}, "底端内径必须大于0"},
        {Reducing.File, {{"TopD", -1}}, "顶端内径必须大于0"},
        {Reducing.File, {{"TopD", 1200}}, "弯曲半径必须大于两端内半径"},
        {Reducing.File, {{"Pieces", 0}}, "节数必须在2到100之间"},
        {Reducing.File, {{"BendAngle", -10}}, "弯曲角度必须大于0°"},
        {Reducing.File, {{"BendAngle", 360}, {"Pieces", 3}}, "弯曲角度必须小于(节数-1)×180°"},
        {Reducing.File, {{"Thickness", -0.5}}, "板厚不能小于0"},
        {Reducing.File, {{"Divisions", 0}}, "半圆周等分数必须在1到360之间"},
        // Ends this close are of one diameter: the class would cut two
        // cylindrical pieces, not a reducing elbow.
        {Reducing.File, {{"TopD", 400.0015}}, "底端与顶端内径必须不同"},
        {Reducing.File, {{"TopD", 400}}, "底端与顶端内径必须不同"},
        {RightAngle.File, {{"TopD", 500}}, "底端与顶端内径必须不同"},
        {RightAngle.File, {{"BendR", 250}}, "弯曲半径必须大于两端内半径"},
        {RightAngle.File, {{"BaseD", -3}}, "底端内径必须大于0"},
        {RightAngle.File, {{"Pieces", 1}}, "节数必须在2到100之间"},
        {RightAngle.File, {{"Divisions", -1}}, "半圆周等分数必须在1到360之间"},
        {CircleOnTop.File, {{"SquareLength", 0}}, "矩形长度必须大于0"},
        {CircleOnTop.File, {{"SquareWidth", -1}}, "矩形宽度必须大于0"},
        {CircleOnTop.File, {{"CircleD", 0}}, "圆口内径必须大于0"},
        {CircleOnTop.File, {{"Height", 0}}, "高度必须大于0"},
        {CircleOnTop.File, {{"Thickness", -1}}, "板厚不能小于0"},
        {CircleOnTop.File, {{"Divisions", 0}}, "1/4圆周等分数必须在1到360之间"},
        // The seam's foot would leave the far side of the rectangle.
        {CircleOnTop.File, {{"OffsetX", 200}}, "长向偏心距的绝对值必须小于矩形长度的一半"},
        {CircleOnTop.File, {{"OffsetX", -250}}, "长向偏心距的绝对值必须小于矩形长度的一半"},
        {CircleOnTop.File, With(CloseCorner, {{"Height", 10}}), "矩形角点离圆口太近"},
        // The fans close, but the pattern laps over itself.
        {CircleOnTop.File, With(CloseCorner, {{"Height", 69}}), "展开图自身重叠"},
        {SquareOnTop.File, {{"CircleD", -5}}, "圆口内径必须大于0"},
        {SquareOnTop.File, {{"Height", -1}}, "高度必须大于0"},
        {SquareOnTop.File, {{"OffsetX", -200}}, "长向偏心距的绝对值必须小于矩形长度的一半"},
        {SquareOnTop.File, With(CloseCorner, {{"Height", 10}}), "矩形角点离圆口太近"},
        // The fans close, but the pattern laps over itself.
        {SquareOnTop.File, With(CloseCorner, {{"Height", 69}}), "展开图自身重叠"},
    };
    for (const Case& c : cases)
        ExpectRefused(QString::fromUtf8(c.File), c.Values, QString::fromUtf8(c.Reason));
}

// The quantities of the nest parts come from the elbow's number of pieces.
TEST_F(ExpandScriptsElbows, ElbowNumbersIsTheNumberOfPieces)
{
    for (const char* file : {Equal.File, Reducing.File, RightAngle.File})
        for (int pieces : {2, 3, 7}) {
            SCOPED_TRACE(Trace(QString::fromUtf8(file), {{"Pieces", pieces}}));
            TDuctScript s(file);
            ASSERT_TRUE(s.Loaded());
            s.Set({{"Pieces", pieces}});
            EXPECT_EQ(s.Script().GetElbowNumbers(), pieces);
        }
}

// The elbow of one diameter is cut as two end pieces and Pieces - 2 middle
// pieces: its pattern holds one end piece and, below it and apart from it,
// one middle piece of twice its area (every element line twice as long), so
// the larger outline is the middle piece.
TEST_F(ExpandScriptsElbows, EqualElbowGivesAnEndPieceAndALargerMiddlePiece)
{
    for (int pieces : {2, 3, 8}) {
        SCOPED_TRACE(pieces);
        TDuctScript s(Equal.File);
        ASSERT_TRUE(s.Loaded());
        s.Set({{"Pieces", pieces}, {"Divisions", 9}});
        auto pattern = s.Pattern();
        std::vector<const host::TGksShape*> outlines;
        for (int i = 0; i < pattern->Count(); ++i)
            if (pattern->Items(i)->GetLayer() == 0 && pattern->Items(i)->IsClosed())
                outlines.push_back(pattern->Items(i));
        ASSERT_EQ(outlines.size(), pieces == 2 ? 1u : 2u);
        if (pieces == 2)
            continue;
        const host::TGksShape& end = *outlines[0];
        const host::TGksShape& middle = *outlines[1];
        EXPECT_NEAR(middle.Area() / end.Area(), 2.0, 1e-9);
        EXPECT_LT(middle.GetBoundBox().P2.Y, end.GetBoundBox().P1.Y) << "the pieces overlap";
    }
}

// An annotation drawn after the values changed, without a new preview,
// describes the new values.
TEST_F(ExpandScriptsElbows, AnnotationFollowsValuesChangedSinceThePreview)
{
    struct Case {
        const char* File;
        QString Name;
        double Value;
    };
    const std::vector<Case> cases = {
        {Equal.File, "BendR", 900},
        {Reducing.File, "TopD", 120},
        {CircleOnTop.File, "CircleD", 360},
        {SquareOnTop.File, "SquareWidth", 120},
    };
    auto labels = [](TDuctScript& s, const QString& name, bool previewFirst, double value) {
        TShapeDimensionList dims;
        s.Shape().GetDimensions(dims);
        int index = -1;
        for (int i = 0; i < dims.Count(); ++i)
            if (dims[size_t(i)].Name == name)
                index = i;
        EXPECT_GE(index, 0);
        if (!previewFirst)
            s.Set({{name, value}});
        auto bmp = s.Preview();
        if (previewFirst)
            s.Set({{name, value}});
        bmp->Canvas().ClearCalls();
        s.Script().DrawTips(index, &bmp->Canvas());
        std::vector<std::vector<int>> at;
        for (const auto& call : bmp->Canvas().CallsOf("TextOut"))
            at.push_back(call.Args);
        return at;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(QString::fromUtf8(c.File), {{c.Name, c.Value}}));
        TDuctScript stale(c.File), fresh(c.File);
        ASSERT_TRUE(stale.Loaded() && fresh.Loaded());
        const auto afterChange = labels(stale, c.Name, true, c.Value);
        const auto expected = labels(fresh, c.Name, false, c.Value);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(afterChange, expected);
    }
}

// Flat transitions whose pattern laps over itself: the class lays it out
// all the same and the part definer rejects it. Across each sweep the
// script accepts exactly the values whose class pattern the part definer
// takes.
TEST_F(ExpandScriptsElbows, TransitionsWhosePatternOverlapsItselfAreRefused)
{
    struct Sweep {
        const TOwnScript& Script;
        TValues Values;
        std::vector<double> Heights;
    };
    const std::vector<Sweep> sweeps = {
        {CircleOnTop,
         {{"SquareLength", 549.3}, {"SquareWidth", 425.8}, {"CircleD", 5.4}, {"OffsetX", 28.2}, {"OffsetY", -149.6}},
         {5, 22, 40, 60, 80, 150}},
        {SquareOnTop,
         {{"SquareLength", 466.2}, {"SquareWidth", 298}, {"CircleD", 1956}, {"OffsetX", -61.5}, {"OffsetY", -27.4}},
         {5, 27, 40, 60, 120}},
    };
    for (const Sweep& w : sweeps) {
        int accepted = 0, refused = 0;
        for (double height : w.Heights) {
            const TValues overrides = With(w.Values, {{"Height", height}});
            SCOPED_TRACE(Trace(QString::fromUtf8(w.Script.File), overrides));
            TDuctScript s(w.Script.File);
            ASSERT_TRUE(s.Loaded());
            s.Set(overrides);
            const TValues values = ValuesOf(s, overrides);
            TOwnedShapes pattern;
            ASSERT_NO_THROW(w.Script.Make(values)->ExplodeTo(pattern, 0, 0, int(values.at("Divisions"))));
            const bool taken = NestTakes(pattern);
            QString message;
            EXPECT_EQ(s.Valid(&message), taken) << message.toStdString();
            if (!taken) {
                EXPECT_TRUE(message.contains(QString::fromUtf8("展开图自身重叠"))) << message.toStdString();
            }
            (taken ? accepted : refused)++;
        }
        EXPECT_GT(accepted, 0);
        EXPECT_GT(refused, 0);
    }
}

// The rectangular transition rolls onto the solid it names: its four sides
// are flat trapezoids between the mid-surface rectangles (each inside side
// plus the thickness), so the one-piece pattern's area is theirs exactly;
// thick plate, a wide offset and a flat hopper among the cases.
TEST_F(ExpandScriptsElbows, RectangularTransitionHasTheAreaOfItsMidSurface)
{
    const QString file = QStringLiteral("平口任意偏心矩形锥管.js");
    const std::vector<TValues> cases = {
        {}, {{"Thickness", 20}}, {{"OffsetX", -250}, {"OffsetY", 120}, {"Thickness", 6}}, {{"Height", 30}}};
    for (const TValues& overrides : cases) {
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        const TValues v = ValuesOf(s, overrides);
        SCOPED_TRACE(Trace(file, v));
        s.Set(overrides);
        QString message;
        ASSERT_TRUE(s.Valid(&message)) << message.toStdString();
        const double t = v.at("Thickness"), H = v.at("Height"), ox = v.at("OffsetX"), oy = v.at("OffsetY");
        const double l1 = (v.at("BaseLen") + t) / 2, w1 = (v.at("BaseWidth") + t) / 2;
        const double l2 = (v.at("TopLen") + t) / 2, w2 = (v.at("TopWidth") + t) / 2;
        // Each side: the mean of its two parallel edges times their distance.
        const double area = (l1 + l2) * (std::hypot(oy - w2 + w1, H) + std::hypot(oy + w2 - w1, H)) +
                            (w1 + w2) * (std::hypot(ox - l2 + l1, H) + std::hypot(ox + l2 - l1, H));
        auto pattern = s.Pattern();
        const host::TGksLwPolyline* outline = FirstOutline(*pattern);
        ASSERT_NE(outline, nullptr);
        double twice = 0;
        const int n = outline->GetPointCount();
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(outline->GetBulge(i), 0.0);
            twice += outline->GetPoint(i).CrossMul(outline->GetPoint((i + 1) % n));
        }
        EXPECT_NEAR(std::abs(twice) / 2, area, 1e-9 * area);
    }
}

} // namespace
} // namespace pds::testing
