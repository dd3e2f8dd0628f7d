// Flat pattern of the rectangle-to-circle transition piece, both directions.
#include "unfold/TFlatEccentricCirSquareCone.h"
#include "unfold/UnfoldTestSupport.h"

#include "host/vcl/Graphics.h"
#include "script/uScriptShapesGraphics.h"
#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pds;
using host::Pi;
using host::TPoint2D;
using host::TPoint3D;
using testsupport::ExpectPoint;
using namespace unfoldtest;

// Checks the flat pattern of a rectangle-to-circle piece, then its sketch. A test puts one set of
// dimensions through Explode, which unrolls the piece into a shape list and returns the outline as
// named vertices; the ticks follow the outline in the same list. Lengths and positions are
// compared with worked numbers or with the ends of the piece, and the area with a mesh built
// independently in space. Preview tests read a recording canvas and the values DrawPreview leaves
// in the cone. Here a and b are half sides, D and G the offset of the circle's centre along them,
// h the height and t the thickness.
struct TDims {
    double a, b, r, D, G, h, t;
};

// Outline vertices: S5, S3, S1, S2, S4, S6, C_N ... C_1, D_N ... D_1, P0,
// A_1 ... A_N, B_1 ... B_N.
struct TCirSquarePattern {
    std::vector<TPoint2D> v;
    int N;
    TPoint2D S5() const { return v[0]; }
    TPoint2D S3() const { return v[1]; }
    TPoint2D S1() const { return v[2]; }
    TPoint2D S2() const { return v[3]; }
    TPoint2D S4() const { return v[4]; }
    TPoint2D S6() const { return v[5]; }
    TPoint2D CN() const { return v[6]; }
    TPoint2D P0() const { return v[static_cast<size_t>(6 + 2 * N)]; }
    TPoint2D BN() const { return v.back(); }
};

// The outline is read from shapes[0], so the list must be empty on entry; after an earlier call it
// would still hold that call's outline in front. The ticks stay in the caller's list.
TCirSquarePattern Explode(const TDims& d, bool isCirSquare, int N, TShapes& shapes, double x = 0, double y = 0)
{
    TFlatEccentricCirSquareCone cone(d.a, d.b, d.r, d.D, d.G, d.h, d.t, isCirSquare);
    cone.ExplodeTo(shapes.List, x, y, N);
    return {Vertices(*AsPolyline(shapes[0])), N};
}

// Area of the piece in space from a fine mesh: rectangle corners (±a, ±b, 0),
// circle about (D, G, h); four plane triangles on the sides and four fans.
double SurfaceArea(const TDims& d)
{
    // Half the length of the cross product of two edge vectors, so the order of the corners does
    // not matter.
    auto tri = [](const TPoint3D& p, const TPoint3D& q, const TPoint3D& s) {
        const TPoint3D u = q - p, w = s - p;
        return 0.5 * TPoint3D(u.Y * w.Z - u.Z * w.Y, u.Z * w.X - u.X * w.Z, u.X * w.Y - u.Y * w.X).Mag();
    };
    auto circle = [&](double phi) { return TPoint3D(d.D + d.r * std::cos(phi), d.G + d.r * std::sin(phi), d.h); };
    const TPoint3D c1(-d.a, -d.b, 0), c2(d.a, -d.b, 0), c3(d.a, d.b, 0), c4(-d.a, d.b, 0);
    // Each side of the rectangle pairs with the circle point facing it: side y = −b with angle
    // 1.5π, x = a with 0, y = b with 0.5π and x = −a with π.
    double area = tri(c1, c2, circle(1.5 * Pi)) + tri(c2, c3, circle(0)) + tri(c3, c4, circle(0.5 * Pi))
                + tri(c4, c1, circle(Pi));
    const int n = 5000;
    // Adds to area the quarter circle that starts at the given angle, seen from one corner, as
    // 5000 thin triangles. The quarters begin and end where the four side triangles touch the
    // circle, so the surface has no gap or overlap.
    auto fan = [&](const TPoint3D& corner, double from) {
        for (int i = 0; i < n; ++i)
            area += tri(corner, circle(from + 0.5 * Pi * i / n), circle(from + 0.5 * Pi * (i + 1) / n));
    };
    fan(c3, 0);
    fan(c4, 0.5 * Pi);
    fan(c1, Pi);
    fan(c2, 1.5 * Pi);
    return area;
}

const TDims Example{200, 150, 100, 20, 10, 300, 0};

