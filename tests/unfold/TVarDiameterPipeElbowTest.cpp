// Flat patterns of the segmented pipe elbow: parallel lines for equal end
// radii, one developed cone frustum with cut curves otherwise.
#include "unfold/TVarDiameterPipeElbow.h"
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
using testsupport::ExpectPoint;
using namespace unfoldtest;

// Where the line through a and b meets the line through c and d.
TPoint2D LineCross(const TPoint2D& a, const TPoint2D& b, const TPoint2D& c, const TPoint2D& d)
{
    const TPoint2D ab = b - a, cd = d - c;
    return a + ab * ((c - a).CrossMul(cd) / ab.CrossMul(cd));
}

TEST(TVarDiameterPipeElbow, EqualRadiiWithinTheToleranceTakeTheParallelLinePath)
{
    EXPECT_TRUE(TVarDiameterPipeElbow(100.0005, 100, 300, Pi / 2, 0, 3).EqualDia());
    EXPECT_TRUE(TVarDiameterPipeElbow(100, 100.0009, 300, Pi / 2, 0, 3).EqualDia());
    EXPECT_FALSE(TVarDiameterPipeElbow(100.002, 100, 300, Pi / 2, 0, 3).EqualDia());
    TVarDiameterPipeElbow nearlyEqual(100.0005, 100, 300, Pi / 2, 0, 3);
    TShapes shapes;
    nearlyEqual.ExplodeTo(shapes.List, 0, 0, 8);
    EXPECT_EQ(shapes.Count(), 2 + 60); // two strips with their ticks
    TVarDiameterPipeElbow cone(100.002, 100, 300, Pi / 2, 0, 3);
    TShapes coneShapes;
    cone.ExplodeTo(coneShapes.List, 0, 0, 8);
    EXPECT_EQ(coneShapes.Count(), 63); // cut curves, sector, marks
}

