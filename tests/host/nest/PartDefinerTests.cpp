/*
 * Checks how TPartDefiner sorts a list of drawn shapes into parts, deciding which contours are
 * outlines, which are holes and which faults to flag. Every test fills a TDrawing, whose Owner
 * keeps the shapes alive while its List goes to DefinePart, and then reads the results from the
 * definer by index, in drawing order. A further DefinePart on the same definer replaces the
 * earlier results. Single tests cover joining, inserts, ownership and error positions; two
 * parameterised suites run tables of small drawings, one for faults and one for curved or touching
 * geometry.
 */
#include "host/nest/UnestentityPartDefiner.h"

#include "NestShapes.h"
#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pds::host;
using namespace nesttest;

// Collects the kinds recorded for one shape as plain integers, which compare and print easily.
// Records are looked up by pointer, and callers pass the copies from r.Shapes(), not the shapes of
// the drawing. GetErrorRecs gives null for a shape without records, which becomes an empty vector
// here.
std::vector<int> KindsOf(const TDefinePartResult& r, const TGksShape* shape)
{
    std::vector<int> kinds;
    if (const TDefinePartErrorRecs* recs = r.GetErrorRecs(shape))
        for (const TDefinePartErrorRec& rec : *recs)
            kinds.push_back(static_cast<int>(rec.Kind));
    return kinds;
}

TEST(PartDefiner, PlateWithHolesIsOnePartWithItsOutlineAndHoles)
{
    TDrawing d;
    d.Rect(0, 0, 100, 50);
    d.Circle(20, 25, 5);
    d.Rect(60, 10, 20, 20);
    TCADDocument doc;
    TPartDefiner definer;
    ASSERT_TRUE(definer.DefinePart(d.List, &doc, true));
    ASSERT_EQ(definer.ResultCount(), 1);
    const TDefinePartResult& r = *definer.Result(0);
    // The count takes in the outline as well as the two holes.
    EXPECT_EQ(r.ContourCount(), 3);
    // Flags are compared for equality, so any additional flag would fail the test too.
    EXPECT_EQ(r.Flags(), PartFlags::HasHoles);
    EXPECT_FALSE(r.IsRejected());
    EXPECT_TRUE(r.ErrorKinds().empty());
    ASSERT_NE(r.OuterContour(), nullptr);
    EXPECT_DOUBLE_EQ(r.OuterContour()->Area(), 5000.0);
    ASSERT_EQ(r.Shapes().Count(), 3);
    // The part holds copies, in drawing order, with the document set.
    TGksNestPart* part = r.Part();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetShapes().GetCount(), 3);
    EXPECT_EQ(r.Shapes()[0], part->GetShapes().GetShape(0));
    EXPECT_NE(r.Shapes()[0], d.List[0]);
    // The circle is still a circle in the part; flattening concerns the outline, not the stored
    // shapes.
    EXPECT_EQ(r.Shapes()[1]->GetKind(), TGksShapeKind::Circle);
    EXPECT_EQ(part->GetDocument(), &doc);
    EXPECT_EQ(part->GetShapes().GetShape(1)->GetDocument(), &doc);
    ASSERT_NE(part->GetOutline(), nullptr);
    EXPECT_NEAR(part->GetArea(), 5000.0, 1e-9);
}

// Nesting depth decides the role of a contour: even depths are outlines, odd depths are holes of
// the outline around them. The plate is at depth 0, its hole at 1, the island at 2 and the
// island's hole at 3, which gives two parts of two contours, plus the separate plate.
TEST(PartDefiner, IslandInsideAHoleIsAPartOfItsOwn)
{
    TDrawing d;
    d.Rect(0, 0, 200, 200);        // plate
    d.Rect(50, 50, 100, 100);      // hole
    d.Circle(100, 100, 20);        // island in the hole
    d.Circle(100, 100, 5);         // hole of the island
    d.Rect(300, 0, 10, 10);        // a second plate beside
    TPartDefiner definer;
    ASSERT_TRUE(definer.DefinePart(d.List, nullptr, true));
    ASSERT_EQ(definer.ResultCount(), 3);
    EXPECT_EQ(definer.Result(0)->ContourCount(), 2);
    EXPECT_DOUBLE_EQ(definer.Result(0)->OuterContour()->Area(), 40000.0);
    EXPECT_EQ(definer.Result(1)->ContourCount(), 2);
    EXPECT_EQ(definer.Result(1)->OuterContour()->GetKind(), TGksShapeKind::Circle);
    EXPECT_NEAR(definer.Result(1)->Part()->GetArea(), Pi * 400.0, 0.5);   // the flattened circle
    EXPECT_EQ(definer.Result(2)->ContourCount(), 1);
    EXPECT_EQ(definer.Result(2)->Flags(), 0);
}

