// The parameter dialog as a user meets it: the form, the grid with its
// editor, the preview, the warning line and the values kept per shape. The
// script dialog with the bundled flange (法兰.js) serves as the dialog under
// test wherever the base's behaviour is shown.
#include "DialogTestSupport.h"

#include "host/app/Kqconfig.h"
#include "host/app/Kqmui.h"
#include "host/app/Kqsettings.h"
#include "host/vcl/SysUtilsFmt.h"
#include "touch/TcCalcEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using namespace pds;
using namespace dialogtest;
using ::testing::ElementsAre;

// Fixture around the bundled flange, whose five rows are RadiusOuter 150, RadiusInner 50,
// RadiusCenter 100, HoleRadius 10 and HoleCount 6. The dialogs get plain pointers to Flange, so it
// has to live as long as a dialog uses it. Rows are counted from 0 in all tests.
class ParamDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the flange is made with the shape units initialised and
        // the settings store empty.
        DialogTest::SetUp();
        Flange = ScriptShape(BundledScript("法兰.js"));
    }
    // The flange's dialog, shown without a modal loop.
    std::unique_ptr<TDlgScriptDefinedShape> Open()
    {
        // Both shape fields are set by hand because GetShapeParams, which takes the shape as its
        // argument, would enter a modal loop.
        auto dlg = std::make_unique<TDlgScriptDefinedShape>();
        dlg->FShape = Flange.get();
        dlg->FScriptShape = Flange.get();
        ShowDialog(*dlg);
        return dlg;
    }
    // Reads the value from the script's own dimensions and not from the grid, so a test can tell
    // that an entry got past the cell and into the shape.
    double ScriptValue(const QString& name)
    {
        for (const auto& d : Flange->ScriptShapes()->Dimensions())
            if (d->Dimension.Name == name)
                return d->Value.toDouble();
        // An ASSERT cannot be used in a function that returns a value, so an unknown name is
        // recorded as a failure and 0 is returned.
        ADD_FAILURE() << "no dimension " << name.toStdString();
        return 0;
    }
    std::unique_ptr<TScriptDefinedShape> Flange;
};

