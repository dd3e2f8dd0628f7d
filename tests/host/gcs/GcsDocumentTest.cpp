/*
 * These tests build small sketches with the shared fixtures, solve them through TGCSDocument and
 * check coordinates, parameter values and error texts. The usual path is to add nodes, call Update
 * for the first solve, then change parameter values with TrySetParams or TryUpdate, which solves
 * again from the geometry at hand. A refused change has to return false, fill LastError and leave
 * both sketch and parameters as they were. Points, curves, parameters and constraints share one id
 * space, which is why the fixtures number them in separate blocks.
 */
#include "GcsFixtures.h"
#include "host/gcs/Ugcsdocument.h"
#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

namespace pds::host {
namespace {

using namespace gcsfixtures;
using testsupport::ExpectPoint;
using T = TGcsConstraintType;

// Every coordinate, radius and parameter value of the two documents.
void ExpectSameState(const TGCSDocument& a, const TGCSDocument& b)
{
    // The sizes are asserted because the loops index both lists by the length of the first. A
    // fatal failure leaves only this helper, so the calling test carries on.
    ASSERT_EQ(a.Sketch().Points.size(), b.Sketch().Points.size());
    for (size_t i = 0; i < a.Sketch().Points.size(); ++i) {
        // Compared exactly, not within a tolerance: both documents are built and solved the same
        // way, so a difference in the last bit already means that something was not restored.
        EXPECT_EQ(a.Sketch().Points[i].P.X, b.Sketch().Points[i].P.X) << "point " << i;
        EXPECT_EQ(a.Sketch().Points[i].P.Y, b.Sketch().Points[i].P.Y) << "point " << i;
    }
    ASSERT_EQ(a.Sketch().Circles.size(), b.Sketch().Circles.size());
    for (size_t i = 0; i < a.Sketch().Circles.size(); ++i)
        EXPECT_EQ(a.Sketch().Circles[i].Radius, b.Sketch().Circles[i].Radius);
    ASSERT_EQ(a.SizeParams().size(), b.SizeParams().size());
    for (size_t i = 0; i < a.SizeParams().size(); ++i)
        EXPECT_EQ(a.SizeParams()[i]->GetValue(), b.SizeParams()[i]->GetValue());
}

// Counts the solves of the libslvs solver; can be told to fail after
// scribbling over the sketch.
class TProbeSolver : public TGcsSolver {
public:
    // The document takes over the solver, so the test keeps its hold on it through these two
    // pointers. The variables behind them must outlive the document.
    explicit TProbeSolver(int* calls, bool* fail) : FCalls(calls), FFail(fail) {}
    TGcsSolveResult Solve(TGcsSketch& sketch, const std::vector<double>& values) override
    {
        // Counted before the failure switch is looked at, so refused attempts count as well.
        ++*FCalls;
        if (*FFail) {
            // Throwing the points far away makes a missing rollback visible. A solver that failed
            // without touching the sketch would let the test pass even if nothing were restored.
            for (TGcsPoint& p : sketch.Points)
                p.P = {1e9, -1e9};
            return {false, 0, "told to fail"};
        }
        return FInner->Solve(sketch, values);
    }

private:
    std::unique_ptr<TGcsSolver> FInner = CreateSlvsSolver();
    int* FCalls;
    bool* FFail;
};

// The call counter shows when the solver really runs, which the returned true alone cannot tell: a
// request that needs no solve also succeeds.
TEST(GcsDocument, SolvesOnlyWhatChangedAndRestoresWhatAFailedSolveTouched)
{
    int calls = 0;
    bool fail = false;
    // The counter and the switch are declared before the document and so are destroyed after it,
    // as the probe's pointers need.
    TGCSDocument doc(std::make_unique<TProbeSolver>(&calls, &fail));
    MakeRectangle(doc, 100, 50);
    ASSERT_TRUE(doc.Update());
    EXPECT_EQ(calls, 1);
    // The values it was solved with: nothing to do.
    EXPECT_TRUE(doc.TrySetParams({101, 102}, {100, 50}));
    EXPECT_EQ(calls, 1);
    // A value set behind the document's back is solved when it is asked for.
    doc.FindSizeParam(101)->SetValue(120);
    // The parameter already holds 120 here, so a comparison with its current value would find
    // nothing to do. The second solve expected below shows that the request has to be judged by
    // the values last solved with, still 100.
    ASSERT_TRUE(doc.TrySetParams({101}, {120}));
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(doc.GetBoundBox().Width(), 120, 1e-9);

    fail = true;
    // A copy, since a reference into the document would follow any damage done by the failed
    // solve.
    const TGcsSketch before = doc.Sketch();
    EXPECT_FALSE(doc.TrySetParams({101}, {130}));
    EXPECT_EQ(doc.LastError(), "told to fail");
    // The count stood at 2, so one failed attempt would make it 3. More than 3 means that at least
    // one further attempt followed the first.
    EXPECT_GT(calls, 3);   // tried again in steps
    for (size_t i = 0; i < before.Points.size(); ++i)
        ExpectPoint(doc.Sketch().Points[i].P, before.Points[i].P, 0);
    // The requested 130 must not stay in the parameter: it goes back to 120 along with the points.
    EXPECT_EQ(doc.FindSizeParam(101)->GetValue(), 120);
    // The values are again those of the last good solve, yet Update must still report failure
    // while the solver refuses. It does not take the shortcut that let the first TrySetParams
    // succeed without a solve.
    EXPECT_FALSE(doc.Update());
}

// For 100 by 50 the fixture starts with corners at (0, 0), (90, 1), (90, 55) and (-1, 55), so
// three of the four points have to move.
TEST(GcsDocument, SolvesARoughSketchIntoShape)
{
    TGCSDocument doc;
    MakeRectangle(doc, 100, 50);
    doc.Validate();
    ASSERT_TRUE(doc.Update()) << doc.LastError().toStdString();
    // Four points give 8 unknown coordinates. The fixed corner takes 2, the four horizontal or
    // vertical edges 4 and the two lengths 2, which leaves 0.
    EXPECT_EQ(doc.Dof(), 0);
    ExpectPoint(doc.PointPos(1), {0, 0}, 1e-9);
    ExpectPoint(doc.PointPos(2), {100, 0}, 1e-9);
    ExpectPoint(doc.PointPos(3), {100, 50}, 1e-9);
    ExpectPoint(doc.PointPos(4), {0, 50}, 1e-9);
}

// Each size is solved from the result of the one before, so the shape passes through side ratios
// of 10000 to 1 and 1 to 12000 before it returns to 100 by 50.
TEST(GcsDocument, ParameterChangesResolveFromTheCurrentGeometry)
{
    TGCSDocument doc;
    MakeRectangle(doc);
    ASSERT_TRUE(doc.Update());
    // Small, large and shrinking changes, one after another.
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{120, 50}, {5000, 0.5}, {0.25, 3000}, {100, 50}}) {
        ASSERT_TRUE(doc.TrySetParams({101, 102}, {w, h})) << w << "x" << h << ": " << doc.LastError().toStdString();
        const TRect2D box = doc.GetBoundBox();
        EXPECT_NEAR(box.Width(), w, 1e-6);
        EXPECT_NEAR(box.Height(), h, 1e-6);
        ExpectPoint(doc.PointPos(1), {0, 0}, 1e-9);
        // Exact, unlike the box: the parameter has to hold the number asked for, not a length
        // measured from the solved geometry.
        EXPECT_EQ(doc.FindSizeParam(101)->GetValue(), w);
        EXPECT_EQ(doc.FindSizeParam(102)->GetValue(), h);
    }
}

