// The marker-line and triangle routines and the pattern building blocks
// shared by the unfolding shapes.
#include "unfold/UnfoldCommon.h"
#include "unfold/UnfoldTestSupport.h"

#include "support/GeometryAsserts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace pds;
using host::TPoint2D;
using testsupport::ExpectPoint;
using unfoldtest::AsLine;
using unfoldtest::AsPolyline;
using unfoldtest::TShapes;

// The expected ends follow from a tick of min(10, |PQ| / 3) laid from Q along the unit vector
// towards P. For P (40, 43) and Q (10, 3) the difference is (30, 40), 50 long, so the direction is
// (0.6, 0.8) and the tick ends at (10 + 6, 3 + 8) = (16, 11).
TEST(UnfoldMarkLines, TickStartsAtQAndPointsTowardsPTenMillimetresAtMostAThirdOfTheLine)
{
    struct Case {
        bool inch;
        TPoint2D P, Q, start, end;
    };
    const double inchTick = 10.0 / 25.4; // the inch host scales the pattern by 25.4 afterwards
    // In the last inch case the line is 1 long: a third of it, 0.333, is less than the inch tick
    // of about 0.394, so the third wins there too.
    const Case cases[] = {
        {false, {0, 100}, {0, 0}, {0, 0}, {0, 10}},
        {false, {-30, 40}, {0, 0}, {0, 0}, {-6, 8}},
        {false, {40, 43}, {10, 3}, {10, 3}, {16, 11}},
        // A line shorter than three ticks gets a third of its length, so the
        // ticks at its two ends stay on it.
        {false, {0, 5}, {0, 0}, {0, 0}, {0, 5.0 / 3}},
        {false, {13, 7}, {10, 3}, {10, 3}, {11, 3 + 4.0 / 3}},
        {true, {0, 100}, {0, 0}, {0, 0}, {0, inchTick}},
        {true, {0, 1}, {0, 0}, {0, 0}, {0, 1.0 / 3}},
    };
    for (const Case& c : cases) {
        // The unit has to be in place before the call, because the longest tick depends on it: 10
        // in the millimetre cases, 10 / 25.4 in the inch cases.
        testsupport::THostUnit unit(c.inch);
        TShapes shapes;
        AddMarkLine(shapes.List, c.P, c.Q);
        ASSERT_EQ(shapes.Count(), 1);
        const host::TGksLine* line = AsLine(shapes[0]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetLayer(), 15);
        ExpectPoint(line->GetStartPoint(), c.start, 1e-12);
        ExpectPoint(line->GetEndPoint(), c.end, 1e-12);
    }
}

// The mark starts on P's side of Q and ends the same distance beyond it, so the side with less
// room limits both halves. With 100 towards P and a far length of 6, both halves are 6 / 3 = 2 and
// the mark runs from (10, 2) to (10, -2).
TEST(UnfoldMarkLines, CenterMarkIsTwentyMillimetresCentredOnQWithinBothLines)
{
    struct Case {
        bool inch;
        TPoint2D P, Q;
        double farLength;
        TPoint2D start, end;
    };
    // An infinite far length sets no limit beyond Q, which leaves the distance to P and the 10 mm
    // cap to decide.
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {false, {40, 0}, {10, 0}, inf, {20, 0}, {0, 0}},
        {false, {10, 100}, {10, 0}, inf, {10, 10}, {10, -10}},
        // Each half at most a third of the element line on its side of Q.
        {false, {30, 0}, {10, 0}, inf, {10 + 20.0 / 3, 0}, {10 - 20.0 / 3, 0}},
        {false, {10, 100}, {10, 0}, 6, {10, 2}, {10, -2}},
        {true, {10, 100}, {10, 0}, inf, {10, 10 / 25.4}, {10, -10 / 25.4}},
    };
    for (const Case& c : cases) {
        testsupport::THostUnit unit(c.inch);
        TShapes shapes;
        AddCenterMarkLine(shapes.List, c.P, c.Q, c.farLength);
        ASSERT_EQ(shapes.Count(), 1);
        const host::TGksLine* a = AsLine(shapes[0]);
        EXPECT_EQ(a->GetLayer(), 15);
        ExpectPoint(a->GetStartPoint(), c.start, 1e-12);
        ExpectPoint(a->GetEndPoint(), c.end, 1e-12);
    }
}

