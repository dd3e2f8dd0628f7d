/*
 * Checks the drawing helpers that scripts call on a canvas, mainly by what the canvas recorded.
 * Each recorded call carries its method, arguments, pen and brush; Strokes turns the MoveTo and
 * LineTo calls into line segments, and Methods gives the bare order of calls. Canvas Y grows
 * downwards while angles turn counter-clockwise as seen, so an angle of 90 leads to a smaller Y.
 * Angles are in degrees, except for DrawEllipse2, which takes radians.
 */
#include "script/uScriptShapesGraphics.h"

#include "host/script/ScriptAuto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pds;
using namespace pds::host;

namespace {

// The line strokes a canvas recorded: every LineTo from the position before it.
struct TStroke {
    TPoint2D From, To;
    TPen Pen;
};

// Each LineTo also moves the position, so a chain of them gives strokes joined end to end.
std::vector<TStroke> Strokes(const TCanvas& c)
{
    std::vector<TStroke> out;
    TPoint2D pos;
    for (const TCanvasCall& call : c.Calls()) {
        // Exact coordinates are preferred to the integer ones, so that slanted strokes can be
        // compared in fractions of a pixel. The line runs for each recorded call, not just
        // strokes, so each needs at least two arguments.
        const TPoint2D p = call.Exact.size() == 2 ? TPoint2D(call.Exact[0], call.Exact[1])
                                                   : TPoint2D(call.Args.at(0), call.Args.at(1));
        if (call.Method == "MoveTo")
            pos = p;
        else if (call.Method == "LineTo") {
            // The pen is kept as it was at this call, since a helper may change it between
            // strokes.
            out.push_back({pos, p, call.Pen});
            pos = p;
        }
    }
    return out;
}

// The expected points are mostly written to three decimals, which the default tolerance allows
// for.
void ExpectStroke(const TStroke& s, TPoint2D from, TPoint2D to, double tol = 0.01)
{
    EXPECT_NEAR(s.From.X, from.X, tol);
    EXPECT_NEAR(s.From.Y, from.Y, tol);
    EXPECT_NEAR(s.To.X, to.X, tol);
    EXPECT_NEAR(s.To.Y, to.Y, tol);
}

// An arrow head drawn by DrawArrow: two strokes through the tip, whose free
// ends lie behind the tip seen along `direction` (a unit vector on the screen).
void ExpectArrow(const TStroke& a, const TStroke& b, TPoint2D tip, TPoint2D direction)
{
    // Passing the stroke's own start as the expected one leaves just the tip to be checked.
    ExpectStroke(a, a.From, tip);
    ExpectStroke(b, tip, b.To);
    // The product is the distance from the tip along the direction, negative behind it. For an
    // arrow pointing right the two values are about -4.24 and -4.95.
    EXPECT_LT((a.From - tip).DotMul(direction), -3.0);
    EXPECT_LT((b.To - tip).DotMul(direction), -3.0);
}

std::vector<std::string> Methods(const TCanvas& c)
{
    std::vector<std::string> out;
    for (const TCanvasCall& call : c.Calls())
        out.push_back(call.Method.toStdString());
    return out;
}

} // namespace

TEST(TGraphicUtilsTest, ColorAndStyleNames)
{
    TGraphicUtils g;
    // Red is the lowest byte and blue the highest. Case does not matter, but the name must be a
    // known one with its prefix: "red", "clYellow" and the empty name all give 0, the same value
    // as black.
    const struct {
        const char* name;
        int value;
    } colors[] = {
        {"clBlack", 0x000000}, {"clWhite", 0xFFFFFF}, {"clBlue", 0xFF0000}, {"clRed", 0x0000FF},
        {"clSilver", 0xC0C0C0}, {"CLRED", 0x0000FF}, {"clblue", 0xFF0000}, {"red", 0x000000},
        {"clYellow", 0x000000}, {"", 0x000000},
    };
    for (const auto& c : colors)
        EXPECT_EQ(g.Color(c.name), c.value) << c.name;

    EXPECT_EQ(g.BrushStyle("bsClear"), static_cast<int>(bsClear));
    EXPECT_EQ(g.BrushStyle("BSSOLID"), static_cast<int>(bsSolid));
    EXPECT_EQ(g.PenStyle("psDot"), static_cast<int>(psDot));
    EXPECT_EQ(g.PenStyle("psclear"), static_cast<int>(psClear));
    // An unknown style gives -1, and a brush name is unknown to PenStyle.
    EXPECT_EQ(g.BrushStyle("Clear"), -1);
    EXPECT_EQ(g.PenStyle("bsSolid"), -1);
}