TEST(PartDefiner, PiecesWhoseEndsMeetAreJoinedIntoOneContour)
{
    TDrawing d;
    d.Line(0, 0, 40, 0);
    d.Line(40, 0, 40, 30);
    d.Line(40.001, 30, 0, 30);     // a small gap
    d.Line(0, 30, 0, 0);
    TPartDefiner definer;
    ASSERT_EQ(definer.DefinePart(d.List, nullptr, true), true);
    ASSERT_EQ(definer.ResultCount(), 1);
    const TDefinePartResult& r = *definer.Result(0);
    EXPECT_EQ(r.Flags(), PartFlags::Joined);
    EXPECT_EQ(r.ContourCount(), 1);
    // The tolerance leaves room for the gap: with the corner at 40.001 instead of 40 the area
    // would be 1200.015.
    EXPECT_NEAR(r.OuterContour()->Area(), 1200.0, 0.1);
    // The caller's shapes are not touched.
    ASSERT_EQ(d.List.Count(), 4);
    EXPECT_EQ(d.Owner.GetCount(), 4);
    EXPECT_EQ(d.List[2]->GetKind(), TGksShapeKind::Line);
    // The end at 40.001 is still there, so closing the gap moved points of the copies only.
    testsupport::ExpectPoint(static_cast<TGksLine*>(d.List[2])->GetStartPoint(), {40.001, 30}, 1e-9);

    // Without joining the pieces stay open.
    ASSERT_TRUE(definer.DefinePart(d.List, nullptr, false));
    EXPECT_TRUE(definer.Result(0)->IsRejected());
    EXPECT_TRUE(definer.Result(0)->Flags() & PartFlags::OpenContour);
}

// Neighbours in the list belong to different plates and one plate runs backwards, so pieces can
// only be matched by where their ends lie, not by list order or direction.
TEST(PartDefiner, LinesOfSeveralPlatesJoinPlateByPlate)
{
    TDrawing d;
    // Two plates drawn line by line, their lines interleaved, and a stray line.
    const TPoint2D a[4] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    const TPoint2D b[4] = {{100, 0}, {150, 0}, {150, 20}, {100, 20}};
    for (int k = 0; k < 4; ++k) {
        d.Line(a[k].X, a[k].Y, a[(k + 1) % 4].X, a[(k + 1) % 4].Y);
        d.Line(b[(k + 1) % 4].X, b[(k + 1) % 4].Y, b[k].X, b[k].Y);   // drawn the other way round
    }
    d.Line(300, 0, 320, 0);
    TPartDefiner definer;
    definer.DefinePart(d.List, nullptr, true);
    ASSERT_EQ(definer.ResultCount(), 3);
    EXPECT_EQ(definer.Result(0)->Flags(), PartFlags::Joined);
    // 40 x 30 for the first plate and 50 x 20 for the second.
    EXPECT_NEAR(definer.Result(0)->OuterContour()->Area(), 1200.0, 1e-9);
    EXPECT_EQ(definer.Result(1)->Flags(), PartFlags::Joined);
    EXPECT_NEAR(definer.Result(1)->OuterContour()->Area(), 1000.0, 1e-9);
    // The stray line is not dropped: it becomes a result of its own, carrying both flags.
    EXPECT_EQ(definer.Result(2)->Flags(), PartFlags::OpenContour | PartFlags::NoOuterContour);
}

// One row of the fault table. Draw is a plain function pointer, so the lambdas that fill it cannot
// capture anything. Kinds lists the expected error kinds as integers; in the rows below 1 goes
// with OpenContour, 2 with SelfCrossing, 3 with CrossingContours, 5 with DuplicateContour and 6
// with OutsideOutline, while HasMarks and NoOuterContour add no kind.
struct TFaultCase {
    const char* Name;
    void (*Draw)(TDrawing&);
    int Results;
    uint16_t Flags;       // of the first result
    std::vector<int> Kinds;