// Two equal points give no direction to draw along. NaN is tried as well because it fails every
// ordered comparison, so a bare test for a zero distance could miss it. The single count at the
// end covers all three calls.
TEST(UnfoldMarkLines, CoincidentPointsRaiseAndAppendNothing)
{
    TShapes shapes;
    EXPECT_THROW(AddMarkLine(shapes.List, {1, 2}, {1, 2}), EUnfoldError);
    EXPECT_THROW(AddCenterMarkLine(shapes.List, {1, 2}, {1, 2}), EUnfoldError);
    EXPECT_THROW(AddMarkLine(shapes.List, {std::nan(""), 2}, {1, 2}), EUnfoldError);
    EXPECT_EQ(shapes.Count(), 0);
}

// A and B are the sides that meet at P2 and C is the distance from P1 to the new point; Left is
// judged looking from P1 to P2. In the first case that view is up the y axis, so left means
// negative x: (-10, 10) is 10 from P2 and 10 · √2 from P1.
TEST(UnfoldTriangle, ThirdVertexOnEitherSide)
{
    const double diag = 10.0 * std::sqrt(2.0);
    struct Case {
        TPoint2D P1, P2;
        double A, C, B;
        bool Left;
        TPoint2D expected;
    };
    // The two flat cases sit exactly on the limits |A − B| ≤ C ≤ A + B and must still be accepted:
    // C = 20 = 10 + 10 and C = 0 = 10 − 10.
    const Case cases[] = {
        {{0, 0}, {0, 10}, 10, diag, 10, true, {-10, 10}},
        {{0, 0}, {0, 10}, 10, diag, 10, false, {10, 10}},
        {{0, 0}, {10, 0}, 10, diag, 10, true, {10, 10}}, // side parallel to the x axis
        {{0, 0}, {10, 0}, 10, diag, 10, false, {10, -10}},
        {{0, 0}, {10, 0}, 10, 20, 10, true, {20, 0}},  // flat: X straight on
        {{0, 0}, {10, 0}, 10, 0, 10, false, {0, 0}},   // flat: X folded back onto P1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected.X << "," << c.expected.Y);
        ExpectPoint(CalcTrianglePoint(c.P1, c.P2, c.A, c.C, c.B, c.Left), c.expected, 1e-9);
    }
}

TEST(UnfoldTriangle, SidesAtP2MayComeInEitherOrderAndDistancesHold)
{
    // A scalene triangle in general position.
    const TPoint2D P1(3, -2), P2(11, 4);
    const double a = P1.DistanceTo(P2); // 10
    // With a = 10 these satisfy the triangle rule with room to spare (2.5 < 12.25 < 17.5), and
    // three different lengths make a mix-up of sides show in the distances below.
    const double b = 7.5, c = 12.25;
    for (bool left : {true, false}) {
        const TPoint2D x1 = CalcTrianglePoint(P1, P2, a, c, b, left);
        const TPoint2D x2 = CalcTrianglePoint(P1, P2, b, c, a, left);
        ExpectPoint(x1, x2, 1e-9);
        EXPECT_NEAR(x1.DistanceTo(P2), b, 1e-9);
        EXPECT_NEAR(x1.DistanceTo(P1), c, 1e-9);
        // The cross product is positive when the new point lies to the left of the direction from
        // P1 to P2, so its sign must agree with the flag. For P2 − P1 = (0, 10) and a point at
        // (-10, 10) it is 0 · 10 − 10 · (-10) = 100, which is left.
        const double side = (P2 - P1).CrossMul(x1 - P1);
        EXPECT_EQ(side > 0, left);
    }
}

// Besides lengths that break the triangle rule, a zero side must raise, since the law of cosines
// divides by the product of the two sides, and so must P1 = P2, which gives no direction to turn
// from. FanAngle is the angle between its first two lengths, opposite the third: for 10, 10, 10
// the cosine is (100 + 100 − 100) / 200 = 0.5, hence π / 3.
TEST(UnfoldTriangle, LengthsThatFormNoTriangleRaise)
{
    EXPECT_THROW(CalcTrianglePoint({0, 0}, {10, 0}, 10, 25, 10, true), EUnfoldError); // c > a + b
    EXPECT_THROW(CalcTrianglePoint({0, 0}, {10, 0}, 10, 1, 20, true), EUnfoldError);  // c < b − a
    EXPECT_THROW(CalcTrianglePoint({0, 0}, {10, 0}, 0, 5, 10, true), EUnfoldError);
    EXPECT_THROW(CalcTrianglePoint({0, 0}, {10, 0}, 10, 5, 0, true), EUnfoldError);
    EXPECT_THROW(CalcTrianglePoint({0, 0}, {0, 0}, 10, 5, 10, true), EUnfoldError);
    EXPECT_THROW(FanAngle(10, 10, 25), EUnfoldError);
    EXPECT_NEAR(FanAngle(10, 10, 10), host::Pi / 3, 1e-12);
}