TEST(TFlatEccentricCirSquareCone, CircleOnTopExample)
{
    TFlatEccentricCirSquareCone cone(200, 150, 100, 20, 10, 300, 0, true);
    TShapes shapes;
    cone.ExplodeTo(shapes.List, 0, 0, 4);
    // E1 and E2 are slant heights over the two sides of length 2a. On the seam side the run is 150
    // − 100 − 10 = 40, so √(300² + 40²) = 302.655; on the opposite side it is 150 − 100 + 10 = 60,
    // which gives 305.941.
    EXPECT_NEAR(cone.E1(), 302.655, 1e-3);
    EXPECT_NEAR(cone.E2(), 305.941, 1e-3);
    // The seam splits one long side below the circle's centre: a + D = 220 lies between S5 and S3,
    // and a − D = 180 between S4 and S6. The whole edge is then 220 + 300 + 400 + 300 + 180 =
    // 1400.
    EXPECT_NEAR(cone.RightLen(), 220, 1e-12);
    ASSERT_EQ(shapes.Count(), 21);
    const TGksLwPolyline* outline = AsPolyline(shapes[0]);
    ASSERT_EQ(outline->GetPointCount(), 23);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetLayer(), 0);
    const TCirSquarePattern p{Vertices(*outline), 4};
    ExpectPoint(p.S1(), {-220, -305.941}, 1e-3);
    ExpectPoint(p.S2(), {180, -305.941}, 1e-3);
    ExpectPoint(p.S3(), {-456.131, -120.894}, 1e-3);
    ExpectPoint(p.S4(), {433.436, -145.411}, 1e-3);
    ExpectPoint(p.S5(), {-519.657, 89.734}, 1e-3);
    ExpectPoint(p.S6(), {519.223, 12.832}, 1e-3);
    ExpectPoint(p.P0(), {0, 0}, 1e-12);
    EXPECT_NEAR(p.S1().DistanceTo(p.S3()), 300, 1e-9);
    EXPECT_NEAR(p.S5().DistanceTo(p.BN()), cone.E1(), 1e-9);
    ExpectMarkLines(Lines(shapes.List), 10);
}

// The expected list follows the order in which the ticks are appended, so a change in drawing
// order fails here even if the picture is the same. The 4N + 1 circle points give 4N + 4 ticks,
// because D_N, P0 and A_N each border two corners and carry a tick to both. For N = 4 that is 17 +
// 3 = 20.
TEST(TFlatEccentricCirSquareCone, TicksSitOnTheCircleEdgeAndPointToTheirCorners)
{
    TShapes shapes;
    const int N = 4;
    const TCirSquarePattern p = Explode(Example, true, N, shapes);
    const auto ticks = Lines(shapes.List);
    ASSERT_EQ(ticks.size(), static_cast<size_t>(4 * N + 4));
    // Circle edge: outline vertices 6 ... 6 + 4N, from C_N to B_N.
    std::vector<TPoint2D> expectedStart, corner;
    auto add = [&](size_t vertex, const TPoint2D& c) {
        expectedStart.push_back(p.v[vertex]);
        corner.push_back(c);
    };
    for (int j = N; j >= 1; --j)
        add(static_cast<size_t>(6 + N - j), p.S4()); // C_j
    add(static_cast<size_t>(6 + N), p.S4());         // D_N
    for (int j = N; j >= 1; --j)
        add(static_cast<size_t>(6 + 2 * N - j), p.S2()); // D_j
    add(static_cast<size_t>(6 + 2 * N), p.S2());         // P0
    add(static_cast<size_t>(6 + 2 * N), p.S1());         // P0
    for (int j = 1; j <= N; ++j)
        add(static_cast<size_t>(6 + 2 * N + j), p.S1()); // A_j
    add(static_cast<size_t>(6 + 3 * N), p.S3());         // A_N
    for (int j = 1; j <= N; ++j)
        add(static_cast<size_t>(6 + 3 * N + j), p.S3()); // B_j
    for (size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(ticks[i]->GetStartPoint(), expectedStart[i], 1e-9);
        // A tick 10 long can bring its end 10 nearer to the corner only if it lies on the straight
        // line to it. From P0 to S2 the distance is √(180² + 305.941²) = 354.965, so the tick ends
        // 344.965 away.
        EXPECT_NEAR(ticks[i]->GetEndPoint().DistanceTo(corner[i]), expectedStart[i].DistanceTo(corner[i]) - 10, 1e-9);
    }
}

