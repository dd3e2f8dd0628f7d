/*
 * Drives the command that turns a computed shape into nest parts, with a callback in place of the
 * dialog. The callback fills the command's shapes and calls AddBlockPart, for one part backed by a
 * block, or DefineParts, for parts recognised in the shapes. Some tests call these directly;
 * others hand the command to the view's command manager, which runs the dialog, commits, and lets
 * the parts service be told. Each test has its own view and service, but service registration and
 * unit settings are application-wide and are reset in TearDown.
 */
#include "commands/NewDefinedShapeDlgCmd.h"

#include "host/app/Cadstrs.h"
#include "host/app/Kqapplc.h"
#include "host/nest/Nestintf.h"
#include "host/script/Mscripts.h"

#include "../host/nest/NestShapes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace pds;
using namespace pds::host;

// A shape made from a file name, without dimensions: ShapeName is the file's
// base name.
class TFixedShape : public TDefinedShape {
public:
    explicit TFixedShape(const QString& fileName) : TDefinedShape(fileName) {}
    QString ClassName() const override { return "TFixedShape"; }
    void DrawPreview(TImage*) override {}
    void GetDimensions(TShapeDimensionList&) override {}
};

using nesttest::MakeRect;

// Returns a raw pointer that the caller must hand on at once; the tests add it to a command's
// shapes, which the command keeps and frees.
TGksShape* Circle(double x, double y, double r)
{
    return new TGksCircle(TPoint2D(x, y), r);
}

// The command with a stand-in for its dialog: `Dialog` plays what the
// parameter dialog does and gives ShowParamDialog's result.
class TTestPartCmd : public TCADDefinedPartDlgCmd {
public:
    TTestPartCmd(TCADView* owner, const TCommandParam& param) : TCADDefinedPartDlgCmd(owner, param)
    {
        // The file name decides what parts and blocks are called: /shapes/Flange.js leads to
        // "Flange", and /lib/Ring.js in the last test to "Ring".
        SetDefinedShape(std::make_unique<TFixedShape>(CommandParamAs<QString>(param, "/shapes/Flange.js")));
    }
    // An unset Dialog counts as a cancelled one. The check is needed because calling an empty
    // std::function throws.
    bool ShowParamDialog() override { return Dialog ? Dialog(*this) : false; }
    using TCADDefinedPartDlgCmd::AddResultPart;

    // Receives the command as a reference to this base class. DefineParts is virtual, so a
    // callback on a TAllPartsCmd still reaches the override below.
    std::function<bool(TTestPartCmd&)> Dialog;
    // Computes a plate with two holes into FShapes (what a dialog does).
    void ComputePlate(double x = 0)
    {
        // Clearing first makes the call repeatable: each time the command holds exactly three
        // shapes, a plate of 100 by 50 and two holes of radius 5, moved right by x.
        ClearShapes();
        FShapes.Add(MakeRect(x, 0, 100, 50).release());
        FShapes.Add(Circle(x + 20, 25, 5));
        FShapes.Add(Circle(x + 80, 25, 5));
    }
};

// Every recognised part is added (as the duct-shape command does).
class TAllPartsCmd : public TTestPartCmd {
public:
    using TTestPartCmd::TTestPartCmd;
    // Unlike the base command, which refuses more than one part, this adds every result and
    // succeeds as soon as there is at least one. The message is left untouched.
    bool DefineParts(QString&) override
    {
        // Starts from an empty list, so parts of an earlier call are not reported again.
        FParts.Clear();
        // A second list of the same pointers goes to the definer; the shapes themselves remain in
        // FShapes.
        TGksShapeList shapes;
        for (TGksShape* s : FShapes)
            shapes.Add(s);
        TPartDefiner definer;
        definer.DefinePart(shapes, FView->Document(), true);
        for (const auto& r : definer.Results())
            AddResultPart(*r, 10, QString());
        return !FParts.IsEmpty();
    }
};

