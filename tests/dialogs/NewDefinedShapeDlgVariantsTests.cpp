// The four dialog variants: where each keeps its values, how an edited value
// reaches the shape (the script at once, the constraint solver on leaving
// the editor), what OK does, and the remnant-plate routine.
#include "DialogTestSupport.h"

#include "commands/NewDefinedShapeDlgCmd.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqsettings.h"
#include "host/app/Neststrs.h"
#include "host/cad/CaddrawView.h"
#include "host/nest/Nestintf.h"
#include "touch/TcCalcEdit.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gmock/gmock.h>

#include <limits>
#include <optional>
#include <utility>

namespace {

using namespace pds;
using namespace dialogtest;
using ::testing::ElementsAre;

// A part-definition command whose DefineParts gives a set answer and
// records what it was given.
class TAnsweringCmd : public TCADDefinedPartDlgCmd {
public:
    // Hands the base an empty second argument; parts come only from what a dialog later puts into
    // Shapes().
    explicit TAnsweringCmd(host::TCADView* view) : TCADDefinedPartDlgCmd(view, {}) {}
    // Calls and ShapesSeen are recorded before the branch, so they hold for the set answer and for
    // the real definition alike. With Answer empty, the base fills Msg and decides the result
    // itself.
    bool DefineParts(QString& Msg) override
    {
        ++Calls;
        // Taken on entry, so it is the number of shapes the dialog handed over, whatever happens
        // to the list afterwards.
        ShapesSeen = Shapes().Count();
        if (!Answer)
            return TCADDefinedPartDlgCmd::DefineParts(Msg);
        Msg = Answer->second;
        return Answer->first;
    }
    // First is the return value, second the text put into Msg. It is not used up by a call: it
    // stays in force until a test assigns another.
    std::optional<std::pair<bool, QString>> Answer;   // none: the real part definition
    int Calls = 0;
    int ShapesSeen = 0;
};

// ---------------------------------------------------------------------------
// Settings keys and value storage

class VariantSettingsTest : public DialogTest {};

// No dialog is shown here. Only the fields that the key is derived from are set by hand, then
// GetShapeSettings is asked directly.
TEST_F(VariantSettingsTest, EachVariantKeepsItsValuesUnderItsKey)
{
    const QString local = WriteShapeScript("local.js", "AddDimFloat('W', 'Width', 50, 100, 10);");
    auto ring = ScriptShape(BundledScript("圆环.js"));
    auto localShape = ScriptShape(local);
    // A standard type outside the enumeration names no key of its own.
    auto unknownType = ScriptShape(WriteShapeScript("type40.js", "AddDimFloat('W', 'Width', 50, 100, 10);", "",
                                                    "function StdType() { return 40; }\n"));
    // The last argument, 57, is the id that comes back in the expected key PartID_57.
    auto online = TScriptDefinedShape::CreatePartFromString(
        host::TStringList{"function DimensionsInitial() { AddDimFloat('W', 'Width', 50, 100, 10); }",
                          "function DimensionsChange(n, v) {}", "function DimensionsValid(r) {}",
                          "function CalcGksShapes(s) {}"},
        "online part", 57);
    auto plate = TemplateShape(BundledTemplate("矩形.qzv"));

    // Declared after the shapes they point to, and so destroyed before them: the dialogs get plain
    // pointers from get(), while the locals above keep ownership.
    TDlgScriptDefinedShape ringDlg, localDlg, onlineDlg, unknownDlg;
    unknownDlg.FScriptShape = unknownType.get();
    ringDlg.FScriptShape = ring.get();
    localDlg.FScriptShape = localShape.get();
    onlineDlg.FScriptShape = online.get();
    TDlgExpandShape ductDlg;
    // The same ring as in ringDlg, and the same key is expected, so the duct dialog shares its
    // stored values with the standard script dialog.
    ductDlg.FScriptShape = ring.get();
    TRemnantTemplate remnant;
    // No shape is set for this one: the template name alone makes the key.
    remnant.FTemplateName = "Flange plate";
    TDlgGcsTemplate gcs;
    gcs.FShape = plate.get();
    gcs.FTemplate = plate.get();

    struct Case {
        const char* what;
        TDlgNewDefinedShape* dlg;
        QString key;
    };
    // The local script and the type 40 script both end at PartID_-1, because neither supplies an
    // id or a known standard type. The constraint template is keyed by its whole file path.
    const Case cases[] = {
        {"standard script", &ringDlg, "ssRing"},
        {"duct dialog", &ductDlg, "ssRing"},
        {"online part", &onlineDlg, "PartID_57"},
        {"local script without standard type", &localDlg, "PartID_-1"},
        {"standard type outside the enumeration", &unknownDlg, "PartID_-1"},
        {"remnant plate", &remnant, "Flange plate"},
        {"constraint template", &gcs, BundledTemplate("矩形.qzv")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto section = c.dlg->GetShapeSettings();
        // Must be an ASSERT: the next line dereferences the section.
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->Key(), c.key);
    }
    // The base: the shape's file name, none without one.
    TDlgNewDefinedShape base;
    EXPECT_EQ(base.GetShapeSettings(), nullptr);
    // A remnant script without an English title keeps no values.
    TRemnantTemplate untitled;
    EXPECT_EQ(untitled.GetShapeSettings(), nullptr);
}

TEST_F(VariantSettingsTest, ScriptStoresIntegersAsIntegersAndTheTemplateEverythingAsDoubleAndSaves)
{
    auto flange = ScriptShape(BundledScript("法兰.js"));
    // Armed before GetShapeParams, which blocks in the dialog's own modal loop; the callback
    // presses OK from inside that loop. Arming it afterwards would leave the dialog waiting.
    testsupport::RunModal([](QDialog* dlg) { static_cast<TDlgNewDefinedShape*>(dlg)->btnOK->click(); });
    TDlgScriptDefinedShape scriptDlg;
    ASSERT_TRUE(scriptDlg.GetShapeParams(flange.get()));
    auto flangeValues = host::DialogSettings().GetDialogSettings("ssFlange");
    EXPECT_EQ(flangeValues->GetValue("HoleCount").typeId(), QMetaType::Int);
    EXPECT_EQ(flangeValues->GetValue("RadiusOuter").typeId(), QMetaType::Double);

    // A template parameter, whatever its kind, is stored as a Double, and
    // the file is written.
    host::TCADView view;
    TAnsweringCmd cmd(&view);
    // A set success with no message lets OK finish without real part recognition, which this test
    // does not look at.
    cmd.Answer = {{true, QString()}};
    auto plate = TemplateShape(BundledTemplate("矩形.qzv"));
    testsupport::RunModal([](QDialog* dlg) { static_cast<TDlgNewDefinedShape*>(dlg)->btnOK->click(); });
    TDlgGcsTemplate gcs;
    gcs.FCmdExecute = &cmd;
    gcs.FCmdShapes = &cmd.Shapes();
    ASSERT_TRUE(gcs.GetShapeParams(plate.get()));
    auto plateValues = host::DialogSettings().GetDialogSettings(BundledTemplate("矩形.qzv"));
    EXPECT_EQ(plateValues->GetValue("101"), QVariant(200.0));
    EXPECT_EQ(plateValues->GetValue("102"), QVariant(100.0));
    EXPECT_TRUE(QFile::exists(host::DialogSettingsFileName()));

    // A base dimension of integer type is stored rounded, halves to even,
    // and held to the Integer range.
    TDlgNewDefinedShape base;
    // A base dialog without a shape has no section of its own, so one is assigned by hand before
    // SaveParams.
    base.FDialogSettings = host::DialogSettings().GetDialogSettings("base");
    base.FDimensions.AddFloat("F", "f", 0);   // neither Integer nor Double: skipped
    // 2.5 and 3.5 are both needed to pin the rounding: rounding halves up would give 3 and 4,
    // cutting off the fraction 2 and 3, and only halves to even gives 2 and 4. The two 1e12 values
    // lie outside int and stop at its limits.
    const std::pair<double, int> integers[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {1e12, std::numeric_limits<int>::max()},
                                                 {-1e12, std::numeric_limits<int>::min()}};
    for (const auto& [data, stored] : integers) {
        // The name is built from the value, so the check below can rebuild it; 1e12, for instance,
        // becomes "N1e+12" in both places.
        base.FDimensions.AddInt("N" + QString::number(data), "n", 0);
        // Set after AddInt, so the fraction or the oversized number is still there when SaveParams
        // has to convert it.
        base.FDimensions[base.FDimensions.Count() - 1].Data = data;
    }
    EXPECT_TRUE(base.SaveParams());
    for (const auto& [data, stored] : integers)
        EXPECT_EQ(base.FDialogSettings->GetValue("N" + QString::number(data)), QVariant(stored)) << data;
    // A null value shows that nothing was written under the skipped dimension's name.
    EXPECT_TRUE(base.FDialogSettings->GetValue("F").isNull());
}

// The grid shows numbers only; a text dimension of a script keeps the
// script's own text through loading, a number typed into its row and OK
// (once it was handed the row's number, -1, and a text part said "-1").
TEST_F(VariantSettingsTest, TextDimensionsKeepTheScriptsText)
{
    const QString file = WriteShapeScript("label.js", "AddDimFloat('W', 'W', 100, 1000, 1);\n"
                                                      "AddDimString('Label', 'Label', 'A-17');");
    auto shape = ScriptShape(file);
    testsupport::RunModal([](QDialog* dlg) {
        auto* d = static_cast<TDlgNewDefinedShape*>(dlg);
        // Rows count from zero: W is 0, Label is 1. The next call then acts as if 5 had been typed
        // into the Label row.
        d->SelTag = 1;
        d->ParamValueChanged(5);
        d->btnOK->click();
    });
    TDlgScriptDefinedShape dlg;
    ASSERT_TRUE(dlg.GetShapeParams(shape.get()));
    for (const auto& e : shape->ScriptShapes()->Dimensions())
        if (e->Dimension.Name == "Label")
            EXPECT_EQ(e->Value, QVariant(QStringLiteral("A-17")));
}

// ---------------------------------------------------------------------------
// Constraint templates

class GcsDialogTest : public DialogTest {
protected:
    // Tests that show Dlg directly, without GetShapeParams, depend on the shape pointers set here.
    // The template serves as both FShape and FTemplate.
    void SetUp() override
    {
        DialogTest::SetUp();
        Plate = TemplateShape(BundledTemplate("矩形.qzv"));
        Dlg.FShape = Plate.get();
        Dlg.FTemplate = Plate.get();
        Dlg.FCmdExecute = &Cmd;
        Dlg.FCmdShapes = &Cmd.Shapes();
    }
    // Reads parameter 101 from the solver's document, not from the dialog, so a test can tell a
    // value that was only typed from one that was solved.
    double Width() { return Plate->Document()->FindSizeParam(101)->GetValue(); }