TEST(TGraphicUtilsTest, CirclesEllipsesAndRectangles)
{
    TGraphicUtils g;
    TCanvas c;
    g.DrawCircle(c, 50, 50, 2.5);      // radius rounded to even: 2
    g.DrawCircle(c, 50, 50, 3.5);      // 4
    // DrawCircle takes a radius, DrawEllipse the full width and height.
    g.DrawEllipse(c, 50, 50, 5, 7);    // half axes 2.5 -> 2 and 3.5 -> 4
    g.FillRect(c, 1, 2, 3, 4);
    const auto& calls = c.Calls();
    ASSERT_EQ(calls.size(), 4u);
    // The box runs from 50 - 2 to 50 + 2; with 2.5 rounded up it would be 47 to 53.
    EXPECT_EQ(calls[0].Args, (std::vector<int>{48, 48, 52, 52}));
    EXPECT_EQ(calls[1].Args, (std::vector<int>{46, 46, 54, 54}));
    EXPECT_EQ(calls[2].Method, "Ellipse");
    EXPECT_EQ(calls[2].Args, (std::vector<int>{48, 46, 52, 54}));
    EXPECT_EQ(calls[3].Method, "FillRect");
    EXPECT_EQ(calls[3].Args, (std::vector<int>{1, 2, 3, 4}));
}

TEST(TGraphicUtilsTest, DrawEllipse2GivesThirteenBezierPoints)
{
    TGraphicUtils g;
    TCanvas c;
    g.DrawEllipse2(c, 50, 50, 9, 5, 0);   // Ceil(4.5) = 5, Ceil(2.5) = 3
    ASSERT_EQ(c.CallsOf("PolyBezier").size(), 1u);
    const TDynPoints pts = c.CallsOf("PolyBezier")[0].Points;
    // A start point and three more for each of four curves; the last point repeats the first and
    // closes the outline.
    ASSERT_EQ(pts.size(), 13u);
    // Box 45..55 x 47..53; handles 10 * 0.27614 = 2.76 and 6 * 0.27614 = 1.66, rounded up.
    const TDynPoints expected = {{45, 50}, {45, 49}, {48, 47}, {50, 47}, {53, 47}, {55, 49}, {55, 50},
                                 {55, 52}, {53, 53}, {50, 53}, {48, 53}, {45, 52}, {45, 50}};
    // Rounding up applies to the finished coordinate: 50 - 2.76 = 47.24 becomes 48 and 50 + 2.76 =
    // 52.76 becomes 53, so the handles are not symmetrical about 50.
    EXPECT_EQ(pts, expected);

    // A positive angle turns it counter-clockwise as seen: the left end goes down.
    TCanvas r;
    g.DrawEllipse2(r, 50, 50, 20, 10, Pi / 2);
    const TDynPoints rp = r.CallsOf("PolyBezier")[0].Points;
    ASSERT_EQ(rp.size(), 13u);
    // The left end lies 10 from the centre at (40, 50); a quarter turn takes it to (50, 60). One
    // pixel is allowed for the rounding up.
    EXPECT_NEAR(rp[0].X, 50, 1);
    EXPECT_NEAR(rp[0].Y, 60, 1);
    EXPECT_NEAR(rp[3].X, 45, 1);    // the top goes to the left
    EXPECT_NEAR(rp[3].Y, 50, 1);

    // Sizes a script computed from nonsense stay pixels: NaN counts as 0,
    // far-off values are held within +-1e9.
    TCanvas n;
    g.DrawEllipse2(n, 50, 50, std::nan(""), 1e300, 0);
    const TDynPoints np = n.CallsOf("PolyBezier")[0].Points;
    ASSERT_EQ(np.size(), 13u);
    for (const TIntPoint& p : np) {
        // A width of 0 leaves each point on the centre's column.
        EXPECT_EQ(p.X, 50);
        EXPECT_GE(p.Y, -1000000000);
        EXPECT_LE(p.Y, 1000000000);
    }
}