    // GoogleTest finds this friend by argument-dependent lookup and prints the case name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const TFaultCase& c, std::ostream* os) { *os << c.Name; }
};

class PartDefinerFaults : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(PartDefinerFaults, AreFlaggedAndRecorded)
{
    const TFaultCase& c = GetParam();
    TDrawing d;
    c.Draw(d);
    TPartDefiner definer;
    definer.DefinePart(d.List, nullptr, true);
    // This has to be an ASSERT: with a different number of results, reading Result(0) below might
    // have nothing to refer to.
    ASSERT_EQ(definer.ResultCount(), c.Results);
    const TDefinePartResult& r = *definer.Result(0);
    EXPECT_EQ(r.Flags(), c.Flags) << std::hex << r.Flags();
    EXPECT_EQ(r.ErrorKinds(), c.Kinds);
    // The expected rejection follows from the expected flags through the Rejecting mask, so the
    // table needs no column for it.
    EXPECT_EQ(r.IsRejected(), (c.Flags & PartFlags::Rejecting) != 0);
}

// The closing lambda turns Name into the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Drawings, PartDefinerFaults,
    ::testing::Values(
        TFaultCase{"OpenContourAlone",
                   [](TDrawing& d) { d.Add(MakePolyline({{0, 0}, {50, 0}, {50, 40}}, false)); }, 1,
                   PartFlags::OpenContour | PartFlags::NoOuterContour, {1}},
        TFaultCase{"OpenContourInPlate",
                   [](TDrawing& d) {
                       d.Rect(0, 0, 100, 100);
                       // Both ends lie inside the plate, so the line divides nothing and counts as
                       // an open contour.
                       d.Line(10, 10, 60, 60);
                   },
                   1, PartFlags::OpenContour, {1}},
        // A cut from edge to edge divides the plate: it is cut with it, not
        // an unclosed contour; also across a round plate, and a cut polyline.
        TFaultCase{"CutAcrossThePlate",
                   [](TDrawing& d) {
                       d.Rect(0, 0, 100, 100);
                       d.Line(0, 50, 100, 50);
                   },
                   1, 0, {}},
        TFaultCase{"CutAcrossARoundPlate",
                   [](TDrawing& d) {
                       d.Circle(50, 50, 40);
                       // The ends (50, 10) and (50, 90) are the lowest and highest points of the
                       // circle, so the cut runs from edge to edge even though it bends on the
                       // way.
                       d.Add(MakePolyline({{50, 10}, {45, 50}, {50, 90}}, false));
                   },
                   1, 0, {}},
        TFaultCase{"CutFromTheEdgeEndingInside",
                   [](TDrawing& d) {
                       d.Rect(0, 0, 100, 100);
                       // One end on the edge is not enough: the other stops at x = 60, inside the
                       // plate.
                       d.Line(0, 50, 60, 50);
                   },
                   1, PartFlags::OpenContour, {1}},
        TFaultCase{"SelfCrossing",
                   [](TDrawing& d) { d.Add(MakePolyline({{0, 0}, {40, 30}, {40, 0}, {0, 10}}, true)); }, 1,
                   PartFlags::SelfCrossing, {2}},
        TFaultCase{"TwoCrossingContours",
                   [](TDrawing& d) {
                       // Crossing contours stay together in one result. Both shapes take part in
                       // the crossing, yet the kind appears once in ErrorKinds.
                       d.Rect(0, 0, 50, 50);
                       d.Rect(30, 20, 50, 50);
                   },
                   1, PartFlags::CrossingContours, {3}},
        TFaultCase{"HoleCrossingThePlateEdge",
                   [](TDrawing& d) {
                       d.Rect(0, 0, 50, 50);
                       // The circle reaches x = 53, 3 beyond the edge at 50.
                       d.Circle(48, 25, 5);
                   },
                   1, PartFlags::CrossingContours, {3}},
        TFaultCase{"CircleThroughTheEdgeAtItsVertices",   // the flattened circle has vertices on the edge
                   [](TDrawing& d) {
                       d.Rect(0, 0, 50, 50);
                       // The crossings are at (50, 15) and (50, 35). As these are vertices of the
                       // flattened circle, its segments only touch the edge there, and a test for
                       // segments that properly cut each other would miss them.
                       d.Circle(50, 25, 10);
                   },
                   1, PartFlags::CrossingContours, {3}},
        TFaultCase{"DuplicateContour",
                   [](TDrawing& d) {
                       d.Rect(0, 0, 50, 50);
                       d.Rect(0, 0, 50, 50);
                   },
                   1, PartFlags::DuplicateContour, {5}},
        TFaultCase{"TextOnly", [](TDrawing& d) { d.Add(MakeText(0, 0, "A")); }, 1,
                   PartFlags::HasMarks | PartFlags::NoOuterContour, {}},
        TFaultCase{"MarkOutsideThePlate",
                   [](TDrawing& d) {
                       d.Rect(0, 0, 50, 50);
                       d.Add(MakeText(80, 20, "NO1"));
                   },
                   1, PartFlags::HasMarks | PartFlags::OutsideOutline, {6}},
        TFaultCase{"MarkerLinesInsideArePartOfThePlate",
                   [](TDrawing& d) {
                       d.Rect(0, 0, 50, 50);
                       // The last argument is the layer. A similar line on layer 0 is an open
                       // contour in CutFromTheEdgeEndingInside; on layer 15 it counts as a mark.
                       d.Line(0, 25, 10, 25, 15);   // a marker line from the edge inwards
                       d.Add(MakeText(20, 20, "NO1"));
                   },
                   1, PartFlags::HasMarks, {}},
        TFaultCase{"TouchingPlatesAreTwoParts",
                   [](TDrawing& d) {
                       // A shared edge at x = 50 is neither a crossing nor a duplicate, since the
                       // plates lie on opposite sides of it.
                       d.Rect(0, 0, 50, 50);
                       d.Rect(50, 0, 50, 50);
                   },
                   2, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PartDefiner, ErrorRecordsSitOnTheFaultyShapes)
{
    TDrawing d;
    d.Rect(0, 0, 100, 100);
    d.Rect(60, 60, 60, 60);    // crosses the plate
    d.Rect(10, 10, 20, 20);    // a good hole
    TPartDefiner definer;
    definer.DefinePart(d.List, nullptr, true);
    ASSERT_EQ(definer.ResultCount(), 1);
    const TDefinePartResult& r = *definer.Result(0);
    ASSERT_EQ(r.Shapes().Count(), 3);
    // Both partners of a crossing get a record, so either can be pointed out as faulty.
    EXPECT_EQ(KindsOf(r, r.Shapes()[0]), std::vector<int>{3});
    EXPECT_EQ(KindsOf(r, r.Shapes()[1]), std::vector<int>{3});
    // A shape without faults has no record list at all: the answer is null, not an empty list.
    EXPECT_EQ(r.GetErrorRecs(r.Shapes()[2]), nullptr);
    // Where they cross: one of the two crossing points.
    const TPoint2D at = r.GetErrorRecs(r.Shapes()[0])->front().Position;
    // The squares cross at two points, and the test accepts either so that it does not depend on
    // the order in which edges are compared.
    EXPECT_TRUE(at.IsEqual({100, 60}, 1e-9) || at.IsEqual({60, 100}, 1e-9)) << at.X << " " << at.Y;
}

TEST(PartDefiner, ConvexOutlineTakesInTheShapesOutsideTheContour)
{
    TDrawing d;
    d.Rect(0, 0, 50, 50);
    d.Line(60, 0, 60, 50, 15);
    TPartDefiner definer;
    definer.DefinePart(d.List, nullptr, true);
    ASSERT_EQ(definer.ResultCount(), 1);
    TDefinePartResult& r = *definer.Result(0);
    // The line on layer 15 lies outside the plate, which is recorded on the line itself.
    EXPECT_EQ(KindsOf(r, r.Shapes()[1]), std::vector<int>{6});
    EXPECT_NEAR(r.Part()->GetArea(), 2500.0, 1e-9);
    // Switching to the convex outline must recompute the area at once. The hull of the 50 x 50
    // plate and the line at x = 60 is 60 x 50, so 2500 becomes 3000.
    r.SetConvexOutlineB(true);
    EXPECT_TRUE(r.Part()->GetConvexOutline());
    EXPECT_NEAR(r.Part()->GetArea(), 3000.0, 1e-9);
}

TEST(PartDefiner, InsertsAreResolvedIntoTheirBlocksShapes)
{
    TCADDocument doc;
    auto block = std::make_unique<TGksBlock>();
    block->SetName("Plate");
    block->GetShapes().Add(MakeRect(0, 0, 30, 20));
    block->GetShapes().Add(std::make_unique<TGksCircle>(TPoint2D(15, 10), 4));
    TGksBlock* b = doc.AddBlock(std::move(block));
    TDrawing d;
    d.Add(b->CreateInsert({100, 100}));
    // Turned by a quarter the plate is 20 wide, so it stays clear of the first one, which ends at
    // x = 130, and the two remain separate parts.
    d.Add(b->CreateInsert({200, 100}, Pi / 2));
    TPartDefiner definer;
    definer.DefinePart(d.List, &doc, true);
    ASSERT_EQ(definer.ResultCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(definer.Result(i)->ContourCount(), 2);
        EXPECT_EQ(definer.Result(i)->Flags(), PartFlags::HasHoles);
    }
    const TRect2D box = definer.Result(0)->OuterContour()->GetBoundBox();
    testsupport::ExpectPoint(box.P1, {100, 100}, 1e-9);
    testsupport::ExpectPoint(box.P2, {130, 120}, 1e-9);
}

TEST(PartDefiner, ManyPlatesOnAGridAreSeparated)
{
    TDrawing d;
    // Plates of 70 x 20 on a pitch of 80 x 30 keep a distance of 10 both ways. The last of the ten
    // holes ends at 5 + 6 * 9 + 2 = 61, still inside the plate, so a part has 1 + 10 contours.
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 12; ++col)
            d.Plate(col * 80.0, row * 30.0, 70, 20, 10);
    TPartDefiner definer;
    definer.DefinePart(d.List, nullptr, true);
    ASSERT_EQ(definer.ResultCount(), 144);
    for (const auto& r : definer.Results()) {
        ASSERT_EQ(r->ContourCount(), 11);
        ASSERT_EQ(r->Flags(), PartFlags::HasHoles);
    }
    // Results come in drawing order.
    testsupport::ExpectPoint(definer.Result(13)->OuterContour()->GetBoundBox().P1, {80, 30}, 1e-9);
}