TEST(GcsDocument, RejectedChangesLeaveTheDocumentExactlyAsItWas)
{
    // Ids and Values belong together by position; the last case breaks just that pairing.
    struct TCase {
        const char* What;
        std::vector<int> Ids;
        std::vector<double> Values;
    };
    // The fixture's triangle has sides 30, 40 and 50. A side of 100 fails because 40 + 50 is only
    // 90. With 35 and 200 the first value would fit alone, but 200 exceeds 35 + 50, so the good 35
    // must not be kept either.
    const TCase cases[] = {
        {"a side longer than the other two together", {101}, {100}},
        {"a zero length", {102}, {0}},
        {"a negative length", {103}, {-5}},
        {"not a number", {101}, {std::nan("")}},
        {"infinite", {101}, {INFINITY}},
        {"one good, one impossible value", {101, 102}, {35, 200}},
        {"an unknown id", {999}, {10}},
        {"the id of a line, not of a parameter", {11}, {10}},
        {"lists of different lengths", {101, 102}, {10}},
    };
    for (const TCase& c : cases) {
        // A fresh pair for each case keeps one refusal from influencing the next. The reference is
        // solved in the same way but never asked to change, so it shows the state to be kept.
        TGCSDocument doc, reference;
        MakeTriangle(doc);
        MakeTriangle(reference);
        ASSERT_TRUE(doc.Update());
        ASSERT_TRUE(reference.Update());
        EXPECT_FALSE(TGCSDocumentTool::TryUpdate(doc, c.Ids, c.Values)) << c.What;
        EXPECT_FALSE(doc.LastError().isEmpty()) << c.What;
        // This covers parameter values as well as points, so a value stored before the solve
        // failed would be noticed.
        ExpectSameState(doc, reference);
        // Still usable afterwards.
        EXPECT_TRUE(doc.TrySetParams({101}, {35})) << c.What;
    }
}

