// Zigzag offset of an obround pipe: three patterns developed by parallel lines.
#include "unfold/TLongPipeZigzagElbow.h"
#include "unfold/UnfoldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pds;
using host::Pi;
using host::TPoint2D;
using unfoldtest::StripOf;
using unfoldtest::TShapes;
using unfoldtest::TStripView;

// Tests the three flat strips of an obround pipe that shifts sideways through two parallel mitres.
// Read splits the shape list into strips by index and checks their ticks, so that the tests can
// compare stations, the x positions around the girth, and depths, the lengths along the pipe. One
// test pins the numbers of the Example piece, another checks relations that must hold for
// differing sizes, and the rest cover the smallest division, reuse of an object and refused
// dimensions. Read expects FN, which is twice the division count given to ExplodeTo.
TLongPipeZigzagElbow Example()
{
    return TLongPipeZigzagElbow(300, 100, 200, 300, 200, 250, 2);
}

// The three patterns of one ExplodeTo: outline and its ticks each.
struct Patterns {
    TStripView First, Middle, Third;
};

Patterns Read(const TShapes& shapes, int FN)
{
    // Two ticks for each of the 2·FN + 1 inner stations. With FN = 8 that is 34, so the outlines
    // sit at 0, 35 and 70 in a list of 105 shapes.
    const int ticks = 2 * (2 * FN + 1);
    // ASSERT cannot be used in a function that returns a value, so a wrong count is reported and
    // reading goes on. Tests that know the count as a number assert it before calling.
    EXPECT_EQ(shapes.Count(), 3 * (1 + ticks));
    Patterns p{StripOf(shapes.Poly(0)), StripOf(shapes.Poly(1 + ticks), false), StripOf(shapes.Poly(2 + 2 * ticks))};
    unfoldtest::ExpectStripTicks(shapes, 1, p.First);
    unfoldtest::ExpectStripTicks(shapes, 2 + ticks, p.Middle);
    unfoldtest::ExpectStripTicks(shapes, 3 + 2 * ticks, p.Third);
    return p;
}

TEST(TLongPipeZigzagElbow, ExampleStationsAndDepths)
{
    TLongPipeZigzagElbow elbow = Example();
    TShapes shapes;
    elbow.ExplodeTo(shapes.List, 0, 0, 4);
    EXPECT_EQ(elbow.DivisionCount(), 8);
    ASSERT_EQ(shapes.Count(), 105);
    const Patterns p = Read(shapes, 8);
    ASSERT_EQ(p.First.Top.size(), 19u); // 2·FN + 3 stations

    // Q is one half-round at the mid-surface diameter 100 + 2, and s one of its eight steps. The
    // girth runs half-round, flat side of 200, half-round, flat side: stations 0 to 8, then 9 to
    // 17, then 18 closing it at 720.442.
    const double Q = Pi * 102 / 2, s = Q / 8, G = 2 * Q + 200; // 160.221, 20.028, 520.442
    for (int k = 0; k <= 8; ++k)
        EXPECT_NEAR(p.First.Top[k].X, k * s, 1e-9) << k;
    EXPECT_NEAR(p.First.Top[9].X, 360.221, 1e-3);
    EXPECT_NEAR(p.First.Top[10].X, 380.249, 1e-3);
    EXPECT_NEAR(p.First.Top[17].X, 520.442, 1e-3);
    EXPECT_NEAR(p.First.Top[18].X, 720.442, 1e-3);
    EXPECT_NEAR(p.First.Width(), 2 * Q + 400, 1e-3);
    EXPECT_NEAR(p.Middle.Top[0].X, 2 * G, 1e-3);
    EXPECT_NEAR(p.Third.Top[0].X, 4 * G, 1e-3);

    // Each depth is 200 plus or minus the mitre's slope times the distance from the axis. The bend
    // atan(200 / 300) gives the slope tan(bend / 2) = 0.302776. The end of a flat side, at 100,
    // yields 230.278; the outer face, at 100 + 52, yields 246.022 and 153.978. Depths thus follow
    // the outer surface, while widths follow the mid-surface.
    const double depths[19] = {230.278, 236.303, 241.410, 244.823, 246.022, 244.823, 241.410, 236.303, 230.278,
                               169.722, 163.697, 158.590, 155.177, 153.978, 155.177, 158.590, 163.697, 169.722,
                               230.278};
    const std::vector<double> d = p.First.Depths();
    for (int k = 0; k < 19; ++k)
        EXPECT_NEAR(d[k], depths[k], 1e-3) << k;
    // The middle strip lies about the base line: half its length is hypot(300, 200) / 2 = 180.278,
    // and both ends are shifted by the same 30.278, giving 210.555 and -150.
    EXPECT_NEAR(p.Middle.Top[0].Y, 210.555, 1e-3);
    EXPECT_NEAR(p.Middle.Cut[0].Y, -150, 1e-3);
}