TEST(TGraphicUtilsTest, DrawArcOfAPixelDrawsTheRadiiAndAFullSweepTheCircle)
{
    TGraphicUtils g;
    TCanvas small;
    // A tenth of a degree at radius 5 is an arc of less than 0.01 pixel.
    g.DrawArc(small, 20, 20, 5, 10, 10.1);
    // From the centre to the start of the arc, across to its end and back to the centre.
    EXPECT_EQ(Methods(small), (std::vector<std::string>{"MoveTo", "LineTo", "LineTo", "LineTo"}));
    const auto strokes = Strokes(small);
    ExpectStroke(strokes[0], {20, 20}, {20 + 5 * std::cos(10 * Pi / 180), 20 - 5 * std::sin(10 * Pi / 180)});
    ExpectStroke(strokes[2], {20 + 5 * std::cos(10.1 * Pi / 180), 20 - 5 * std::sin(10.1 * Pi / 180)}, {20, 20});
    EXPECT_EQ(small.Brush().Color, 0xC0C0C0);

    TCanvas full;
    full.Brush().Style = bsClear;
    g.DrawArc(full, 20, 20, 5, 0, 360);
    ASSERT_EQ(Methods(full), std::vector<std::string>{"Arc"});
    // Start and end are both (25, 20), and Arc then draws the whole circle. A tiny sweep whose
    // ends round to the same pixel would do so too, which is why it is drawn with lines.
    EXPECT_EQ(full.Calls()[0].Args, (std::vector<int>{15, 15, 25, 25, 25, 20, 25, 20}));
    EXPECT_EQ(full.Calls()[0].Brush.Color, 0xC0C0C0);
    EXPECT_EQ(full.Brush().Style, bsSolid);   // a colour makes the brush solid

    TCanvas quarter;
    g.DrawArc(quarter, 100, 100, 10.5, 0, 90);
    // The radius 10.5 becomes 10. The arc starts at the right, (110, 100), and ends at the top,
    // (100, 90).
    EXPECT_EQ(quarter.Calls()[0].Args, (std::vector<int>{90, 90, 110, 110, 110, 100, 100, 90}));

    // A pixel-sized sweep of 180 degrees or more is no special case.
    TCanvas wide;
    g.DrawArc(wide, 20, 20, 0.2, 0, 200);
    EXPECT_EQ(Methods(wide), std::vector<std::string>{"Arc"});
}

TEST(TGraphicUtilsTest, DrawPieChoosesCirclePieOrRadii)
{
    TGraphicUtils g;
    // The signed difference end minus start decides: -30 to 400 is 430 degrees and a full circle,
    // 360 to 0 is -360 and stays a pie.
    const struct {
        double start, end;
        std::vector<std::string> methods;
    } cases[] = {
        {0, 360, {"Ellipse"}},
        {-30, 400, {"Ellipse"}},
        {360, 0, {"Pie"}},      // signed difference is negative
        {0, 90, {"Pie"}},
        {10, 10.1, {"MoveTo", "LineTo", "LineTo", "LineTo"}},
    };
    for (const auto& cs : cases) {
        TCanvas c;
        // An unusual colour shows that DrawPie, unlike DrawArc, fills with the caller's brush.
        c.Brush().Color = 0x123456;
        g.DrawPie(c, 20, 20, 5, cs.start, cs.end);
        EXPECT_EQ(Methods(c), cs.methods) << cs.start << " " << cs.end;
        EXPECT_EQ(c.Brush().Color, 0x123456);   // the brush is not changed
    }
    TCanvas c;
    g.DrawPie(c, 20, 20, 5, 0, 360);
    EXPECT_EQ(c.Calls()[0].Args, (std::vector<int>{15, 15, 25, 25}));
}