TEST(TFlatEccentricCirSquareCone, EdgesSeamsAndAreaMatchThePieceInSpace)
{
    const TDims cases[] = {
        Example,
        {200, 150, 100, -40, -30, 250, 0},
        {120, 200, 80, 60, 100, 400, 0},
        {150, 150, 90, 0, 0, 200, 0},
    };
    // The circle edge has 4 · 180 = 720 steps. Chords of a circle of radius 100 would add up to
    // about 0.002 less than the girth, so the 1e-6 tolerance below holds only if the steps carry
    // arc lengths.
    const int N = 180;
    for (const TDims& d : cases) {
        for (bool isCirSquare : {true, false}) {
            SCOPED_TRACE(testing::Message() << d.D << " " << d.G << " " << isCirSquare);
            TShapes shapes;
            const TCirSquarePattern p = Explode(d, isCirSquare, N, shapes);
            // The rectangle edge rolls out to the rectangle's perimeter
            // minus the base side, which is the straight S1 S2.
            EXPECT_NEAR(ChainLength(p.v, 0, 5), 4 * d.a + 4 * d.b, 1e-6);
            EXPECT_NEAR(p.S1().DistanceTo(p.S2()), 2 * d.a, 1e-9);
            // The circle edge rolls out to the girth.
            EXPECT_NEAR(ChainLength(p.v, 6, p.v.size() - 1), Pi * (2 * d.r + d.t), 1e-6);
            // The two seam edges meet: equal lengths.
            EXPECT_NEAR(p.S6().DistanceTo(p.CN()), p.S5().DistanceTo(p.BN()), 1e-9);
            // One mesh serves both directions, since turning the piece upside down leaves its area
            // unchanged. The mesh uses r alone and ignores t, so the cases keep t at 0. The
            // tolerance is relative because the flat pattern replaces the curved parts by
            // triangles.
            const double area = SurfaceArea(d);
            EXPECT_NEAR(AsPolyline(shapes[0])->Area(), area, area * 2e-4);
        }
    }
}

TEST(TFlatEccentricCirSquareCone, RectangleOnTopMirrorsTheCircleOnTopOfTheOppositeOffsets)
{
    // G below −b and above b put the circle's centre beyond a side of the
    // rectangle; the angles of the corners keep their branch either way.
    const TDims cases[] = {
        Example,
        {200, 150, 100, 20, -200, 300, 0},
        {200, 150, 100, -20, -160, 300, 0},
        {200, 150, 100, 20, 200, 300, 0},
        {200, 150, 100, 250, -40, 300, 2},
        {200, 150, 100, -250, -180, 300, 0},
    };
    for (const TDims& d : cases) {
        SCOPED_TRACE(testing::Message() << d.D << " " << d.G);
        TShapes down, up;
        const TCirSquarePattern squareOnTop = Explode(d, false, 6, down, 5, 7);
        // With the rectangle on top the offsets count the other way, hence the negated D and G. In
        // the example, −20 and −10 put S1 at (−180, −302.655) from the base point, and mirroring
        // gives the (−180, 302.655) of the rectangle on top. The mirror line is y = 7 because both
        // patterns are based at (5, 7).
        const TCirSquarePattern circleOnTop = Explode({d.a, d.b, d.r, -d.D, -d.G, d.h, d.t}, true, 6, up, 5, 7);
        ASSERT_EQ(squareOnTop.v.size(), circleOnTop.v.size());
        for (size_t i = 0; i < squareOnTop.v.size(); ++i)
            ExpectPoint(squareOnTop.v[i], MirrorY(circleOnTop.v[i], 7), 1e-6);
        ASSERT_EQ(down.Count(), up.Count());
        // Starts at 1 because shape 0 is the outline, compared above; the rest must be lines in
        // the same order in both lists.
        for (int i = 1; i < down.Count(); ++i) {
            ExpectPoint(AsLine(down[i])->GetStartPoint(), MirrorY(AsLine(up[i])->GetStartPoint(), 7), 1e-6);
            ExpectPoint(AsLine(down[i])->GetEndPoint(), MirrorY(AsLine(up[i])->GetEndPoint(), 7), 1e-6);
        }
    }
}