    std::unique_ptr<TGcsDefinedShape> Plate;
    host::TCADView View;
    TAnsweringCmd Cmd{&View};
    // Last member, so it is destroyed first, while the plate, view and command it points to still
    // exist.
    TDlgGcsTemplate Dlg;
};

// An edited value lives in three places: the grid cell, FDimensions and the solver's parameter.
// Typing 250 changes only the cell; the other two stay at 200 until the row is left, then all
// three agree.
TEST_F(GcsDialogTest, TypingDoesNotSolveLeavingTheEditorDoes)
{
    ShowDialog(Dlg);
    EXPECT_THAT(ValueColumn(Dlg), ElementsAre("200", "100"));
    ClickRow(Dlg, 0);
    TypeValue(Dlg, "250");
    EXPECT_EQ(Dlg.gdParams->Cell(1, 0), "250");
    EXPECT_EQ(Width(), 200);
    EXPECT_EQ(Dlg.FDimensions[0].Data, 200);
    // Emptied after typing, so that any call recorded from here on comes from leaving the editor
    // and proves a redraw.
    Dlg.PreviewCanvas().ClearCalls();
    ClickRow(Dlg, 1);   // leaves the editor
    EXPECT_EQ(Width(), 250);
    EXPECT_EQ(Dlg.FDimensions[0].Data, 250);
    EXPECT_FALSE(Dlg.PreviewCanvas().Calls().empty());
    EXPECT_TRUE(Dlg.lblWarning->text().isEmpty());
    // Moving on with Down applies the value of the row being left.
    TypeValue(Dlg, "120");
    ClickRow(Dlg, 0);
    EXPECT_EQ(Plate->Document()->FindSizeParam(102)->GetValue(), 120);
    TypeValue(Dlg, "300");
    // Down applies 300 to row 0 before the selection moves to row 1. Were the order reversed, 300
    // would land in row 1, which must keep its 120.
    QTest::keyClick(Dlg.CalcEditInput, Qt::Key_Down);
    EXPECT_EQ(Width(), 300);
    EXPECT_EQ(Dlg.FDimensions[0].Data, 300);
    EXPECT_EQ(Dlg.FDimensions[1].Data, 120);
    EXPECT_EQ(Dlg.SelTag, 1);
}

TEST_F(GcsDialogTest, StoredValuesReachTheSolverAndOnesItRejectsGiveWayToTheTemplates)
{
    const QByteArray key = BundledTemplate("矩形.qzv").toUtf8();
    // Written before the dialog opens, since that is when stored values are loaded. The section is
    // the template's path and the names inside it are parameter numbers.
    WriteSettingsFile("{\"" + key + "\": {\"101\": 260.0, \"102\": -40.0}}");
    ShowDialog(Dlg);
    // Each stored value is judged by itself: 260 is kept although -40 is refused, and only the
    // second row returns to the template's 100.
    EXPECT_THAT(ValueColumn(Dlg), ElementsAre("260", "100"));
    EXPECT_EQ(Width(), 260);
    EXPECT_EQ(Plate->Document()->FindSizeParam(102)->GetValue(), 100);
    EXPECT_EQ(Dlg.FDimensions[1].Data, 100);
}

TEST_F(GcsDialogTest, ClickedRowHighlightsItsOwnAnnotation)
{
    ShowDialog(Dlg);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        // Drops the drawing done for the previous row, whose highlighted text would otherwise be
        // counted too.
        Dlg.PreviewCanvas().ClearCalls();
        ClickRow(Dlg, row);
        // The highlighted annotation is the one whose text names the row's parameter.
        QStringList highlighted;
        for (const auto& call : Dlg.PreviewCanvas().CallsOf("TextOut"))
            if (call.Font.Color == host::TGcsPreview::HighlightColor)
                highlighted << call.Text;
        // Exactly one match is required before highlighted[0] is read; an empty list would make
        // that access invalid.
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_TRUE(highlighted[0].startsWith(Dlg.gdParams->Cell(0, row))) << highlighted[0].toStdString();
    }
}

