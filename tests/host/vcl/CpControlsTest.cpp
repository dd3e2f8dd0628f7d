// The component pack's panel and numeric edit, the value rules and the
// keyboard codes of the widget layer.
#include "host/vcl/Controls.h"
#include "host/vcl/CpNumericEdit.h"
#include "host/vcl/CpPanel.h"
#include "host/vcl/Monitor.h"
#include "host/vcl/SysUtilsFmt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>


// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace pds::host;

namespace {

// The tests write numbers with '.' and ','.
class EnglishSettings : public testing::Test {
protected:
    // FormatSettings() hands out shared state by reference, so the old separators are saved before
    // they are replaced.
    void SetUp() override
    {
        Saved = FormatSettings();
        FormatSettings() = TFormatSettings{QLatin1Char('.'), QLatin1Char(',')};
    }
    // Runs even after a failed ASSERT has left the test body, so the changed separators do not
    // reach other tests.
    void TearDown() override { FormatSettings() = Saved; }
    TFormatSettings Saved;
};

TEST(ValueRules, RoundHalfEven)
{
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 1e300 is far beyond any
    // integer type and must come back unchanged, which rules out rounding by way of an integer
    // cast.
    const double cases[][2] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {-0.4, 0}, {1e300, 1e300}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEvenDouble(c[0]), c[1]) << c[0];
    // Negative zero compares equal to 0, so the table cannot notice it; the sign bit has to be
    // looked at separately.
    EXPECT_FALSE(std::signbit(RoundHalfEvenDouble(-0.4)));
}

