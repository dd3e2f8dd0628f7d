// The geometry dump: members, order and precision of every shape kind.
#include "host/gks/GksDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace pds::host;
using Json = nlohmann::ordered_json;

namespace {

// One shape of every kind, in the order of the expected dump below.
struct Shapes {
    // The insert in Owned points to this block. Members are destroyed in reverse order, so
    // declaring Block first keeps it alive until the shapes are gone.
    TGksBlock Block;
    TGksShapes Owned;

    Shapes()
    {
        auto poly = std::make_unique<TGksLwPolyline>();
        poly->AddPoint(0.0, 0.0, 0.0);
        poly->AddPoint(40.0, 0.0, 1.0);
        poly->AddPoint(40.0, 20.0, -0.5);
        poly->SetClosed(true);
        Owned.Add(std::move(poly));

        Owned.Add(std::make_unique<TGksCircle>(TPoint2D(20.0, 10.0), 4.5));

        auto line = std::make_unique<TGksLine>(TPoint2D(20.0, -5.0), TPoint2D(20.0, 25.0));
        line->SetLayer(15);
        line->SetInactive(true);
        Owned.Add(std::move(line));

        Owned.Add(std::make_unique<TGksArc>(TPoint2D(1.0, 2.0), 3.0, 0.5, -1.25));

        auto ellipse = std::make_unique<TGksPolyBezier>();
        // The arguments are centre, major axis, axis ratio, start and end. A curve set this way is
        // dumped with these values as an ellipse, not as the control points of a general curve.
        ellipse->SetAsEllipse({5.0, 6.0}, {4.0, 0.0}, 0.25, 0.0, 3.0);
        Owned.Add(std::move(ellipse));

        auto text = std::make_unique<TGksText>();
        text->SetPosition({1.5, -2.0});
        text->SetHeight(3.5);
        text->SetText(QStringLiteral("板材 \"A\"\n2"));
        Owned.Add(std::move(text));

        Block.SetName(QStringLiteral("Bolt"));
        Block.GetShapes().Add(std::make_unique<TGksCircle>(TPoint2D(0.0, 0.0), 1.0));
        // The angle is 0.75 and the two scales are 2.0 and 0.5. The dump lists the block's circle
        // under the insert in block coordinates, so it still has centre (0, 0) and radius 1.
        auto insert = std::make_unique<TGksInsert>(&Block, TPoint2D(100.0, 50.0), 0.75, 2.0, 0.5);
        insert->SetLayer(2);
        Owned.Add(std::move(insert));
    }
};

// In a raw string the backslashes stay as written, so \" and \n in the text shape are JSON
// escapes, which parsing turns into a quote and a line break.
const char* const kExpected = R"({"shapes": [
  {"type": "polyline", "layer": 0, "inactive": false, "closed": true,
   "vertices": [[0.0, 0.0, 0.0], [40.0, 0.0, 1.0], [40.0, 20.0, -0.5]]},
  {"type": "circle", "layer": 0, "inactive": false, "center": [20.0, 10.0], "radius": 4.5},
  {"type": "line", "layer": 15, "inactive": true, "start": [20.0, -5.0], "end": [20.0, 25.0]},
  {"type": "arc", "layer": 0, "inactive": false, "center": [1.0, 2.0], "radius": 3.0,
   "start_angle": 0.5, "sweep": -1.25},
  {"type": "ellipse", "layer": 0, "inactive": false, "center": [5.0, 6.0], "major": [4.0, 0.0],
   "ratio": 0.25, "start": 0.0, "end": 3.0},
  {"type": "text", "layer": 0, "inactive": false, "position": [1.5, -2.0], "height": 3.5, "text": "板材 \"A\"\n2"},
  {"type": "insert", "layer": 2, "inactive": false, "block": "Bolt", "position": [100.0, 50.0],
   "angle": 0.75, "scale": [2.0, 0.5],
   "shapes": [{"type": "circle", "layer": 0, "inactive": false, "center": [0.0, 0.0], "radius": 1.0}]}
]})";

TEST(GeometryDump, EveryKindWithItsMembersInOrder)
{
    Shapes s;
    const Json expected = Json::parse(kExpected);
    // ordered_json compares member order too.
    EXPECT_EQ(DumpShapes(s.Owned), expected);
    EXPECT_EQ(Json::parse(DumpShapesText(s.Owned)), expected);

    // A list gives the same, in its own order (nothing is sorted).
    TGksShapeList list;
    // The list is filled from the last shape to the first with shapes that Owned already holds, so
    // a dump that sorted them would not match the reversed array.
    for (int i = s.Owned.GetCount() - 1; i >= 0; --i)
        list.Add(s.Owned.GetShape(i));
    Json reversed = expected;
    std::reverse(reversed["shapes"].begin(), reversed["shapes"].end());
    EXPECT_EQ(Json::parse(DumpShapesText(list)), reversed);
}

TEST(GeometryDump, NumbersKeepFullDoublePrecision)
{
    TGksShapes shapes;
    // In double arithmetic this sum is 0.30000000000000004, not 0.3. It takes 17 digits to write,
    // so a dump with fewer would read back as another number and fail the exact comparisons below.
    const double x = 0.1 + 0.2;
    const double r = 1.0 / 3.0;
    shapes.Add(std::make_unique<TGksCircle>(TPoint2D(x, -1e-300), r));
    const std::string text = DumpShapesText(shapes);
    EXPECT_NE(text.find("0.30000000000000004"), std::string::npos) << text;
    const Json back = Json::parse(text);
    EXPECT_EQ(back["shapes"][0]["center"][0].get<double>(), x);
    EXPECT_EQ(back["shapes"][0]["center"][1].get<double>(), -1e-300);
    EXPECT_EQ(back["shapes"][0]["radius"].get<double>(), r);
}