// A set of values is judged as a whole, so a value that is impossible on its own may be part of a
// request that succeeds.
TEST(GcsDocument, SeveralParametersAtOnceAreAllOrNothing)
{
    TGCSDocument doc;
    MakeTriangle(doc, 30, 40, 50);
    ASSERT_TRUE(doc.Update());
    // 80 alone would not fit 30 + 40; together the values make a 60-70-80 triangle.
    EXPECT_FALSE(TGCSDocumentTool::TryUpdate(doc, {103}, {80}));
    ASSERT_TRUE(TGCSDocumentTool::TryUpdate(doc, {101, 102, 103}, {60, 70, 80})) << doc.LastError().toStdString();
    // Side 11 joins points 1 and 2, side 12 points 2 and 3, side 13 points 3 and 1, so the three
    // distances are parameters 101, 102 and 103 in turn.
    EXPECT_NEAR(doc.PointPos(2).DistanceTo(doc.PointPos(1)), 60, 1e-6);
    EXPECT_NEAR(doc.PointPos(3).DistanceTo(doc.PointPos(2)), 70, 1e-6);
    EXPECT_NEAR(doc.PointPos(1).DistanceTo(doc.PointPos(3)), 80, 1e-6);
    // A later duplicate wins.
    ASSERT_TRUE(TGCSDocumentTool::TryUpdate(doc, {101, 101}, {10, 65}));
    // Had the 10 been used, the sides 10, 70 and 80 would have made a flat triangle, as 10 + 70 is
    // 80. With 65 the triangle is an ordinary one.
    EXPECT_EQ(doc.FindSizeParam(101)->GetValue(), 65);
}

// Horizontal and vertical edges force the top edge to be as long as the bottom one, so 80 and 100
// cannot both hold. The extra constraint has parameter id 0 and carries its length as a fixed
// value.
TEST(GcsDocument, ContradictingConstraintsCannotBeSolved)
{
    TGCSDocument doc;
    MakeRectangle(doc, 100, 50);
    // The top edge fixed at another length than the bottom edge.
    doc.AddConstraint(Constraint(299, T::Length, {13}, 0, 80.0));
    const TGcsSketch before = doc.Sketch();
    EXPECT_FALSE(doc.Update());
    EXPECT_FALSE(doc.LastError().isEmpty());
    // The document was never solved, so what has to survive is the rough starting point (90, 1) of
    // point 2, with no tolerance.
    ExpectPoint(doc.PointPos(2), before.Points[1].P, 0);
}