TEST_F(ParamDialogTest, FormHasTheComponentsAtTheirPlaces)
{
    // The dialog has no shape and is not shown. That is why visibility is asked with
    // isVisibleTo(&dlg): isVisible() would be false for every child of a hidden window.
    TDlgNewDefinedShape dlg;
    EXPECT_EQ(dlg.size(), QSize(549, 375));
    EXPECT_EQ(dlg.windowTitle(), "新建标准零件");
    struct Place {
        const char* name;
        QRect geometry;
        const char* parent;
    };
    // Each rectangle is relative to the parent named beside it. ImagePreview at (9, 24) inside
    // grpThumbnail at (313, 80) thus lies at (322, 104) on the form.
    const Place places[] = {
        {"Shape1", {0, 0, 549, 73}, "DlgNewDefinedShape"},
        {"pnBottom", {0, 334, 549, 41}, "DlgNewDefinedShape"},
        {"grpParams", {16, 80, 281, 242}, "DlgNewDefinedShape"},
        {"grpThumbnail", {313, 80, 208, 220}, "DlgNewDefinedShape"},
        {"ImagePreview", {9, 24, 190, 185}, "grpThumbnail"},
        {"gdParams", {8, 25, 270, 211}, "grpParams"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        auto* w = dlg.findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.geometry);
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent);
    }
    EXPECT_EQ(dlg.lblTitle->pos(), QPoint(20, 16));
    EXPECT_EQ(dlg.lblHint->pos(), QPoint(20, 46));
    EXPECT_EQ(dlg.lblWarning->pos(), QPoint(330, 313));
    EXPECT_EQ(dlg.lblTitle->text(), "新建标准零件");
    EXPECT_EQ(dlg.lblHint->text(), "请输入标准零件参数，以便生成新的标准零件图。");
    EXPECT_TRUE(dlg.lblTitle->font().bold());
    EXPECT_EQ(dlg.lblTitle->font().pixelSize(), 17);
    EXPECT_TRUE(dlg.lblWarning->font().bold());
    EXPECT_EQ(dlg.lblWarning->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(dlg.lblWarning->text().isEmpty());
    EXPECT_EQ(dlg.grpParams->title(), "参数");
    EXPECT_EQ(dlg.grpThumbnail->title(), "预览");
    EXPECT_EQ(dlg.btnOK->text(), "确定");
    EXPECT_TRUE(dlg.btnOK->isDefault());
    EXPECT_EQ(dlg.btnCancel->text(), "取消");
    EXPECT_EQ(dlg.pnNoParamNotice->text(), "该模板没有可供编辑的参数!");
    EXPECT_FALSE(dlg.pnNoParamNotice->isVisibleTo(&dlg));
    // The editor: hidden, 65 x 21, with its number pad.
    EXPECT_FALSE(dlg.CalcEditInput->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.CalcEditInput->size(), QSize(65, 21));
    EXPECT_TRUE(dlg.CalcEditInput->CalculatorVisible());
    EXPECT_FALSE(dlg.CalcEditInput->IntegersOnly());
    EXPECT_EQ(dlg.CalcEditInput->DisplayFormat(), ",0;(,0)");
    // The grid: two columns, no headers, no editing, vertical scroll bar only.
    EXPECT_EQ(dlg.gdParams->columnCount(), 2);
    EXPECT_FALSE(dlg.gdParams->horizontalHeader()->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.gdParams->verticalHeader()->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.gdParams->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(dlg.gdParams->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The preview starts white.
    EXPECT_EQ(dlg.PreviewCanvas().Pixel(95, 92), host::clWhite);
    // The grid lies inside its group box.
    EXPECT_LE(dlg.gdParams->geometry().bottom(), dlg.grpParams->height() - 4);
}

// When the dialog shows, the editor lies on the first value cell with the
// focus: typing goes straight in.
TEST_F(ParamDialogTest, EditorIsOnTheFirstValueCellFromTheStart)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->CalcEditInput->isVisible());
    EXPECT_TRUE(dlg->CalcEditInput->hasFocus());
    // CellRect counts from the grid's viewport while the editor's geometry is compared in
    // grpParams, so the cell is moved into the group box's coordinates first. The editor then sits
    // one pixel above the cell.
    const QRect cell = dlg->gdParams->CellRect(1, 0).translated(dlg->gdParams->viewport()->mapTo(dlg->grpParams, QPoint()));
    EXPECT_EQ(dlg->CalcEditInput->geometry().topLeft(), cell.topLeft() - QPoint(0, 1));
    dlg->CalcEditInput->selectAll();
    // The keys pass through 1 and 16 before they reach 160; each key replaces the value in use,
    // and the last one counts.
    QTest::keyClicks(dlg->CalcEditInput, "160");
    EXPECT_EQ(dlg->gdParams->Cell(1, 0), "160");
    EXPECT_EQ(ScriptValue("RadiusOuter"), 160);
}

TEST_F(ParamDialogTest, FirstShowingShowsDefaultsAndTheNextTheSavedValues)
{
    {
        // The inner block destroys the first dialog before the second is made, so nothing but the
        // settings store can carry the values over.
        auto dlg = Open();
        EXPECT_EQ(dlg->windowTitle(), "新建法兰");
        EXPECT_EQ(dlg->lblTitle->text(), "新建法兰");
        EXPECT_EQ(dlg->lblHint->text(), "请输入参数，以便生成新的法兰");
        EXPECT_THAT(ValueColumn(*dlg), ElementsAre("150", "50", "100", "10", "6"));
        EXPECT_EQ(dlg->gdParams->Cell(0, 0), "外圆半径");
        ClickRow(*dlg, 0);
        TypeValue(*dlg, "180.5");
        ClickRow(*dlg, 4);
        TypeValue(*dlg, "8");
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        // 1 is the value of QDialog::Accepted; the Cancel button gives 2, as
        // RejectedValuesKeepTheDialogOpenWithTheScriptsMessage shows.
        EXPECT_EQ(dlg->result(), 1);
    }
    // Stored under the standard type's name, the integer as an integer.
    auto section = host::DialogSettings().GetDialogSettings("ssFlange");
    EXPECT_EQ(section->GetValue("RadiusOuter"), QVariant(180.5));
    EXPECT_EQ(section->GetValue("HoleCount"), QVariant(8));
    // RadiusInner was never edited and is stored all the same: OK saves untouched rows too, not
    // just the changed ones.
    EXPECT_EQ(section->GetValue("RadiusInner"), QVariant(50.0));

    // A new shape from the same script starts with the script's defaults, so 180.5 and 8 can only
    // come from the store.
    auto again = ScriptShape(BundledScript("法兰.js"));
    TDlgScriptDefinedShape dlg;
    dlg.FShape = again.get();
    dlg.FScriptShape = again.get();
    ShowDialog(dlg);
    EXPECT_THAT(ValueColumn(dlg), ElementsAre("180.5", "50", "100", "10", "8"));
    // The script got the saved values too.
    EXPECT_EQ(again->ScriptShapes()->Dimensions()[0]->Value.toDouble(), 180.5);
}

