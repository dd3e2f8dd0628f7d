// The dialog commands as the host starts them: by name through the view's
// command manager, with the real parameter dialogs driven inside their modal
// loop; and the duct-shape part definition with its quantities.
#include "commands/NewDefinedShapeDlgCmd.h"

#include "dialogs/ModalRunner.h"
#include "dialogs/PressDialog.h"
#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Cadstrs.h"
#include "host/app/Kqapplc.h"
#include "host/app/Kqconfig.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqmui.h"
#include "host/app/Neststrs.h"
#include "host/nest/Nestintf.h"
#include "module/Module.h"
#include "script/uScriptShapes.h"
#include "support/TestSupport.h"

#include "../host/nest/NestShapes.h"

#include <QBuffer>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using namespace pds;
using namespace pds::host;

QString CommandFixture(const QString& name)
{
    return QStringLiteral(SHAPEHOST_COMMANDS_FIXTURES_DIR) + '/' + name;
}

QString Flange()
{
    return ProgramDir() + QStringLiteral("ScriptShapes/法兰.js");
}

QString WriteTempFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::TempDir() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

using testsupport::PressCancel;
using testsupport::PressOk;

// While it lives, every modal dialog that opens is cancelled and counted:
// for commands that must not show one.
class TNoDialog {
public:
    TNoDialog() : FShown(std::make_shared<int>(0)) { Arm(FShown); }
    int Shown() const { return *FShown; }

private:
    static void Arm(std::weak_ptr<int> shown)
    {
        QTimer::singleShot(0, [shown] {
            const std::shared_ptr<int> count = shown.lock();
            if (!count)
                return;
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dlg && dlg->isVisible()) {
                ++*count;
                dlg->reject();
            }
            Arm(shown);
        });
    }
    std::shared_ptr<int> FShown;
};

// Every test runs with the module loaded, as in the host.
class DialogCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadModule();
        Service = RegisterNewPartsService();
        ClearShownMessageBoxes();
    }
    void TearDown() override
    {
        UnloadModule();
        AppSys().ClearRegistrations();
        CommandRegistry().Clear();
        AppSys().SetUnitConfig({});
    }

    TCADCommand* Start(TCADView& view, const QString& name, const TCommandParam& param)
    {
        return view.CommandManager()->BeginCommand(name, param);
    }
    static TGksNestParts& PartsOf(TCADView& view) { return view.NestDocument()->NestParts(); }

    TMessageRecorder Messages;
    std::shared_ptr<TNewPartsService> Service;
};

TEST_F(DialogCommandTest, LoadRegistersTheCommandsAndUnloadClearsTheTexts)
{
    const QStringList units = ModuleUnits();
    ASSERT_TRUE(units.contains("NewDefinedShapeDlg"));
    EXPECT_EQ(units.indexOf("NewDefinedShapeDlg"), units.indexOf("UGcsShapes") + 1);

    const QStringList names = CommandRegistry().CommandNames();
    const qsizetype first = names.indexOf("DefStandardPartCmd");
    ASSERT_GE(first, 0) << names.join(',').toStdString();
    EXPECT_EQ(names.mid(first, 3), (QStringList{"DefStandardPartCmd", "DefOnlinePartCmd", "DefinedPartFormExpand"}));

    // The dialog texts follow the host's language through the locale routine.
    auto* locale = new TKqLocaleResource();
    locale->SetStr(NewDefinedShapeDlgLocaleSection, "SNewDefinedShape", "New %s");
    locale->Enabled = true;
    SetLocale(locale);
    AppSys().RunLocaleProcs();
    EXPECT_EQ(SNewDefinedShape, "New %s");
    SetLocale(nullptr);

    UnloadModule();
    EXPECT_TRUE(SPartNotRecognized.isEmpty());
    EXPECT_TRUE(SPartsRecognized.isEmpty());
    EXPECT_TRUE(SNewDefinedShape.isEmpty());
    LoadModule();
    EXPECT_EQ(SPartNotRecognized, "未识别到零件");
    EXPECT_EQ(SPartsRecognized, "识别到零件：%d个");
    EXPECT_EQ(SNewDefinedShape, "新建%s");
}