TEST(TVarDiameterPipeElbow, EqualDiameterEndAndMiddlePieces)
{
    TVarDiameterPipeElbow elbow(100, 100, 300, Pi / 2, 0, 3);
    TShapes shapes;
    elbow.ExplodeTo(shapes.List, 0, 0, 7);
    EXPECT_EQ(elbow.DivisionCount(), 8);
    ASSERT_EQ(shapes.Count(), 62);
    const TGksLwPolyline* end = AsPolyline(shapes[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->IsClosed());
    ASSERT_EQ(end->GetPointCount(), 34);
    const double w = 39.2699;
    const double C[] = {124.264, 108.413, 94.975, 85.996, 82.843, 85.996, 94.975, 108.413, 124.264,
                        140.115, 153.553, 162.532, 165.685, 162.532, 153.553, 140.115, 124.264};
    for (int i = 0; i <= 16; ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(end->GetPoint(i), {i * w, 0}, 1e-3);
        ExpectPoint(end->GetPoint(33 - i), {i * w, C[i]}, 1e-3);
    }
    for (int i = 1; i <= 30; ++i)
        ASSERT_NE(AsLine(shapes[i]), nullptr);
    // Each element line gets the tick at its joint end first, then at its square end.
    ExpectPoint(AsLine(shapes[1])->GetStartPoint(), end->GetPoint(32), 1e-9);
    ExpectPoint(AsLine(shapes[2])->GetStartPoint(), end->GetPoint(1), 1e-9);

    const TGksLwPolyline* middle = AsPolyline(shapes[31]);
    ASSERT_NE(middle, nullptr);
    ASSERT_EQ(middle->GetPointCount(), 34);
    ExpectPoint(middle->GetPoint(0), {0, -662.742}, 1e-3);
    // Symmetric about its straight middle line.
    const std::vector<TPoint2D> m = Vertices(*middle);
    const double mid = (m[0].Y + m[33].Y) / 2;
    for (int i = 0; i <= 16; ++i)
        EXPECT_NEAR((m[i].Y + m[33 - i].Y) / 2, mid, 1e-9) << i;
    ExpectMarkLines(Lines(shapes.List), 10);

    TVarDiameterPipeElbow twoPieces(100, 100, 300, Pi / 2, 0, 2);
    TShapes endOnly;
    twoPieces.ExplodeTo(endOnly.List, 0, 0, 7);
    EXPECT_EQ(endOnly.Count(), 31);
}

TEST(TVarDiameterPipeElbow, EqualDiameterPiecesRollOntoTheGirthAndMatchAtTheJoints)
{
    struct Case {
        double r, R, alpha, t;
        int m;
    };
    const Case cases[] = {{100, 300, Pi / 2, 0, 3}, {50, 400, Pi / 3, 2, 5}, {80, 150, Pi, 1, 4}};
    const int AN = 360;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        TVarDiameterPipeElbow elbow(c.r, c.r, c.R, c.alpha, c.t, c.m);
        TShapes shapes;
        elbow.ExplodeTo(shapes.List, 0, 0, AN);
        const auto outlines = Polylines(shapes.List);
        ASSERT_EQ(outlines.size(), 2u);
        const std::vector<TPoint2D> e = Vertices(*outlines[0]);
        const std::vector<TPoint2D> m = Vertices(*outlines[1]);
        const size_t n = e.size() / 2; // 2N + 1 element lines
        const double girth = Pi * (2 * c.r + c.t);
        EXPECT_NEAR(e[n - 1].X - e[0].X, girth, 1e-9);
        EXPECT_NEAR(m[n - 1].X - m[0].X, girth, 1e-9);
        // The joint curve of the end piece and both of the middle piece's
        // curves are one and the same ellipse.
        const double joint = ChainLength(e, n, e.size() - 1);
        EXPECT_NEAR(ChainLength(m, 0, n - 1), joint, 1e-9);
        EXPECT_NEAR(ChainLength(m, n, m.size() - 1), joint, 1e-9);
        // The seams meet: both edges of a strip have the same length.
        EXPECT_NEAR(e[0].DistanceTo(e.back()), e[n - 1].DistanceTo(e[n]), 1e-9);
        EXPECT_NEAR(m[0].DistanceTo(m.back()), m[n - 1].DistanceTo(m[n]), 1e-9);
        // Area: the girth times the mean element length (R·tan β for the end
        // piece, twice that for a middle piece).
        const double beta = c.alpha / (2 * (c.m - 1));
        EXPECT_NEAR(outlines[0]->Area(), girth * c.R * std::tan(beta), 1e-4 * outlines[0]->Area());
        EXPECT_NEAR(outlines[1]->Area(), 2 * girth * c.R * std::tan(beta), 1e-4 * outlines[1]->Area());
    }
}

TEST(TVarDiameterPipeElbow, ConePatternExample)
{
    TVarDiameterPipeElbow elbow(100, 60, 300, Pi / 2, 0, 3);
    TShapes shapes;
    elbow.ExplodeTo(shapes.List, 0, 0, 8);
    ASSERT_EQ(shapes.Count(), 63);
    const int N = 8;
    const double s = std::hypot(600 * std::tan(Pi / 8), 20.0); // slant of a full piece
    EXPECT_NEAR(s, 249.3316, 1e-4);
    const TPoint2D apex(0, 5 * s);
    // Two open cut curves, then the closed sector.
    for (int c = 0; c < 2; ++c) {
        const TGksLwPolyline* cut = AsPolyline(shapes[c]);
        ASSERT_NE(cut, nullptr);
        EXPECT_FALSE(cut->IsClosed());
        ASSERT_EQ(cut->GetPointCount(), 2 * N + 1);
        EXPECT_NEAR(cut->GetPoint(N).X, 0, 1e-9);
    }
    EXPECT_NEAR(AsPolyline(shapes[0])->GetPoint(N).Y, 160.859, 1e-3);
    EXPECT_NEAR(AsPolyline(shapes[1])->GetPoint(N).Y, 343.906, 1e-3);
    const TGksLwPolyline* outline = AsPolyline(shapes[2]);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsClosed());
    ASSERT_EQ(outline->GetPointCount(), 4 * N + 2);
    ExpectPoint(outline->GetPoint(N), {0, 0}, 1e-9);                 // the base arc's middle
    ExpectPoint(outline->GetPoint(3 * N + 1), {0, 498.663}, 1e-3);    // the top arc's middle
    // Half the sector's angle at the left edge: 0.25200 rad.
    const TPoint2D leftBase = outline->GetPoint(0);
    EXPECT_NEAR(std::atan2(apex.X - leftBase.X, apex.Y - leftBase.Y), 0.25200, 1e-5);
    EXPECT_NEAR(leftBase.DistanceTo(apex), 5 * s, 1e-3);

    // 15 base ticks, 2 x 15 centre marks, 15 top ticks.
    const auto marks = Lines(shapes.List);
    ASSERT_EQ(marks.size(), 60u);
    for (size_t i = 0; i < marks.size(); ++i) {
        const bool centred = i >= 15 && i < 45;
        EXPECT_EQ(marks[i]->GetLayer(), 15);
        EXPECT_NEAR(marks[i]->Length(), centred ? 20 : 10, 1e-9) << i;
        // Every mark lies along its generator, through the apex.
        EXPECT_NEAR((marks[i]->GetEndPoint() - marks[i]->GetStartPoint()).CrossMul(apex - marks[i]->GetStartPoint()),
                    0.0, 1e-6);
    }
    // The centre marks are centred on the cut curves.
    const TGksLwPolyline* cut1 = AsPolyline(shapes[0]);
    ExpectPoint((marks[15]->GetStartPoint() + marks[15]->GetEndPoint()) / 2, cut1->GetPoint(1), 1e-9);
    // Base ticks start on the base arc and point into the piece.
    ExpectPoint(marks[0]->GetStartPoint(), outline->GetPoint(1), 1e-9);
    EXPECT_LT(marks[0]->GetEndPoint().DistanceTo(apex), marks[0]->GetStartPoint().DistanceTo(apex));
}

