// The touch drop-down, the number pad and the numeric edit as widgets,
// offscreen: the nested loop, its ways of closing, what reaches the content,
// the value taken on OK, Enter's range check and knob steps.
#include "host/vcl/Monitor.h"
#include "host/vcl/SysUtilsFmt.h"
#include "touch/TcCalcEdit.h"
#include "touch/TouchPopups.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>


// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace pds;
using namespace pds::host;

namespace {

// Right and Bottom lie just outside the rectangle, and the halved sum still falls inside it: a key
// from 6 to 36 gives 21.
QPoint Centre(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Sends the click to the pad widget itself, at the key's present rectangle, so the routing through
// windows is not exercised; ClickKeyThroughWindow() does that.
void ClickKey(TTcNumPad* pad, TTcNumPadArea area)
{
    QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, Centre(pad->KeyRects()[area]));
}

// Closes the edit's drop-down, as a failure, when it is still open after a
// while, so that a fault cannot hang the test.
void CloseWhenLeftOpen(QTimer& guard, TTcCalcEdit* edit)
{
    guard.setSingleShot(true);
    // The connection lives as long as the guard. Callers keep the guard on the stack around
    // PopupNumPad(), so once the nested loop has returned the timer dies and the lambda can no
    // longer run with its bare edit pointer.
    QObject::connect(&guard, &QTimer::timeout, [edit] {
        // A panel can still exist after it has closed, so Active() is checked as well.
        if (auto* panel = edit->findChild<TTcPopupPanel*>(); panel && panel->Active()) {
            ADD_FAILURE() << "the drop-down stayed open";
            panel->PopupWindow()->PostClose();
        }
    });
    guard.start(5000);
}

// Counts the presses a widget receives.
class PressCounter : public QObject {
public:
    int Presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A touch is counted here only through the mouse press that Qt may synthesise from it.
        if (e->type() == QEvent::MouseButtonPress)
            ++Presses;
        // False lets the event go on to the widget, so counting does not change how it behaves.
        return false;
    }
};

// A shown, active form with the numeric edit focused and a second control to press on. Tests open
// the drop-down through WhileOpen(), since PopupNumPad() blocks in a nested event loop until the
// drop-down closes.
class TouchForm : public testing::Test {
public:
    void SetUp() override
    {
        // The format settings are shared by the whole process. Fixing '.' and ',' makes the
        // expected texts independent of the machine's locale, and TearDown() puts the old ones
        // back.
        SavedSettings = FormatSettings();
        FormatSettings() = TFormatSettings{QLatin1Char('.'), QLatin1Char(',')};
        // Reads the member at the time of the call, so a test can change WorkArea between two
        // openings. The captured fixture pointer is also why TearDown() must clear the provider.
        SetWorkAreaProvider([this](const QPoint&) { return WorkArea; });
        Form = std::make_unique<QWidget>();
        Form->setGeometry(100, 100, 400, 300);
        Edit = new TTcCalcEdit(Form.get());
        Edit->setGeometry(20, 20, 120, 22);
        Other = new QLineEdit(Form.get());
        Other->setGeometry(20, 200, 120, 22);
        Other->installEventFilter(&OtherPresses);
        Form->show();
        Form->activateWindow();
        // Focus takes effect only in an active window, so this wait comes before setFocus(). A
        // failed assertion here skips the test body, while TearDown() still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Edit->setFocus();
        ASSERT_TRUE(Edit->hasFocus());
    }

    void TearDown() override
    {
        // The widgets go first, while the settings and the work area they were tested with are
        // still in place. A test that has already destroyed the form leaves a null pointer, for
        // which reset() does nothing.
        Form.reset();
        SetWorkAreaProvider({});
        FormatSettings() = SavedSettings;
    }

    // Opens the edit's pad and runs `act` inside its loop. A drop-down that
    // `act` leaves open is closed after a while so a fault cannot hang.
    void WhileOpen(const std::function<void(TTcNumPad* pad, TTcPopupPanel* panel)>& act)
    {
        // Shows whether the callback got as far as `act`. A failed ASSERT inside the lambda leaves
        // just the lambda, not the test, so without this flag a pad that never opened could pass
        // unnoticed.
        bool ran = false;
        // Queued before the drop-down opens, because PopupNumPad() does not return until it has
        // closed; the timer fires inside that nested loop. With Edit as the context object the
        // call is dropped if the edit is destroyed first. The captured locals stay alive because
        // this function is blocked meanwhile.
        QTimer::singleShot(0, Edit, [&] {
            auto* panel = Edit->findChild<TTcPopupPanel*>();
            auto* pad = Edit->findChild<TTcNumPad*>();
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(pad, nullptr);
            ASSERT_TRUE(panel->Active());
            ran = true;
            act(pad, panel);
        });
        QTimer guard;
        CloseWhenLeftOpen(guard, Edit);
        Edit->PopupNumPad();
        EXPECT_TRUE(ran);
    }

    TFormatSettings SavedSettings;
    QRect WorkArea{0, 0, 1280, 1024};
    std::unique_ptr<QWidget> Form;
    // Edit and Other are children of Form, which deletes them; both pointers dangle once Form has
    // been reset.
    TTcCalcEdit* Edit = nullptr;
    QLineEdit* Other = nullptr;
    PressCounter OtherPresses;
};

TEST_F(TouchForm, OkWritesThePadsValueIntoTheEdit)
{
    Edit->SetValue(5);
    WhileOpen([](TTcNumPad* pad, TTcPopupPanel*) {
        // The pad starts with the edit's value, and the first digit replaces it: 1, 2, point, 5
        // give 12.5, then "+/-" makes it -12.5.
        EXPECT_EQ(pad->Value(), 5);
        for (const auto a : {ccBtn1, ccBtn2, ccDecimal, ccBtn5, ccMinus})
            ClickKey(pad, a);
        EXPECT_EQ(pad->DisplayText(), "-12.5");
        ClickKey(pad, ccSet);
    });
    EXPECT_EQ(Edit->text(), "-12.5");
    EXPECT_EQ(Edit->Value(), -12.5);
    // The panel and the pad lived for this drop-down only.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Edit->findChild<TTcPopupPanel*>(), nullptr);
    EXPECT_EQ(Edit->findChild<TTcNumPad*>(), nullptr);
}