TEST(PartDefiner, EmptyAndDegenerateInputGivesNoResult)
{
    TDrawing d;
    TPartDefiner definer;
    EXPECT_FALSE(definer.DefinePart(d.List, nullptr, true));
    // A line without length and a circle without radius are ignored altogether; they do not even
    // produce a rejected result.
    d.Line(5, 5, 5, 5);
    d.Circle(1, 1, 0);
    EXPECT_FALSE(definer.DefinePart(d.List, nullptr, true));
    EXPECT_EQ(definer.ResultCount(), 0);
}

TEST(PartDefiner, TakenPartOutlivesTheDefiner)
{
    std::unique_ptr<TGksNestPart> part;
    {
        TDrawing d;
        d.Rect(0, 0, 10, 10);
        TPartDefiner definer;
        definer.DefinePart(d.List, nullptr, true);
        // TakePart hands ownership to the caller. The result stays in the definer, but its Part()
        // is null from then on.
        part = definer.Result(0)->TakePart();
        EXPECT_EQ(definer.Result(0)->Part(), nullptr);
    }
    // The drawing and the definer are gone by now, so the part must own everything these calls
    // read.
    EXPECT_EQ(part->GetContourCount(), 1);
    EXPECT_NEAR(part->GetArea(), 100.0, 1e-9);
}