TEST(ValueRules, ClampToRange)
{
    // The limits belong to the range, so 10 in 10..100 is not out. Equal limits other than zero
    // are a range of one value: 7 in 5..5 becomes 5. A single zero limit still counts, as in
    // -10..0.
    const struct {
        double Value, Min, Max, Expected;
        bool Out;
    } cases[] = {
        {5, 10, 100, 10, true},   {50, 10, 100, 50, false}, {150, 10, 100, 100, true},
        {10, 10, 100, 10, false}, {-5, 0, 0, -5, false},    // Min = Max = 0: no range
        {7, 5, 5, 5, true},       {7, 10, 1, 7, false},     // Max below Min: no range
        {-3, -10, 0, -3, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if ClampToRange leaves
        // the flag unwritten.
        bool out = !c.Out;
        EXPECT_EQ(ClampToRange(c.Value, c.Min, c.Max, out), c.Expected) << c.Value << " " << c.Min << " " << c.Max;
        EXPECT_EQ(out, c.Out) << c.Value;
    }
    bool out = false;
    // Every ordered comparison with NaN is false, so a plain clamp would let it through; it has to
    // become the lower limit and count as out of range.
    EXPECT_EQ(ClampToRange(std::nan(""), 1, 2, out), 1);
    EXPECT_TRUE(out);
}

TEST(VirtualKeys, QtKeysMapToThePlatformCodes)
{
    const struct {
        int QtKey;
        Qt::KeyboardModifiers Mods;
        int Vk;
        // The character the key types without Shift; 0 means none and is compared with a null
        // QChar.
        char Unshifted;
    } cases[] = {
        {Qt::Key_5, Qt::NoModifier, '5', '5'},
        {Qt::Key_5, Qt::KeypadModifier, 0x65, 0},
        {Qt::Key_Period, Qt::KeypadModifier, vk::Decimal, '.'},
        {Qt::Key_Delete, Qt::KeypadModifier, vk::Delete, 0},   // the keypad's point with Num Lock off
        {Qt::Key_Delete, Qt::NoModifier, vk::Delete, 0},
        {Qt::Key_Minus, Qt::KeypadModifier, vk::Subtract, '-'},
        {Qt::Key_Enter, Qt::KeypadModifier, vk::Return, 0},
        {Qt::Key_Return, Qt::NoModifier, vk::Return, 0},
        {Qt::Key_Equal, Qt::NoModifier, vk::OemPlus, '='},
        {Qt::Key_Plus, Qt::ShiftModifier, vk::OemPlus, '='},   // Shift+"=" is the "=" key
        {Qt::Key_Minus, Qt::NoModifier, vk::OemMinus, '-'},
        {Qt::Key_Period, Qt::NoModifier, vk::OemPeriod, '.'},
        {Qt::Key_Comma, Qt::NoModifier, vk::OemComma, ','},
        {Qt::Key_C, Qt::NoModifier, 'C', 'C'},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1', '1'},
        {Qt::Key_Escape, Qt::NoModifier, vk::Escape, 0},
        {Qt::Key_Alt, Qt::AltModifier, vk::Menu, 0},
        {Qt::Key_Tab, Qt::NoModifier, vk::Tab, 0},
        {Qt::Key_Down, Qt::NoModifier, vk::Down, 0},
        {Qt::Key_Up, Qt::NoModifier, vk::Up, 0},
    };
    for (const auto& c : cases) {
        const int key = VirtualKeyOf(c.QtKey, c.Mods);
        EXPECT_EQ(key, c.Vk) << std::hex << c.QtKey;
        // Works from the virtual key alone, without the modifiers. Shift and "!" therefore first
        // become the key '1' and then the character '1', just like an unshifted 1.
        const QChar ch = UnshiftedCharOfVirtualKey(key);
        EXPECT_EQ(ch, c.Unshifted ? QChar(QLatin1Char(c.Unshifted)) : QChar()) << std::hex << c.QtKey;
    }
}

TEST(CpPanel, FrameWidthsShrinkTheClientRectangle)
{
    // The widths of outer frame, inner frame and border add up on each chosen side. fsPopup takes
    // 2 and the border 2, so the rectangle starts at 4 and ends at 100 - 4 = 96. With only the
    // left and top sides chosen, right and bottom stay at 100 and 80.
    const struct {
        TFrameStyle Outer, Inner;
        int BorderWidth;
        TSides Sides;
        TRect Expected;
    } cases[] = {
        {fsNone, fsNone, 0, sdAllSides, TRect(0, 0, 100, 80)},
        {fsLowered, fsNone, 0, sdAllSides, TRect(1, 1, 99, 79)},
        {fsPopup, fsNone, 2, sdAllSides, TRect(4, 4, 96, 76)},
        {fsButtonUp, fsFlat, 1, sdAllSides, TRect(4, 4, 96, 76)},
        {fsFlatBold, fsNone, 0, sdLeft | sdTop, TRect(2, 2, 100, 80)},
    };
    for (const auto& c : cases) {
        TCpCustomPanel panel;
        panel.resize(100, 80);
        panel.SetBorderOuter(c.Outer);
        panel.SetBorderInner(c.Inner);
        panel.SetBorderWidth(c.BorderWidth);
        panel.SetBorderSides(c.Sides);
        TRect r = panel.ClientRect();
        // Shrinks the rectangle it is given in place, so it has to start from the full client
        // area.
        panel.AdjustClientRect(r);
        EXPECT_EQ(r, c.Expected) << c.Outer << " " << c.Inner;
    }
}

TEST(CpPanel, AutoSizeFitsTheContentInsideTheFrame)
{
    TCpCustomPanel panel;
    panel.resize(100, 100);
    panel.SetBorderOuter(fsPopup);
    panel.SetBorderWidth(2);
    panel.SetAutoSize(true);
    EXPECT_EQ(panel.size(), QSize(100, 100));   // nothing to fit yet
    // Switched off first so that the second SetAutoSize(true) is a real change and fits the panel
    // to the child that now exists.
    panel.SetAutoSize(false);
    auto* child = new QWidget(&panel);
    child->resize(50, 30);
    panel.SetAutoSize(true);
    EXPECT_EQ(child->pos(), QPoint(4, 4));
    // The frame of 2 and the border of 2 take 4 on each side: 50 + 2 * 4 = 58 and 30 + 2 * 4 = 38.
    EXPECT_EQ(panel.size(), QSize(58, 38));
}

TEST(CpPanel, PaintsFrameAndFill)
{
    TCpCustomPanel panel;
    panel.resize(20, 10);
    panel.SetBorderOuter(fsFlat);
    panel.SetFlatColor(clRed);
    panel.SetFlatColorAdjustment(0);
    panel.SetColor(clYellow);
    // The panel is never shown; RenderImage paints it into an image. The two opposite corners of
    // the 20 x 10 area cover all four sides of the frame, and the middle shows the fill.
    const QImage image = panel.RenderImage();
    EXPECT_EQ(FromQColor(image.pixelColor(0, 0)), clRed);
    EXPECT_EQ(FromQColor(image.pixelColor(19, 9)), clRed);
    EXPECT_EQ(FromQColor(image.pixelColor(10, 5)), clYellow);
    panel.SetFlatColorAdjustment(0x40);
    // The adjustment is taken off each colour channel and stops at zero: red 0xFF - 0x40 = 0xBF,
    // while green and blue stay 0.
    EXPECT_EQ(FromQColor(panel.RenderImage().pixelColor(0, 5)), RGB(0xBF, 0, 0));
}

using CpNumericEditTest = EnglishSettings;

TEST_F(CpNumericEditTest, ValueIsReadFromAndWrittenToTheText)
{
    TCpNumericEdit edit;
    // The part after the semicolon formats negative numbers, here in parentheses instead of with a
    // minus sign.
    edit.SetDisplayFormat(",0;(,0)");
    edit.SetValue(-1234.4);
    EXPECT_EQ(edit.text(), "(1,234)");
    // The text is the only store of the value, so the fraction the format dropped is gone: -1234.4
    // reads back as -1234. Reading must also take the parentheses as a minus sign.
    EXPECT_EQ(edit.Value(), -1234);
    edit.SetDisplayFormat(",0.###");
    edit.setText("1,234.5");
    EXPECT_EQ(edit.Value(), 1234.5);
    edit.setText("abc");
    EXPECT_EQ(edit.Value(), 0);
    // Value gives 0 for unreadable text, so TextIsNumber is what tells it from a typed 0.
    EXPECT_FALSE(edit.TextIsNumber());
    edit.setText("");
    EXPECT_EQ(edit.Value(), 0);
}

TEST_F(CpNumericEditTest, ChangingTheFormatRewritesANumber)
{
    TCpNumericEdit edit;
    edit.SetValue(1234.5678);
    // The default format groups thousands and shows at most three decimals here, so 1234.5678 is
    // rounded to 1,234.568.
    EXPECT_EQ(edit.text(), "1,234.568");
    edit.SetDisplayFormat("0.0");
    EXPECT_EQ(edit.text(), "1234.6");
}

TEST_F(CpNumericEditTest, IntegersOnlyRoundsHalvesToEven)
{
    TCpNumericEdit edit;
    edit.SetIntegersOnly(true);
    const double cases[][2] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {7.4, 7}};
    for (const auto& c : cases) {
        edit.SetValue(c[0]);
        EXPECT_EQ(edit.Value(), c[1]) << c[0];
    }
}