TEST_F(ParamDialogTest, EditorValuesOutsideTheRangeAreIgnored)
{
    // After name and caption the arguments are default, maximum and minimum, in that order: W
    // starts at 50 and may go from 10 to 100. Free starts at 5 with both limits 0, which means no
    // range at all.
    const QString script = WriteShapeScript("range.js",
                                            "AddDimFloat('W', 'Width', 50, 100, 10);\n"
                                            "AddDimFloat('Free', 'Free', 5, 0, 0);");
    auto shape = ScriptShape(script);
    TDlgScriptDefinedShape dlg;
    dlg.FShape = shape.get();
    dlg.FScriptShape = shape.get();
    ShowDialog(dlg);
    struct Case {
        int row;
        double value;
        bool accepted;
    };
    // The limits have a small tolerance: 9.9999995 misses Min 10 by 0.0000005 and is accepted,
    // while 9.9 misses it by 0.1 and is refused. An accepted value is kept as it is and not pulled
    // to the limit.
    const Case cases[] = {
        {0, 9.9999995, true}, {0, 9.9, false},   {0, 100.0000005, true},
        {0, 100.5, false},    {0, 10, true},     {1, -5, true},   // Min and Max 0: no range
        {1, 1e6, true},
    };
    // All cases run in one dialog, so each starts from what the one before left. The values before
    // the entry are therefore read anew in each round.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " value " << c.value);
        ClickRow(dlg, c.row);
        ASSERT_TRUE(dlg.CalcEditInput->isVisible());
        const QString before = dlg.gdParams->Cell(1, c.row);
        const double scriptBefore = shape->ScriptShapes()->Dimensions()[c.row]->Value.toDouble();
        // The format shows up to seven decimals, just what 9.9999995 and 100.0000005 need to
        // appear without rounding. It is set again in each round, after ClickRow has laid the
        // editor over the row.
        dlg.CalcEditInput->SetDisplayFormat("0.#######");
        dlg.CalcEditInput->SetValue(c.value);
        if (c.accepted) {
            EXPECT_EQ(dlg.gdParams->Cell(1, c.row), host::FloatToStr(c.value));
            EXPECT_DOUBLE_EQ(shape->ScriptShapes()->Dimensions()[c.row]->Value.toDouble(), c.value);
        } else {
            // A refused value changes neither side: the cell keeps its text and the script its
            // number.
            EXPECT_EQ(dlg.gdParams->Cell(1, c.row), before);
            EXPECT_EQ(shape->ScriptShapes()->Dimensions()[c.row]->Value.toDouble(), scriptBefore);
        }
    }
}