TEST(GcsDocument, PointLineDistanceKeepsThePointOnItsSide)
{
    // A hole centre held 20 above the bottom edge and 30 right of the left
    // edge of a rectangle; the left edge runs downwards, the bottom edge to
    // the right, so the two sides have opposite signs for the solver.
    for (double y0 : {10.0, 40.0}) {
        // The point starts at (25, 10) or (25, 40), below or above the wanted height of 20, and
        // has to reach the same place inside the rectangle from both.
        TGCSDocument doc;
        MakeRectangle(doc, 100, 50);
        doc.AddPoint(5, {25, y0});
        doc.AddCircle(21, 5, 5);
        doc.AddSizeParam(TSizeParam(103, "X", spkLength, false, 30));
        doc.AddSizeParam(TSizeParam(104, "Y", spkLength, false, 20));
        doc.AddSizeParam(TSizeParam(105, "D", spkRadial, false, 8));
        doc.AddConstraint(Constraint(208, T::PointLineDistance, {5, 14}, 103));
        doc.AddConstraint(Constraint(209, T::PointLineDistance, {5, 11}, 104));
        doc.AddConstraint(Constraint(210, T::Diameter, {21}, 105));
        ASSERT_TRUE(doc.Update()) << doc.LastError().toStdString();
        // The left and bottom edges lie on the axes, so the distances to them are the coordinates
        // themselves: X = 30 and Y = 20.
        ExpectPoint(doc.PointPos(5), {30, 20}, 1e-9);
        // The parameter drives a diameter, so 8 gives a radius of 4; the circle was added with
        // radius 5.
        EXPECT_NEAR(doc.Sketch().Circles[0].Radius, 4, 1e-9);
        ASSERT_TRUE(doc.TrySetParams({103, 104}, {70, 35}));
        ExpectPoint(doc.PointPos(5), {70, 35}, 1e-9);
    }
}

// A parameter is active when a constraint refers to it, whether or not it is hidden. The visible
// ones are the active ones that are not hidden.
TEST(GcsDocument, ActiveParametersAreThoseThatDriveAConstraint)
{
    TGCSDocument doc;
    MakeRectangle(doc);
    doc.AddSizeParam(TSizeParam(103, "Unused", spkLength, false, 7));
    doc.AddSizeParam(TSizeParam(104, "Hidden", spkRadial, true, 6));
    // Two fixed holes whose diameters the hidden parameter drives: listed once.
    doc.AddPoint(5, {20, 20});
    doc.AddPoint(6, {80, 20});
    doc.AddCircle(21, 5, 2);
    doc.AddCircle(22, 6, 2);
    doc.AddConstraint(Constraint(208, T::Fixed, {5}));
    doc.AddConstraint(Constraint(209, T::Fixed, {6}));
    doc.AddConstraint(Constraint(210, T::Diameter, {21}, 104));
    doc.AddConstraint(Constraint(211, T::Diameter, {22}, 104));

    std::vector<int> active;
    for (const TSizeParam* s : doc.GetActiveSizeParams())
        active.push_back(s->GetId());
    // 103 is absent because no constraint uses it, and 104 appears once though two diameters refer
    // to it.
    EXPECT_EQ(active, (std::vector<int>{101, 102, 104}));
    std::vector<int> visible;
    for (const TSizeParam* s : doc.GetVisibleSizeParams())
        visible.push_back(s->GetId());
    // 103 is not marked hidden but is still left out, since being inactive is enough; 104 is left
    // out for its hidden flag.
    EXPECT_EQ(visible, (std::vector<int>{101, 102}));
    // An inactive parameter cannot be set.
    ASSERT_TRUE(doc.Update()) << doc.LastError().toStdString();
    EXPECT_FALSE(doc.TrySetParams({103}, {9}));
    EXPECT_EQ(doc.FindSizeParam(103)->GetValue(), 7);
    // A hidden one can: it is active.
    ASSERT_TRUE(doc.TrySetParams({104}, {10}));
    // Diameter 10 gives radius 5. The second circle is checked to show that the shared parameter
    // reaches both holes.
    EXPECT_NEAR(doc.Sketch().Circles[1].Radius, 5, 1e-9);
}