TEST(TFlatEccentricCirSquareCone, RectangleOnTopExample)
{
    TFlatEccentricCirSquareCone cone(200, 150, 100, 20, 10, 300, 0, false);
    TShapes shapes;
    cone.ExplodeTo(shapes.List, 0, 0, 4);
    EXPECT_NEAR(cone.E1(), 305.941, 1e-3);
    // E2 carries a sign here: S1 lies at (−RightLen, −E2) from the base point in both directions,
    // so a negative E2 puts the straight side above P0.
    EXPECT_NEAR(cone.E2(), -302.655, 1e-3);
    EXPECT_NEAR(cone.RightLen(), 180, 1e-12);
    const TCirSquarePattern p{Vertices(*AsPolyline(shapes[0])), 4};
    ExpectPoint(p.S1(), {-180, 302.655}, 1e-3);
    ExpectPoint(p.S2(), {220, 302.655}, 1e-3);
    EXPECT_EQ(shapes.Count(), 21);
}

TEST(TFlatEccentricCirSquareCone, BasePointShiftsAndRepeatsGiveTheSamePattern)
{
    for (bool isCirSquare : {true, false}) {
        // The same cone serves all calls of the lambda, so state left behind by one call would
        // show up in a later pattern.
        TFlatEccentricCirSquareCone cone(200, 150, 100, 20, 10, 300, 1.5, isCirSquare);
        ExpectMovesAndRepeats([&](host::TGksShapeList& list, double x, double y) { cone.ExplodeTo(list, x, y, 5); },
                              {40, -90});
    }
}