// The count of recognised parts is shown in a message box after OK: in an
// English host it reads in English, from the program folder's locale file.
TEST_F(DialogCommandTest, PartCountTextsFollowTheLocale)
{
    auto* locale = new TKqLocaleResource();
    SetLocale(locale);
    QString error;
    ASSERT_TRUE(locale->LoadFromFile(BundledLocaleFile(LANG_ENGLISH_US), &error)) << error.toStdString();
    locale->Enabled = true;
    AppSys().RunLocaleProcs();
    EXPECT_EQ(SPartNotRecognized, "No part recognised");
    EXPECT_EQ(SPartsRecognized, "Parts recognised: %d");
    SetLocale(nullptr);
}

TEST_F(DialogCommandTest, ConfirmedScriptShapeBecomesOneBlockPartOfQuantity10)
{
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "inches" : "millimetres");
        AppSys().SetUnitConfig({inch});
        Service->Clear();
        TCADView view;
        PressOk();
        TCADCommand* cmd = Start(view, "DefStandardPartCmd", Flange());
        ASSERT_NE(cmd, nullptr);
        ASSERT_EQ(cmd->State(), TCADCommand::TState::Committed);

        // The flange's disc, its centre hole and six bolt holes: one part.
        ASSERT_EQ(PartsOf(view).GetCount(), 1);
        const TGksNestPart* part = PartsOf(view).GetItem(0);
        EXPECT_EQ(part->GetAmount(), 10);
        EXPECT_EQ(part->GetName(), "法兰");
        EXPECT_EQ(part->GetContourCount(), 8);
        EXPECT_NEAR(part->GetBoundBox().Width(), 300.0 * (inch ? 25.4 : 1.0), 1e-6);
        EXPECT_NE(view.Document()->FindBlock("法兰"), nullptr);
        ASSERT_EQ(Service->Notifications().size(), 1u);
        EXPECT_EQ(Service->Notifications()[0].Parts, TGksDocPortionList{PartsOf(view).GetItem(0)});

        ASSERT_TRUE(view.CommandManager()->Undo());
        EXPECT_EQ(PartsOf(view).GetCountActive(), 0);
        ASSERT_TRUE(view.CommandManager()->Redo());
        EXPECT_EQ(PartsOf(view).GetCountActive(), 1);
    }
    EXPECT_TRUE(Messages.Messages().empty()) << Messages.Texts().join('\n').toStdString();
}

TEST_F(DialogCommandTest, FullNestDocumentIsReportedAndTheCommandCancels)
{
    TCADView view;
    const TNestLimitsScope full(0);
    PressOk();
    EXPECT_EQ(Start(view, "DefStandardPartCmd", Flange()), nullptr);
    const QString overflow = Neststrs::SImportOverflow.arg(0);
    EXPECT_EQ(ShownMessageBoxes(), QStringList{overflow});
    EXPECT_EQ(Messages.Texts(), QStringList{overflow});
    EXPECT_EQ(PartsOf(view).GetCount(), 0);
    EXPECT_EQ(view.Document()->GetBlockCount(), 0);
}

TEST_F(DialogCommandTest, ConfirmedTemplateDefinesItsPartInTheDialog)
{
    TCADView view;
    PressOk();
    TCADCommand* cmd =
        Start(view, "DefStandardPartCmd", ProgramDir() + "ShapeResources/PollexShapes/EN/Plate with hole.qzv");
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(PartsOf(view).GetCount(), 1);
    EXPECT_EQ(PartsOf(view).GetItem(0)->GetAmount(), 10);
    EXPECT_EQ(PartsOf(view).GetItem(0)->GetContourCount(), 2);
    EXPECT_EQ(Service->Notifications().size(), 1u);
    ASSERT_TRUE(view.CommandManager()->Undo());
    EXPECT_EQ(PartsOf(view).GetCountActive(), 0);
}