class DefinedPartCmdTest : public ::testing::Test {
protected:
    // The service is held by the fixture as well, so its notifications can still be read after a
    // test has unregistered it.
    void SetUp() override { Service = RegisterNewPartsService(); }
    void TearDown() override
    {
        // Runs after a failed assertion too, so neither the registration nor inch units set by a
        // test reach the next one.
        AppSys().UnregisterService(IID_INewPartsService);
        AppSys().SetUnitConfig({});
    }

    // Builds a command bound to the fixture's view. The class can be chosen, and the file name
    // supplies the shape's name.
    template <class C = TTestPartCmd>
    std::unique_ptr<C> Make(const QString& file = "/shapes/Flange.js")
    {
        return std::make_unique<C>(&View, TCommandParam(file));
    }
    TGksNestParts& Parts() { return View.NestDocument()->NestParts(); }

    TCADView View;
    std::shared_ptr<TNewPartsService> Service;
    TMessageRecorder Messages;
};

TEST_F(DefinedPartCmdTest, BlockPartOfSeveralOutlinesIsOnePartOfQuantity10)
{
    auto cmd = Make();
    cmd->ComputePlate();
    cmd->Shapes().Add(MakeRect(200, 0, 30, 30).release());   // a second outline
    ASSERT_TRUE(cmd->AddBlockPart());
    ASSERT_EQ(Parts().GetCount(), 1);
    TGksNestPart* part = Parts().GetItem(0);
    EXPECT_EQ(part->GetAmount(), 10);
    EXPECT_EQ(part->GetName(), "Flange");
    EXPECT_EQ(part->GetShapes().GetCount(), 4);
    ASSERT_EQ(cmd->Parts().Count(), 1);
    // The command records the very part that is in the document, not a copy.
    EXPECT_EQ(cmd->Parts()[0], part);
    // One block named after the shape holds the shapes, on layer 1, holes first.
    ASSERT_EQ(View.Document()->GetBlockCount(), 1);
    const TGksBlock* block = View.Document()->FindBlock("Flange");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetShapes().GetCount(), 4);
    for (const auto& s : block->GetShapes())
        EXPECT_EQ(s->GetLayer(), 1);
    // The plate was added first, yet a circle leads the block, so the shapes were reordered on the
    // way.
    EXPECT_EQ(block->GetShapes().GetShape(0)->GetKind(), TGksShapeKind::Circle);
    EXPECT_TRUE(cmd->Shapes().IsEmpty());   // handed to the block
}

TEST_F(DefinedPartCmdTest, FailedBlockPartLeavesNoBlockBehind)
{
    auto cmd = Make();
    cmd->ComputePlate();
    // A limit of 0 makes the document refuse the part, so the block must be taken back along with
    // it.
    const TNestLimitsScope full(0);
    EXPECT_FALSE(cmd->AddBlockPart());
    EXPECT_EQ(View.Document()->GetBlockCount(), 0);
    EXPECT_EQ(Parts().GetCount(), 0);
    EXPECT_TRUE(cmd->Parts().IsEmpty());
    EXPECT_EQ(cmd->Shapes().Count(), 3);   // back in the command's keeping, freed with it
}

TEST_F(DefinedPartCmdTest, OnePartIsDefinedAndAddedWithQuantity10)
{
    auto cmd = Make();
    cmd->ComputePlate();
    QString msg;
    ASSERT_TRUE(cmd->DefineParts(msg));
    EXPECT_TRUE(msg.isEmpty());
    ASSERT_EQ(Parts().GetCount(), 1);
    EXPECT_EQ(Parts().GetItem(0)->GetAmount(), 10);
    // Plate and two holes: 1 + 2 = 3 contours, all in one part.
    EXPECT_EQ(Parts().GetItem(0)->GetContourCount(), 3);
    EXPECT_EQ(cmd->Parts().Count(), 1);
    // The computed shapes left the active portion again and stay the command's.
    EXPECT_EQ(View.Document()->GetActiveShapes().GetCount(), 0);
    ASSERT_EQ(cmd->Shapes().Count(), 3);
    EXPECT_EQ(cmd->Shapes()[0]->GetLayer(), 1);
    // The area of the plate's outline alone, 100 * 50, without subtracting the holes.
    EXPECT_DOUBLE_EQ(cmd->Shapes()[0]->Area(), 5000.0);
}

