// Rectangle-to-rectangle transition piece: eight triangles laid out from
// their true lengths.
#include "unfold/TFlatEccentricRectConicalTube.h"
#include "unfold/UnfoldTestSupport.h"

#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace pds;
using host::TPoint2D;
using host::TPoint3D;
using testsupport::ExpectPoint;
using unfoldtest::TShapes;

// Checks the flat pattern of a transition between two offset rectangles, both against fixed
// coordinates and against a model of the piece in space. Explode runs the class under test on one
// set of dimensions and returns the outline's vertices, Layout sorts these into the pattern's P0
// to P9, and ModelCorners gives the space point behind each index, so that an edge on the sheet
// can be compared with the same edge in space. Further tests cover a top larger than the base, the
// effect of thickness and base point, and dimensions that must be refused.
struct Dims {
    double BaseLen, BaseWidth, TopWidth, TopLen, Height, OffsetX, OffsetY, t;
};

// The values go in by position, and the top pair is width first, unlike the base pair: the base is
// 400 by 300, the top 250 long along x and 200 wide along y.
constexpr Dims Example{400, 300, 200, 250, 300, 30, 20, 2};

// Pass a fresh TShapes, since the outline is read as the list's first shape; the caller keeps the
// list to look at the ticks behind it.
std::vector<TPoint2D> Explode(const Dims& d, TShapes& shapes, double x = 0, double y = 0)
{
    TFlatEccentricRectConicalTube tube(d.BaseLen, d.BaseWidth, d.TopWidth, d.TopLen, d.Height, d.OffsetX,
                                       d.OffsetY, d.t);
    tube.ExplodeTo(shapes.List, x, y);
    return unfoldtest::StraightVertices(shapes.Poly(0));
}

// The outline's vertices P4, P2, P1, P6, P8, P9, P7, P0, P3, P5 by their
// pattern names.
struct Layout {
    TPoint2D P[10];
    explicit Layout(const std::vector<TPoint2D>& v)
    {
        // Maps outline position to pattern index: v[0] becomes P[4] and v[7] becomes P[0]. The
        // first five run along the base edge, the last five back along the top edge. Fewer than
        // ten vertices make at() throw.
        const int order[10] = {4, 2, 1, 6, 8, 9, 7, 0, 3, 5};
        for (int k = 0; k < 10; ++k)
            P[order[k]] = v.at(static_cast<size_t>(k));
    }
};

// The model corner that each pattern point stands for.
std::vector<TPoint3D> ModelCorners(const Dims& d)
{
    const double l1 = d.BaseLen / 2, w1 = d.BaseWidth / 2, l2 = d.TopLen / 2, w2 = d.TopWidth / 2;
    auto base = [&](double sx, double sy) { return TPoint3D(sx * l1, sy * w1, 0); };
    // The signs pick a corner around the shifted centre: top(1, -1) of the example is (30 + 125,
    // 20 - 100, 300) = (155, -80, 300).
    auto top = [&](double sx, double sy) { return TPoint3D(d.OffsetX + sx * l2, d.OffsetY + sy * w2, d.Height); };
    // P8 and P9 repeat the corners of P4 and P5, because the sheet is slit along that corner line
    // and shows it at both ends.
    return {top(1, -1), base(1, -1), base(-1, -1), top(-1, -1), base(-1, 1),
            top(-1, 1), base(1, 1),  top(1, 1),    base(-1, 1), top(-1, 1)};
}

double Dist3(const TPoint3D& a, const TPoint3D& b)
{
    return (a - b).Mag();
}

double Area3(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    const TPoint3D u = b - a, v = c - a;
    // The cross product of two edges is as long as their parallelogram is large, hence the half
    // for the triangle.
    const TPoint3D n(u.Y * v.Z - u.Z * v.Y, u.Z * v.X - u.X * v.Z, u.X * v.Y - u.Y * v.X);
    return n.Mag() / 2;
}