// Girth, closure and the parallel mitres, for several divisions.
TEST(TLongPipeZigzagElbow, PatternsFollowTheObroundGirthAndParallelMitres)
{
    struct Case {
        double Len, Width, First, SecLen, SecHeight, Third, t;
        int AN;
    };
    const Case cases[] = {
        {300, 100, 200, 300, 200, 250, 2, 1},
        {300, 100, 200, 300, 200, 250, 2, 4},
        {500, 120, 400, 250, 400, 300, 3, 7},
        {100, 100, 150, 200, 80, 120, 0, 3}, // a round pipe: no flat sides
        {260, 60, 300, 400, 0, 200, 1, 2},   // no offset at all
    };
    for (const Case& c : cases) {
        // The division count is added because the first two rows differ in nothing else: 300001
        // and 300004.
        SCOPED_TRACE(c.Len * 1000 + c.AN);
        TLongPipeZigzagElbow elbow(c.Len, c.Width, c.First, c.SecLen, c.SecHeight, c.Third, c.t);
        TShapes shapes;
        // The base point's y, 7, appears again in the first mitre's check below, which measures
        // the middle strip's lower cut from it; change both together.
        elbow.ExplodeTo(shapes.List, 5, 7, c.AN);
        const Patterns p = Read(shapes, 2 * c.AN);
        const double girth = Pi * (c.Width + c.t) + 2 * (c.Len - c.Width); // mid-surface perimeter
        const double M = std::hypot(c.SecLen, c.SecHeight) / 2;
        const std::vector<double> d1 = p.First.Depths();
        const std::vector<double> d3 = p.Third.Depths();
        for (const TStripView* v : {&p.First, &p.Middle, &p.Third})
            EXPECT_NEAR(v->Width(), girth, 1e-9);
        for (size_t k = 0; k < d1.size(); ++k) {
            SCOPED_TRACE(k);
            // The mitres are parallel: the middle segment's element lines are
            // all 2·M long, and each line of the surface runs through the three
            // segments over the axis length.
            EXPECT_NEAR(p.Middle.Top[k].Y - p.Middle.Cut[k].Y, 2 * M, 1e-9);
            EXPECT_NEAR(d1[k] + 2 * M + d3[k], c.First + 2 * M + c.Third, 1e-9);
            // The first mitre is one curve seen from both segments: the first
            // segment's cut and the middle segment's lower cut have one shape.
            EXPECT_NEAR(d1[k] - c.First, M - (7 - p.Middle.Cut[k].Y), 1e-9);
        }
        // Compared exactly, not within a tolerance: the first and last stations are the same seam
        // line, so their depths must be equal.
        EXPECT_EQ(d1.front(), d1.back()); // the girth closes on itself
        EXPECT_EQ(d3.front(), d3.back());
    }
}

// With AN = 1 each half-round has two steps, so FN = 2: 3·(1 + 10) = 33 shapes and 2·2 + 3 = 7
// stations.
TEST(TLongPipeZigzagElbow, OneDivisionGivesSevenStations)
{
    TLongPipeZigzagElbow elbow = Example();
    TShapes shapes;
    elbow.ExplodeTo(shapes.List, 0, 0, 1);
    ASSERT_EQ(shapes.Count(), 33);
    const Patterns p = Read(shapes, 2);
    EXPECT_EQ(p.First.Top.size(), 7u);
    EXPECT_EQ(p.Middle.Top.size(), 7u);
    EXPECT_EQ(p.Third.Top.size(), 7u);
}

TEST(TLongPipeZigzagElbow, RepeatedCallsMatchAFreshObject)
{
    TLongPipeZigzagElbow used = Example();
    TLongPipeZigzagElbow other = Example();
    unfoldtest::ExpectLikeAFreshObject(used, other, 9, 3, TPoint2D(-40, 25));
    // Entries piling up in LnList from one call to the next would show here as more than four.
    EXPECT_EQ(used.LnList().size(), 4u);
}

TEST(TLongPipeZigzagElbow, ImpossibleDimensionsAppendNothing)
{
    struct Case {
        double Len, Width, First, SecLen, SecHeight, Third, t;
        int AN;
        const char* fragment;
    };
    // Limits depend on the mitre as well as on signs. The example's mitre reaches 46.022 along the
    // pipe from the axis, more than a first length of 40 or a third of 30. In the last row the
    // middle is just hypot(30, 60) = 67.082 long.
    const Case cases[] = {
        {300, 100, 200, 300, 200, 250, 2, 0, "the division count AN must be at least 1"},
        {300, 100, 200, 300, 200, 250, 2, -3, "AN"},
        {300, 100, 200, 0, 200, 250, 2, 4, "SecLen must be greater than 0"},
        {80, 100, 200, 300, 200, 250, 2, 4, "LongPipeLen must not be less than LongPipeWidth"},
        {300, 0, 200, 300, 200, 250, 2, 4, "LongPipeWidth"},
        {300, 100, 200, 300, 200, 250, -2, 4, "Maint"},
        {300, 100, 40, 300, 200, 250, 2, 4, "FirstLen is too short"},
        {300, 100, 200, 300, 200, 30, 2, 4, "ThirdLen is too short"},
        {300, 100, 200, 30, 60, 250, 2, 4, "the middle segment is too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        unfoldtest::ExpectRejected(
            [&](host::TGksShapeList& list) {
                TLongPipeZigzagElbow elbow(c.Len, c.Width, c.First, c.SecLen, c.SecHeight, c.Third, c.t);
                elbow.ExplodeTo(list, 0, 0, c.AN);
            },
            "TLongPipeZigzagElbow", c.fragment);
    }
    // The constructor takes no division count, so this object, on which ExplodeTo has not run, has
    // none to calculate with.
    TLongPipeZigzagElbow elbow = Example();
    EXPECT_THROW(elbow.CalcMainLnPnMn(), EUnfoldError); // no division count yet
}

} // namespace