TEST_F(DefinedPartCmdTest, NoPartOrSeveralPartsAreRefusedWithTheirMessage)
{
    auto cmd = Make();
    QString msg;
    // No shapes have been computed yet, so there is nothing to recognise.
    EXPECT_FALSE(cmd->DefineParts(msg));
    EXPECT_EQ(msg, "未识别到零件");

    // Two plates: refused, and pressing OK again adds nothing anywhere.
    for (int press = 0; press < 2; ++press) {
        cmd->ComputePlate();
        cmd->Shapes().Add(MakeRect(300, 0, 40, 40).release());
        // Emptied so that the second press has to produce the message itself.
        msg.clear();
        EXPECT_FALSE(cmd->DefineParts(msg));
        EXPECT_EQ(msg, "识别到零件：2个");
        EXPECT_EQ(Parts().GetCount(), 0);
        EXPECT_TRUE(cmd->Parts().IsEmpty());
        EXPECT_EQ(View.Document()->GetActiveShapes().GetCount(), 0);
        // Three shapes of the plate and one more. The second press gives 4 again, not 8, because
        // ComputePlate clears first; the refusal itself leaves the shapes with the command.
        EXPECT_EQ(cmd->Shapes().Count(), 4);
    }
}

// One kind of faulty drawing. Name also becomes the test's suffix, so it may hold only letters,
// digits and underscores; PrintTo makes failures show it instead of raw bytes.
struct TRejectCase {
    const char* Name;
    // Adds newly allocated shapes on each call; the command whose list is passed keeps them.
    std::function<void(TGksShapeList&)> Draw;
    uint16_t Flag;
    friend void PrintTo(const TRejectCase& c, std::ostream* os) { *os << c.Name; }
};

class DefinedPartRejection : public DefinedPartCmdTest, public ::testing::WithParamInterface<TRejectCase> {};