TEST(TVarDiameterPipeElbow, ConePatternRollsOntoBothEndsAndKeepsTheFrustumArea)
{
    struct Case {
        double r0, r1, R, alpha, t;
        int m;
    };
    // Thick plate, a widening elbow, a steep reduction and a slight bend
    // among them; the top girth was pi·(2·r1 + t·r1/r0) before, short by
    // 18.85 for 1000 / 400 / t 10.
    const Case cases[] = {{100, 60, 300, Pi / 2, 0, 3},   {60, 100, 300, Pi / 2, 0, 3},
                          {150, 90, 500, Pi / 3, 0, 6},   {100, 60, 300, Pi / 2, 3, 4},
                          {500, 200, 1500, Pi / 2, 10, 5}, {200, 500, 1500, Pi / 2, 10, 5},
                          {200, 125, 600, Pi / 2, 2, 5},  {300, 100, 400, Pi / 12, 20, 2}};
    const int N = 360;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r0 << " " << c.r1 << " " << c.m);
        TVarDiameterPipeElbow elbow(c.r0, c.r1, c.R, c.alpha, c.t, c.m);
        TShapes shapes;
        elbow.ExplodeTo(shapes.List, 0, 0, N);
        ASSERT_EQ(shapes.Count(), c.m + (2 * N - 1) * (c.m + 1));
        const TGksLwPolyline* outline = AsPolyline(shapes[c.m - 1]);
        const std::vector<TPoint2D> v = Vertices(*outline);
        // Both ends roll to the mid-surface girth of their own diameter: the
        // arc about the apex (where the straight edges meet) through the end
        // points of each arc.
        const TPoint2D apexAt = LineCross(v[0], v.back(), v[2 * N], v[2 * N + 1]);
        auto angleBetween = [&](size_t i, size_t j) {
            const TPoint2D a = v[i] - apexAt, b = v[j] - apexAt;
            return std::atan2(std::abs(a.CrossMul(b)), a.X * b.X + a.Y * b.Y);
        };
        auto arcLength = [&](size_t from, size_t to) {
            // Through the middle: each half-sector is below a half turn.
            const double angle = angleBetween(from, (from + to) / 2) + angleBetween((from + to) / 2, to);
            const double radius = v[from].DistanceTo(apexAt);
            EXPECT_NEAR(v[(from + to) / 2].DistanceTo(apexAt), radius, 1e-9 * radius);
            return angle * radius;
        };
        EXPECT_NEAR(arcLength(0, 2 * N), Pi * (2 * c.r0 + c.t), 1e-6 * Pi * 2 * c.r0);
        EXPECT_NEAR(arcLength(2 * N + 1, 4 * N + 1), Pi * (2 * c.r1 + c.t), 1e-6 * Pi * 2 * c.r1);
        // The straight edges of the sector are the frustum's slant length.
        const double beta = c.alpha / (2 * (c.m - 1));
        const double s = std::hypot(2 * c.R * std::tan(beta), (c.r0 - c.r1) / (c.m - 1));
        EXPECT_NEAR(v[0].DistanceTo(v.back()), (c.m - 1) * s, 1e-9);
        EXPECT_NEAR(v[2 * N].DistanceTo(v[2 * N + 1]), (c.m - 1) * s, 1e-9);
        if (c.t == 0) {
            const double area = Pi * (c.r0 + c.r1) * (c.m - 1) * s;
            EXPECT_NEAR(outline->Area(), area, 1e-4 * area);
        }
        // Every cut curve lies between the base and the top arcs.
        const TPoint2D apex = apexAt;
        const double rBase = v[N].DistanceTo(apex), rTop = v[3 * N + 1].DistanceTo(apex);
        for (int k = 0; k < c.m - 1; ++k)
            for (const TPoint2D& p : Vertices(*AsPolyline(shapes[k]))) {
                const double rho = p.DistanceTo(apex);
                EXPECT_GT(rho, std::min(rBase, rTop));
                EXPECT_LT(rho, std::max(rBase, rTop));
            }
    }
}