TEST(GeometryDump, TextLayoutHasOneShapePerLine)
{
    TGksShapes shapes;
    // With no shapes the brackets stay on one line, and the text still ends in a line break.
    EXPECT_EQ(DumpShapesText(shapes), "{\"shapes\": []}\n");

    shapes.Add(std::make_unique<TGksCircle>(TPoint2D(1.0, 2.0), 0.5));
    auto line = std::make_unique<TGksLine>(TPoint2D(0.0, 0.0), TPoint2D(3.0, 4.0));
    line->SetLayer(15);
    shapes.Add(std::move(line));
    EXPECT_EQ(DumpShapesText(shapes),
              "{\"shapes\": [\n"
              "  {\"type\": \"circle\", \"layer\": 0, \"inactive\": false, \"center\": [1.0, 2.0], \"radius\": 0.5},\n"
              "  {\"type\": \"line\", \"layer\": 15, \"inactive\": false, \"start\": [0.0, 0.0], \"end\": [3.0, 4.0]}\n"
              "]}\n");
}

TEST(GeometryDump, InsertsWithoutBlockOrInsertingThemselvesStayFinite)
{
    TGksBlock loop;
    loop.SetName(QStringLiteral("Loop"));
    loop.GetShapes().Add(std::make_unique<TGksCircle>(TPoint2D(0.0, 0.0), 1.0));
    // The block now contains an insert of itself, so unfolding it without a stop would not end.
    // The dump opens the outer insert, listing the circle and the inner insert, and gives the
    // inner one an empty shape list.
    loop.GetShapes().Add(std::make_unique<TGksInsert>(&loop, TPoint2D(5.0, 0.0), 0.0, 1.0, 1.0));

    TGksShapes shapes;
    shapes.Add(std::make_unique<TGksInsert>(&loop, TPoint2D(0.0, 0.0), 0.0, 1.0, 1.0));
    // An insert without a block still has both members, with an empty name and an empty array, so
    // readers of the dump find the same members in both cases.
    shapes.Add(std::make_unique<TGksInsert>());
    const Json dump = DumpShapes(shapes);

    const Json& outer = dump["shapes"][0]["shapes"];
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[1]["block"], "Loop");
    EXPECT_EQ(outer[1]["shapes"], Json::array());
    EXPECT_EQ(dump["shapes"][1]["block"], "");
    EXPECT_EQ(dump["shapes"][1]["shapes"], Json::array());
}

TEST(GeometryDump, GeneralBezierListsItsControlPoints)
{
    TGksShapes shapes;
    auto curve = std::make_unique<TGksPolyBezier>();
    curve->SetControlPoints({{0.0, 0.0}, {1.0, 2.0}, {3.0, 2.0}, {4.0, 0.0}});
    shapes.Add(std::move(curve));
    EXPECT_EQ(DumpShapes(shapes)["shapes"][0],
              Json::parse(R"({"type": "bezier", "layer": 0, "inactive": false, "closed": false,
                              "points": [[0.0, 0.0], [1.0, 2.0], [3.0, 2.0], [4.0, 0.0]]})"));
}

} // namespace

namespace {

// A number that is not finite would be written as null: writers ask where
// one is and refuse the dump.
TEST(GeometryDump, TellsWhereANumberIsNotFinite)
{
    // Shapes take no NaN or infinity (the kernel refuses them), but a scale
    // may still overflow to infinity.
    const double huge = 1e300;
    struct Case {
        std::function<void(TGksShapes&)> Add;
        const char* Where;   // empty: all finite
    };
    // 1e300 * 1e300 exceeds the largest double, about 1.8e308, and becomes infinity. In the second
    // case x grows to 1e300 and the radius to 3e300, both finite, so the path must name y, which
    // is center[1].
    const Case cases[] = {
        {[](TGksShapes& s) { s.Add(std::make_unique<TGksCircle>(TPoint2D(1, 2), 3.0)); }, ""},
        {[&](TGksShapes& s) { s.Add(std::make_unique<TGksCircle>(TPoint2D(1, huge), 3.0))->Scale(huge); },
         "shapes[1].center[1]"},
        {[&](TGksShapes& s) {
             auto poly = std::make_unique<TGksLwPolyline>();
             poly->AddPoint(0.0, 0.0, 0.0);
             poly->AddPoint(1.0, huge, 0.0);
             poly->Scale(huge);
             s.Add(std::move(poly));
         },
         "shapes[1].vertices[1][1]"},
    };
    for (const Case& c : cases) {
        TGksShapes shapes;
        // A finite line takes index 0, so the shape under test is shapes[1] and the path has to
        // carry the right index.
        shapes.Add(std::make_unique<TGksLine>(TPoint2D(0, 0), TPoint2D(1, 1)));
        c.Add(shapes);
        EXPECT_EQ(NonFiniteInDump(DumpShapes(shapes)), QString::fromLatin1(c.Where));
    }
}

} // namespace