// A slot 100 x 40 with round ends of radius 20, drawn counter-clockwise or
// clockwise with bulges.
std::unique_ptr<TGksLwPolyline> MakeSlot(bool clockwise)
{
    // A bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise, and
    // applies to the segment that starts at its point. A bulge of 1 is therefore a half circle:
    // from (100, 0) to (100, 40) it swings out to x = 120.
    auto p = std::make_unique<TGksLwPolyline>();
    if (clockwise) {
        // Run the other way the sign has to change as well: from (0, 0) up to (0, 40), -1 swings
        // out to x = -20, whereas +1 would curve into the slot.
        p->AddPoint(0, 0, -1.0);
        p->AddPoint(0, 40);
        p->AddPoint(100, 40, -1.0);
        p->AddPoint(100, 0);
    } else {
        p->AddPoint(0, 0);
        p->AddPoint(100, 0, 1.0);
        p->AddPoint(100, 40);
        p->AddPoint(0, 40, 1.0);
    }
    p->SetClosed(true);
    return p;
}

// A circle of radius 50 about the origin drawn as a closed polyline of three
// 120-degree bulges, starting off the x axis.
std::unique_ptr<TGksLwPolyline> MakeBulgeCircle()
{
    auto p = std::make_unique<TGksLwPolyline>();
    for (int k = 0; k < 3; ++k) {
        // A 120-degree arc has the bulge tan(30 degrees) = tan(Pi / 6). The offset of 0.57 puts
        // the point (50, 0) in the middle region of an arc instead of on a vertex, which the
        // tangent hole case relies on.
        const double a = 0.57 + k * 2 * Pi / 3;
        p->AddPoint(50 * std::cos(a), 50 * std::sin(a), std::tan(Pi / 6));
    }
    p->SetClosed(true);
    return p;
}