TEST(TVarDiameterPipeElbow, WideningElbowHasItsApexBelowTheBase)
{
    TVarDiameterPipeElbow elbow(60, 100, 300, Pi / 2, 0, 3);
    TShapes shapes;
    elbow.ExplodeTo(shapes.List, 0, 0, 8);
    const std::vector<TPoint2D> v = Vertices(*AsPolyline(shapes[2]));
    ExpectPoint(v[8], {0, 0}, 1e-9);
    ExpectPoint(v[3 * 8 + 1], {0, 498.663}, 1e-3);
    // Every base point at the same distance from (0, −747.995).
    for (int k = 0; k <= 16; ++k)
        EXPECT_NEAR(v[k].DistanceTo({0, -747.995}), 747.995, 1e-3);
}

TEST(TVarDiameterPipeElbow, BasePointShiftsAndRepeatsGiveTheSamePattern)
{
    for (double top : {100.0, 70.0}) {
        TVarDiameterPipeElbow elbow(100, top, 300, Pi / 2, 1, 4);
        TShapes a, b, c, d;
        elbow.ExplodeTo(a.List, 0, 0, 12);
        elbow.ExplodeTo(b.List, -250, 75, 12);
        elbow.ExplodeTo(d.List, 0, 0, 5); // another division count in between
        elbow.ExplodeTo(c.List, 0, 0, 12);
        ExpectShapesMoved(a.List, b.List, {-250, 75}, 1e-9);
        ExpectShapesMoved(a.List, c.List, {0, 0}, 0.0);
    }
}

TEST(TVarDiameterPipeElbow, FewerThanTwoPiecesAppendNothing)
{
    for (int m : {1, 0, -1, -2}) {
        TVarDiameterPipeElbow elbow(100, 60, 300, Pi / 2, 0, m);
        TShapes shapes;
        EXPECT_NO_THROW(elbow.ExplodeTo(shapes.List, 0, 0, 0));
        EXPECT_EQ(shapes.Count(), 0);
        ExpectPoint(elbow.PrewTopCenterPt(), {0, 0}, 0);
        EXPECT_EQ(elbow.PreviewTopR(), 0.0);
        EXPECT_THROW(elbow.CrossCenterPt(), EUnfoldError);
    }
}