TEST(UnfoldChecks, MessagesNameTheClassAndTheRule)
{
    // The name given here becomes the prefix of the messages, which the rejection helpers of these
    // tests look for.
    const TDimensionCheck check(QStringLiteral("TSomeCone"));
    try {
        check.Divisions(0);
        // FAIL leaves the test at once, so a check that raises nothing cannot slip through the try
        // block unnoticed.
        FAIL() << "no error";
    } catch (const EUnfoldError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TSomeCone: the division count AN must be at least 1 (got 0)"));
        EXPECT_STREQ(e.what(), "TSomeCone: the division count AN must be at least 1 (got 0)");
    }
    try {
        check.Positive(QStringLiteral("Height"), 0.0);
        FAIL() << "no error";
    } catch (const EUnfoldError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TSomeCone: Height must be greater than 0 (got 0)"));
    }
    EXPECT_THROW(check.NonNegative(QStringLiteral("t"), -1), EUnfoldError);
    EXPECT_THROW(check.Finite(QStringLiteral("x"), std::numeric_limits<double>::infinity()), EUnfoldError);
    EXPECT_THROW(check.Positive(QStringLiteral("x"), std::nan("")), EUnfoldError);
    // The upper bound itself is refused: an angle of π is not between 0 and π.
    EXPECT_THROW(check.Between(QStringLiteral("angle"), host::Pi, 0, host::Pi), EUnfoldError);
    // The checks return something that can be chained, and these are values at or just inside the
    // limits: one division, a tiny positive length, and zero where only negatives are barred.
    EXPECT_NO_THROW(check.Divisions(1).Positive(QStringLiteral("x"), 1e-9).NonNegative(QStringLiteral("t"), 0));
}

TEST(UnfoldPatternBuilder, OutlinesTicksAndStripsInOrder)
{
    TUnfoldPattern pattern;
    // Top points lie at x = 5 + 10m on y = 0 and cut points at the depth below them. Four depths
    // give three intervals and so two inner element lines, each with two ticks: one outline plus
    // four ticks makes five shapes.
    const TParallelStrip strip = MakeParallelStrip({5, 0}, 10, {3, 4, 5, 6});
    pattern.AddStrip(strip);
    ASSERT_EQ(pattern.Count(), 1 + 2 * 2);
    TShapes shapes;
    AddMarkLine(shapes.List, {0, 1}, {0, 0}); // something already there stays first
    // Handing over empties the pattern and appends its five shapes behind the mark line, which is
    // why the strip outline is found at index 1 and its ticks from index 2.
    pattern.MoveTo(shapes.List, QStringLiteral("TStrip"));
    EXPECT_EQ(pattern.Count(), 0);
    ASSERT_EQ(shapes.Count(), 6);
    const host::TGksLwPolyline* outline = AsPolyline(shapes[1]);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetLayer(), 0);
    // The outline runs along the top from left to right and back along the cut from right to left,
    // so element line m joins points m and 7 − m.
    const std::vector<TPoint2D> expected = {{5, 0}, {15, 0}, {25, 0}, {35, 0}, {35, -6}, {25, -5}, {15, -4}, {5, -3}};
    ASSERT_EQ(outline->GetPointCount(), 8);
    for (int i = 0; i < 8; ++i) {
        ExpectPoint(outline->GetPoint(i), expected[static_cast<size_t>(i)], 1e-12);
        EXPECT_EQ(outline->GetBulge(i), 0.0);
    }
    // Tick pair of element line 1: first at the cut end, then at the top end;
    // the line is 4 long, so each tick is a third of it.
    ExpectPoint(AsLine(shapes[2])->GetStartPoint(), {15, -4}, 1e-12);
    ExpectPoint(AsLine(shapes[2])->GetEndPoint(), {15, -4 + 4.0 / 3}, 1e-12);
    ExpectPoint(AsLine(shapes[3])->GetStartPoint(), {15, 0}, 1e-12);
    ExpectPoint(AsLine(shapes[3])->GetEndPoint(), {15, -4.0 / 3}, 1e-12);
}