TEST_P(DefinedPartRejection, ShowsTheEditPartError)
{
    auto cmd = Make();
    GetParam().Draw(cmd->Shapes());
    // The definer sees the flag the case is about.
    {
        // Runs the definer separately first. One result rules out a refusal for several parts, and
        // the flag shows that the drawing has the intended fault; without this the test could pass
        // for another reason. Only the one bit is tested, so further flags may be set.
        TPartDefiner definer;
        definer.DefinePart(cmd->Shapes(), View.Document(), true);
        ASSERT_EQ(definer.ResultCount(), 1);
        ASSERT_TRUE(definer.Result(0)->Flags() & GetParam().Flag) << std::hex << definer.Result(0)->Flags();
    }
    QString msg;
    EXPECT_FALSE(cmd->DefineParts(msg));
    EXPECT_EQ(msg, Cadstrs::SEditPartError);
    EXPECT_EQ(Parts().GetCount(), 0);
    EXPECT_EQ(View.Document()->GetActiveShapes().GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DefinedPartRejection,
    ::testing::Values(
        TRejectCase{"OpenContour",
                    [](TGksShapeList& l) {
                        l.Add(MakeRect(0, 0, 100, 100).release());
                        // The line lies inside a closed rectangle, so an outer contour exists and
                        // the open line is the fault. NoOuterContour below has a line and nothing
                        // else.
                        l.Add(new TGksLine({10, 10}, {50, 50}));
                    },
                    0x4},
        TRejectCase{"SelfCrossing",
                    [](TGksShapeList& l) {
                        auto p = std::make_unique<TGksLwPolyline>();
                        // The first side, from (0, 0) to (40, 30), and the third, from (40, 0) to
                        // (0, 10), meet at (10, 7.5), so the closed outline crosses itself.
                        for (TPoint2D pt : {TPoint2D(0, 0), TPoint2D(40, 30), TPoint2D(40, 0), TPoint2D(0, 10)})
                            p->AddPoint(pt);
                        p->SetClosed(true);
                        l.Add(p.release());
                    },
                    0x10},
        TRejectCase{"CrossingContours",
                    [](TGksShapeList& l) {
                        l.Add(MakeRect(0, 0, 50, 50).release());
                        // Centred on the rectangle's right edge, the circle reaches from x = 40 to
                        // x = 60 and cuts that edge at y = 15 and y = 35.
                        l.Add(Circle(50, 25, 10));
                    },
                    0x40},
        TRejectCase{"NoOuterContour", [](TGksShapeList& l) { l.Add(new TGksLine({0, 0}, {50, 0})); }, 0x100},
        TRejectCase{"DuplicateContour",
                    [](TGksShapeList& l) {
                        l.Add(MakeRect(0, 0, 50, 50).release());
                        l.Add(MakeRect(0, 0, 50, 50).release());
                    },
                    0x200}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DefinedPartCmdTest, ErrorKind6MakesThePartUseItsConvexOutline)
{
    auto cmd = Make();
    cmd->ComputePlate();
    auto text = std::make_unique<TGksText>();
    // The text starts at x = 150, outside the plate, which ends at x = 100. An outline that takes
    // it in must be larger than the plate's 5000, and the part is accepted rather than refused.
    text->SetPosition({150, 0});
    text->SetText("NO1");
    cmd->Shapes().Add(text.release());
    QString msg;
    ASSERT_TRUE(cmd->DefineParts(msg));
    TGksNestPart* part = Parts().GetItem(0);
    EXPECT_TRUE(part->GetConvexOutline());
    EXPECT_GT(part->GetArea(), 5000.0);
}

TEST_F(DefinedPartCmdTest, RefusedAddPartLeavesAnEmptyMessage)
{
    auto cmd = Make();
    cmd->ComputePlate();
    // Recognition succeeds here and only the adding is refused. The empty message tells this apart
    // from the refusals above, which each set a text.
    const TNestLimitsScope full(0);
    QString msg = "";
    EXPECT_FALSE(cmd->DefineParts(msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_TRUE(cmd->Parts().IsEmpty());
}

TEST_F(DefinedPartCmdTest, CommitTellsTheServiceOnceOfAllParts)
{
    auto cmd = Make<TAllPartsCmd>();
    cmd->Dialog = [](TTestPartCmd& c) {
        c.ComputePlate();
        c.Shapes().Add(MakeRect(300, 0, 40, 40).release());
        QString msg;
        // The result of DefineParts serves as the dialog's result, so the command commits only if
        // parts were added.
        return c.DefineParts(msg);
    };
    // The command moves into the manager. The raw pointer that comes back is for looking only, and
    // is null when the command did not go through.
    TCADCommand* begun = View.CommandManager()->BeginCommand(std::move(cmd));
    ASSERT_NE(begun, nullptr);
    EXPECT_EQ(begun->State(), TCADCommand::TState::Committed);
    ASSERT_EQ(Service->Notifications().size(), 1u);
    const auto& n = Service->Notifications()[0];
    EXPECT_EQ(n.View, &View);
    // One notification carries both parts in document order, with the amounts in a parallel list.
    ASSERT_EQ(n.Parts.size(), 2u);
    EXPECT_EQ(n.Parts[0], Parts().GetItem(0));
    EXPECT_EQ(n.Parts[1], Parts().GetItem(1));
    EXPECT_EQ(n.Amounts, (std::vector<int>{10, 10}));
    EXPECT_EQ(View.CommandManager()->UndoCaption(), Cadstrs::SImportDefinedPart);
}

TEST_F(DefinedPartCmdTest, CommitAtTheLimitOrWithoutServiceTellsNobody)
{
    auto first = Make();
    first->Dialog = [](TTestPartCmd& c) {
        c.ComputePlate();
        return c.AddBlockPart();
    };
    {
        // The first part brings the document to its limit of 1, so the commit finds it full. The
        // scope ends straight after, which leaves room for the second command's part.
        const TNestLimitsScope limit(1);
        ASSERT_NE(View.CommandManager()->BeginCommand(std::move(first)), nullptr);
    }
    EXPECT_TRUE(Service->Notifications().empty());   // the document was full after it
    EXPECT_EQ(Parts().GetCountActive(), 1);          // the part stays

    // Taken away in mid-test to show that a commit works without a service; TearDown unregisters
    // once more.
    AppSys().UnregisterService(IID_INewPartsService);
    auto second = Make();
    second->Dialog = [](TTestPartCmd& c) {
        c.ComputePlate();
        return c.AddBlockPart();
    };
    ASSERT_NE(View.CommandManager()->BeginCommand(std::move(second)), nullptr);
    EXPECT_TRUE(Service->Notifications().empty());
    EXPECT_EQ(Parts().GetCountActive(), 2);
    // Neither case shows the user a message.
    EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(DefinedPartCmdTest, CancelledDialogAddsNothing)
{
    auto cmd = Make();   // no dialog: ShowParamDialog gives false
    EXPECT_EQ(View.CommandManager()->BeginCommand(std::move(cmd)), nullptr);
    EXPECT_FALSE(View.CommandManager()->CanUndo());
    EXPECT_EQ(Parts().GetCount(), 0);
    EXPECT_TRUE(Service->Notifications().empty());
    TCADDefinedPartDlgCmd base(&View, {});
    EXPECT_FALSE(base.ShowParamDialog());
    EXPECT_EQ(base.DefinedShape(), nullptr);
}

TEST_F(DefinedPartCmdTest, ErrorInTheDialogIsShownAndTakesItsPartsBack)
{
    auto cmd = Make<TAllPartsCmd>();
    // The return type is spelled out because the body ends in a throw and has no return statement;
    // it would otherwise be deduced as void and not fit Dialog.
    cmd->Dialog = [](TTestPartCmd& c) -> bool {
        c.ComputePlate();
        QString msg;
        // The part is in the document before the error is thrown, so the count of 0 below proves
        // that it was removed again.
        c.DefineParts(msg);
        throw EScriptError("Width is not defined", "/shapes/Flange.js", 7);
    };
    TCADCommand* begun = nullptr;
    // The script error must end inside the manager: it is shown with file and line, and the caller
    // just gets a null pointer.
    EXPECT_NO_THROW(begun = View.CommandManager()->BeginCommand(std::move(cmd)));
    EXPECT_EQ(begun, nullptr);
    EXPECT_EQ(Messages.Texts(), QStringList{"Width is not defined (/shapes/Flange.js, line 7)"});
    EXPECT_EQ(Parts().GetCount(), 0);
    EXPECT_FALSE(View.CommandManager()->CanUndo());
    EXPECT_TRUE(Service->Notifications().empty());
}

TEST_F(DefinedPartCmdTest, UndoAndRedoRunInOneUpdateBracketInListOrder)
{
    auto cmd = Make<TAllPartsCmd>();
    cmd->Dialog = [](TTestPartCmd& c) {
        c.ComputePlate();
        c.Shapes().Add(MakeRect(300, 0, 40, 40).release());
        c.Shapes().Add(MakeRect(400, 0, 40, 40).release());
        QString msg;
        return c.DefineParts(msg);
    };
    // The cast holds because the object moved in just above is a TAllPartsCmd.
    auto* command = static_cast<TAllPartsCmd*>(View.CommandManager()->BeginCommand(std::move(cmd)));
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->Parts().Count(), 3);

    TCADNestDocument* nest = View.NestDocument();
    std::vector<std::pair<TGksNestEntity*, bool>> seen;   // entity, inside the bracket
    int brackets = 0;
    // Records for each change which entity it was and whether the document was inside an update at
    // that moment.
    nest->SetOnEntityChanged([&](TGksNestEntity& e) { seen.emplace_back(&e, nest->IsUpdating()); });
    nest->SetOnUpdated([&] { ++brackets; });
    // The same sequence serves for undo and redo, so undo must go through the parts in list order
    // too, not backwards.
    const std::vector<std::pair<TGksNestEntity*, bool>> expected = {
        {command->Parts()[0], true}, {command->Parts()[1], true}, {command->Parts()[2], true}};

    ASSERT_TRUE(View.CommandManager()->Undo());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(brackets, 1);
    EXPECT_EQ(Parts().GetCountActive(), 0);

    seen.clear();
    ASSERT_TRUE(View.CommandManager()->Redo());
    EXPECT_EQ(seen, expected);
    // The counter is not reset between the steps, so 2 means one bracket for undo and one for
    // redo.
    EXPECT_EQ(brackets, 2);
    EXPECT_EQ(Parts().GetCountActive(), 3);
    // The callbacks refer to local variables, while the view outlives this function. They are
    // removed so that no later change calls into variables that are gone.
    nest->SetOnEntityChanged({});
    nest->SetOnUpdated({});
}

TEST_F(DefinedPartCmdTest, InchUnitsScaleEveryShapeBy25_4)
{
    // Owns the shapes, while the list only points to them; it is declared first and so destroyed
    // last.
    TGksShapes owner;
    TGksShapeList list;
    list.Add(owner.Add(MakeRect(1, 1, 2, 1)));
    list.Add(owner.Add(std::make_unique<TGksCircle>(TPoint2D(2, 1), 0.5)));

    ScaleShapesForUnits(list);   // millimetres: unchanged
    EXPECT_DOUBLE_EQ(static_cast<TGksCircle*>(list[1])->GetRadius(), 0.5);
    EXPECT_DOUBLE_EQ(list[0]->GetBoundBox().P2.X, 3.0);

    TUnitConfig inch;
    inch.Inch = true;
    AppSys().SetUnitConfig(inch);
    // Every coordinate is multiplied by 25.4: radius 0.5 becomes 12.7 and centre x = 2 becomes
    // 50.8. Area grows by the square, so the 2 by 1 rectangle ends at 2 * 25.4 * 25.4.
    ScaleShapesForUnits(list);
    auto* circle = static_cast<TGksCircle*>(list[1]);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 12.7);
    EXPECT_DOUBLE_EQ(circle->GetCenterPoint().X, 50.8);
    EXPECT_DOUBLE_EQ(list[0]->GetBoundBox().P1.Y, 25.4);
    EXPECT_DOUBLE_EQ(list[0]->Area(), 2.0 * 25.4 * 25.4);
}

TEST_F(DefinedPartCmdTest, CommandThroughTheRegistry)
{
    CommandRegistry().RegisterCommand("TestPartCmd", [](TCADView* v, const TCommandParam& p) {
        auto cmd = std::make_unique<TTestPartCmd>(v, p);
        cmd->Dialog = [](TTestPartCmd& c) {
            c.ComputePlate();
            return c.AddBlockPart();
        };
        return cmd;
    });
    TCADCommand* cmd = View.CommandManager()->BeginCommand("TestPartCmd", QString("/lib/Ring.js"));
    // Unregistered before the first assertion, so a failure cannot leave the name behind for other
    // tests.
    CommandRegistry().UnregisterCommand("TestPartCmd");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(Parts().GetItem(0)->GetName(), "Ring");
    EXPECT_EQ(Service->Notifications().size(), 1u);
    View.CommandManager()->Undo();
    // Undo keeps the part in the list and marks it inactive, which is why item 0 can still be
    // read.
    EXPECT_TRUE(Parts().GetItem(0)->GetInactive());
}

} // namespace