TEST_F(TouchForm, KeysTypedWhileOpenReachThePad)
{
    Edit->SetValue(7);
    // The keys are aimed at the edit, which keeps the focus, yet they end up in the pad. The 3
    // replaces the 7 taken from the edit, then 4, the point and a keypad 2 give 34.2.
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        QTest::keyClicks(Edit, "34");
        QTest::keyClick(Edit, Qt::Key_Period);
        QTest::keyClick(Edit, Qt::Key_2, Qt::KeypadModifier);
        EXPECT_EQ(pad->DisplayText(), "34.2");
        EXPECT_EQ(Edit->text(), "7");   // the edit itself got none of them
        // Sent to the form instead of the edit: keys for either one are passed to the pad while it
        // is open, and Return accepts.
        QTest::keyClick(Form.get(), Qt::Key_Return);
    });
    EXPECT_EQ(Edit->Value(), 34.2);
}

TEST_F(TouchForm, EqualsKeyAcceptsAndCClears)
{
    Edit->SetValue(7);
    WhileOpen([this](TTcNumPad*, TTcPopupPanel*) {
        // 99 is typed, "c" clears it to 0 and 4 starts again, so accepting gives 4 and not 994.
        QTest::keyClicks(Edit, "99c4");
        QTest::keyClick(Edit, Qt::Key_Equal);
    });
    EXPECT_EQ(Edit->Value(), 4);
}

TEST_F(TouchForm, OutsidePressClosesWithoutAcceptingAndIsNotDelivered)
{
    Edit->SetValue(5);
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        // Makes the pad's number differ from the edit's 5. If closing accepted the value, the edit
        // would hold 9 afterwards.
        ClickKey(pad, ccBtn9);
        QTest::mouseClick(Other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    });
    EXPECT_EQ(Edit->Value(), 5);
    // The press is used up by closing the drop-down; it neither reaches the other control nor
    // moves the focus to it.
    EXPECT_EQ(OtherPresses.Presses, 0);
    EXPECT_TRUE(Edit->hasFocus());
    // Once closed, presses reach the other control again.
    QTest::mouseClick(Other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(OtherPresses.Presses, 1);
}

TEST_F(TouchForm, PressOnTheEditItselfClosesTheDropDown)
{
    Edit->SetValue(5);
    // The edit owns the drop-down, but a press on it counts as an outside press: the 9 is dropped
    // and 5 stays.
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        ClickKey(pad, ccBtn9);
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    });
    EXPECT_EQ(Edit->Value(), 5);
}