// The first outline is valid and must still not reach the list: one bad coordinate rejects the
// whole pattern. AddOutline takes the infinite point without raising; the error comes from MoveTo,
// which is why that call alone stands inside the try.
TEST(UnfoldPatternBuilder, NonFiniteCoordinateRaisesAndAppendsNothing)
{
    TUnfoldPattern pattern;
    pattern.AddOutline({{0, 0}, {1, 0}, {1, 1}});
    pattern.AddOutline({{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {1, 1}});
    TShapes shapes;
    try {
        pattern.MoveTo(shapes.List, QStringLiteral("TBroken"));
        FAIL() << "no error";
    } catch (const EUnfoldError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("TBroken: ")));
    }
    EXPECT_EQ(shapes.Count(), 0); // the pattern frees its shapes itself (LeakSanitizer)
}

TEST(UnfoldPatternBuilder, PatternForAListAppendsAtOnceAndTakesBackWhatItDidNotHandOver)
{
    TShapes shapes;
    AddMarkLine(shapes.List, {0, 1}, {0, 0});
    // Keeping the pointer lets the checks below prove that this very object survives, which a
    // count alone would not show.
    const host::TGksShape* before = shapes[0];
    {
        // A pattern built on a list shows its shapes there at once. The inner braces end its life
        // before the list is counted again, because its destructor is what takes them back.
        TUnfoldPattern pattern(shapes.List);
        pattern.AddOutline({{0, 0}, {1, 0}, {1, 1}});
        pattern.AddTickPair({0, 0}, {0, 20});
        EXPECT_EQ(pattern.Count(), 3);
        EXPECT_EQ(shapes.Count(), 4);
        // The pattern counts from its own first shape, so its index 0 is index 1 of the list.
        EXPECT_EQ(pattern.Shape(0), shapes[1]);
    } // freed without MoveTo: an error on the way (LeakSanitizer checks the frees)
    ASSERT_EQ(shapes.Count(), 1);
    EXPECT_EQ(shapes[0], before);

    {
        TUnfoldPattern pattern(shapes.List);
        pattern.AddOutline({{0, 0}, {1, 0}, {1, 1}});
        pattern.AddOutline({{0, 0}, {std::nan(""), 0}, {1, 1}});
        // After the failed hand-over the shapes still belong to the pattern, so leaving the block
        // removes both outlines, the valid one included.
        EXPECT_THROW(pattern.MoveTo(shapes.List, QStringLiteral("TBroken")), EUnfoldError);
    }
    EXPECT_EQ(shapes.Count(), 1);

    {
        TUnfoldPattern pattern(shapes.List);
        pattern.AddOutline({{0, 0}, {1, 0}, {1, 1}});
        pattern.MoveTo(shapes.List, QStringLiteral("TFine"));
        EXPECT_EQ(pattern.Count(), 0);
    }
    ASSERT_EQ(shapes.Count(), 2); // handed over: stays after the pattern is gone
    EXPECT_EQ(shapes[0], before);
    EXPECT_NE(AsPolyline(shapes[1]), nullptr);
}

// The comparison at the end is exact and goes index by index, so both blocks must add matching
// shapes in the same order. A step of 10.3 has no exact binary form, so arithmetic done in a
// different way is likely to show.
TEST(UnfoldPatternBuilder, DirectStripsBandsAndTickPairsMatchTheGatheredOnes)
{
    // Each shortcut must give exactly the shapes of the routine it stands for.
    const TLengthList depths = {3.25, 4.5, 5.125, 6.0625, 2.5};
    const TPoint2D origin(5.5, -1.75);
    const double step = 10.3;
    TShapes direct, gathered;
    {
        TUnfoldPattern pattern(direct.List);
        pattern.AddStrip(origin, step, depths);
        // The false leaves out the ticks, so this strip matches a bare outline in the gathered
        // pattern.
        pattern.AddStrip(origin, step, depths, false);
        const TParallelStrip s = MakeParallelStrip(origin, step, depths);
        pattern.AddBand(s.Top, s.Cut, 3);
        pattern.AddTickPair({1.5, 2.25}, {-7.75, 9.5});
        pattern.MoveTo(direct.List, QStringLiteral("TDirect"));
    }
    {
        TUnfoldPattern pattern(gathered.List);
        const TParallelStrip s = MakeParallelStrip(origin, step, depths);
        pattern.AddStrip(s);
        pattern.AddOutline(ChainAndReversed(s.Top, s.Cut));
        pattern.AddOutline(ChainAndReversed(s.Top, s.Cut), 3);
        // A tick pair equals two mark lines with their end points swapped; exchanging these two
        // calls would break the match by index.
        pattern.AddMarkLine({1.5, 2.25}, {-7.75, 9.5});
        pattern.AddMarkLine({-7.75, 9.5}, {1.5, 2.25});
        pattern.MoveTo(gathered.List, QStringLiteral("TGathered"));
    }
    // Five depths have three inner element lines, so the first strip gives 1 + 6 shapes; the bare
    // strip, the band and the tick pair add 1 + 1 + 2, which makes 11.
    ASSERT_EQ(direct.Count(), 1 + 2 * 3 + 1 + 1 + 2);
    unfoldtest::ExpectIdenticalShapes(gathered.List, direct.List);
}