TEST(TVarDiameterPipeElbow, DimensionsThatMakeNoPieceAreRejected)
{
    struct Case {
        const char* what;
        double r0, r1, R, alpha, t;
        int m, AN;
    };
    const Case cases[] = {
        {"no divisions, cone", 100, 60, 300, Pi / 2, 0, 3, 0},
        {"no divisions, equal radii", 100, 100, 300, Pi / 2, 0, 3, 0},
        {"bend radius not above the pipe radius", 100, 60, 100, Pi / 2, 0, 3, 8},
        {"bend radius inside the top radius", 60, 100, 90, Pi / 2, 0, 3, 8},
        {"no bend", 100, 100, 300, 0, 0, 3, 8},
        {"half turn in two pieces: joint angle of a right angle", 100, 100, 300, Pi, 0, 2, 8},
        {"zero radius", 0, 60, 300, Pi / 2, 0, 3, 8},
        {"negative thickness", 100, 60, 300, Pi / 2, -1, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVarDiameterPipeElbow elbow(c.r0, c.r1, c.R, c.alpha, c.t, c.m);
        ExpectRejected([&](host::TGksShapeList& list) { elbow.ExplodeTo(list, 0, 0, c.AN); }, "TVarDiameterPipeElbow");
    }
}

TEST(TVarDiameterPipeElbow, SidePointsOfTheBentElbow)
{
    TVarDiameterPipeElbow elbow(100, 100, 300, Pi / 2, 0, 3);
    elbow.CalcPreviewPts(0, 0, 1);
    const TPointList left = {{-100, 0}, {-100, -165.685}, {134.315, -400}, {300, -400}};
    const TPointList right = {{100, 0}, {100, -82.843}, {217.157, -200}, {300, -200}};
    ASSERT_EQ(elbow.PreviewLeftPts().size(), 4u);
    ASSERT_EQ(elbow.PreviewRightPts().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ExpectPoint(elbow.PreviewLeftPts()[i], left[i], 1e-3);
        ExpectPoint(elbow.PreviewRightPts()[i], right[i], 1e-3);
    }
    // A quarter bend about (300, 0): the ends are at the pipe radius from the bend circle.
    EXPECT_NEAR(elbow.CrossCenterPt().X, 300, 1e-9);
    EXPECT_NEAR(elbow.CrossCenterPt().Y, 0, 1e-9);
}

TEST(TVarDiameterPipeElbow, PreviewPropertiesBeforeAnyPreview)
{
    TVarDiameterPipeElbow elbow(100, 60, 300, Pi / 2, 0, 3);
    ExpectPoint(elbow.PrewBaseCenterPt(), {0, 0}, 0);
    ExpectPoint(elbow.PrewTopCenterPt(), {0, 0}, 0);
    EXPECT_EQ(elbow.PreviewBaseR(), 0.0);
    EXPECT_EQ(elbow.PreviewTopR(), 0.0);
    EXPECT_EQ(elbow.PreviewR(), 0.0);
    EXPECT_THROW(elbow.CrossCenterPt(), EUnfoldError);
    EXPECT_THROW(elbow.Property(QStringLiteral("CrossCenterPt")), EUnfoldError);
    EXPECT_EQ(elbow.PropertyNames().size(), 6);
}

} // namespace

// ---------------------------------------------------------------------------
// Preview