TEST_F(GcsDialogTest, ValueTheSolverRejectsIsRolledBack)
{
    ShowDialog(Dlg);
    ClickRow(Dlg, 0);
    TypeValue(Dlg, "-30");
    // The cell shows the typed text even when it cannot be solved, because nothing is checked
    // until the row is left.
    EXPECT_EQ(Dlg.gdParams->Cell(1, 0), "-30");
    ClickRow(Dlg, 1);
    EXPECT_EQ(Dlg.lblWarning->text(), "参数无效，请正确输入参数！");
    EXPECT_EQ(Dlg.gdParams->Cell(1, 0), "200");
    EXPECT_EQ(Dlg.FDimensions[0].Data, 200);
    EXPECT_EQ(Width(), 200);
}

TEST_F(GcsDialogTest, HoleWiderThanThePlateIsRefusedAsAnyRejectedValue)
{
    // This assignment frees the plate made in SetUp, so both dialog pointers must be renewed
    // before the dialog is shown.
    Plate = TemplateShape(BundledTemplate("中心孔板.qzv"));
    Dlg.FShape = Plate.get();
    Dlg.FTemplate = Plate.get();
    ShowDialog(Dlg);
    ClickRow(Dlg, 2);
    // A positive number, unlike the -30 of the other tests: it is refused for not fitting the
    // plate, not for its sign.
    TypeValue(Dlg, "300");
    ClickRow(Dlg, 0);
    EXPECT_EQ(Dlg.lblWarning->text(), "参数无效，请正确输入参数！");
    EXPECT_EQ(Dlg.gdParams->Cell(1, 2), "40");
    EXPECT_EQ(Plate->Document()->FindSizeParam(103)->GetValue(), 40);
}