// Switching the unit rescales coordinates, length parameters and fixed lengths in constraints
// together; angles and plain numbers keep their values.
TEST(GcsDocument, SwitchUnitScalesLengthsOnly)
{
    TGCSDocument doc;
    // Chosen for round results in inches: 254 / 25.4 is 10 and 25.4 / 25.4 is 1.
    MakeRectangle(doc, 254, 25.4);
    // A free arm at 30 degrees to the bottom edge, 127 long (a fixed value).
    doc.AddPoint(6, {0, 0});
    // The arm starts at about 31 degrees, close to the wanted 30, and its length of about 117 has
    // to grow to 127.
    doc.AddPoint(7, {100, 60});
    doc.AddLine(16, 6, 7, true);
    doc.AddSizeParam(TSizeParam(103, "Angle", spkAngle, false, 30));
    doc.AddSizeParam(TSizeParam(104, "Ratio", spkNumber, true, 10));
    doc.AddConstraint(Constraint(208, T::Fixed, {6}));
    doc.AddConstraint(Constraint(209, T::Angle, {11, 16}, 103));
    doc.AddConstraint(Constraint(210, T::Length, {16}, 0, 127));
    ASSERT_TRUE(doc.Update()) << doc.LastError().toStdString();

    doc.SwitchUnit(GcsUnitInch);
    EXPECT_EQ(doc.GetUnit(), GcsUnitInch);
    EXPECT_NEAR(doc.FindSizeParam(101)->GetValue(), 10, 1e-12);
    EXPECT_NEAR(doc.FindSizeParam(102)->GetValue(), 1, 1e-12);
    EXPECT_EQ(doc.FindSizeParam(103)->GetValue(), 30);
    EXPECT_EQ(doc.FindSizeParam(104)->GetValue(), 10);
    ExpectPoint(doc.PointPos(3), {10, 1}, 1e-9);
    // 127 mm are 5 inches, so the arm ends at 5 times the cosine and sine of 30 degrees, about
    // (4.33, 2.5).
    ExpectPoint(doc.PointPos(7), {5 * std::sqrt(3.0) / 2, 2.5}, 1e-9);
    // This solve would pull the arm back to a length of 127 if the fixed value in constraint 210
    // had not been converted along with the points.
    ASSERT_TRUE(doc.Update()) << doc.LastError().toStdString();  // still a solution
    ExpectPoint(doc.PointPos(7), {5 * std::sqrt(3.0) / 2, 2.5}, 1e-9);
    // Values given now are inches.
    ASSERT_TRUE(doc.TrySetParams({101}, {2}));
    EXPECT_NEAR(doc.GetBoundBox().Width(), 2, 1e-9);

    doc.SwitchUnit(GcsUnitInch);  // no change
    // Scaling a second time would have left 2 / 25.4, about 0.079.
    EXPECT_NEAR(doc.FindSizeParam(101)->GetValue(), 2, 1e-12);
    doc.SwitchUnit(GcsUnitMillimetre);
    EXPECT_NEAR(doc.FindSizeParam(101)->GetValue(), 50.8, 1e-9);
    EXPECT_NEAR(doc.GetBoundBox().Width(), 50.8, 1e-9);
    // An unknown unit is reported by an exception, not by a return value as with a refused
    // parameter change.
    EXPECT_THROW(doc.SwitchUnit(2), EGcsError);
}

// Dangling or ill-matched references are accepted while a document is being built and are found by
// Validate, whose message has to name the node at fault.
TEST(GcsDocument, ValidateNamesTheOffendingNode)
{
    // Spoil adds the fault to a good rectangle; Expected is the part of the message that carries
    // the id.
    struct TCase {
        const char* What;
        std::function<void(TGCSDocument&)> Spoil;
        const char* Expected;
    };
    const TCase cases[] = {
        {"line to a missing point", [](TGCSDocument& d) { d.AddLine(31, 1, 77); }, "node 31"},
        {"constraint on the wrong kind", [](TGCSDocument& d) { d.AddConstraint(Constraint(231, T::Horizontal, {1})); },
         "constraint 231"},
        {"missing parameter", [](TGCSDocument& d) { d.AddConstraint(Constraint(232, T::Length, {13}, 555)); },
         "parameter 555"},
        {"angle parameter on a length",
         [](TGCSDocument& d) {
             d.AddSizeParam(TSizeParam(120, "A", spkAngle, false, 30));
             d.AddConstraint(Constraint(233, T::Length, {13}, 120));
         },
         "constraint 233"},
        {"value on a geometric constraint",
         [](TGCSDocument& d) { d.AddConstraint(Constraint(234, T::Parallel, {11, 13}, 101)); }, "constraint 234"},
        {"zero circle", [](TGCSDocument& d) { d.AddCircle(35, 1, 0); }, "circle 35"},
        // The line ends at the arc's centre: no end of the arc to be tangent at.
        {"tangent curves that do not meet",
         [](TGCSDocument& d) {
             // The arc itself is sound: both ends lie 10 from the centre (150, 10). That leaves
             // the tangency as the only fault.
             d.AddPoint(36, {150, 10});
             d.AddPoint(37, {150, 0});
             d.AddPoint(38, {160, 10});
             d.AddArc(39, 36, 37, 38);
             d.AddLine(40, 2, 36);
             d.AddConstraint(Constraint(245, T::Tangent, {39, 40}));
         },
         "constraint 245"},
    };
    for (const TCase& c : cases) {
        TGCSDocument doc;
        MakeRectangle(doc);
        c.Spoil(doc);
        try {
            doc.Validate();
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EGcsError& e) {
            EXPECT_TRUE(e.Message().contains(c.Expected)) << c.What << ": " << e.what();
        }
    }
    TGCSDocument doc;
    MakeRectangle(doc);
    // Solving an unchecked document checks it first.
    doc.AddConstraint(Constraint(240, T::Length, {77}, 0, 5.0));
    // Validate throws, whereas Update turns the same finding into false and a text in LastError.
    EXPECT_FALSE(doc.Update());
    EXPECT_TRUE(doc.LastError().contains("constraint 240")) << doc.LastError().toStdString();
    // Bad ids are refused at once by the add methods, unlike references to nodes that do not
    // exist.
    EXPECT_THROW(doc.AddPoint(1, {}), EGcsError);   // id used twice
    EXPECT_THROW(doc.AddPoint(0, {}), EGcsError);   // not positive
    EXPECT_THROW(doc.AddSizeParam(TSizeParam(11, "X", 1, false, 1)), EGcsError);  // shared id space
}