TEST_F(CpNumericEditTest, NormalizeValueRoundsThenClampsAndAsksTheRangeHandler)
{
    TCpNumericEdit edit;
    edit.SetMin(0);
    edit.SetMax(100);
    EXPECT_EQ(edit.NormalizeValue(123.6), 100);
    EXPECT_EQ(edit.NormalizeValue(-4), 0);
    EXPECT_EQ(edit.NormalizeValue(55.25), 55.25);
    edit.SetIntegersOnly(true);
    // 55.5 lies halfway and goes to the even 56, as in RoundHalfEvenDouble.
    EXPECT_EQ(edit.NormalizeValue(55.5), 56);
    EXPECT_EQ(edit.NormalizeValue(100.4), 100);
    double seen = 0;
    // The handler receives the refused value and, by reference, the one that will stand. What it
    // writes there is the result of NormalizeValue, so 500 gives 42 instead of the limit 100.
    edit.OnRangeError = [&](QObject*, double value, double& standing) {
        seen = value;
        standing = 42;
    };
    EXPECT_EQ(edit.NormalizeValue(500), 42);
    EXPECT_EQ(seen, 500);
}

TEST_F(CpNumericEditTest, TypingAcceptsOnlyNumberCharacters)
{
    TCpNumericEdit edit;
    edit.setText("");
    QTest::keyClicks(&edit, "1a2.5x");
    EXPECT_EQ(edit.text(), "12.5");
    edit.setText("");
    edit.SetIntegersOnly(true);
    // The point stays in the text for the owner to refuse: swallowed, it
    // would make 125 of 12.5.
    QTest::keyClicks(&edit, "12.5x");
    EXPECT_EQ(edit.text(), "12.5");
    edit.setText("");
    edit.SetIntegersOnly(false);
    QTest::keyClick(&edit, Qt::Key_3);
    // The keypad's comma is turned into the decimal separator in force, which the fixture sets to
    // '.', so the text becomes 3.5 and not 3,5.
    QTest::keyClick(&edit, Qt::Key_Comma, Qt::KeypadModifier);   // the keypad's point
    QTest::keyClick(&edit, Qt::Key_5);
    EXPECT_EQ(edit.text(), "3.5");
}

TEST_F(CpNumericEditTest, KeyDownHandlerSeesVirtualKeysAndCanCancelThem)
{
    TCpNumericEdit edit;
    edit.setText("");
    std::vector<int> keys;
    // The key is passed by reference and setting it to 0 cancels it. The 7 is thus seen by the
    // handler but never reaches the text.
    edit.OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        if (key == '7')
            key = 0;
    };
    QTest::keyClicks(&edit, "178");
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), "18");
    // Digits arrive as their character codes, and Down is reported although it types nothing.
    EXPECT_EQ(keys, (std::vector<int>{'1', '7', '8', vk::Down}));
}