// A value the solver refuses, then OK (clicked, or Enter in the editor):
// the dialog stays open with the solver's message, and no part is made
// with the value that was in use before.
TEST_F(GcsDialogTest, OkWithAValueTheSolverRefusesKeepsTheDialogOpen)
{
    // Both rounds use the same dialog and plate. The second can start from 200 only because the
    // first one's refused value was rolled back.
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "OK clicked");
        bool stillOpen = false;
        QString warning;
        testsupport::RunModal([&](QDialog* d) {
            auto* dlg = static_cast<TDlgGcsTemplate*>(d);
            ClickRow(*dlg, 0);
            TypeValue(*dlg, "-30");
            if (enter)
                QTest::keyClick(dlg->CalcEditInput, Qt::Key_Return);
            else
                QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
            // Has to be read inside the callback: once GetShapeParams returns, the dialog is
            // closed in any case.
            stillOpen = dlg->isVisible();
            warning = dlg->lblWarning->text();
            // OK has left the dialog open, so something must end the modal loop, or GetShapeParams
            // would not return. Cancel also accounts for the false result.
            dlg->btnCancel->click();
        });
        EXPECT_FALSE(Dlg.GetShapeParams(Plate.get()));
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(warning, "参数无效，请正确输入参数！");
        EXPECT_EQ(Cmd.Calls, 0);
        EXPECT_EQ(Width(), 200);
    }
}