// One row of the geometry table, with one TPart for each expected result in drawing order.
// Contours counts closed contours only, so a lone open arc has 0, and OuterArea is 0 where there
// is no outer contour.
struct TDrawingCase {
    const char* Name;
    void (*Draw)(TDrawing&);
    struct TPart {
        int Contours;
        uint16_t Flags;
        double OuterArea;
    };
    std::vector<TPart> Parts;

    friend void PrintTo(const TDrawingCase& c, std::ostream* os) { *os << c.Name; }
};

class PartDefinerDrawings : public ::testing::TestWithParam<TDrawingCase> {};

TEST_P(PartDefinerDrawings, GiveTheirParts)
{
    const TDrawingCase& c = GetParam();
    TDrawing d;
    c.Draw(d);
    TPartDefiner definer;
    definer.DefinePart(d.List, nullptr, true);
    ASSERT_EQ(definer.ResultCount(), static_cast<int>(c.Parts.size()));
    for (size_t i = 0; i < c.Parts.size(); ++i) {
        SCOPED_TRACE(i);
        const TDefinePartResult& r = *definer.Result(static_cast<int>(i));
        EXPECT_EQ(r.ContourCount(), c.Parts[i].Contours);
        EXPECT_EQ(r.Flags(), c.Parts[i].Flags) << std::hex << r.Flags();
        const double area = r.OuterContour() ? r.OuterContour()->Area() : 0.0;
        // The tolerance is a millionth of the expected area, but never below 1e-6, so that an
        // expected area of 0 still leaves some room.
        EXPECT_NEAR(area, c.Parts[i].OuterArea, 1e-6 * std::max(1.0, c.Parts[i].OuterArea));
    }
}

constexpr uint16_t Holes = PartFlags::HasHoles;
// The straight 100 x 40 part plus two half discs of radius 20, which together make one full disc.
const double SlotArea = 4000.0 + Pi * 400.0;