// Whatever reaches the editor (typed, pasted, by the pad or the knob) is
// either the value in use or shown as refused: the cell and the shape keep
// the value in use, the editor is marked, the warning line names the rule
// and the value, and OK keeps the dialog open while it stands.
TEST_F(ParamDialogTest, RefusedEditorValuesAreShownAsRefusedAndOkWaits)
{
    // Length starts at 600 with the range 0.5 to 5000, Pieces is an integer that starts at 4 with
    // the range 2 to 100.
    const QString script = WriteShapeScript("refused.js",
                                            "AddDimFloat('L', 'Length', 600, 5000, 0.5);\n"
                                            "AddDimInt('N', 'Pieces', 4, 100, 2);");
    // The way of entry matters for the value left in use. Typing 5.5 into Pieces uses 5 at the
    // first key and refuses the point, so 5 stays; pasting 5.5 brings the whole text at once, so
    // the default 4 stays.
    enum TEntry { Typed, TypedEnter, Pasted, Pad };
    struct TCase {
        const char* Name;
        int Row;
        QString Text;
        TEntry Entry;
        QString InUse;         // the value the cell shows and the shape has
        QStringList Warning;   // the warning line holds these
    };
    // Typed keys reach the handler one by one: a prefix that is a good value
    // is used until a key makes it refused ("6000" in use at "600").
    const TCase cases[] = {
        {"AboveMax", 0, "6000", Typed, "600", {"Length", "0.5", "5000", "6000", "600"}},
        {"AboveMaxEnter", 0, "6000", TypedEnter, "600", {"5000", "6000"}},
        {"BelowMin", 0, "0.4", Typed, "600", {"0.5", "0.4"}},
        {"NoNumber", 0, "12x", Pasted, "600", {"12x"}},
        {"MisplacedThousandsSeparator", 0, "1,5", Pasted, "600", {"1,5", "600"}},
        {"SpaceInside", 0, "1 5", Pasted, "600", {"1 5"}},
        {"PadAboveMax", 0, "6000", Pad, "600", {"5000", "6,000"}},
        {"PointInAnInteger", 1, "5.5", Typed, "5", {"Pieces", "整数", "5.5"}},
        {"PastedPointInAnInteger", 1, "5.5", Pasted, "4", {"整数", "5.5", "4"}},
        {"PointAloneInAnInteger", 1, "5.", Typed, "5", {"整数"}},
    };
    // The settings store is not reset between the cases, yet PastedPointInAnInteger expects 4
    // after a case that ended with 5 in use: nothing of one case may show up in the next.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto shape = ScriptShape(script);
        const QString& inUse = c.InUse;
        // Filled inside the modal loop and checked after it, when the dialog has closed. stillOpen
        // starts as false, so the test fails if the action never runs.
        bool stillOpen = false;
        QString warning;
        QString cell;
        QColor base;
        // The action is armed here and runs later, inside GetShapeParams below. It may hold
        // references to the locals because that call returns before they go out of scope.
        testsupport::RunModalAs<TDlgScriptDefinedShape>([&](TDlgScriptDefinedShape* dlg) {
            ClickRow(*dlg, c.Row);
            switch (c.Entry) {
            case Typed:
            case TypedEnter: TypeValue(*dlg, c.Text); break;
            case Pasted:
                QApplication::clipboard()->setText(c.Text);
                dlg->CalcEditInput->selectAll();
                QTest::keyClick(dlg->CalcEditInput, Qt::Key_V, Qt::ControlModifier);
                break;
            case Pad: {
                // The pad's OK hands its value to the edit as the drop-down does.
                dlg->CalcEditInput->SetValue(dlg->CalcEditInput->NormalizeValue(c.Text.toDouble()));
                break;
            }
            }
            // The colour is read before OK is pressed: the mark has to appear with the entry
            // itself and not just when the dialog refuses to close.
            base = dlg->CalcEditInput->palette().color(QPalette::Base);
            // Return goes to the editor, which has the focus, while the other cases click the
            // button. Both ways have to be held back by a refused value.
            if (c.Entry == TypedEnter)
                QTest::keyClick(dlg->CalcEditInput, Qt::Key_Return);
            else
                QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
            stillOpen = dlg->isVisible();
            warning = dlg->lblWarning->text();
            cell = dlg->gdParams->Cell(1, c.Row);
            // Ends the modal loop. With the refused value standing, OK leaves the dialog open, and
            // GetShapeParams would not return without this click.
            dlg->btnCancel->click();
        });
        TDlgScriptDefinedShape dlg;
        EXPECT_FALSE(dlg.GetShapeParams(shape.get()));
        EXPECT_TRUE(stillOpen);
        for (const QString& part : c.Warning)
            EXPECT_TRUE(warning.contains(part)) << warning.toStdString() << " lacks " << part.toStdString();
        EXPECT_EQ(cell, inUse);
        EXPECT_NE(base, QColor(Qt::white));
        // The shape has to hold the same number as the cell, so that a refused entry does not
        // leave the two apart.
        EXPECT_EQ(shape->ScriptShapes()->Dimensions()[c.Row]->Value.toDouble(), inUse.toDouble());
    }
}

// A refused value is dropped with its row: typing a good value after it
// unmarks the editor, and the value is used.
TEST_F(ParamDialogTest, AGoodValueAfterARefusedOneIsUsed)
{
    auto dlg = Open();
    ClickRow(*dlg, 0);
    // The five nines are beyond the range of RadiusOuter; the ASSERT after it makes sure there is
    // a refusal for the next entry to clear.
    TypeValue(*dlg, "99999");
    ASSERT_FALSE(dlg->Refusal().isEmpty());
    TypeValue(*dlg, "190");
    EXPECT_TRUE(dlg->Refusal().isEmpty());
    EXPECT_EQ(dlg->gdParams->Cell(1, 0), "190");
    EXPECT_EQ(ScriptValue("RadiusOuter"), 190);
}