// Cmd.Answer stays empty here, so the real DefineParts runs and its parts can be measured.
TEST_F(GcsDialogTest, EnterAppliesThePendingValueBeforeSavingAndDefinesThePart)
{
    testsupport::RunModal([](QDialog* d) {
        auto* dlg = static_cast<TDlgGcsTemplate*>(d);
        ClickRow(*dlg, 0);
        TypeValue(*dlg, "240");
        QTest::keyClick(dlg->CalcEditInput, Qt::Key_Return);
    });
    ASSERT_TRUE(Dlg.GetShapeParams(Plate.get()));
    EXPECT_EQ(Width(), 240);
    // Finding 240 rather than 200 in the settings shows that the pending value was applied before
    // the save.
    EXPECT_EQ(host::DialogSettings().GetDialogSettings(BundledTemplate("矩形.qzv"))->GetValue("101"), QVariant(240.0));
    // The real part definition made one part of the new width.
    ASSERT_EQ(Cmd.Parts().Count(), 1);
    EXPECT_NEAR(Cmd.Parts()[0]->GetBoundBox().Width(), 240, 1e-6);
    EXPECT_TRUE(ShownMessageBoxes().isEmpty());
}

TEST_F(GcsDialogTest, FailedPartDefinitionShowsAMessageBoxAndKeepsTheDialogOpen)
{
    // Switches to inches, so lengths typed as 200 reach the command as 200 * 25.4 = 5080.
    host::AppSys().SetUnitConfig({true});
    struct Case {
        QString msg;
        QString shown;
    };
    // A failure with a message shows that message; a failure with an empty one is reported as the
    // nest document being full, with the part limit filled in.
    const Case cases[] = {
        {"识别到零件：2个", "识别到零件：2个"},
        {QString(), host::Neststrs::SImportOverflow.arg(host::MaxNestPartCount)},
    };
    ShowDialog(Dlg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        ClearShownMessageBoxes();
        Cmd.Answer = {{false, c.msg}};
        Dlg.btnOK->click();
        EXPECT_TRUE(Dlg.isVisible());
        EXPECT_THAT(ShownMessageBoxes(), ElementsAre(c.shown));
    }
    // Each press computed the outline afresh, scaled to inches.
    EXPECT_EQ(Cmd.Calls, 2);
    ASSERT_EQ(Cmd.Shapes().Count(), Cmd.ShapesSeen);
    ASSERT_GT(Cmd.Shapes().Count(), 0);
    const host::TRect2D box = Cmd.Shapes()[0]->GetBoundBox();
    // Still 5080 after two presses: the factor 25.4 is not applied a second time to shapes already
    // scaled.
    EXPECT_NEAR(box.Width(), 200 * 25.4, 1e-6);
}