TEST(TFlatEccentricRectConicalTube, ExampleLayoutAndShapes)
{
    TShapes shapes;
    const Layout L(Explode(Example, shapes));
    // One outline and six ticks. A wrong count ends the test here, because the tick loop below
    // reads shapes 1 to 6 by index.
    ASSERT_EQ(shapes.Count(), 7);
    // P0 lies on the base point and P1 straight below it at the true length of their corner line:
    // from (155, -80, 300) to (200, -150, 0) that is sqrt(45² + 70² + 300²) = 311.328.
    const TPoint2D expected[10] = {{0, 0},
                                   {0, -311.328},
                                   {-395.799, -253.511},
                                   {-247.375, 36.136},
                                   {-627.112, -62.476},
                                   {-401.583, 163.492},
                                   {292.318, -243.875},
                                   {194.879, 44.969},
                                   {648.306, -61.467},
                                   {417.371, 158.974}};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(L.P[i], expected[i], 2e-3);
    }
    // Corner-line and diagonal lengths of the example.
    EXPECT_NEAR(L.P[0].DistanceTo(L.P[1]), 311.328, 1e-3);  // dA
    EXPECT_NEAR(L.P[2].DistanceTo(L.P[3]), 325.461, 1e-3);  // dB
    EXPECT_NEAR(L.P[6].DistanceTo(L.P[7]), 304.836, 1e-3);  // dC
    EXPECT_NEAR(L.P[4].DistanceTo(L.P[5]), 319.257, 1e-3);  // dD, one seam edge
    EXPECT_NEAR(L.P[8].DistanceTo(L.P[9]), 319.257, 1e-3);  // the other seam edge
    EXPECT_NEAR(L.P[0].DistanceTo(L.P[2]), 470.027, 1e-3);  // eA
    EXPECT_NEAR(L.P[7].DistanceTo(L.P[8]), 465.752, 1e-3);  // eB
    EXPECT_NEAR(L.P[0].DistanceTo(L.P[6]), 380.690, 1e-3);  // eC
    EXPECT_NEAR(L.P[3].DistanceTo(L.P[4]), 392.333, 1e-3);  // eD
    // The rim edges are given dimensions, not rounded results, so they are held to a much tighter
    // tolerance.
    EXPECT_NEAR(L.P[1].DistanceTo(L.P[2]), 400, 1e-9);
    EXPECT_NEAR(L.P[0].DistanceTo(L.P[3]), 250, 1e-9);
    EXPECT_NEAR(L.P[2].DistanceTo(L.P[4]), 300, 1e-9);
    EXPECT_NEAR(L.P[3].DistanceTo(L.P[5]), 200, 1e-9);

    // Six ticks on the inner corner lines, each at the second point towards the first.
    const std::pair<int, int> ticks[6] = {{2, 3}, {3, 2}, {1, 0}, {0, 1}, {6, 7}, {7, 6}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const host::TGksLine& line = shapes.Line(1 + k);
        EXPECT_EQ(line.GetLayer(), 15);
        // Each corner line is listed in both directions and so has a tick 10 long at either end.
        // The seam edges P4-P5 and P8-P9 are not among the pairs.
        const TPoint2D P = L.P[ticks[k].first], Q = L.P[ticks[k].second];
        ExpectPoint(line.GetStartPoint(), Q, 1e-9);
        ExpectPoint(line.GetEndPoint(), Q + (P - Q) / P.DistanceTo(Q) * 10.0, 1e-9);
    }
}

// Every triangle of the pattern has the side lengths of its face in the
// model, and the outline encloses exactly the faces' area (no triangle is
// folded over another).
TEST(TFlatEccentricRectConicalTube, TrianglesKeepTheirTrueLengths)
{
    const Dims cases[] = {
        Example,
        {250, 200, 300, 400, 300, 30, 20, 2},  // top larger than the base
        {400, 200, 300, 250, 150, -40, 35, 0}, // longer but narrower base
        {300, 300, 300, 300, 500, 0, 0, 1},    // a straight duct
        {600, 400, 100, 80, 250, 200, -120, 3},
    };
    // Two runs of four triangles spread from the shared line P0-P1, one to each seam edge.
    // Neighbours share an edge, so correct side lengths fix the sheet except for folding, which
    // the area comparison catches.
    const int triangles[8][3] = {{1, 0, 2}, {2, 0, 3}, {2, 3, 4}, {4, 3, 5},
                                 {1, 0, 6}, {6, 0, 7}, {6, 7, 8}, {8, 7, 9}};
    for (const Dims& d : cases) {
        // Packs three dimensions into one number to tell the cases apart: the example gives 400 +
        // 250000 + 30000000 = 30250400.
        SCOPED_TRACE(d.BaseLen + d.TopLen * 1e3 + d.OffsetX * 1e6);
        TShapes shapes;
        const std::vector<TPoint2D> v = Explode(d, shapes, 17, -4);
        const Layout L(v);
        const std::vector<TPoint3D> M = ModelCorners(d);
        double faceArea = 0;
        for (const auto& t : triangles) {
            for (int e = 0; e < 3; ++e) {
                const int a = t[e], b = t[(e + 1) % 3];
                EXPECT_NEAR(L.P[a].DistanceTo(L.P[b]), Dist3(M[a], M[b]), 1e-9)
                    << "edge P" << a << "-P" << b;
            }
            faceArea += Area3(M[t[0]], M[t[1]], M[t[2]]);
        }
        EXPECT_NEAR(shapes.Poly(0).Area(), faceArea, 1e-6 * faceArea);
        EXPECT_EQ(L.P[0], TPoint2D(17, -4));
    }
}