TEST(UnfoldSectors, SectorAndAnnularSectorOutlines)
{
    TShapes shapes;
    // release() gives up the smart pointer's ownership; from here the destructor of TShapes frees
    // the shape.
    shapes.List.Add(NewSectorOutline({1, 2}, 10, 0, host::Pi / 2).release());
    // The last argument is the sweep and not the end angle: from π, a sweep of π / 2 ends at 3π /
    // 2, which puts the second point at (0, -20).
    shapes.List.Add(NewAnnularSectorOutline({0, 0}, 20, 10, host::Pi, host::Pi / 2).release());
    const host::TGksLwPolyline* sector = AsPolyline(shapes[0]);
    ASSERT_EQ(sector->GetPointCount(), 3);
    EXPECT_TRUE(sector->IsClosed());
    ExpectPoint(sector->GetPoint(0), {1, 2}, 1e-12);
    ExpectPoint(sector->GetPoint(1), {11, 2}, 1e-12);
    ExpectPoint(sector->GetPoint(2), {1, 12}, 1e-9);
    // Area and length prove that the arc is a real arc. Straight sides through the same three
    // points would enclose 50, where the quarter disc has about 78.5.
    EXPECT_NEAR(sector->Area(), host::Pi * 100 / 4, 1e-9);
    EXPECT_NEAR(sector->Length(), 20 + host::Pi * 10 / 2, 1e-9);

    const host::TGksLwPolyline* ring = AsPolyline(shapes[1]);
    ASSERT_EQ(ring->GetPointCount(), 4);
    EXPECT_TRUE(ring->IsClosed());
    // The inner arc is run backwards, so it has to curve the opposite way for its quarter disc to
    // be subtracted: π · 300 / 4 is about 235.6.
    EXPECT_NEAR(ring->Area(), host::Pi * (400 - 100) / 4, 1e-9);
    ExpectPoint(ring->GetPoint(0), {-20, 0}, 1e-9);
    ExpectPoint(ring->GetPoint(1), {0, -20}, 1e-9);
    ExpectPoint(ring->GetPoint(2), {0, -10}, 1e-9);
    ExpectPoint(ring->GetPoint(3), {-10, 0}, 1e-9);
}

TEST(UnfoldChains, RangesMirrorsAndReversedChains)
{
    const TPointList pts = {{0, 0}, {1, 1}, {2, 4}};
    TPointList out;
    // Both ends of a range are included. A start beyond the end walks backwards, and equal indices
    // add one point.
    AppendRange(out, pts, 2, 0);
    AppendRange(out, pts, 1, 2);
    AppendRange(out, pts, 1, 1);
    const TPointList expected = {{2, 4}, {1, 1}, {0, 0}, {1, 1}, {2, 4}, {1, 1}};
    EXPECT_EQ(out, expected);
    // Mirroring keeps the order of the points and maps x to 2 · 5 − x, so 0, 1, 2 become 10, 9, 8.
    // MirrorY does the same with y: 2 · 2 − 1 = 3.
    EXPECT_EQ(MirrorChainX(pts, 5), (TPointList{{10, 0}, {9, 1}, {8, 4}}));
    EXPECT_EQ(MirrorY({3, 1}, 2), TPoint2D(3, 3));
    EXPECT_EQ(ChainAndReversed(pts, {{7, 7}, {8, 8}}), (TPointList{{0, 0}, {1, 1}, {2, 4}, {8, 8}, {7, 7}}));
    // A fan step from a corner lands at the given distances.
    const TPoint2D x = FanStep({0, 0}, {10, 0}, 3, 9, 10, true);
    EXPECT_NEAR(x.DistanceTo({0, 0}), 9, 1e-9);
    EXPECT_NEAR(x.DistanceTo({10, 0}), 3, 1e-9);
    EXPECT_GT(x.Y, 0);
}

} // namespace