TEST(TFlatEccentricCirSquareCone, DimensionsThatMakeNoPieceAreRejected)
{
    struct Case {
        const char* what;
        TDims d;
        int AN;
    };
    const Case cases[] = {
        {"no divisions", Example, 0},
        {"zero half side a", {0, 150, 100, 20, 10, 300, 0}, 4},
        {"negative half side b", {200, -150, 100, 20, 10, 300, 0}, 4},
        {"zero radius", {200, 150, 0, 20, 10, 300, 0}, 4},
        {"zero height", {200, 150, 100, 20, 10, 0, 0}, 4},
        {"negative thickness", {200, 150, 100, 20, 10, 300, -1}, 4},
        {"infinite offset", {200, 150, 100, HUGE_VAL, 10, 300, 0}, 4},
    };
    for (const Case& c : cases) {
        for (bool isCirSquare : {true, false}) {
            SCOPED_TRACE(c.what);
            // Built outside the checked call: the constructor has to accept impossible dimensions,
            // and the rejection must come from ExplodeTo.
            TFlatEccentricCirSquareCone cone(c.d.a, c.d.b, c.d.r, c.d.D, c.d.G, c.d.h, c.d.t, isCirSquare);
            ExpectRejected([&](host::TGksShapeList& list) { cone.ExplodeTo(list, 0, 0, c.AN); },
                           "TFlatEccentricCirSquareCone");
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Preview

namespace {

using pds::host::TCanvas;

TEST(TFlatEccentricCirSquareConePreview, CircleOnTopSketch)
{
    TFlatEccentricCirSquareCone cone(200, 150, 100, 20, 10, 300, 0, true);
    // Preview values are zero until DrawPreview has run.
    EXPECT_EQ(cone.PrewCircleR(), 0.0);
    ExpectPoint(cone.PrewSquareCenter(), {0, 0}, 0);
    pds::TGraphicUtils graphics;
    QImage image(200, 200, QImage::Format_RGB32);
    TCanvas canvas(&image);
    cone.DrawPreview(&graphics, &canvas, 200, 200);
    // The sketch is h + D + a + r/2 = 300 + 20 + 200 + 50 = 570 high, and a margin of 60 leaves
    // 140 of the 200 pixels: 570 / 140 = 4.0714. The half side a is drawn vertically and b across.
    EXPECT_NEAR(cone.PrewScale(), 4.0714, 1e-4);
    ExpectPoint(cone.PrewSquareCenter(), {100, 120.877}, 1e-3);
    ExpectPoint(cone.PrewCircleCenter(), {97.544, 42.281}, 1e-3);
    EXPECT_NEAR(cone.PrewCircleR(), 24.561, 1e-3);
    EXPECT_NEAR(std::get<double>(*cone.Property(QStringLiteral("PrewSquareA"))), 200 / 4.0714, 1e-3);
    EXPECT_NEAR(cone.PrewEccentricG(), 10 / 4.0714, 1e-4);
    // The circle as an ellipse 49.123 wide and 24.561 high about (98, 43).
    const auto ellipses = canvas.CallsOf(QStringLiteral("Ellipse"));
    ASSERT_EQ(ellipses.size(), 1u);
    // The box is built from whole numbers: the centre (97.544, 42.281) becomes (98, 43), and the
    // half axes 24.561 and 12.281 become 25 and 12.
    EXPECT_EQ(ellipses[0].Args, (std::vector<int>{98 - 25, 43 - 12, 98 + 25, 43 + 12}));
    // Rectangle (one move, four lines, the last dashed), then six connecting lines.
    const auto lines = canvas.CallsOf(QStringLiteral("LineTo"));
    const auto moves = canvas.CallsOf(QStringLiteral("MoveTo"));
    ASSERT_EQ(lines.size(), 10u);
    ASSERT_EQ(moves.size(), 7u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].Pen.Style, i == 3 ? pds::host::psDash : pds::host::psSolid) << i;
    // The pen must be solid again after the dashed side, or the connecting lines and later drawing
    // would inherit the dashes.
    EXPECT_EQ(canvas.Pen().Style, pds::host::psSolid);
    const TPoint2D SC = cone.PrewSquareCenter();
    const double PA = cone.PrewSquareA(), PB = cone.PrewSquareB();
    // The fourth line has to end where the outline started, which closes the rectangle.
    ExpectPoint({moves[0].Exact[0], moves[0].Exact[1]}, SC + TPoint2D(-PB, -PA), 1e-9);
    ExpectPoint({lines[3].Exact[0], lines[3].Exact[1]}, SC + TPoint2D(-PB, -PA), 1e-9);
    // Each connecting line runs from a point of the sketched circle to a corner.
    const TPoint2D CC = cone.PrewCircleCenter();
    const double PR = cone.PrewCircleR();
    // Left, lowest and right point of the ellipse, each the start of two lines. The vertical half
    // axis is PR / 2 because the circle is drawn flattened.
    const TPoint2D E[] = {CC - TPoint2D(PR, 0), CC - TPoint2D(PR, 0), CC + TPoint2D(0, PR / 2),
                          CC + TPoint2D(0, PR / 2), CC + TPoint2D(PR, 0), CC + TPoint2D(PR, 0)};
    for (size_t i = 0; i < 6; ++i)
        ExpectPoint({moves[1 + i].Exact[0], moves[1 + i].Exact[1]}, E[i], 1e-9);
}

TEST(TFlatEccentricCirSquareConePreview, RectangleOnTopSketchHasNoDashedEdge)
{
    TFlatEccentricCirSquareCone cone(200, 150, 100, 20, 10, 300, 0, false);
    pds::TGraphicUtils graphics;
    TCanvas canvas;
    cone.DrawPreview(&graphics, &canvas, 200, 200);
    ExpectPoint(cone.PrewCircleCenter(), {112.281, 157.719}, 1e-3);
    ExpectPoint(cone.PrewSquareCenter(), {109.825, 79.123}, 1e-3);
    for (const auto& call : canvas.CallsOf(QStringLiteral("LineTo")))
        EXPECT_EQ(call.Pen.Style, pds::host::psSolid);
}

TEST(TFlatEccentricCirSquareConePreview, MarginFollowsTheCanvasWidth)
{
    pds::TGraphicUtils graphics;
    TCanvas canvas;
    TFlatEccentricCirSquareCone cone(200, 150, 100, 20, 10, 300, 0, true);
    // Vertical extent 570 decides on these canvases: 570 / (90 − margin).
    cone.DrawPreview(&graphics, &canvas, 50, 90);
    // Width 50 still gets the small margin of 5, leaving 85; from 51 on this test expects 60,
    // leaving 30. A height of 60 then leaves nothing to divide by.
    EXPECT_NEAR(cone.PrewScale(), 570.0 / 85, 1e-12);
    cone.DrawPreview(&graphics, &canvas, 51, 90);
    EXPECT_NEAR(cone.PrewScale(), 570.0 / 30, 1e-12);
    // No room at all: an error, the last preview's values stay.
    EXPECT_THROW(cone.DrawPreview(&graphics, &canvas, 200, 60), EUnfoldError);
    // The scale must be unchanged after the throw, so the room has to be checked before any
    // preview value is overwritten.
    EXPECT_NEAR(cone.PrewScale(), 570.0 / 30, 1e-12);
    TFlatEccentricCirSquareCone flat(200, 150, 100, 20, 10, 0, 0, true);
    EXPECT_THROW(flat.DrawPreview(&graphics, &canvas, 200, 200), EUnfoldError);
}

} // namespace