// The example's two rectangles trade places while the offset stays, so each corner line takes the
// length of the opposite corner's. At P0-P1 the steps are 30 + 75 = 105, 20 - 50 = -30 and 300,
// which gives 319.257, the example's dD. Likewise dB swaps with dC, eA with eB and eC with eD.
TEST(TFlatEccentricRectConicalTube, TopLargerThanBaseUsesTheTrueCornerLines)
{
    TShapes shapes;
    const Layout L(Explode({250, 200, 300, 400, 300, 30, 20, 2}, shapes));
    EXPECT_NEAR(L.P[0].DistanceTo(L.P[1]), 319.257, 1e-3); // dA
    EXPECT_NEAR(L.P[2].DistanceTo(L.P[3]), 304.836, 1e-3); // dB
    EXPECT_NEAR(L.P[6].DistanceTo(L.P[7]), 325.461, 1e-3); // dC
    EXPECT_NEAR(L.P[4].DistanceTo(L.P[5]), 311.328, 1e-3); // dD
    EXPECT_NEAR(L.P[0].DistanceTo(L.P[2]), 465.752, 1e-3); // eA
    EXPECT_NEAR(L.P[7].DistanceTo(L.P[8]), 470.027, 1e-3); // eB
    EXPECT_NEAR(L.P[0].DistanceTo(L.P[6]), 392.333, 1e-3); // eC
    EXPECT_NEAR(L.P[3].DistanceTo(L.P[4]), 380.690, 1e-3); // eD
}

TEST(TFlatEccentricRectConicalTube, ThicknessBasePointAndRepeatedCalls)
{
    TFlatEccentricRectConicalTube thin(400, 300, 200, 250, 300, 30, 20, 0);
    TFlatEccentricRectConicalTube thick(400, 300, 200, 250, 300, 30, 20, 8);
    TShapes a, b, c, moved;
    thin.ExplodeTo(a.List, 0, 0);
    thick.ExplodeTo(b.List, 0, 0);
    thick.ExplodeTo(c.List, 0, 0, 99); // the division count is ignored
    thick.ExplodeTo(moved.List, 120, -35);
    // Thickness 0 and 8 must agree exactly, which is why the thin tube's pattern can also be the
    // reference for the thick tube's moved one.
    unfoldtest::ExpectIdenticalShapes(a.List, b.List);
    unfoldtest::ExpectIdenticalShapes(b.List, c.List);
    unfoldtest::ExpectShapesMoved(a.List, moved.List, {120, -35}, 1e-9);
}

TEST(TFlatEccentricRectConicalTube, ImpossibleDimensionsAppendNothing)
{
    // NaN compares false with every number, so a plain test for too small a value would let it
    // pass.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Dims d;
        const char* fragment;
    };
    // Each row spoils one dimension; the first also sets both offsets to 0. Thickness is refused
    // below 0, while 0 itself is accepted in the tests above.
    const Case cases[] = {
        {{400, 300, 200, 250, 0, 0, 0, 2}, "AHeight must be greater than 0"},
        {{400, 300, 200, 250, -5, 30, 20, 2}, "AHeight"},
        {{0, 300, 200, 250, 300, 30, 20, 2}, "BaseRectLen"},
        {{400, -1, 200, 250, 300, 30, 20, 2}, "BaseRectWidth"},
        {{400, 300, 0, 250, 300, 30, 20, 2}, "TopRectWidth"},
        {{400, 300, 200, 0, 300, 30, 20, 2}, "TopRectLen"},
        {{400, 300, 200, 250, 300, nan, 20, 2}, "OffsetX"},
        {{400, 300, 200, 250, 300, 30, INFINITY, 2}, "OffsetY"},
        {{400, 300, 200, 250, 300, 30, 20, -1}, "At must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        // The tube is built inside the lambda, so a refusal counts whether it comes from the
        // constructor or from ExplodeTo.
        unfoldtest::ExpectRejected(
            [&](host::TGksShapeList& list) {
                TFlatEccentricRectConicalTube tube(c.d.BaseLen, c.d.BaseWidth, c.d.TopWidth, c.d.TopLen, c.d.Height,
                                                   c.d.OffsetX, c.d.OffsetY, c.d.t);
                tube.ExplodeTo(list, 0, 0);
            },
            "TFlatEccentricRectConicalTube", c.fragment);
    }
}

} // namespace