TEST(GcsDocument, TangentArcsFollowTheirLines)
{
    // A slot: two horizontal lines joined by half circles, length between
    // the centres and width as parameters.
    TGCSDocument doc;
    doc.AddPoint(1, {0, 0});     // left centre
    doc.AddPoint(2, {40, 0});    // right centre
    doc.AddPoint(3, {0, -10});
    doc.AddPoint(4, {40, -10});
    doc.AddPoint(5, {40, 10});
    doc.AddPoint(6, {0, 10});
    doc.AddLine(11, 3, 4);
    // The ids after the arc's own are centre, start and end. Taken counter-clockwise, this arc
    // runs from (40, -10) to (40, 10) and bulges to the right; arc 14 mirrors it on the left.
    doc.AddArc(12, 2, 4, 5);
    doc.AddLine(13, 5, 6);
    doc.AddArc(14, 1, 6, 3);
    doc.AddLine(15, 1, 2, true);
    doc.AddSizeParam(TSizeParam(101, "L", spkLength, false, 40));
    doc.AddSizeParam(TSizeParam(102, "W", spkRadial, false, 20));
    doc.AddConstraint(Constraint(201, T::Fixed, {1}));
    doc.AddConstraint(Constraint(202, T::Horizontal, {15}));
    doc.AddConstraint(Constraint(203, T::Length, {15}, 101));
    doc.AddConstraint(Constraint(204, T::Diameter, {12}, 102));
    // Only arc 12 is driven by the width. Arc 14 gets its radius through this constraint.
    doc.AddConstraint(Constraint(205, T::Equal, {12, 14}));
    // Each tangent pair shares an end point: 4, 5, 6 and 3 in the order of the four constraints.
    // The arc may be named first or second.
    doc.AddConstraint(Constraint(206, T::Tangent, {12, 11}));
    doc.AddConstraint(Constraint(207, T::Tangent, {12, 13}));
    doc.AddConstraint(Constraint(208, T::Tangent, {14, 13}));
    doc.AddConstraint(Constraint(209, T::Tangent, {11, 14}));
    doc.Validate();
    ASSERT_TRUE(doc.Update()) << doc.LastError().toStdString();
    ASSERT_TRUE(doc.TrySetParams({101, 102}, {100, 30})) << doc.LastError().toStdString();
    ExpectPoint(doc.PointPos(2), {100, 0}, 1e-9);
    // Width 30 is the diameter, so the radius is 15 and the lines lie at Y = -15 and Y = 15.
    ExpectPoint(doc.PointPos(4), {100, -15}, 1e-9);
    ExpectPoint(doc.PointPos(5), {100, 15}, 1e-9);
    ExpectPoint(doc.PointPos(6), {0, 15}, 1e-9);
    ExpectPoint(doc.PointPos(3), {0, -15}, 1e-9);
}

} // namespace
} // namespace pds::host