// An active form with the numeric edit and a second field under it, for
// focus to move to.
struct TEditAndNext {
    QWidget Form;
    // Created without a parent; adding them to the form's layout makes them children of Form,
    // which deletes them. No destructor is needed here.
    TCpNumericEdit* Edit = new TCpNumericEdit;
    QLineEdit* Next = new QLineEdit;

    TEditAndNext()
    {
        auto* layout = new QVBoxLayout(&Form);
        layout->addWidget(Edit);
        layout->addWidget(Next);
    }
    // Keyboard focus works only in an active window, and activation may take a while. The result
    // is false if it does not come in time, so callers must check it before they test focus.
    bool Show()
    {
        Form.show();
        Form.activateWindow();
        return QTest::qWaitForWindowActive(&Form);
    }
};

TEST_F(CpNumericEditTest, TabGoesToTheKeyDownHandlerFirst)
{
    TEditAndNext form;
    ASSERT_TRUE(form.Show());
    TCpNumericEdit* edit = form.Edit;
    QLineEdit* next = form.Next;
    edit->setFocus();
    int tabs = 0;
    bool take = true;
    // Qt normally uses Tab for moving the focus before a widget's key press handler sees it, so
    // the edit has to offer it to OnKeyDown earlier. While take is true the handler cancels the
    // key and focus stays; afterwards Tab moves on to the second field.
    edit->OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == vk::Tab) {
            ++tabs;
            if (take)
                key = 0;
        }
    };
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(tabs, 1);
    EXPECT_TRUE(edit->hasFocus());
    take = false;
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(tabs, 2);
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(CpNumericEditTest, CheckRangeOnExitPullsTheValueBack)
{
    TEditAndNext form;
    ASSERT_TRUE(form.Show());
    TCpNumericEdit* edit = form.Edit;
    QLineEdit* next = form.Next;
    int exits = 0;
    edit->OnExit = [&](QObject*) { ++exits; };
    edit->SetMin(10);
    edit->SetMax(100);
    edit->setFocus();
    edit->setText("500");
    next->setFocus();
    EXPECT_EQ(edit->text(), "500");   // CheckRange off
    EXPECT_EQ(exits, 1);
    // The text is still 500. OnExit fires with or without the check, but only now does leaving the
    // field rewrite the text to the upper limit.
    edit->SetCheckRange(true);
    edit->setFocus();
    next->setFocus();
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(exits, 2);
}

TEST_F(CpNumericEditTest, CalculatorButtonSitsAtTheRightEnd)
{
    TCpNumericEdit edit;
    edit.resize(100, 22);
    // The edit is never shown, so isVisible would be false in either state; isVisibleTo tells
    // whether the button would appear along with its parent.
    EXPECT_FALSE(edit.CalculatorButton()->isVisibleTo(&edit));
    edit.SetCalculatorVisible(true);
    EXPECT_TRUE(edit.CalculatorButton()->isVisibleTo(&edit));
    const QRect r = edit.CalculatorButton()->geometry();
    // QRect::right() is the last column inside the rectangle. The edit is 100 wide and ends at
    // column 99, so 98 leaves one pixel free at the edge; the right-to-left layout mirrors that
    // gap with left() at 1.
    EXPECT_EQ(r.right(), 98);
    EXPECT_EQ(r.width(), TCpNumericEdit::CalculatorButtonWidth);
    // The text margin has to be at least as wide as the button, or long numbers would run under
    // it.
    EXPECT_GE(edit.textMargins().right(), r.width());
    edit.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(edit.CalculatorButton()->geometry().left(), 1);
}

TEST(Monitor, WorkAreaComesFromTheScreensOrTheProvider)
{
    const QRect screenArea = MonitorWorkAreaAt(QPoint(10, 10));
    EXPECT_FALSE(screenArea.isEmpty());   // the offscreen platform has one screen
    EXPECT_EQ(MonitorWorkAreaAt(QPoint(-5000, -5000)), screenArea);   // the nearest one
    // An installed provider replaces the screens entirely. This one splits the desktop at x =
    // 1000, so that 10 and 1200 get different areas.
    SetWorkAreaProvider([](const QPoint& p) { return p.x() < 1000 ? QRect(0, 0, 1000, 700) : QRect(1000, 0, 800, 600); });
    EXPECT_EQ(MonitorWorkAreaAt(QPoint(10, 10)), QRect(0, 0, 1000, 700));
    EXPECT_EQ(MonitorWorkAreaAt(QPoint(1200, 10)), QRect(1000, 0, 800, 600));
    // The provider is global state; an empty function removes it, and without that later callers
    // would keep getting the made-up areas.
    SetWorkAreaProvider({});
    EXPECT_EQ(MonitorWorkAreaAt(QPoint(10, 10)), screenArea);
}

} // namespace