TEST(TGraphicUtilsTest, DrawSectorPaintsTheInnerPartWhite)
{
    TGraphicUtils g;
    TCanvas full;
    full.Pen().Color = 0x00FF00;
    g.DrawSector(full, 50, 50, 20, 10, 0, 360);
    ASSERT_EQ(Methods(full), (std::vector<std::string>{"Ellipse", "Ellipse"}));
    // The inner circle of radius 10 is painted over the outer one, so the order of the two calls
    // matters.
    EXPECT_EQ(full.Calls()[1].Args, (std::vector<int>{40, 40, 60, 60}));
    EXPECT_EQ(full.Calls()[1].Brush.Color, 0xFFFFFF);
    EXPECT_EQ(full.Calls()[1].Pen.Color, 0x00FF00);

    TCanvas part;
    part.Pen().Color = 0x00FF00;
    part.Pen().Width = 2;
    part.Brush().Color = 0x0000FF;
    g.DrawSector(part, 50, 50, 20, 10, 0, 90);
    // The outer pie takes the caller's brush, the inner pie paints its middle white, and the arc
    // draws the inner edge again.
    ASSERT_EQ(Methods(part), (std::vector<std::string>{"Pie", "Pie", "Arc"}));
    const auto& calls = part.Calls();
    EXPECT_EQ(calls[0].Brush.Color, 0x0000FF);
    EXPECT_EQ(calls[0].Args[0], 30);
    EXPECT_EQ(calls[1].Args[0], 40);
    EXPECT_EQ(calls[1].Pen.Color, 0xFFFFFF);
    // One more than the caller's width of 2, so that white also covers the lines of the outer pie
    // within the inner radius.
    EXPECT_EQ(calls[1].Pen.Width, 3);
    EXPECT_EQ(calls[1].Brush.Color, 0xFFFFFF);
    EXPECT_EQ(calls[2].Pen.Color, 0x00FF00);
    EXPECT_EQ(calls[2].Pen.Width, 2);
    // The caller's pen comes back, but the brush does not: it is left silver, and a caller that
    // fills afterwards must set its own.
    EXPECT_EQ(part.Pen().Color, 0x00FF00);
    EXPECT_EQ(part.Pen().Width, 2);
    EXPECT_EQ(part.Brush().Color, 0xC0C0C0);

    // On pixels: the ring is filled, the inner part and the rest stay white.
    TBitmap bmp(101, 101);
    bmp.Canvas().Brush().Color = clRed;
    g.DrawSector(bmp.Canvas(), 50, 50, 40, 20, 0, 90);
    // The point (21, 21) lies 29.7 from the centre, between the radii 20 and 40; (8, 8) lies 11.3
    // away. The third point is as far out as the first but on the opposite side.
    EXPECT_EQ(bmp.Canvas().Pixel(50 + 21, 50 - 21), clRed);   // in the ring, upper right
    EXPECT_EQ(bmp.Canvas().Pixel(50 + 8, 50 - 8), clWhite);   // inside the inner radius
    EXPECT_EQ(bmp.Canvas().Pixel(50 - 21, 50 + 21), clWhite); // outside the sweep
}

TEST(TGraphicUtilsTest, DrawPolygonAndDrawRegPolygons)
{
    TGraphicUtils g;
    TCanvas c;
    TScriptPoints pts;
    pts.Add(1.0, 1.0);
    pts.Add(10.5, 1.0);   // rounded: 10
    pts.Add(5.0, 8.0);
    g.DrawPolygon(c, pts);
    ASSERT_EQ(c.CallsOf("Polygon").size(), 1u);
    EXPECT_EQ(c.CallsOf("Polygon")[0].Points, (TDynPoints{{1, 1}, {10, 1}, {5, 8}}));

    // The segment end points of the polygon about the origin, y mirrored:
    // the first vertex (straight above the centre) comes last.
    TCanvas r;
    g.DrawRegPolygons(r, 100, 100, 10, 4);
    ASSERT_EQ(r.CallsOf("Polygon").size(), 1u);
    // The radius is 7.07, so the first segment ends at x = 100 - 7.07 = 92.93, drawn at 93.
    EXPECT_EQ(r.CallsOf("Polygon")[0].Points, (TDynPoints{{93, 100}, {100, 107}, {107, 100}, {100, 93}}));

    TCanvas three;
    g.DrawRegPolygons(three, 50.5, 50, 20, 3);
    const TDynPoints tp = three.CallsOf("Polygon")[0].Points;
    ASSERT_EQ(tp.size(), 3u);
    // The top vertex is at y = 50 - 11.547 = 38.453, hence 38.
    EXPECT_EQ(tp.back(), (TIntPoint{50, 38}));   // 50.5 rounds to even; R = 11.547
}