TEST_F(DialogCommandTest, ConfirmedDuctShapeAddsEveryPartWithItsQuantity)
{
    TCADView view;
    PressOk();
    TCADCommand* cmd = Start(view, "DefinedPartFormExpand", CommandFixture("duct-elbow.js"));
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->State(), TCADCommand::TState::Committed);
    // Five pieces: the pattern's first part is the end piece (two are cut),
    // the second the middle piece ((5 - 2) x 10), whatever their areas.
    ASSERT_EQ(PartsOf(view).GetCount(), 2);
    EXPECT_DOUBLE_EQ(PartsOf(view).GetItem(0)->GetArea(), 300.0);
    EXPECT_EQ(PartsOf(view).GetItem(0)->GetAmount(), 20);
    EXPECT_EQ(PartsOf(view).GetItem(0)->GetName(), "等径圆管弯头 端节");
    EXPECT_EQ(PartsOf(view).GetItem(1)->GetAmount(), 30);
    EXPECT_EQ(PartsOf(view).GetItem(1)->GetName(), "等径圆管弯头 中节");
    EXPECT_EQ(Messages.Texts(), QStringList{"识别到零件：2个"});
    ASSERT_EQ(Service->Notifications().size(), 1u);
    EXPECT_EQ(Service->Notifications()[0].Amounts, (std::vector<int>{20, 30}));
}

TEST_F(DialogCommandTest, CancelledDialogAddsNothing)
{
    const QByteArray online = "var W = 80;\n"
                              "function DimensionsInitial() { AddDimFloat(\"W\", \"W\", 80, 1000, 1); }\n"
                              "function DimensionsChange(n, v) { W = v; }\n"
                              "function DimensionsValid(r) {}\n"
                              "function CalcGksShapes(s) { s.Go(0, 0).Line(W, 0).Line(W, 40).Line(0, 40); "
                              "s.ClosePoly(); }\n";
    QBuffer stream;
    stream.setData(online);
    const TDefinedPartParam record{"在线零件", &stream, 57};
    struct TCase {
        const char* Command;
        TCommandParam Param;
    };
    const TCase cases[] = {
        {"DefStandardPartCmd", Flange()},
        {"DefStandardPartCmd", ProgramDir() + "ShapeResources/PollexShapes/EN/Plate with hole.qzv"},
        {"DefinedPartFormExpand", CommandFixture("duct-elbow.js")},
        {"DefOnlinePartCmd", &record},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        TCADView view;
        PressCancel();
        EXPECT_EQ(Start(view, c.Command, c.Param), nullptr);
        EXPECT_EQ(PartsOf(view).GetCount(), 0);
        EXPECT_EQ(view.Document()->GetBlockCount(), 0);
        EXPECT_FALSE(view.CommandManager()->CanUndo());
    }
    EXPECT_TRUE(Service->Notifications().empty());
    EXPECT_TRUE(Messages.Messages().empty()) << Messages.Texts().join('\n').toStdString();
}