// ---------------------------------------------------------------------------
// Duct shapes

class ExpandDialogTest : public DialogTest {
protected:
    // Shows the dialog at once, so each test starts with an open one. FCmdShapes is not set here,
    // yet the outline still arrives in Cmd.Shapes() by way of FCmdExecute.
    void SetUp() override
    {
        DialogTest::SetUp();
        Flange = ScriptShape(BundledScript("法兰.js"));
        Dlg.FShape = Flange.get();
        Dlg.FScriptShape = Flange.get();
        Dlg.FCmdExecute = &Cmd;
        ShowDialog(Dlg);
    }
    std::unique_ptr<TScriptDefinedShape> Flange;
    host::TCADView View;
    TAnsweringCmd Cmd{&View};
    TDlgExpandShape Dlg;
};

TEST_F(ExpandDialogTest, OkComputesTheOutlineAndDefinesTheParts)
{
    struct Case {
        const char* what;
        bool ok;
        QString msg;
        QStringList boxes;      // message boxes
        QStringList messages;   // all messages to the user
    };
    const QString overflow = host::Neststrs::SImportOverflow.arg(host::MaxNestPartCount);
    // Boxes and messages differ only on success: a failure appears in a message box and is counted
    // as a message, while the recognised count is reported without a box.
    const Case cases[] = {
        {"no part", false, "未识别到零件", {"未识别到零件"}, {"未识别到零件"}},
        {"nest document full", false, QString(), {overflow}, {overflow}},
        {"parts recognised", true, "识别到零件：3个", {}, {"识别到零件：3个"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearShownMessageBoxes();
        Messages.Clear();
        Cmd.Answer = {{c.ok, c.msg}};
        // QDialog keeps its last result, so it is cleared to make the check below speak for this
        // press alone.
        Dlg.setResult(0);
        Dlg.btnOK->click();
        EXPECT_EQ(Dlg.result(), c.ok ? 1 : 0);
        EXPECT_EQ(ShownMessageBoxes(), c.boxes);
        EXPECT_EQ(Messages.Texts(), c.messages);
        // The flange: its disc, the centre hole and six bolt holes.
        EXPECT_EQ(Cmd.ShapesSeen, 8);
        // Eight in every round, not 16 in the second: each press replaces the previous outline
        // instead of adding to it.
        EXPECT_EQ(Cmd.Shapes().Count(), 8);
        // Gives the next round an open dialog to press OK in. The accepted case is the last, so it
        // needs none.
        if (!c.ok)
            ShowDialog(Dlg);
    }
}

TEST_F(ExpandDialogTest, ValuesTheScriptRejectsNeverReachThePartDefinition)
{
    ClickRow(Dlg, 3);
    // No change of row is needed: a script runs as the value is typed, so the warning is already
    // there on the next line.
    TypeValue(Dlg, "60");   // bolt holes beyond the disc
    const QString warning = Dlg.lblWarning->text();
    EXPECT_FALSE(warning.isEmpty());
    Dlg.btnOK->click();
    EXPECT_TRUE(Dlg.isVisible());
    EXPECT_EQ(Cmd.Calls, 0);
    EXPECT_EQ(Dlg.lblWarning->text(), warning);
    // The refused 60 is stored all the same, so saving does not wait for the script's approval. A
    // constraint template, by contrast, rolls a refused value back.
    EXPECT_EQ(host::DialogSettings().GetDialogSettings("ssFlange")->GetValue("HoleRadius"), QVariant(60.0));
}

// ---------------------------------------------------------------------------
// Remnant plates

class RemnantTest : public DialogTest {};

TEST_F(RemnantTest, RunsTheScriptsDialogAndComputesTheOutlineOnOk)
{
    host::AppSys().SetUnitConfig({true});
    QString caption, hint, key;
    // Caption, hint and key are copied out here because the dialog exists only while
    // RunRemnantTemplate is running.
    testsupport::RunModalAs<TRemnantTemplate>([&](TRemnantTemplate* dlg) {
        caption = dlg->windowTitle();
        hint = dlg->lblHint->text();
        key = dlg->FDialogSettings ? dlg->FDialogSettings->Key() : QString();
        dlg->btnOK->click();
    });
    // Lives on the stack, so the list may drop the pointer but must not delete it.
    host::TGksCircle earlier(host::TPoint2D(0, 0), 1);
    host::TGksShapeList list;
    list.Add(&earlier);   // the list is cleared first (not freed)
    ASSERT_TRUE(RunRemnantTemplate(BundledScript("法兰.js"), list));
    EXPECT_EQ(caption, "法兰");
    EXPECT_EQ(hint, "请输入参数，以便生成新的法兰");
    // The English title alone, without the "ss" prefix that the script dialog uses, so the same
    // script keeps separate values for remnant plates.
    EXPECT_EQ(key, "Flange");
    // Eight, not nine: the earlier circle is gone from the list.
    ASSERT_EQ(list.Count(), 8);
    EXPECT_NEAR(list[0]->GetBoundBox().Width(), 300 * 25.4, 1e-6);
    // The computed shapes belong to the caller, who has to free them.
    list.FreeShapes();
}

TEST_F(RemnantTest, CancelOrAnotherKindOfFileGivesNothing)
{
    host::TGksShapeList list;
    testsupport::RunModal([](QDialog* dlg) { dlg->reject(); });
    EXPECT_FALSE(RunRemnantTemplate(BundledScript("法兰.js"), list));
    EXPECT_EQ(list.Count(), 0);
    // A template is no script: no dialog at all.
    bool shown = false;
    testsupport::RunModal([&](QDialog* dlg) { shown = true; dlg->reject(); }, 200);
    EXPECT_FALSE(RunRemnantTemplate(BundledTemplate("矩形.qzv"), list));
    // Keeps the event loop turning for a while, so a dialog that opened late would still be
    // noticed. The callback writes to the local variable shown, which must therefore outlive it.
    QTest::qWait(300);
    EXPECT_FALSE(shown);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RemnantTest, WithoutATitleInTheHostsLanguageTheShapeNameIsUsed)
{
    // GetTitle answers only for 1033, the English locale, and returns an empty text for others.
    // The capital in 'Plate' against the file's "plate" tells which source each text below came
    // from.
    const QString script = WriteShapeScript("plate.js", "AddDimFloat('W', 'Width', 50, 100, 10);", "",
                                            "function GetTitle(lcid) { return lcid == 1033 ? 'Plate' : ''; }\n");
    QString caption, title, hint, key;
    testsupport::RunModalAs<TRemnantTemplate>([&](TRemnantTemplate* dlg) {
        caption = dlg->windowTitle();
        title = dlg->lblTitle->text();
        hint = dlg->lblHint->text();
        // FDialogSettings is null when there is no section, so it is tested before Key() is
        // called.
        key = dlg->FDialogSettings ? dlg->FDialogSettings->Key() : QString();
        dlg->reject();
    });
    host::TGksShapeList list;
    EXPECT_FALSE(RunRemnantTemplate(script, list));
    // The shape's name: no standard name and no title in Chinese, so the file's.
    EXPECT_EQ(caption, "新建plate");
    EXPECT_EQ(title, "新建plate");
    EXPECT_EQ(hint, "请输入参数，以便生成新的plate");
    EXPECT_EQ(key, "Plate");
}

} // namespace