TEST(TGraphicUtilsTest, DrawArrowHeads)
{
    TGraphicUtils g;
    // The strokes lie at 45 degrees to the arrow: 6 * 0.7071 = 4.243 and 7 * 0.7071 = 4.950 are
    // the offsets from the tip at (100, 100).
    const struct {
        double angle;
        TPoint2D first, last;
    } cases[] = {
        {0, {95.757, 95.757}, {95.050, 104.950}},
        {90, {95.757, 104.243}, {104.950, 104.950}},    // pointing up: both ends below the tip
        {180, {104.243, 104.243}, {104.950, 95.050}},
    };
    for (const auto& cs : cases) {
        TCanvas c;
        // Set to black so that the blue found in the strokes must come from DrawArrow.
        c.Pen().Color = clBlack;
        g.DrawArrow(c, 100, 100, cs.angle);
        const auto s = Strokes(c);
        ASSERT_EQ(s.size(), 2u);
        ExpectStroke(s[0], cs.first, {100, 100});
        ExpectStroke(s[1], {100, 100}, cs.last);
        EXPECT_EQ(s[0].Pen.Color, 0xFF0000);
        // Two strokes of 6 and 7 pixels.
        EXPECT_NEAR(s[0].From.DistanceTo(s[0].To), 6, 1e-9);
        EXPECT_NEAR(s[1].From.DistanceTo(s[1].To), 7, 1e-9);
    }
}

TEST(TGraphicUtilsTest, DrawRadiusLine)
{
    TGraphicUtils g;
    TCanvas c;
    c.Pen().Style = psDash;
    g.DrawRadiusLine(c, 50, 50, 20, 90);
    const auto s = Strokes(c);
    // The radius itself and the two strokes of the arrow head at its outer end.
    ASSERT_EQ(s.size(), 3u);
    ExpectStroke(s[0], {50, 50}, {50, 30});
    // The dashed style set above does not reach the line.
    EXPECT_EQ(s[0].Pen.Style, psSolid);
    EXPECT_EQ(s[0].Pen.Color, 0xFF0000);
    ExpectStroke(s[1], {45.757, 34.243}, {50, 30});
}

TEST(TGraphicUtilsTest, DrawTipsLineWithVerticalExtensionLines)
{
    TGraphicUtils g;
    TCanvas c;
    g.DrawTipsLine(c, 50, 100, 150, 100, 30, 5, 90);
    const auto s = Strokes(c);
    ASSERT_EQ(s.size(), 7u);
    // The extension lines go 30 in the direction of 90 degrees, up from y = 100 to 70. The
    // dimension line lies 5 short of their ends, at 75.
    ExpectStroke(s[0], {50, 100}, {50, 70});
    ExpectStroke(s[1], {150, 100}, {150, 70});
    ExpectStroke(s[2], {50, 75}, {150, 75});
    // Arrow at the first end points left (180), at the second right (360).
    ExpectArrow(s[3], s[4], {50, 75}, {-1, 0});
    ExpectArrow(s[5], s[6], {150, 75}, {1, 0});
    for (const auto& st : s)
        EXPECT_EQ(st.Pen.Color, 0xFF0000);
}