// A message longer than the line wraps over as many lines as it needs; the
// form grows to show them all above its bottom strip, and shrinks back.
TEST_F(ParamDialogTest, LongWarningsWrapAndTheFormGrowsToShowThem)
{
    const QString longText = "弯曲角度必须小于(节数-1)×180°，请增加节数或减小弯曲角度后再按确定；"
                             "节数至少为2，半圆周等分数至少为1，板厚不能小于0";
    auto dlg = Open();
    // The order matters: the text grows to double length, then falls to one character and to none,
    // so the last two rounds show that the form shrinks back from its largest size.
    for (const QString& text : {longText, longText + longText, QString("短"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        dlg->SetWarning(text);
        const QLabel* line = dlg->lblWarning;
        EXPECT_EQ(line->text(), text);
        EXPECT_TRUE(line->wordWrap());
        // heightForWidth gives the height the wrapped text needs at the label's present width, so
        // a smaller label would cut off lines.
        EXPECT_GE(line->height(), line->heightForWidth(line->width()));
        EXPECT_LE(line->geometry().bottom(), dlg->pnBottom->y());
        // QRect::bottom() is y + height - 1, so a strip flush with the lower edge of a form 375
        // high ends at 374.
        EXPECT_EQ(dlg->pnBottom->geometry().bottom(), dlg->height() - 1);
        // Fewer than five characters picks out the one-character text and the empty one; for these
        // the form has its normal height.
        if (text.size() < 5)
            EXPECT_EQ(dlg->height(), 375);
        else
            EXPECT_GT(dlg->height(), 375);
    }
}

TEST_F(ParamDialogTest, UpOnTheFirstRowAndDownOnTheLastChangeNothing)
{
    auto dlg = Open();
    struct Case {
        int row;
        Qt::Key key;
    };
    // Row 4 is the last of the flange's five rows. Tab is tried there as well because it moves
    // down like the Down key and must not wrap to row 0 or leave the editor.
    for (const Case c : {Case{0, Qt::Key_Up}, Case{4, Qt::Key_Down}, Case{4, Qt::Key_Tab}}) {
        SCOPED_TRACE(c.row);
        ClickRow(*dlg, c.row);
        const QRect editorAt = dlg->CalcEditInput->geometry();
        // The calls are cleared after ClickRow, which may draw the preview itself; what is
        // recorded from here on comes from the key alone.
        dlg->PreviewCanvas().ClearCalls();
        QTest::keyClick(dlg->CalcEditInput, c.key);
        EXPECT_EQ(dlg->SelTag, c.row);
        EXPECT_EQ(dlg->gdParams->Row(), c.row);
        EXPECT_EQ(dlg->CalcEditInput->geometry(), editorAt);
        EXPECT_TRUE(dlg->PreviewCanvas().Calls().empty()) << "the preview was drawn again";
        EXPECT_TRUE(dlg->CalcEditInput->hasFocus());
    }
}

TEST_F(ParamDialogTest, DownUpAndTabMoveTheEditorFromRowToRow)
{
    auto dlg = Open();
    ClickRow(*dlg, 0);
    const int top0 = dlg->CalcEditInput->y();
    QTest::keyClick(dlg->CalcEditInput, Qt::Key_Tab);
    EXPECT_EQ(dlg->SelTag, 1);
    EXPECT_EQ(dlg->gdParams->Row(), 1);
    // Rows are 21 pixels high, so one row further down moves the editor by exactly that much.
    EXPECT_EQ(dlg->CalcEditInput->y(), top0 + 21);
    EXPECT_EQ(dlg->CalcEditInput->text(), "50");
    // Tab never reaches the buttons.
    EXPECT_TRUE(dlg->CalcEditInput->hasFocus());
    EXPECT_FALSE(dlg->btnOK->hasFocus());
    QTest::keyClick(dlg->CalcEditInput, Qt::Key_Down);
    QTest::keyClick(dlg->CalcEditInput, Qt::Key_Down);
    EXPECT_EQ(dlg->SelTag, 3);
    QTest::keyClick(dlg->CalcEditInput, Qt::Key_Up);
    EXPECT_EQ(dlg->SelTag, 2);
    EXPECT_EQ(dlg->gdParams->Row(), 2);
    EXPECT_EQ(dlg->CalcEditInput->text(), "100");
    EXPECT_TRUE(dlg->CalcEditInput->hasFocus());
    // The integer row gets an integers-only editor.
    QTest::keyClick(dlg->CalcEditInput, Qt::Key_Down);
    QTest::keyClick(dlg->CalcEditInput, Qt::Key_Down);
    // Two Downs from row 2 end on row 4, HoleCount. The editor takes its integer mode and its
    // limits from the dimension of the row it lies on, so they have to change with each move.
    EXPECT_TRUE(dlg->CalcEditInput->IntegersOnly());
    EXPECT_EQ(dlg->CalcEditInput->Min(), 2);
    EXPECT_EQ(dlg->CalcEditInput->Max(), 360);
}

// Unlike a key at the first or last row, a press off the value cells does draw the preview again,
// though the row stays the same. The recorded calls are cleared after ClickRow to tell the two
// apart.
TEST_F(ParamDialogTest, PressesOffTheValueCellsKeepTheCurrentRow)
{
    auto dlg = Open();
    const auto valueCell = [&](int row) { return dlg->gdParams->visualRect(dlg->gdParams->model()->index(row, 1)).center(); };
    const auto captionCell = [&](int row) { return dlg->gdParams->visualRect(dlg->gdParams->model()->index(row, 0)).center(); };
    struct Case {
        const char* what;
        Qt::MouseButton button;
        QPoint at;
        bool editorLaidAgain;   // over the current row, focused
    };
    // Five rows of 21 pixels end at 105, so the point at y = 135 is below the last row but still
    // inside the grid, which is 211 high. The other two presses aim at row 4, so a wrongly changed
    // row would show against the current row 2.
    const Case cases[] = {
        {"below the last row", Qt::LeftButton, QPoint(180, 21 * 5 + 30), false},
        {"on a caption", Qt::LeftButton, captionCell(4), true},
        {"right button on a value", Qt::RightButton, valueCell(4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickRow(*dlg, 2);
        const QRect editorAt = dlg->CalcEditInput->geometry();
        dlg->PreviewCanvas().ClearCalls();
        QTest::mouseClick(dlg->gdParams->viewport(), c.button, {}, c.at);
        EXPECT_EQ(dlg->SelTag, 2);
        EXPECT_EQ(dlg->gdParams->Row(), 2);
        EXPECT_FALSE(dlg->PreviewCanvas().Calls().empty()) << "the preview and tips were not drawn again";
        EXPECT_EQ(dlg->CalcEditInput->geometry(), editorAt);
        // The editor keeps its place in all three cases, so the focus is what shows whether it was
        // laid over the row again. A press on the empty area leaves it without the focus.
        EXPECT_EQ(dlg->CalcEditInput->hasFocus(), c.editorLaidAgain);
    }
    // A left press on a value lays the editor over its row.
    ClickRow(*dlg, 2);
    const int top2 = dlg->CalcEditInput->y();
    ClickRow(*dlg, 1);
    EXPECT_EQ(dlg->SelTag, 1);
    EXPECT_TRUE(dlg->CalcEditInput->hasFocus());
    // From row 2 to row 1 the editor moves up by one row height of 21 pixels.
    EXPECT_EQ(dlg->CalcEditInput->y(), top2 - 21);
}

TEST_F(ParamDialogTest, ScriptReevaluatesOnEveryAcceptedKeystroke)
{
    auto dlg = Open();
    // Two checks work side by side here. The range of a dimension decides whether a value is used
    // at all; the script's validation sees only used values and fills the warning line.
    ClickRow(*dlg, 0);   // RadiusOuter 150, RadiusInner 50
    dlg->CalcEditInput->selectAll();
    QStringList warnings;
    QStringList cells;
    // The keys are sent one by one, not through TypeValue, so that the state after each of them
    // can be noted.
    for (QChar c : QString("153")) {
        QTest::keyClick(dlg->CalcEditInput, c.toLatin1());
        warnings << dlg->lblWarning->text();
        cells << dlg->gdParams->Cell(1, 0);
    }
    EXPECT_THAT(cells, ElementsAre("1", "15", "153"));
    // 1 and 15 are within the range of RadiusOuter and go into the cell, but both are below the
    // inner radius of 50, so the script warns. 153 is above it and the warning goes away.
    EXPECT_THAT(warnings, ElementsAre("内圆半径必须小于外圆半径", "内圆半径必须小于外圆半径", ""));
    EXPECT_EQ(ScriptValue("RadiusOuter"), 153);
    // A value under Min (1) reaches neither the grid nor the script.
    dlg->CalcEditInput->selectAll();
    QTest::keyClick(dlg->CalcEditInput, '0');
    EXPECT_EQ(dlg->gdParams->Cell(1, 0), "153");
    EXPECT_EQ(ScriptValue("RadiusOuter"), 153);
}

TEST_F(ParamDialogTest, RejectedValuesKeepTheDialogOpenWithTheScriptsMessage)
{
    bool stillOpen = false;
    QString warning;
    testsupport::RunModalAs<TDlgScriptDefinedShape>([&](TDlgScriptDefinedShape* dlg) {
        ClickRow(*dlg, 1);
        // 170 is within the range of RadiusInner, so the cell and the script take it; it is the
        // comparison with RadiusOuter 150 that makes the script object when OK is pressed.
        TypeValue(*dlg, "170");   // RadiusInner beyond RadiusOuter
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        stillOpen = dlg->isVisible();
        warning = dlg->lblWarning->text();
        dlg->btnCancel->click();
    });
    TDlgScriptDefinedShape dlg;
    EXPECT_FALSE(dlg.GetShapeParams(Flange.get()));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(warning, "内圆半径必须小于外圆半径");
    // The Cancel button sets 2 and not QDialog::Rejected, which is 0, so code that reads result()
    // must not compare it with Rejected.
    EXPECT_EQ(dlg.result(), 2);
    // The values were saved all the same.
    EXPECT_EQ(host::DialogSettings().GetDialogSettings("ssFlange")->GetValue("RadiusInner"), QVariant(170.0));
}

TEST_F(ParamDialogTest, OkThroughEnterTakesThePendingValue)
{
    testsupport::RunModalAs<TDlgScriptDefinedShape>([&](TDlgScriptDefinedShape* dlg) {
        ClickRow(*dlg, 3);
        TypeValue(*dlg, "12");
        // No Cancel follows, since Return has to close the dialog as OK does; GetShapeParams
        // returns only when it has.
        QTest::keyClick(dlg->CalcEditInput, Qt::Key_Return);
    });
    TDlgScriptDefinedShape dlg;
    EXPECT_TRUE(dlg.GetShapeParams(Flange.get()));
    EXPECT_EQ(ScriptValue("HoleRadius"), 12);
    EXPECT_EQ(host::DialogSettings().GetDialogSettings("ssFlange")->GetValue("HoleRadius"), QVariant(12.0));
}

TEST_F(ParamDialogTest, StoredValuesThatAreNoNumbersFallBackToTheDefault)
{
    // The file is written before the dialog opens, because the stored values are read when it is
    // shown. A numeric string such as "60.5" counts as a number; "abc", "NaN" and an array do not,
    // and each falls back on its own without spoiling its neighbours.
    WriteSettingsFile(R"({"ssFlange": {"RadiusOuter": "abc", "RadiusInner": "60.5", "RadiusCenter": "NaN",
                                       "HoleRadius": [1], "HoleCount": 7}})");
    auto dlg = Open();
    EXPECT_THAT(ValueColumn(*dlg), ElementsAre("150", "60.5", "100", "10", "7"));
    // The script has to get the default too, so that the cell and the shape agree after a
    // fallback.
    EXPECT_EQ(ScriptValue("RadiusOuter"), 150);
    EXPECT_EQ(ScriptValue("HoleCount"), 7);
}

TEST_F(ParamDialogTest, ShapeWithoutDimensionsShowsTheNoticeAndOkStillWorks)
{
    auto shape = ScriptShape(WriteShapeScript("nodims.js", ""));
    // Both start with the opposite of what is expected, so the test also fails when the action in
    // the modal loop does not run.
    bool gridShown = true, noticeShown = false;
    testsupport::RunModalAs<TDlgScriptDefinedShape>([&](TDlgScriptDefinedShape* dlg) {
        gridShown = dlg->gdParams->isVisible();
        noticeShown = dlg->pnNoParamNotice->isVisible();
        dlg->btnOK->click();
    });
    TDlgScriptDefinedShape dlg;
    EXPECT_TRUE(dlg.GetShapeParams(shape.get()));
    EXPECT_FALSE(gridShown);
    EXPECT_TRUE(noticeShown);
}

TEST_F(ParamDialogTest, ScriptErrorsShowInTheWarningLine)
{
    // The DimensionsChange given as extra text stands after the empty one of WriteShapeScript and
    // replaces it. It throws above 55, so the default of 50 opens without an error.
    auto shape = ScriptShape(WriteShapeScript("throws.js", "AddDimFloat('W', 'Width', 50, 100, 10);", "",
                                              "function DimensionsChange(name, value) {\n"
                                              "  if (value > 55) throw new Error('boom');\n"
                                              "}\n"));
    TDlgScriptDefinedShape dlg;
    dlg.FShape = shape.get();
    dlg.FScriptShape = shape.get();
    ShowDialog(dlg);
    ClickRow(dlg, 0);
    // The first key gives 6, which is below the minimum of 10 and is refused; 60 is in the range,
    // reaches the script and makes it throw. The error must end up as text in the dialog and not
    // close it.
    TypeValue(dlg, "60");
    EXPECT_THAT(dlg.lblWarning->text().toStdString(), ::testing::HasSubstr("boom"));
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(ParamDialogTest, CaptionsAndHintFollowTheLocale)
{
    auto* locale = new host::TKqLocaleResource;
    locale->Enabled = true;
    // Each entry has a section, a key and a text. Two keys name message strings with a %s for the
    // shape's name, the other two name components of the form.
    locale->SetStr("NewDefinedShapeDlg", "SNewDefinedShape", "New %s");
    locale->SetStr("NewDefinedShapeDlg", "SNewDefinedShapeHint", "Enter the dimensions of the new %s");
    locale->SetStr("NewDefinedShapeDlg", "btnCancel", "Cancel");
    locale->SetStr("NewDefinedShapeDlg", "grpParams", "Parameters");
    host::SetLocale(locale);
    // The strings are loaded once the locale is in place and before the dialog is made, because
    // the dialog builds its title and hint from them. The entries know nothing of the flange's
    // name, so it stays as it is inside "New %s".
    LoadNewDefinedShapeStrings();
    {
        auto dlg = Open();
        EXPECT_EQ(dlg->windowTitle(), "New 法兰");
        EXPECT_EQ(dlg->lblTitle->text(), "New 法兰");
        EXPECT_EQ(dlg->lblHint->text(), "Enter the dimensions of the new 法兰");
        EXPECT_EQ(dlg->btnCancel->text(), "Cancel");
        EXPECT_EQ(dlg->grpParams->title(), "Parameters");
        // There is no entry for btnOK, so the button keeps its built-in caption: a missing text
        // leaves the default and does not blank the component.
        EXPECT_EQ(dlg->btnOK->text(), "确定");
    }
    // With the locale switched off, setting up and loading the strings again has to bring back the
    // built-in texts and not the ones loaded before.
    locale->Enabled = false;
    InitializeNewDefinedShapeStrings();
    LoadNewDefinedShapeStrings();
    EXPECT_EQ(SNewDefinedShape, "新建%s");
    host::SetLocale(nullptr);
    // Finalizing empties the strings. The next test is not affected, since SetUp initialises them
    // again.
    FinalizeNewDefinedShapeStrings();
    EXPECT_TRUE(SNewDefinedShape.isEmpty());
    EXPECT_TRUE(SNewDefinedShapeHint.isEmpty());
}

TEST_F(ParamDialogTest, TheBundledEnglishTextsLeaveNoChineseInTheDialog)
{
    // As the host starts in English: the program folder's locale file, the
    // module's texts, and only then the shape.
    auto* locale = new host::TKqLocaleResource;
    host::SetLocale(locale);
    QString error;
    ASSERT_TRUE(locale->LoadFromFile(host::BundledLocaleFile(host::LANG_ENGLISH_US), &error)) << error.toStdString();
    locale->Enabled = true;
    LoadLocaleStrings();
    LoadNewDefinedShapeStrings();
    // The flange made in SetUp dates from before the locale was set. It is made anew here so that
    // its name and its captions are taken from the English texts.
    Flange = ScriptShape(BundledScript("法兰.js"));
    {
        auto dlg = Open();
        EXPECT_EQ(dlg->windowTitle(), "New Flange");
        EXPECT_EQ(dlg->lblHint->text(), "Enter the parameters to make a new Flange");
        QStringList texts;
        for (QWidget* w : dlg->findChildren<QWidget*>()) {
            if (auto* label = qobject_cast<QLabel*>(w))
                texts << label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                texts << button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                texts << group->title();
        }
        // Grid cells are no widgets, so findChildren does not see them; the captions of column 0
        // have to be collected from the grid itself.
        for (int row = 0; row < dlg->gdParams->RowCount(); ++row)
            texts << dlg->gdParams->Cell(0, row);
        // The first range covers CJK punctuation, kana and the common ideographs, the second the
        // full-width forms. A full-width comma or colon left in an English sentence is thus found
        // as well.
        static const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        for (const QString& text : texts)
            EXPECT_FALSE(chinese.match(text).hasMatch()) << text.toStdString();
    }
    // The locale is taken away after the inner block has destroyed the dialog, so the next test
    // starts without it.
    host::SetLocale(nullptr);
}

} // namespace