TEST_F(DialogCommandTest, OnlinePartIsMadeFromItsScriptText)
{
    const QByteArray script = "// Gr\xf6\xdf" "e: a byte that is no UTF-8\n"
                              "var W = 80;\r\n"
                              "function DimensionsInitial() { AddDimFloat(\"W\", \"W\", 80, 1000, 1); }\r\n"
                              "function DimensionsChange(n, v) { W = v; }\n"
                              "function DimensionsValid(r) {}\n"
                              "function CalcGksShapes(s) { s.Go(0, 0).Line(W, 0).Line(W, 40).Line(0, 40); "
                              "s.ClosePoly(); }\n";
    QBuffer stream;
    stream.setData(script);
    auto record = std::make_unique<TDefinedPartParam>(TDefinedPartParam{"在线零件", &stream, 57});
    TCADView view;
    int shapeType = 0;
    int onlineId = 0;
    testsupport::RunModalAs<TDlgScriptDefinedShape>([&](TDlgScriptDefinedShape* dlg) {
        shapeType = dlg->FScriptShape->ShapeType();
        onlineId = dlg->FScriptShape->ScriptShapes()->OnlineID();
        dlg->btnOK->click();
    });
    TCADCommand* cmd = Start(view, "DefOnlinePartCmd", static_cast<const TDefinedPartParam*>(record.get()));
    record.reset();   // the record lives only for the call that starts the command
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(shapeType, -100);
    EXPECT_EQ(onlineId, 57);
    ASSERT_EQ(PartsOf(view).GetCount(), 1);
    EXPECT_EQ(PartsOf(view).GetItem(0)->GetName(), "在线零件");
    EXPECT_EQ(PartsOf(view).GetItem(0)->GetAmount(), 10);
    EXPECT_DOUBLE_EQ(PartsOf(view).GetItem(0)->GetArea(), 80.0 * 40.0);
}

// Commands that get no shape cancel without a dialog; a file or script that
// fails is reported with its reason, and nothing reaches the host.
TEST_F(DialogCommandTest, CommandsWithoutAShapeCancelWithTheReason)
{
    const QString missingJs = testsupport::TempDir() + "missing.js";
    const QString missingQzv = testsupport::TempDir() + "missing.qzv";
    const QString unregistered = WriteTempFile("plate.xyz", "x");
    const QString garbageQzv = WriteTempFile("garbage.qzv", "{ not a template");
    QBuffer badSyntax;
    badSyntax.setData("function DimensionsInitial() { var x = ; }\n");
    const TDefinedPartParam badSyntaxPart{"坏零件", &badSyntax, 3};
    QBuffer badRun;
    badRun.setData("function DimensionsInitial() { undefinedHelper(); }\n");
    const TDefinedPartParam badRunPart{"坏零件", &badRun, 4};
    const TDefinedPartParam noStream{"空零件", nullptr, 5};

    struct TCase {
        const char* Name;
        const char* Command;
        TCommandParam Param;
        // Each expected message contains the text of its entry; none: no message.
        QStringList Expected;
    };
    const TCase cases[] = {
        {"NoParam", "DefStandardPartCmd", {}, {}},
        {"UnregisteredExtension", "DefStandardPartCmd", unregistered, {}},
        {"MissingScript", "DefinedPartFormExpand", missingJs, {"No such File Exist: " + missingJs}},
        {"MissingTemplate", "DefStandardPartCmd", missingQzv, {"No such File Exist: " + missingQzv}},
        {"UnreadableTemplate", "DefStandardPartCmd", garbageQzv, {"garbage.qzv"}},
        // The compile error itself, once, and no second box about the
        // "DimensionsInitial" it left undefined.
        {"ScriptSyntaxError", "DefStandardPartCmd", testsupport::FixturesDir() + "scripts/broken.js",
         {"broken.js, line 4"}},
        {"OnlineSyntaxError", "DefOnlinePartCmd", &badSyntaxPart, {"坏零件, line 1"}},
        {"OnlineRunError", "DefOnlinePartCmd", &badRunPart, {"undefinedHelper"}},
        {"OnlineWithoutScript", "DefOnlinePartCmd", &noStream, {"空零件"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.Clear();
        TCADView view;
        const TNoDialog noDialog;
        TCADCommand* cmd = nullptr;
        EXPECT_NO_THROW(cmd = Start(view, c.Command, c.Param));
        EXPECT_EQ(cmd, nullptr);
        EXPECT_EQ(noDialog.Shown(), 0);
        EXPECT_EQ(PartsOf(view).GetCount(), 0);
        const QStringList shown = Messages.Texts();
        ASSERT_EQ(shown.size(), c.Expected.size()) << shown.join('\n').toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].contains(c.Expected[i])) << shown[i].toStdString();
            if (!c.Expected[i].startsWith("No such File Exist")) {
                EXPECT_FALSE(shown[i].startsWith("No such File Exist")) << shown[i].toStdString();
            }
            EXPECT_FALSE(shown[i].contains("no function")) << shown[i].toStdString();
        }
    }
}