TEST(TGraphicUtilsTest, DrawTipsLineSwapsToTheDimensionSide)
{
    TGraphicUtils g;
    // Points given right to left with horizontal extension lines to the right:
    // the same drawing as left to right.
    const struct {
        TPoint2D p1, p2;
    } orders[] = {{{100, 50}, {100, 150}}, {{100, 150}, {100, 50}}};
    std::vector<std::vector<TStroke>> results;
    for (const auto& o : orders) {
        TCanvas c;
        g.DrawTipsLine(c, o.p1.X, o.p1.Y, o.p2.X, o.p2.Y, 20, 4, 0);
        results.push_back(Strokes(c));
    }
    ASSERT_EQ(results[0].size(), 7u);
    ExpectStroke(results[0][0], {100, 50}, {120, 50});
    ExpectStroke(results[0][1], {100, 150}, {120, 150});
    // The extension lines end at 100 + 20 = 120, and the dimension line is 4 back from there.
    ExpectStroke(results[0][2], {116, 50}, {116, 150});
    // Arrows point up at the first end and down at the second (Angle 0: phi 90 / 270).
    ExpectArrow(results[0][3], results[0][4], {116, 50}, {0, -1});
    ExpectArrow(results[0][5], results[0][6], {116, 150}, {0, 1});
    ASSERT_EQ(results[1].size(), 7u);
    // Given in the other order, the line covers the same stretch but runs from the lower end up.
    ExpectStroke(results[1][2], {116, 150}, {116, 50});
}

TEST(TGraphicUtilsTest, DrawTipsLenMirrorsAboutCenterY)
{
    TGraphicUtils g;
    for (int length : {0, 999}) {   // Length has no effect
        TCanvas c;
        g.DrawTipsLen(c, 0, 0, 100, 0, 50, length, 20);
        const auto s = Strokes(c);
        ASSERT_EQ(s.size(), 7u);
        // Y is mirrored about 50, so 0 becomes 2 * 50 - 0 = 100. From there the extension lines go
        // up by 20, with the dimension line halfway at 90.
        ExpectStroke(s[0], {0, 100}, {0, 80});
        ExpectStroke(s[1], {100, 100}, {100, 80});
        ExpectStroke(s[2], {0, 90}, {100, 90});
        // Arrow at M1 points left (d + 180), at M2 right (d).
        ExpectArrow(s[3], s[4], {0, 90}, {-1, 0});
        ExpectArrow(s[5], s[6], {100, 90}, {1, 0});
    }
}

TEST(TGraphicUtilsTest, DrawTipsSlantedLineIsParallelAndIgnoresCenterY)
{
    TGraphicUtils g;
    std::vector<std::vector<TStroke>> runs;
    // Centre values above, at and below zero must all give the same strokes.
    for (double centerY : {50.0, 0.0, -300.0}) {
        TCanvas c;
        g.DrawTipsSlantedLine(c, 0, 100, 100, 100, centerY, 20, 5);
        runs.push_back(Strokes(c));
    }
    for (const auto& s : runs) {
        ASSERT_EQ(s.size(), 7u);
        ExpectStroke(s[0], {0, 100}, {0, 80});
        ExpectStroke(s[1], {100, 100}, {100, 80});
        ExpectStroke(s[2], {100, 90}, {0, 90});
        // Each head stroke is 5 long at 45 degrees to the line, which gives about 3.54 in x and in
        // y, pointing from the tip inwards.
        const double k = 5 * std::cos(Pi / 4);
        ExpectStroke(s[3], {0, 90}, {k, 90 - k});
        ExpectStroke(s[4], {0, 90}, {k, 90 + k});
        ExpectStroke(s[5], {100, 90}, {100 - k, 90 - k});
        ExpectStroke(s[6], {100, 90}, {100 - k, 90 + k});
    }

    // A slanted segment: the dimension runs parallel at distance 20 to its left.
    TCanvas c;
    g.DrawTipsSlantedLine(c, 0, 100, 30, 60, 0, 20, 5);   // direction (30, 40) in the y-up frame
    const auto s = Strokes(c);
    // The segment is 50 long with direction (0.6, 0.8), and its left normal is (-0.8, 0.6). Times
    // 20 that is (-16, 12), which on the screen leads from (0, 100) to (-16, 88). The dimension
    // line lies at half that offset.
    ExpectStroke(s[0], {0, 100}, {-16, 88});
    ExpectStroke(s[2], {30 - 8, 60 - 6}, {-8, 94});
}