INSTANTIATE_TEST_SUITE_P(
    Tricky, PartDefinerDrawings,
    ::testing::Values(
        TDrawingCase{"HoleInTheRoundEndOfASlot",
                     [](TDrawing& d) {
                         d.Add(MakeSlot(false));
                         d.Circle(110, 20, 5);   // outside the straight part, inside the bulge
                     },
                     {{2, Holes, SlotArea}}},
        TDrawingCase{"ClockwiseSlotWithHolesInBothEnds",
                     [](TDrawing& d) {
                         d.Add(MakeSlot(true));
                         d.Circle(-10, 20, 5);
                         d.Circle(110, 20, 5);
                     },
                     {{3, Holes, SlotArea}}},
        TDrawingCase{"HoleTangentInsideACircleBetweenItsChordEnds",
                     [](TDrawing& d) {
                         d.Circle(0, 0, 50);
                         // The centre is 40 from the origin, so the hole touches the outline at 40
                         // + 10 = 50. Chords of a flattened outline run slightly inside the true
                         // circle there, and the hole must not be taken for crossing them.
                         d.Circle(40 * std::cos(1.0), 40 * std::sin(1.0), 10);
                     },
                     {{2, Holes, Pi * 2500.0}}},
        TDrawingCase{"HoleTangentAtItsFirstPointInsideARoundPolyline",
                     [](TDrawing& d) {
                         d.Add(MakeBulgeCircle());
                         d.Circle(40, 0, 10);   // touches at (50, 0), between the outline's chord ends
                     },
                     {{2, Holes, Pi * 2500.0}}},
        TDrawingCase{"HoleReachingHalfAUnitBeyondARoundEdgeCrossesIt",
                     [](TDrawing& d) {
                         d.Circle(0, 0, 50);
                         // At 40.5 + 10 = 50.5 the hole really passes the edge. It still counts as
                         // a hole, so both flags are expected, unlike in HoleCrossingThePlateEdge.
                         d.Circle(40.5 * std::cos(1.0), 40.5 * std::sin(1.0), 10);
                     },
                     {{2, Holes | PartFlags::CrossingContours, Pi * 2500.0}}},
        TDrawingCase{"HoleTangentToAStraightEdge",
                     [](TDrawing& d) {
                         d.Rect(0, 0, 100, 50);
                         // The circle touches two edges, the left one at (0, 40) and the top one
                         // at (10, 50).
                         d.Circle(10, 40, 10);
                     },
                     {{2, Holes, 5000.0}}},
        TDrawingCase{"DiscsTouchingOffTheirAxes",
                     [](TDrawing& d) {
                         d.Circle(0, 0, 10);
                         // The centres are 20 apart, the sum of the radii, so the discs meet in a
                         // single point and remain two parts.
                         d.Circle(20 * std::cos(1.0), 20 * std::sin(1.0), 10);
                     },
                     {{1, 0, Pi * 100.0}, {1, 0, Pi * 100.0}}},
        TDrawingCase{"HoleSharingTwoEdgesWithThePlate",
                     [](TDrawing& d) {
                         d.Rect(0, 0, 100, 100);
                         // The small square runs along two edges of the plate but lies inside it,
                         // which makes it a hole; TouchingPlatesAreTwoParts shows the shared edge
                         // seen from outside.
                         d.Rect(0, 0, 10, 10);
                     },
                     {{2, Holes, 10000.0}}},
        TDrawingCase{"IslandsThreeDeep",
                     [](TDrawing& d) {
                         // The squares have sides of 300, 260, 220, 180, 140 and 100. Those at
                         // even depth are outlines, with areas 300 x 300 = 90000, 220 x 220 =
                         // 48400 and 140 x 140 = 19600, and each takes the next square as its
                         // hole.
                         for (int k = 0; k < 6; ++k)
                             d.Rect(20 * k, 20 * k, 300 - 40 * k, 300 - 40 * k);
                     },
                     {{2, Holes, 90000.0}, {2, Holes, 48400.0}, {2, Holes, 19600.0}}},
        TDrawingCase{"PolylineWhoseEndsNearlyMeet",
                     [](TDrawing& d) { d.Add(MakePolyline({{0, 0}, {50, 0}, {50, 40}, {0, 40}, {0, 0.005}}, false)); },
                     {{1, PartFlags::Joined, 2000.0}}},
        TDrawingCase{"ArcWhoseEndsNearlyMeetIsACircle",
                     [](TDrawing& d) { d.Add(std::make_unique<TGksArc>(TPoint2D(0, 0), 20.0, 0.3, TwoPi - 0.0002)); },
                     {{1, PartFlags::Joined, Pi * 400.0}}},
        TDrawingCase{"ArcWithAGapBeyondTheToleranceStaysOpen",
                     [](TDrawing& d) { d.Add(std::make_unique<TGksArc>(TPoint2D(0, 0), 20.0, 0.3, TwoPi - 0.01)); },
                     {{0, PartFlags::OpenContour | PartFlags::NoOuterContour, 0.0}}},
        TDrawingCase{"HalfCircleAndLineWithAGap",
                     [](TDrawing& d) {
                         d.Add(std::make_unique<TGksArc>(TPoint2D(0, 0), 20.0, 0.0, Pi));
                         // Both ends of the line miss the arc's ends by 0.004 and are still
                         // joined. The expected area is that of the plain half disc, so the arc's
                         // own ends must be kept: a base at y = 0.004 would cost about 40 x 0.004
                         // = 0.16, far more than the tolerance.
                         d.Line(-20, 0.004, 20, 0.004);
                     },
                     {{1, PartFlags::Joined, Pi * 200.0}}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