namespace {

using pds::host::TCanvas;
using pds::host::TCanvasCall;

// Direction on the canvas of an ellipse drawn by DrawEllipse2: from the
// first Bezier point (the left end of its width) to the seventh (the right end).
double EllipseDirection(const TCanvasCall& call)
{
    const auto& p = call.Points;
    return std::atan2(p[6].Y - p[0].Y, p[6].X - p[0].X);
}

TEST(TVarDiameterPipeElbowPreview, ConeElbowSketchOnASquareCanvas)
{
    TVarDiameterPipeElbow elbow(100, 60, 300, Pi / 2, 0, 3);
    pds::TGraphicUtils graphics;
    QImage image(200, 200, QImage::Format_RGB32);
    TCanvas canvas(&image);
    elbow.DrawPreview(&graphics, &canvas, 200, 200);
    EXPECT_NEAR(elbow.PrewScale(), 2.91387, 1e-5);
    const TPointList& L = elbow.PreviewLeftPts();
    const TPointList& R = elbow.PreviewRightPts();
    ASSERT_EQ(L.size(), 4u);
    ExpectPoint(L[0], {30, 162.675}, 1e-3);
    ExpectPoint(R[0], {98.637, 162.675}, 1e-3);
    EXPECT_NEAR(L[3].X, 170, 1e-3);
    EXPECT_NEAR(R[3].X, 170, 1e-3);
    EXPECT_NEAR(elbow.PreviewBaseR(), 34.319, 1e-3);
    EXPECT_NEAR(elbow.PreviewTopR(), 20.591, 1e-3);
    EXPECT_NEAR(elbow.PreviewR(), 102.956, 1e-3);
    ExpectPoint(elbow.CrossCenterPt(), {170, 162.675}, 1e-3);
    ExpectPoint(elbow.PrewBaseCenterPt(), (L[0] + R[0]) / 2, 1e-12);
    ExpectPoint(std::get<TPoint2D>(*elbow.Property(QStringLiteral("PrewTopCenterPt"))), (L[3] + R[3]) / 2, 1e-12);

    // One ellipse per end and joint, each along its chord: turned by 0,
    // 0.3927, 1.1781 and pi/2 (clockwise on the screen).
    const auto ellipses = canvas.CallsOf(QStringLiteral("PolyBezier"));
    ASSERT_EQ(ellipses.size(), 4u);
    const double turns[] = {0, 0.3927, 1.1781, Pi / 2};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(EllipseDirection(ellipses[i]), turns[i], 0.03);
        EXPECT_NEAR(std::atan2(R[i].Y - L[i].Y, R[i].X - L[i].X), turns[i], 1e-4);
    }
    // The two side lines through the end points at their exact coordinates.
    const auto moves = canvas.CallsOf(QStringLiteral("MoveTo"));
    const auto lines = canvas.CallsOf(QStringLiteral("LineTo"));
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_EQ(lines.size(), 6u);
    ExpectPoint({moves[0].Exact[0], moves[0].Exact[1]}, L[0], 1e-12);
    ExpectPoint({moves[1].Exact[0], moves[1].Exact[1]}, R[0], 1e-12);
    for (size_t i = 0; i < 3; ++i) {
        ExpectPoint({lines[i].Exact[0], lines[i].Exact[1]}, L[i + 1], 1e-12);
        ExpectPoint({lines[3 + i].Exact[0], lines[3 + i].Exact[1]}, R[i + 1], 1e-12);
    }
    // The sketch fits in the canvas.
    for (const TPointList* side : {&L, &R})
        for (const TPoint2D& p : *side) {
            EXPECT_GE(p.X, 0);
            EXPECT_LE(p.X, 200);
            EXPECT_GE(p.Y, 0);
            EXPECT_LE(p.Y, 200);
        }
}

TEST(TVarDiameterPipeElbowPreview, RepeatedPreviewsAndTheUndefinedCases)
{
    TVarDiameterPipeElbow elbow(100, 60, 300, Pi / 2, 0, 3);
    pds::TGraphicUtils graphics;
    TCanvas canvas; // recording only
    elbow.DrawPreview(&graphics, &canvas, 300, 120);
    const TPointList first = elbow.PreviewLeftPts();
    elbow.DrawPreview(&graphics, &canvas, 200, 200);
    elbow.DrawPreview(&graphics, &canvas, 300, 120);
    EXPECT_EQ(elbow.PreviewLeftPts(), first);
    // A canvas exactly as wide as the margin leaves no scale.
    EXPECT_THROW(elbow.DrawPreview(&graphics, &canvas, 60, 1000), EUnfoldError);
    EXPECT_THROW(elbow.DrawPreview(nullptr, &canvas, 200, 200), EUnfoldError);
    // A straight "elbow" has parallel ends: no bend centre.
    TVarDiameterPipeElbow halfTurn(100, 100, 300, Pi, 0, 3);
    halfTurn.DrawPreview(&graphics, &canvas, 200, 200);
    EXPECT_THROW(halfTurn.CrossCenterPt(), EUnfoldError);
    // Fewer than two pieces: nothing drawn.
    TVarDiameterPipeElbow onePiece(100, 60, 300, Pi / 2, 0, 1);
    canvas.ClearCalls();
    onePiece.DrawPreview(&graphics, &canvas, 200, 200);
    EXPECT_TRUE(canvas.Calls().empty());
    EXPECT_EQ(onePiece.PreviewBaseR(), 0.0);
}

} // namespace