TEST(TGraphicUtilsTest, DrawTipsAngWithArrow)
{
    TGraphicUtils g;
    EXPECT_EQ(TGraphicUtils::AngleText(45), QStringLiteral("45.00°"));
    // The half in the third decimal is rounded away from zero here, not to the even digit as
    // coordinates are.
    EXPECT_EQ(TGraphicUtils::AngleText(-7.125), QStringLiteral("-7.13°"));

    TCanvas c;
    c.Pen().Width = 3;
    g.DrawTipsAngWithArrow(c, 40.5, 80, 45, 20);
    EXPECT_EQ(Methods(c), (std::vector<std::string>{"MoveTo", "Arc", "TextOut"}));
    const auto& calls = c.Calls();
    // The arc about the rounded point (40.5 -> 40), pen 1 pixel, red.
    EXPECT_EQ(calls[1].Args, (std::vector<int>{20, 60, 60, 100, 60, 80, 54, 66}));
    // The arc ends at 45 degrees: 40 + 14.14 gives 54 and 80 - 14.14 gives 66.
    EXPECT_EQ(calls[1].Pen.Color, 0x0000FF);
    EXPECT_EQ(calls[1].Pen.Width, 1);
    // The text beside it on white.
    const TCanvasCall& text = calls[2];
    EXPECT_EQ(text.Text, QStringLiteral("45.00°"));
    EXPECT_EQ(text.Brush.Color, 0xFFFFFF);
    EXPECT_EQ(text.Brush.Style, bsSolid);
    // The text is placed from the unrounded 40.5, while the arc used 40.
    EXPECT_DOUBLE_EQ(text.Exact[0], 40.5 + 30);
    EXPECT_DOUBLE_EQ(text.Exact[1], 80 - c.TextHeight(text.Text) - 2);
    // Red was for the arc alone; the pen is left blue and not as the caller had it.
    EXPECT_EQ(c.Pen().Color, 0xFF0000);
}

TEST(TGraphicUtilsTest, ScriptArgumentsAreReferences)
{
    TGraphicUtils g;
    TBitmap bmp(40, 40);
    // The bitmap owns its canvas, and the pointer frees just the reference.
    std::unique_ptr<QObject> canvas(SR(&bmp.Canvas()));
    g.DrawCircle(canvas.get(), 20.0, 20.0, 5.0);
    EXPECT_EQ(bmp.Canvas().CallsOf("Ellipse").size(), 1u);

    auto* points = new TScriptPoints;
    points->Add(1.0, 1.0);
    points->Add(9.0, 1.0);
    points->Add(5.0, 9.0);
    g.DrawPolygon(canvas.get(), points);
    std::unique_ptr<QObject> pointsRef(SR(points));
    g.DrawPolygon(canvas.get(), pointsRef.get());
    // One polygon from the point list passed directly and one from a reference to it.
    EXPECT_EQ(bmp.Canvas().CallsOf("Polygon").size(), 2u);
    // The reference made by SR does not own the points, so they are deleted by hand.
    delete points;

    // Integer parameters take script numbers rounded, halves to even.
    g.FillRect(canvas.get(), 0.5, 1.5, 2.5, 3.7);
    // 0.5 goes down to 0 and 1.5 up to 2, while 2.5 stays at 2.
    EXPECT_EQ(bmp.Canvas().CallsOf("FillRect")[0].Args, (std::vector<int>{0, 2, 2, 4}));

    EXPECT_THROW(g.DrawArrow(nullptr, 1, 1, 0), std::invalid_argument);
    TGksShapeList notACanvas;
    std::unique_ptr<QObject> wrong(SR(&notACanvas));
    // The reference is valid but names a shape list, so the type behind it is checked and not
    // merely null.
    EXPECT_THROW(g.DrawCircle(wrong.get(), 1, 1, 1), std::invalid_argument);
    EXPECT_THROW(g.DrawPolygon(canvas.get(), nullptr), std::invalid_argument);
}