TEST_F(DialogCommandTest, ScriptFailingAfterOkIsShownAndTheCommandCancels)
{
    TCADView view;
    PressOk();
    TCADCommand* cmd = nullptr;
    EXPECT_NO_THROW(cmd = Start(view, "DefStandardPartCmd", CommandFixture("calc-fails.js")));
    EXPECT_EQ(cmd, nullptr);
    ASSERT_EQ(Messages.Texts().size(), 1);
    EXPECT_TRUE(Messages.Texts()[0].contains("the outline cannot be built")) << Messages.Texts()[0].toStdString();
    EXPECT_EQ(PartsOf(view).GetCount(), 0);
    EXPECT_FALSE(view.CommandManager()->CanUndo());
}

// ---- the duct-shape part definition, driven directly ----

class DuctPartsTest : public DialogCommandTest {
protected:
    // A duct command on `file` whose computed outline is the given shapes.
    std::unique_ptr<TCADDefinedPartFormExpandCmd> Make(TCADView& view, const QString& file)
    {
        auto cmd = std::make_unique<TCADDefinedPartFormExpandCmd>(&view, TCommandParam(file));
        EXPECT_NE(cmd->DefinedShape(), nullptr);
        return cmd;
    }
};

TEST_F(DuctPartsTest, QuantitiesFollowTheShapeAndThePartsFound)
{
    struct TPlate {
        double Area;
        int Layer;
    };
    constexpr int NoLimit = -1;
    struct TCase {
        const char* Name;
        bool Elbow;        // the elbow fixture, else the flange (a shape of another type)
        int Pieces;        // the elbow's ElbowNumbers
        std::vector<TPlate> Plates;   // left to right, each 10 high
        // Per part, in the order the parts were added; none: no part went in,
        // and the definition fails with a message.
        std::vector<int> Quantities;
        int Limit = NoLimit;          // MaxNestPartCount while the parts are added
    };
    const TCase cases[] = {
        // The elbow's pattern is its end piece, then its middle piece: the
        // quantities follow that order, never the areas.
        {"ElbowLargerFirst", true, 5, {{300, 0}, {100, 0}}, {20, 30}},
        {"ElbowLargerSecond", true, 5, {{100, 0}, {300, 0}}, {20, 30}},
        {"ElbowEqualAreas", true, 5, {{200, 0}, {200, 0}}, {20, 30}},
        {"ElbowThreeParts", true, 5, {{100, 0}, {200, 0}, {300, 0}}, {20, 20, 20}},
        {"ElbowOnePart", true, 5, {{300, 0}}, {20}},
        {"ElbowOfThreePieces", true, 3, {{300, 0}, {100, 0}}, {20, 10}},
        // A middle piece with fewer than three pieces in all: no quantity
        // can be right, so nothing goes in.
        {"ElbowOfTwoPieces", true, 2, {{300, 0}, {100, 0}}, {}},
        {"ElbowOfNoPieces", true, 0, {{300, 0}, {100, 0}}, {}},
        {"OtherShape", false, 5, {{300, 0}, {100, 7}}, {10, 10}},
        // A shape goes in whole or not at all.
        {"OtherShapeRoomForOne", false, 5, {{300, 0}, {100, 0}}, {}, 1},
        {"ElbowPairRoomForOne", true, 5, {{300, 0}, {100, 0}}, {}, 1},
        {"NestDocumentFull", true, 5, {{300, 0}, {100, 0}}, {}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCADView view;
        auto cmd = Make(view, c.Elbow ? CommandFixture("duct-elbow.js") : Flange());
        if (c.Elbow)
            static_cast<TScriptDefinedShape*>(cmd->DefinedShape())->SetDimension("Pieces", c.Pieces);
        double x = 0;
        for (const TPlate& p : c.Plates) {
            cmd->Shapes().Add(nesttest::MakeRect(x, 0, p.Area / 10, 10, p.Layer).release());
            x += p.Area / 10 + 20;
        }
        std::optional<TNestLimitsScope> limit;
        if (c.Limit != NoLimit)
            limit.emplace(c.Limit);
        QString msg;
        const bool defined = cmd->DefineParts(msg);
        limit.reset();
        EXPECT_EQ(defined, !c.Quantities.empty());
        if (defined)
            EXPECT_EQ(msg, QString("识别到零件：%1个").arg(c.Quantities.size()));
        else
            EXPECT_FALSE(msg.contains("识别到零件")) << msg.toStdString();

        std::vector<int> quantities;
        for (const auto& part : PartsOf(view))
            quantities.push_back(part->GetAmount());
        EXPECT_EQ(quantities, c.Quantities);
        ASSERT_EQ(cmd->Parts().Count(), PartsOf(view).GetCount());
        for (int i = 0; i < cmd->Parts().Count(); ++i)
            EXPECT_EQ(cmd->Parts()[i], PartsOf(view).GetItem(i));
        // Parts are added in outline order: the first plate's part first.
        if (PartsOf(view).GetCount() > 0) {
            EXPECT_NEAR(PartsOf(view).GetItem(0)->GetBoundBox().P1.X, 0.0, 1e-9);
        }

        // Layer 0 becomes 1, other layers stay; nothing goes to the view's drawing.
        for (int i = 0; i < cmd->Shapes().Count(); ++i)
            EXPECT_EQ(cmd->Shapes()[i]->GetLayer(), c.Plates[i].Layer == 0 ? 1 : c.Plates[i].Layer);
        EXPECT_EQ(view.Document()->GetActiveShapes().GetCount(), 0);
    }
}

// The bundled elbow through the command: whatever the angle, piece count
// and diameter (thin pieces, whose marks make the part definer nest them by
// their convex hull, included), and in inches too, the end piece (the one on
// the pattern's base line, y = 0) gets 20 and the middle piece (below it)
// (N - 2) x 10, each named after its role.
TEST_F(DuctPartsTest, ElbowPiecesGetTheirQuantitiesByWhatTheyAre)
{
    struct TCase {
        double Angle;
        int Pieces;
        double Diameter;
        bool Inch;
    };
    const TCase cases[] = {
        {90, 4, 300, false}, {15, 10, 300, false}, {30, 20, 300, false}, {90, 55, 300, false},
        {90, 3, 100, false}, {45, 12, 800, false}, {15, 10, 300, true},  {90, 55, 300, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QString("%1 deg, %2 pieces, D %3%4").arg(c.Angle).arg(c.Pieces).arg(c.Diameter)
                         .arg(c.Inch ? " (inch)" : "").toStdString());
        AppSys().SetUnitConfig({c.Inch});
        TCADView view;
        auto cmd = Make(view, ProgramDir() + "ShapeResources/ExpandShapes/等径圆管弯头.js");
        auto* script = static_cast<TScriptDefinedShape*>(cmd->DefinedShape());
        script->SetDimension("PipeD", c.Diameter);
        script->SetDimension("BendR", 1.5 * c.Diameter);
        script->SetDimension("BendAngle", c.Angle);
        script->SetDimension("Pieces", c.Pieces);
        QString msg;
        ASSERT_TRUE(script->DimensionsValid(msg)) << msg.toStdString();
        script->CalcGksShapes(cmd->Shapes());
        ScaleShapesForUnits(cmd->Shapes());
        ASSERT_TRUE(cmd->DefineParts(msg)) << msg.toStdString();
        ASSERT_EQ(PartsOf(view).GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const TGksNestPart* part = PartsOf(view).GetItem(i);
            const bool middle = part->GetBoundBox().P2.Y < 1e-6;
            EXPECT_EQ(part->GetAmount(), middle ? (c.Pieces - 2) * 10 : 20) << i;
            EXPECT_EQ(part->GetName(), middle ? "等径圆管弯头 中节" : "等径圆管弯头 端节") << i;
        }
    }
}

// The bundled tees through the command at their defaults: the strip and the
// main pipe with its hole (one part), left to right, each named after what
// it is; the out-of-plane Y's one branch strip serves the two branches of
// each Y, so it is cut twice as often as the main pipe.
TEST_F(DuctPartsTest, TeePiecesAreNamedAndTheYBranchIsCutTwice)
{
    struct TCase {
        const char* Script;
        std::vector<std::pair<QString, int>> Parts;   // name and quantity, left to right
    };
    const TCase cases[] = {
        {"等径圆管任意角度三通.js", {{"等径圆管任意角度三通 支管", 10}, {"等径圆管任意角度三通 主管", 10}}},
        {"异径圆管偏心任意角度三通.js",
         {{"异径圆管偏心任意角度三通 支管", 10}, {"异径圆管偏心任意角度三通 主管", 10}}},
        {"等径不同平面任意角度Y型三通.js",
         {{"等径不同平面任意角度Y型三通 主管", 10}, {"等径不同平面任意角度Y型三通 支管（切两件，第二件翻面）", 20}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Script);
        TCADView view;
        auto cmd = Make(view, ProgramDir() + "ShapeResources/ExpandShapes/" + c.Script);
        auto* script = static_cast<TScriptDefinedShape*>(cmd->DefinedShape());
        script->CalcGksShapes(cmd->Shapes());
        QString msg;
        ASSERT_TRUE(cmd->DefineParts(msg)) << msg.toStdString();
        std::vector<const TGksNestPart*> parts;
        for (int i = 0; i < PartsOf(view).GetCount(); ++i)
            parts.push_back(PartsOf(view).GetItem(i));
        std::sort(parts.begin(), parts.end(),
                  [](auto* a, auto* b) { return a->GetBoundBox().P1.X < b->GetBoundBox().P1.X; });
        std::vector<std::pair<QString, int>> found;
        for (const TGksNestPart* part : parts)
            found.emplace_back(part->GetName(), part->GetAmount());
        EXPECT_EQ(found, c.Parts);
    }
}

// A shape that cannot go in whole says which pieces stay out and why.
TEST_F(DuctPartsTest, RefusedPiecesAreNamedWithTheReason)
{
    struct TCase {
        const char* Name;
        int Pieces;
        int Limit;
        int Held;             // parts already in the nest document
        QStringList Parts;    // the message names these, with the reason
    };
    const TCase cases[] = {
        {"RoomForOne", 5, 3, 2, {"等径圆管弯头 中节", "最多容纳 3 个零件，已有 2 个"}},
        {"Full", 5, 2, 2, {"等径圆管弯头 端节、等径圆管弯头 中节"}},
        {"NoMiddleQuantity", 2, 10, 0, {"等径圆管弯头 中节：数量 0 不在 1 到"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCADView view;
        for (int i = 0; i < c.Held; ++i) {
            TGksNestPart plate;
            plate.GetShapes().Add(nesttest::MakeRect(0, 0, 10, 10));
            plate.UpdateOutline();
            ASSERT_NE(PartsOf(view).AddPart(&plate, 1), nullptr);
        }
        auto cmd = Make(view, CommandFixture("duct-elbow.js"));
        static_cast<TScriptDefinedShape*>(cmd->DefinedShape())->SetDimension("Pieces", c.Pieces);
        cmd->Shapes().Add(nesttest::MakeRect(0, 0, 30, 10).release());
        cmd->Shapes().Add(nesttest::MakeRect(50, 0, 10, 10).release());
        const TNestLimitsScope limit(c.Limit);
        QString msg;
        EXPECT_FALSE(cmd->DefineParts(msg));
        for (const QString& part : c.Parts)
            EXPECT_TRUE(msg.contains(part)) << msg.toStdString();
        EXPECT_EQ(PartsOf(view).GetCount(), c.Held);
        EXPECT_TRUE(cmd->Parts().IsEmpty());
    }
}

// Names, refusals and the host's texts follow the host's language.
TEST_F(DuctPartsTest, TextsFollowTheLanguage)
{
    struct TCase {
        int Language;
        QStringList Roles;
        QString Full;        // the start of the refusal when nothing fits
        QString Rejected;    // the host's text for a rejected part
    };
    const TCase cases[] = {
        {LANG_SIMPLIFIED_CHINESE, {"端节", "中节"}, "套料文档最多容纳", "零件无法定义"},
        {LANG_ENGLISH_US, {"end piece", "middle piece"}, "The nest document takes at most", "The part cannot be defined"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Language);
        AppSys().SetLanguageId(c.Language);
        TCADView view;
        auto cmd = Make(view, CommandFixture("duct-elbow.js"));
        cmd->Shapes().Add(nesttest::MakeRect(0, 0, 30, 10).release());
        cmd->Shapes().Add(nesttest::MakeRect(50, 0, 10, 10).release());
        QString msg;
        {
            const TNestLimitsScope none(0);
            EXPECT_FALSE(cmd->DefineParts(msg));
            EXPECT_TRUE(msg.startsWith(c.Full)) << msg.toStdString();
        }
        ASSERT_TRUE(cmd->DefineParts(msg));
        ASSERT_EQ(PartsOf(view).GetCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(PartsOf(view).GetItem(i)->GetName().endsWith(" " + c.Roles[i]))
                << PartsOf(view).GetItem(i)->GetName().toStdString();
        EXPECT_TRUE(QString(Cadstrs::SEditPartError).startsWith(c.Rejected));
    }
    AppSys().SetLanguageId(LANG_SIMPLIFIED_CHINESE);
}

TEST_F(DuctPartsTest, NoPartFoundIsReported)
{
    TCADView view;
    auto cmd = Make(view, CommandFixture("duct-elbow.js"));
    QString msg;
    EXPECT_FALSE(cmd->DefineParts(msg));
    EXPECT_EQ(msg, "未识别到零件");
    EXPECT_TRUE(cmd->Parts().IsEmpty());
}

// A rejected later result fails the whole attempt: a part added before it
// is taken out again, and an elbow's held-back first part never goes in.
TEST_F(DuctPartsTest, RejectedLaterResultLeavesNoPartBehind)
{
    for (bool elbow : {false, true}) {
        SCOPED_TRACE(elbow ? "elbow" : "other shape");
        TCADView view;
        auto cmd = Make(view, elbow ? CommandFixture("duct-elbow.js") : Flange());
        cmd->Shapes().Add(nesttest::MakeRect(0, 0, 100, 50).release());
        cmd->Shapes().Add(new TGksLine({300, 0}, {350, 0}));   // an open curve: a rejected result
        {
            TPartDefiner definer;
            definer.DefinePart(cmd->Shapes(), view.Document(), true);
            ASSERT_EQ(definer.ResultCount(), 2);
            ASSERT_FALSE(IsRejectedDefinition(*definer.Result(0)));
            ASSERT_TRUE(IsRejectedDefinition(*definer.Result(1)));
        }
        QString msg;
        EXPECT_FALSE(cmd->DefineParts(msg));
        EXPECT_EQ(msg, Cadstrs::SEditPartError);
        EXPECT_EQ(PartsOf(view).GetCount(), 0);
        EXPECT_TRUE(cmd->Parts().IsEmpty());

        // The next press of OK with a sound outline starts from scratch.
        cmd->ClearShapes();
        cmd->Shapes().Add(nesttest::MakeRect(0, 0, 100, 50).release());
        cmd->Shapes().Add(nesttest::MakeRect(200, 0, 40, 40).release());
        msg.clear();
        ASSERT_TRUE(cmd->DefineParts(msg));
        EXPECT_EQ(PartsOf(view).GetCount(), 2);
        EXPECT_EQ(cmd->Parts().Count(), 2);
    }
}

} // namespace