TEST_F(TouchForm, EscAltAndDeactivationCloseWithoutAccepting)
{
    // Each entry is one way to lose the drop-down from outside. The deactivation events are sent
    // by hand, so the cases do not depend on another window or application really taking over.
    const struct {
        const char* Name;
        std::function<void(TouchForm&)> Act;
    } cases[] = {
        {"Esc", [](TouchForm& t) { QTest::keyClick(t.Edit, Qt::Key_Escape); }},
        {"Alt", [](TouchForm& t) { QTest::keyClick(t.Edit, Qt::Key_Alt, Qt::AltModifier); }},
        {"form deactivated",
         [](TouchForm& t) {
             // An event on the stack is fine here because sendEvent() has finished with it when it
             // returns.
             QEvent e(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(t.Form.get(), &e);
         }},
        {"form closed", [](TouchForm& t) { t.Form->close(); }},
        {"application inactive",
         [](TouchForm&) {
             QApplicationStateChangeEvent e(Qt::ApplicationInactive);
             QCoreApplication::sendEvent(qApp, &e);
         }},
    };
    for (const auto& c : cases) {
        Edit->SetValue(5);
        WhileOpen([&](TTcNumPad* pad, TTcPopupPanel*) {
            ClickKey(pad, ccBtn8);
            c.Act(*this);
        });
        EXPECT_EQ(Edit->Value(), 5) << c.Name;
        // Closing the form hid it, so it is shown, activated and focused again before the next
        // case; the other cases pass through the same steps without harm.
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Edit->setFocus();
    }
}

TEST_F(TouchForm, FormDestroyedWhileOpen)
{
    // Deletes the edit, the panel and the pad while PopupNumPad() is still on the call stack. The
    // nested loop has to end and unwind without touching them; after that WhileOpen() uses nothing
    // but its own locals.
    WhileOpen([this](TTcNumPad*, TTcPopupPanel*) { Form.reset(); });
    EXPECT_EQ(Form, nullptr);
    QCoreApplication::sendPostedEvents();
    // Asks for deferred deletions by type, so that an event left over for a destroyed object shows
    // up in this test and not in a later one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TouchForm, OwnerFormKeepsActivationAndFocusedControl)
{
    WhileOpen([this](TTcNumPad*, TTcPopupPanel* panel) {
        TTcPopup* popup = panel->PopupWindow();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        // The popup is visible but must not become the active window: the form keeps its active
        // look and the edit its focus, which is what lets keys typed at the edit be handed to the
        // pad.
        EXPECT_TRUE(Form->isActiveWindow());
        EXPECT_FALSE(popup->isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), Edit);
        EXPECT_EQ(QGuiApplication::focusWindow(), Form->windowHandle());
        QTest::keyClick(Edit, Qt::Key_Escape);
    });
    EXPECT_EQ(QApplication::focusWidget(), Edit);
    EXPECT_TRUE(Form->isActiveWindow());
}

TEST_F(TouchForm, DropDownIsRightAlignedUnderTheEditOrAboveIt)
{
    QRect placed;
    // Opens the drop-down afresh for each measurement, because its place depends on the work area
    // and layout direction at the time it opens.
    auto measure = [&] {
        WhileOpen([&](TTcNumPad*, TTcPopupPanel* panel) {
            placed = panel->PopupWindow()->geometry();
            QTest::keyClick(Edit, Qt::Key_Escape);
        });
    };
    Form->move(100, 500);   // room above the edit as well
    const QPoint topLeft = Edit->mapToGlobal(QPoint(0, 0));
    measure();
    // Left plus width, not QRect::right(), which is the last column inside and so one less.
    EXPECT_EQ(placed.left() + placed.width(), topLeft.x() + Edit->width());
    EXPECT_EQ(placed.top(), topLeft.y() + Edit->height());

    // No room below: above the edit.
    WorkArea = QRect(0, 0, 1280, topLeft.y() + Edit->height() + 10);
    // The work area now ends 10 pixels below the edit, too little for the pad, while about 500
    // pixels remain above it.
    measure();
    EXPECT_EQ(placed.top() + placed.height(), topLeft.y());

    // Right-to-left: left edges lined up.
    WorkArea = QRect(0, 0, 1280, 1024);
    // The edit inherits the direction from the form, and the right alignment turns into a left
    // one.
    Form->setLayoutDirection(Qt::RightToLeft);
    measure();
    EXPECT_EQ(placed.left(), Edit->mapToGlobal(QPoint(0, 0)).x());
}

TEST_F(TouchForm, PanelRules)
{
    // A panel of our own with one child to show.
    auto* panel = new TTcPopupPanel(Form.get());
    auto* content = new QLineEdit(panel);
    content->resize(80, 20);
    panel->SetAutoSize(true);
    std::vector<std::string> events;
    // Both start as true, the wrong answer, so the checks below also fail if a callback never
    // runs.
    bool secondWhileOpen = true;
    bool secondFromOnClose = true;
    panel->OnPopup = [&](QObject*) { events.push_back("popup"); };
    panel->OnClose = [&](QObject*) {
        events.push_back("close");
        // Tries to open the panel again from its own close handler. This has to be refused, as the
        // first opening is not finished until OnClose has returned.
        secondFromOnClose = panel->Popup(Edit);
    };
    // Runs inside the loop of the Popup() call below. While open, the content belongs to the popup
    // window and is the target of the input; a second Popup() is refused without disturbing the
    // first.
    QTimer::singleShot(0, panel, [&] {
        EXPECT_EQ(content->parentWidget(), panel->PopupWindow());
        EXPECT_EQ(panel->PopupWindow()->Target(), content);
        secondWhileOpen = panel->Popup(Edit);
        panel->Close();
    });
    // Blocks until Close() is called from the timer above, and returns true because the panel did
    // open.
    EXPECT_TRUE(panel->Popup(Edit));
    // The content sits inside the popup frame, the border width and the
    // frame once more; the panel takes its size from it.
    EXPECT_EQ(content->pos(), QPoint(6, 6));
    // 6 pixels on each side of the 80 x 20 content: 80 + 12 = 92 and 20 + 12 = 32.
    EXPECT_EQ(panel->size(), QSize(92, 32));
    EXPECT_FALSE(secondWhileOpen);
    EXPECT_FALSE(secondFromOnClose);   // still open while OnClose runs
    EXPECT_EQ(events, (std::vector<std::string>{"popup", "close"}));
    EXPECT_FALSE(panel->Active());
    EXPECT_EQ(content->parentWidget(), panel);   // the content came back
    panel->Close();                               // closed: nothing happens
    EXPECT_FALSE(panel->Active());

    // At an offset from the control's corner.
    QRect placed;
    QTimer::singleShot(0, panel, [&] {
        placed = panel->PopupWindow()->geometry();
        panel->Close();
    });
    // The offset counts from the control's top left corner, so neither its height nor the
    // alignment matters.
    EXPECT_TRUE(panel->Popup(Edit, 10, 5));
    EXPECT_EQ(placed.topLeft(), Edit->mapToGlobal(QPoint(10, 5)));
}

TEST_F(TouchForm, AcceptedValueIsRoundedAndClampedLikeEntersCheck)
{
    // Rounding comes with IntegersOnly and sends halves to the even neighbour: 7.5 becomes 8, 6.5
    // becomes 6. Then the range applies, so 123.6 ends at 100. Min and Max both 0 mean that there
    // is no range, which is why -1234.5 stands.
    const struct {
        bool IntegersOnly;
        double Min, Max;
        const char* Keys;   // digits, '.', '-' for "+/-"
        double Expected;
    } cases[] = {
        {true, 0, 100, "123.6", 100},
        {true, 0, 100, "7.5", 8},
        {true, 0, 100, "6.5", 6},
        {true, 0, 0, "6.5", 6},            // no range, still integers
        {false, 10, 100, "5", 10},
        {false, 10, 100, "-50", 10},
        {false, 10, 100, "55.25", 55.25},
        {false, 0, 0, "-1234.5", -1234.5},  // no range: as given
    };
    for (const auto& c : cases) {
        Edit->SetIntegersOnly(c.IntegersOnly);
        Edit->SetMin(c.Min);
        Edit->SetMax(c.Max);
        // 50 is none of the expected results, so a value that was not accepted cannot pass for
        // one.
        Edit->SetValue(50);
        WhileOpen([&](TTcNumPad* pad, TTcPopupPanel*) {
            // Digits are cast straight to key areas, which relies on ccBtn0 to ccBtn9 having the
            // values 0 to 9. For "-1234.5" the sign comes first: it turns the 50 taken from the
            // edit negative, and the 1 then starts a new number that keeps the sign.
            for (const char* k = c.Keys; *k; ++k) {
                if (*k >= '0' && *k <= '9')
                    ClickKey(pad, TTcNumPadArea(*k - '0'));
                else if (*k == '.')
                    ClickKey(pad, ccDecimal);
                else if (*k == '-')
                    ClickKey(pad, ccMinus);
            }
            ClickKey(pad, ccSet);
        });
        EXPECT_EQ(Edit->Value(), c.Expected) << c.Keys << " in " << c.Min << ".." << c.Max;
    }
}

TEST_F(TouchForm, EnterPullsAValueOutsideTheRangeBack)
{
    // The second part of the format shows negative numbers in parentheses, so the text "(20)" is
    // read as -20 and pulled up to 10. "1,500" is read with its thousands separator and pulled
    // down to 100, and an empty text ends at the minimum.
    Edit->SetDisplayFormat(",0;(,0)");
    Edit->SetMin(10);
    Edit->SetMax(100);
    const struct {
        const char* Text;
        const char* After;
    } cases[] = {{"5", "10"}, {"50", "50"}, {"1,500", "100"}, {"(20)", "10"}, {"", "10"}, {"100", "100"}};
    for (const auto& c : cases) {
        Edit->setText(QString::fromLatin1(c.Text));
        QTest::keyClick(Edit, Qt::Key_Return);
        EXPECT_EQ(Edit->text(), QString::fromLatin1(c.After)) << c.Text;
    }
    // The range-error handler decides what stands.
    Edit->OnRangeError = [](QObject*, double, double& standing) { standing = 42; };
    Edit->setText("500");
    QTest::keyClick(Edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Edit->text(), "42");
    // The key goes on to the key-down handler afterwards.
    int seen = 0;
    // The handler gets the host's virtual key code, not the Qt key, hence the comparison with
    // vk::Return.
    Edit->OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) { seen = key; };
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_EQ(seen, vk::Return);
}

TEST_F(TouchForm, KnobEventsStepTheValue)
{
    constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
    // The result is start + steps x step value, then the range: 90 + 5 x 5 = 115 is cut to 100,
    // and 5 - 3 = 2 is raised to 4. Both limits at 0 mean no range, so 13 stands. An edit that is
    // not knob aware keeps its value.
    const struct {
        double Start;
        std::int64_t Steps;
        int StepValue;
        bool Aware;
        double Min, Max;
        double Expected;
    } cases[] = {
        {10, 3, 1, true, 0, 0, 13},
        {10, -2, 5, true, 0, 0, 0},
        {10, 3, 1, false, 0, 0, 10},
        {90, 5, 5, true, 0, 100, 100},
        {5, -3, 1, true, 4, 100, 4},
        {0, Big, 1000, true, -50, 50, 50},   // a product past the 64-bit range saturates, then clamps
        {0, -Big, 1000, true, -50, 50, -50},
    };
    for (const auto& c : cases) {
        Edit->SetMin(c.Min);
        Edit->SetMax(c.Max);
        Edit->SetKnobAware(c.Aware);
        Edit->SetKnobStepValue(c.StepValue);
        Edit->SetValue(c.Start);
        TTcKnobEvent e(c.Steps);
        QCoreApplication::sendEvent(Edit, &e);
        EXPECT_EQ(Edit->Value(), c.Expected) << c.Start << " + " << c.Steps << " x " << c.StepValue;
    }
    // Posted like the device's message.
    Edit->SetMin(0);
    Edit->SetMax(0);
    Edit->SetKnobAware(true);
    Edit->SetKnobStepValue(1);
    Edit->SetValue(1);
    // The event is on the heap because postEvent() takes ownership of it, unlike sendEvent()
    // above. It is delivered by the next line, which handles this one event type for the edit and
    // nothing else.
    QCoreApplication::postEvent(Edit, new TTcKnobEvent(2));
    QCoreApplication::sendPostedEvents(Edit, TcKnobEventType);
    EXPECT_EQ(Edit->Value(), 3);
}

TEST_F(TouchForm, AutoPopupHidesTheButtonAndEveryClickOpensThePad)
{
    EXPECT_TRUE(Edit->CalculatorVisible());
    Edit->SetAutoPopup(true);
    EXPECT_FALSE(Edit->CalculatorVisible());
    EXPECT_FALSE(Edit->CalculatorButton()->isVisible());
    int opened = 0;
    // Two rounds, because the state left by the first opening must not stop the second click from
    // opening the pad again.
    for (int i = 0; i < 2; ++i) {
        // Set up before the click, since the click itself does not return until the drop-down it
        // opened has closed.
        QTimer::singleShot(0, Edit, [&] {
            if (auto* panel = Edit->findChild<TTcPopupPanel*>(); panel && panel->Active()) {
                ++opened;
                QTest::keyClick(Edit, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }
    EXPECT_EQ(opened, 2);
    Edit->SetAutoPopup(false);
    // Switching AutoPopup on cleared CalculatorVisible for good; switching it off leaves the
    // button to the caller.
    EXPECT_FALSE(Edit->CalculatorVisible());   // the button does not come back
    // Without AutoPopup a click only places the caret.
    QTimer::singleShot(0, Edit, [&] {
        if (auto* panel = Edit->findChild<TTcPopupPanel*>(); panel && panel->Active()) {
            ++opened;
            QTest::keyClick(Edit, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // No nested loop ran this time, so the timer is still pending. It must fire now, both to make
    // the check below mean something and because it refers to a local variable.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 2);
}

TEST_F(TouchForm, CalculatorButtonOpensThePad)
{
    QToolButton* button = Edit->CalculatorButton();
    // A hidden button would make the click below pointless, so the test stops here in that case.
    ASSERT_TRUE(button->isVisible());
    // The button sits one pixel further out, on the edit's frame.
    EXPECT_EQ(button->geometry().right(), Edit->width() - 1);
    bool opened = false;
    QTimer::singleShot(0, Edit, [&] {
        if (auto* panel = Edit->findChild<TTcPopupPanel*>(); panel && panel->Active()) {
            opened = true;
            QTest::keyClick(Edit, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(opened);
}

TEST_F(TouchForm, PadTakesTheEditsSettings)
{
    Edit->SetButtonWidth(30);
    Edit->SetFrameStyle(fsFlatBold);
    Edit->SetFrameColor(clRed);
    Edit->SetColor(clYellow);
    Edit->CalculatorColors().SetColor(TCpCalculatorColors::CommandBtns, clLime);
    Edit->SetValue(-8);
    Edit->SetAutoSelect(true);
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        // 4 x 30 + 20 + 4 = 144 and 5 x 30 + 24 + 4 = 178: the keys, the gaps of 4 between and
        // around them, and the frame on both sides.
        EXPECT_EQ(pad->size(), QSize(144, 178));   // keys of 30 inside a frame of 2
        EXPECT_EQ(pad->BorderOuter(), fsFlat);   // fsFlatBold, even with the frame hidden
        EXPECT_EQ(pad->FlatColor(), clRed);
        EXPECT_EQ(pad->Color(), clYellow);
        EXPECT_EQ(pad->CalculatorColors().CommandBtns(), clLime);
        // Just the command keys were coloured on the edit, so the number keys still have their
        // default.
        EXPECT_EQ(pad->CalculatorColors().NumberBtns(), clBtnFace);
        EXPECT_EQ(pad->Value(), -8);
        EXPECT_FALSE(pad->ThemeAware());
        EXPECT_FALSE(Edit->AutoSelect());   // off while open
        QTest::keyClick(Edit, Qt::Key_Escape);
    });
    // Closing with Esc has to restore the setting too, not just accepting a value.
    EXPECT_TRUE(Edit->AutoSelect());
    EXPECT_EQ(Edit->Value(), -8);

    // A plain frame that is not visible leaves the pad's own.
    Edit->SetFrameStyle(fsFlat);
    // The same fsFlat style is tried twice: hidden, it leaves the pad sunken; made visible below,
    // it is passed on.
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        EXPECT_EQ(pad->BorderOuter(), fsLowered);
        QTest::keyClick(Edit, Qt::Key_Escape);
    });
    Edit->SetFrameVisible(true);
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        EXPECT_EQ(pad->BorderOuter(), fsFlat);
        QTest::keyClick(Edit, Qt::Key_Escape);
    });
}

// Presses as the window system delivers them (through the windows, with
// modal blocking), not sent to a widget directly.
void ClickKeyThroughWindow(TTcNumPad* pad, TTcNumPadArea area)
{
    // While the drop-down is open this is the popup window, not the form. It has to be on screen
    // already, because a window handle exists only once the native window was created.
    QWidget* window = pad->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      pad->mapTo(window, Centre(pad->KeyRects()[area])));
}

TEST_F(TouchForm, PressesThroughTheWindowSystem)
{
    Edit->SetValue(5);
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        ClickKeyThroughWindow(pad, ccBtn6);
        EXPECT_EQ(pad->DisplayText(), "6.");
        // Other is a direct child of the form, so its geometry is already in the coordinates of
        // the form's window.
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, Qt::NoModifier, Other->geometry().center());
    });
    EXPECT_EQ(Edit->Value(), 5);
    EXPECT_EQ(OtherPresses.Presses, 0);
    // Opened a second time to show that the real window path can also accept: 6 replaces the 5
    // taken from the edit, and OK writes it back.
    WhileOpen([](TTcNumPad* pad, TTcPopupPanel*) {
        ClickKeyThroughWindow(pad, ccBtn6);
        ClickKeyThroughWindow(pad, ccSet);
    });
    EXPECT_EQ(Edit->Value(), 6);

    // A finger on another control closes it as well.
    static QPointingDevice* touchScreen = QTest::createTouchDevice();
    WhileOpen([this](TTcNumPad* pad, TTcPopupPanel*) {
        ClickKeyThroughWindow(pad, ccBtn1);
        // The temporary touch sequence is sent when it is destroyed at the end of the statement,
        // so press and release arrive as two separate events, the release after the press has
        // already acted on the drop-down.
        QTest::touchEvent(Form->windowHandle(), touchScreen).press(0, Other->geometry().center());
        QTest::touchEvent(Form->windowHandle(), touchScreen).release(0, Other->geometry().center());
    });
    EXPECT_EQ(Edit->Value(), 6);
    // Also covers the mouse press that Qt could synthesise from the touch: the other control sees
    // neither.
    EXPECT_EQ(OtherPresses.Presses, 0);
}

TEST(CalcEdit, WorksInsideAModalDialog)
{
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings{QLatin1Char('.'), QLatin1Char(',')};
    QDialog dialog;
    dialog.setGeometry(200, 200, 300, 200);
    auto* edit = new TTcCalcEdit(&dialog);
    edit->setGeometry(10, 10, 100, 22);
    edit->SetValue(1);
    // Two timers for two nested loops: this one fires inside dialog.exec(), and the inner one
    // inside the drop-down's loop that PopupNumPad() starts from there.
    QTimer::singleShot(0, &dialog, [&] {
        edit->setFocus();
        QTimer::singleShot(0, edit, [&] {
            auto* pad = edit->findChild<TTcNumPad*>();
            ASSERT_NE(pad, nullptr);
            // Clicks go through the window on purpose. A modal dialog blocks input to other
            // windows, and the popup must be exempt from that; clicks sent straight to the pad
            // would not show it.
            ClickKeyThroughWindow(pad, ccBtn4);
            ClickKeyThroughWindow(pad, ccBtn2);
            ClickKeyThroughWindow(pad, ccSet);
        });
        QTimer guard;
        CloseWhenLeftOpen(guard, edit);
        edit->PopupNumPad();
        // Reached after the drop-down has closed, and ends the dialog's own loop so that exec()
        // returns.
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(edit->Value(), 42);
    FormatSettings() = saved;
}

TEST(CalcEdit, WithoutAParentNothingDropsDown)
{
    TTcCalcEdit edit;
    edit.SetValue(3);
    edit.SetAutoSelect(true);
    edit.PopupNumPad();   // returns at once
    EXPECT_EQ(edit.findChild<TTcPopupPanel*>(), nullptr);
    EXPECT_EQ(edit.Value(), 3);
    // Opening the pad switches AutoSelect off for a while; returning early must not leave it that
    // way.
    EXPECT_TRUE(edit.AutoSelect());
}

// ---- the pad alone ----------------------------------------------------------------

void SendMouse(TTcNumPad& pad, QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
{
    // A move is caused by no button, so Qt expects NoButton there. `held` is the state after the
    // event: the left button for a press, none for a release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, pad.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&pad, &e);
}

TEST(NumPad, PressSlideRelease)
{
    TTcNumPad pad;
    const TTcNumPadRects r = pad.KeyRects();
    int clicks = 0;
    pad.OnClick = [&](QObject*) { ++clicks; };

    // Pressed on 7, slid onto 8 and released: nothing.
    SendMouse(pad, QEvent::MouseButtonPress, Centre(r[ccBtn7]), Qt::LeftButton);
    EXPECT_EQ(pad.PressedArea(), ccBtn7);
    SendMouse(pad, QEvent::MouseMove, Centre(r[ccBtn8]), Qt::LeftButton);
    EXPECT_EQ(pad.OverArea(), ccBtn8);
    SendMouse(pad, QEvent::MouseButtonRelease, Centre(r[ccBtn8]), Qt::NoButton);
    EXPECT_EQ(pad.DisplayText(), "0.");
    // The display area doubles as "no key": it is what PressedArea() gives when nothing is held.
    EXPECT_EQ(pad.PressedArea(), ccValue);
    EXPECT_EQ(clicks, 0);

    // Slid back onto 7 and released: 7.
    SendMouse(pad, QEvent::MouseButtonPress, Centre(r[ccBtn7]), Qt::LeftButton);
    // Leaving the key does not cancel the press; what counts is the key under the pointer on
    // release.
    SendMouse(pad, QEvent::MouseMove, Centre(r[ccBtn8]), Qt::LeftButton);
    SendMouse(pad, QEvent::MouseMove, Centre(r[ccBtn7]), Qt::LeftButton);
    SendMouse(pad, QEvent::MouseButtonRelease, Centre(r[ccBtn7]), Qt::NoButton);
    EXPECT_EQ(pad.DisplayText(), "7.");
    EXPECT_EQ(clicks, 1);

    // Released over the display or outside the pad: nothing.
    SendMouse(pad, QEvent::MouseButtonPress, Centre(r[ccBtn5]), Qt::LeftButton);
    SendMouse(pad, QEvent::MouseButtonRelease, Centre(r[ccValue]), Qt::NoButton);
    SendMouse(pad, QEvent::MouseButtonPress, Centre(r[ccBtn5]), Qt::LeftButton);
    SendMouse(pad, QEvent::MouseButtonRelease, QPoint(-20, -20), Qt::NoButton);
    EXPECT_EQ(pad.DisplayText(), "7.");

    // A quick second press counts as a press of its own.
    SendMouse(pad, QEvent::MouseButtonPress, Centre(r[ccBtn3]), Qt::LeftButton);
    SendMouse(pad, QEvent::MouseButtonRelease, Centre(r[ccBtn3]), Qt::NoButton);
    // Qt sends a quick second press as a double click in place of a press. Ignoring that type
    // would lose the second 3 and show "73." instead of "733.".
    SendMouse(pad, QEvent::MouseButtonDblClick, Centre(r[ccBtn3]), Qt::LeftButton);
    SendMouse(pad, QEvent::MouseButtonRelease, Centre(r[ccBtn3]), Qt::NoButton);
    EXPECT_EQ(pad.DisplayText(), "733.");
}

TEST(NumPad, OkKeyEnterAndEqualsFireTheSetEvent)
{
    TTcNumPad pad;
    int sets = 0;
    pad.OnSetBtnClick = [&](QObject*) { ++sets; };
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, Centre(pad.KeyRects()[ccSet]));
    QTest::keyClick(&pad, Qt::Key_Return);
    QTest::keyClick(&pad, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&pad, Qt::Key_Equal);
    QTest::keyClick(&pad, Qt::Key_Plus, Qt::ShiftModifier);
    // One for each of the ways above: the OK key, Return, the keypad's Enter, "=" and "+" typed
    // with Shift.
    EXPECT_EQ(sets, 5);
    // The key-down handler may cancel a key.
    pad.OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) { key = 0; };
    QTest::keyClick(&pad, Qt::Key_Return);
    QTest::keyClick(&pad, Qt::Key_4);
    EXPECT_EQ(sets, 5);
    EXPECT_EQ(pad.DisplayText(), "0.");
}

TEST(NumPad, TypedKeysBuildTheNumber)
{
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
    };
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // The point and the minus sign are tried from the main keys and from the keypad. Delete is no
    // key of the pad, so 1, Delete, 5 gives 15 with either modifier.
    const struct {
        std::vector<TKey> Keys;
        const char* Display;
    } cases[] = {
        {{{Qt::Key_1, pad}, {Qt::Key_Period, pad}, {Qt::Key_5, pad}}, "1.5"},
        {{{Qt::Key_1, {}}, {Qt::Key_Period, {}}, {Qt::Key_2, {}}}, "1.2"},
        {{{Qt::Key_3, {}}, {Qt::Key_Minus, {}}}, "-3."},
        {{{Qt::Key_3, {}}, {Qt::Key_Minus, pad}}, "-3."},
        {{{Qt::Key_3, {}}, {Qt::Key_C, {}}, {Qt::Key_4, {}}}, "4."},
        // The keypad's point key with Num Lock off is Delete: no point.
        {{{Qt::Key_1, {}}, {Qt::Key_Delete, pad}, {Qt::Key_5, {}}}, "15."},
        {{{Qt::Key_1, {}}, {Qt::Key_Delete, {}}, {Qt::Key_5, {}}}, "15."},
    };
    for (const auto& c : cases) {
        // A new pad for each case, so no digits carry over.
        TTcNumPad numPad;
        for (const TKey& k : c.Keys)
            QTest::keyClick(&numPad, k.Key, k.Mods);
        EXPECT_EQ(numPad.DisplayText(), QString::fromLatin1(c.Display)) << c.Display;
    }
}

// The back key and Backspace take the last typed digit back.
TEST(NumPad, BackKeyAndBackspaceTakeTheLastDigitBack)
{
    TTcNumPad pad;
    pad.show();
    // 123 loses its 3 to the pad's back key and its 2 to the keyboard's Backspace, which shows
    // that both do the same thing.
    QTest::keyClicks(&pad, "123");
    const TRect back = pad.KeyRects()[ccBack];
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier,
                      QPoint((back.Left + back.Right) / 2, (back.Top + back.Bottom) / 2));
    EXPECT_EQ(pad.Value(), 12);
    QTest::keyClick(&pad, Qt::Key_Backspace);
    EXPECT_EQ(pad.Value(), 1);
    EXPECT_EQ(TcNumPadCaption(ccBack), QString::fromUtf8("\u2190"));
}

TEST(NumPad, AutoSizeFollowsTheFontOrTheButtonWidth)
{
    // The keys' area and the sunken frame, 2 pixels on each side.
    TTcNumPad pad;
    // Without a button width a key is as high as a character plus 12 pixels. Across there are 4
    // keys and 5 gaps of 4, down 5 rows and 6 gaps, plus 2 pixels of frame on each side.
    const int k = pad.CharSize().Y + 12;
    EXPECT_EQ(pad.size(), QSize(4 * k + 20 + 4, 5 * k + 24 + 4));
    pad.SetButtonWidth(30);
    EXPECT_EQ(pad.size(), QSize(144, 178));
    pad.resize(60, 60);   // not smaller than the automatic size
    EXPECT_EQ(pad.size(), QSize(144, 178));
    // With the automatic size the keys are square, of the button width, and
    // keep 4 pixels from the frame on every side.
    const TTcNumPadRects keys = pad.KeyRects();
    EXPECT_EQ(keys[ccBtn5].Width(), 30);
    EXPECT_EQ(keys[ccBtn5].Height(), 30);
    EXPECT_EQ(keys[ccBtn7].Left, 2 + 4);
    EXPECT_EQ(keys[ccValue].Top, 2 + 4);
    EXPECT_EQ(keys[ccValue].Right, 144 - 2 - 4);
    EXPECT_EQ(keys[ccSet].Bottom, 178 - 2 - 4);
    // A larger font makes a larger pad.
    pad.SetButtonWidth(0);
    // A button width of 0 hands the size back to the font, so the pad can grow with it again.
    QFont f = pad.font();
    f.setPixelSize(30);
    pad.setFont(f);
    EXPECT_GT(pad.width(), 4 * k + 20 + 4);
    EXPECT_EQ(pad.width(), 4 * (pad.CharSize().Y + 12) + 20 + 4);
}

TEST(NumPad, ColoursSetRepaintAndIgnoreBadIndexes)
{
    TTcNumPad pad;
    // A reference into the pad, kept for the whole test: the later checks through it show that
    // assigning colours changes this object's contents and does not replace the object.
    TTcNumPadColors& colors = pad.CalculatorColors();
    EXPECT_EQ(colors.NumberFont(), clWindowText);
    EXPECT_EQ(colors.Display(), clWindow);
    // The valid indexes are 0 to 7. Reading outside them gives clNone, and writing there must not
    // spill into a neighbour.
    EXPECT_EQ(colors.GetColor(8), clNone);
    EXPECT_EQ(colors.GetColor(-1), clNone);
    colors.SetColor(8, clRed);   // stores nothing
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(colors.GetColor(i), clRed);
    TCpCalculatorColors pack;
    pack.SetColor(TCpCalculatorColors::OperatorBtns, clAqua);
    colors.Assign(pack);
    EXPECT_EQ(colors.OperatorBtns(), clAqua);
    TTcNumPadColors other;
    other.SetNumberBtns(clYellow);
    pad.SetCalculatorColors(other);
    EXPECT_EQ(colors.NumberBtns(), clYellow);
    // The aqua set before is gone, so the whole set was taken over and not just the colour that
    // differs.
    EXPECT_EQ(colors.OperatorBtns(), clBtnFace);
}

TEST(NumPad, PaintingShowsColoursPressedKeyAndFocus)
{
    TTcNumPad pad;
    pad.SetButtonWidth(30);
    const TTcNumPadRects r = pad.KeyRects();
    pad.CalculatorColors().SetNumberBtns(clYellow);
    pad.CalculatorColors().SetCommandBtns(clLime);
    const QImage up = pad.RenderImage();
    // 4 pixels in from the corner is past the key's edge and clear of its centred caption, so the
    // sample is the plain face colour.
    EXPECT_EQ(FromQColor(up.pixelColor(r[ccBtn5].Left + 4, r[ccBtn5].Top + 4)), clYellow);
    EXPECT_EQ(FromQColor(up.pixelColor(r[ccSet].Left + 4, r[ccSet].Top + 4)), clLime);
    EXPECT_EQ(FromQColor(up.pixelColor(r[ccMinus].Left + 4, r[ccMinus].Top + 4)), ColorToRGB(clBtnFace));

    // Held down: the pressed look differs from the raised one.
    SendMouse(pad, QEvent::MouseButtonPress, Centre(r[ccBtn5]), Qt::LeftButton);
    const QImage down = pad.RenderImage();
    // Both pictures are cut down to the key, so a change elsewhere on the pad cannot make them
    // differ.
    const QImage keyUp = up.copy(r[ccBtn5].Left, r[ccBtn5].Top, r[ccBtn5].Width(), r[ccBtn5].Height());
    const QImage keyDown = down.copy(r[ccBtn5].Left, r[ccBtn5].Top, r[ccBtn5].Width(), r[ccBtn5].Height());
    EXPECT_NE(keyUp, keyDown);
    SendMouse(pad, QEvent::MouseButtonRelease, Centre(r[ccBtn5]), Qt::NoButton);

    // The display's text in the display colour, right-aligned.
    pad.Clear();
    pad.CalculatorColors().SetDisplayFont(clRed);
    const QImage shown = pad.RenderImage();
    // The display runs from 6 to 138 here. The short "0." has to leave red pixels in its last 30
    // columns and none in its first 60, which proves the alignment.
    bool redAtRight = false;
    bool redAtLeft = false;
    for (int y = r[ccValue].Top; y < r[ccValue].Bottom; ++y) {
        for (int x = r[ccValue].Right - 30; x < r[ccValue].Right; ++x)
            redAtRight |= FromQColor(shown.pixelColor(x, y)) == clRed;
        for (int x = r[ccValue].Left; x < r[ccValue].Left + 60; ++x)
            redAtLeft |= FromQColor(shown.pixelColor(x, y)) == clRed;
    }
    EXPECT_TRUE(redAtRight);
    EXPECT_FALSE(redAtLeft);

    // A long number stays inside the display's frame.
    pad.SetValue(-1.23456789012345e300);
    const QImage longText = pad.RenderImage();
    // Right-aligned text that is too long would run out on the left, so the columns before the
    // display are searched for its colour.
    for (int y = r[ccValue].Top; y < r[ccValue].Bottom; ++y)
        for (int x = 0; x < r[ccValue].Left; ++x)
            EXPECT_NE(FromQColor(longText.pixelColor(x, y)), clRed) << x << "," << y;
}

TEST(NumPad, ThemedLook)
{
    TTcNumPad pad;
    pad.SetButtonWidth(30);
    pad.SetColor(clYellow);
    const TTcNumPadRects r = pad.KeyRects();
    // A switch for the whole process, so it is turned off again straight after the two pictures.
    // The second picture keeps it on and makes just this pad ignore themes.
    SetThemeServicesEnabled(true);
    const QImage themed = pad.RenderImage();
    pad.SetThemeAware(false);
    const QImage classic = pad.RenderImage();
    SetThemeServicesEnabled(false);
    // A one-pixel border around the control, the pad's colour inside it.
    EXPECT_NE(FromQColor(themed.pixelColor(0, 0)), clYellow);
    EXPECT_EQ(FromQColor(themed.pixelColor(1, 1)), clYellow);
    // The display's border has the same colour as the one around the control.
    EXPECT_EQ(FromQColor(themed.pixelColor(0, 0)), FromQColor(themed.pixelColor(r[ccValue].Left, r[ccValue].Top)));
    const QImage themedKey = themed.copy(r[ccBtn1].Left, r[ccBtn1].Top, r[ccBtn1].Width(), r[ccBtn1].Height());
    const QImage classicKey = classic.copy(r[ccBtn1].Left, r[ccBtn1].Top, r[ccBtn1].Width(), r[ccBtn1].Height());
    EXPECT_NE(themedKey, classicKey);
}

TEST(NumPad, FocusFrameInsideTheDisplay)
{
    QWidget form;
    auto* pad = new TTcNumPad(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    pad->SetBorderOuter(fsFlat);
    pad->SetFlatColor(clBlue);
    const TTcNumPadRects r = pad->KeyRects();
    const QPoint inner(r[ccValue].Left + 1, r[ccValue].Top + 1);
    // Showing the form may already have given the pad the focus, so it is taken away before the
    // first picture.
    pad->clearFocus();
    const QImage unfocused = pad->RenderImage();
    pad->setFocus();
    ASSERT_TRUE(pad->hasFocus());
    const QImage focused = pad->RenderImage();
    EXPECT_EQ(FromQColor(focused.pixelColor(r[ccValue].Left, r[ccValue].Top)), clBlue);
    // Focus adds a second, lighter frame one pixel inside the display's blue one; the last check
    // shows that this pixel looks different without focus.
    EXPECT_EQ(FromQColor(focused.pixelColor(inner)), LighterColor(clBlue, 40));
    EXPECT_NE(FromQColor(unfocused.pixelColor(inner)), LighterColor(clBlue, 40));
}

// Right and Bottom are left out of the count, as TRect holds the first column and row past its
// end.
int DarkIn(const QImage& image, const TRect& r)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (qGray(image.pixel(x, y)) < 80)
                ++n;
    return n;
}

TEST(NumPad, BoldButtonsDrawHeavierCaptions)
{
    TTcNumPad pad;
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(16);
    pad.setFont(f);
    TRect key = pad.KeyRects()[ccSet];
    // Leaves out the key's edges, whose dark lines would be counted along with the caption.
    key.Left += 3;
    key.Top += 3;
    key.Right -= 3;
    key.Bottom -= 3;
    const int regular = DarkIn(pad.RenderImage(), key);
    pad.SetBoldButtons(true);
    const int bold = DarkIn(pad.RenderImage(), key);
    // Without any caption pixels the comparison below would say nothing about the weight of the
    // text.
    EXPECT_GT(regular, 0);
    EXPECT_GT(bold, regular);
}

} // namespace
