#pragma once
// The touch number pad (a display over fifteen keys: 0-9, ".", "+/-", "OK",
// "C", "←") and the numeric edit that drops it down under itself.
//
// The pad builds a number key by key (TTcNumPadEntry), pressed with the
// mouse, pen or finger or typed, and reports "OK" through OnSetBtnClick; it
// does no arithmetic. TTcCalcEdit shows one in a TTcPopupPanel and takes
// its value when OK closes the drop-down; it also checks the range on
// Enter and steps its value on knob events.
#include "host/vcl/CpNumericEdit.h"
#include "host/vcl/CpPanel.h"
#include "touch/TcCalcEditRules.h"

#include <QEvent>

#include <cstdint>

namespace pds {

class TTcNumPad;

// The pad's eight colours, indexed as the pack's calculator colours.
class TTcNumPadColors {
public:
    enum { NumberFontIndex, NumberBtnsIndex, OperatorFontIndex, OperatorBtnsIndex, CommandFontIndex,
           CommandBtnsIndex, DisplayFontIndex, DisplayIndex };

    explicit TTcNumPadColors(TTcNumPad* calculator = nullptr);
    virtual ~TTcNumPadColors();

    // Copies from another colour set of the pad's or of the pack's calculator.
    virtual void Assign(const TTcNumPadColors& source);
    virtual void Assign(const host::TCpCalculatorColors& source);
    // clNone outside 0..7.
    virtual host::TColor GetColor(int index) const;
    // Stores nothing outside 0..7; the owning pad repaints in any case.
    virtual void SetColor(int index, host::TColor value);

    host::TColor NumberFont() const { return GetColor(NumberFontIndex); }
    host::TColor NumberBtns() const { return GetColor(NumberBtnsIndex); }
    host::TColor OperatorFont() const { return GetColor(OperatorFontIndex); }
    host::TColor OperatorBtns() const { return GetColor(OperatorBtnsIndex); }
    host::TColor CommandFont() const { return GetColor(CommandFontIndex); }
    host::TColor CommandBtns() const { return GetColor(CommandBtnsIndex); }
    host::TColor DisplayFont() const { return GetColor(DisplayFontIndex); }
    host::TColor Display() const { return GetColor(DisplayIndex); }
    void SetNumberFont(host::TColor c) { SetColor(NumberFontIndex, c); }
    void SetNumberBtns(host::TColor c) { SetColor(NumberBtnsIndex, c); }
    void SetOperatorFont(host::TColor c) { SetColor(OperatorFontIndex, c); }
    void SetOperatorBtns(host::TColor c) { SetColor(OperatorBtnsIndex, c); }
    void SetCommandFont(host::TColor c) { SetColor(CommandFontIndex, c); }
    void SetCommandBtns(host::TColor c) { SetColor(CommandBtnsIndex, c); }
    void SetDisplayFont(host::TColor c) { SetColor(DisplayFontIndex, c); }
    void SetDisplay(host::TColor c) { SetColor(DisplayIndex, c); }

private:
    host::TColor FColors[8];
    TTcNumPad* FCalculator;   // not owned
};

// Draws one key: the button frame (sunken when down, flat, raised, or the
// coloured frames for a face other than clBtnFace), the face, and the
// caption centred on one line (moved 2 pixels right and down when down).
void DrawNumPadKey(host::TCanvas& canvas, const host::TRect& rect, const QString& caption, host::TColor faceColor,
                   host::TColor fontColor, bool flat, bool down, bool themeAware);

class TTcNumPad : public host::TCpCustomPanel {
    Q_OBJECT
public:
    explicit TTcNumPad(QWidget* parent = nullptr);
    ~TTcNumPad() override;

    // ---- the number ----
    void Clear();
    double Value() const { return FEntry.Value(); }
    virtual void SetValue(double value);
    int IntResult() const { return FEntry.IntResult(); }
    void SetIntResult(int value) { SetValue(value); }
    const TTcNumPadEntry& Entry() const { return FEntry; }
    // What the display shows now.
    QString DisplayText() const;

    virtual void EnterDigit(int digit);
    void EnterDecimalPoint();
    void ToggleSign();
    // The "←" key and Backspace: the last typed digit back.
    void Backspace();
    // The OK key: fires OnSetBtnClick.
    void PressSet();

    // ---- layout ----
    TTcNumPadArea HitTest(int x, int y) const;
    virtual void GetKeyRects(TTcNumPadRects& rects) const;
    TTcNumPadRects KeyRects() const;
    host::TSize AutoSizeExtent() const;
    host::TIntPoint CharSize() const { return FCharSize; }
    void AdjustClientRect(host::TRect& r) const override;

    // ---- properties ----
    bool BoldButtons() const { return FBoldButtons; }
    virtual void SetBoldButtons(bool v);
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool v);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int v);
    TTcNumPadColors& CalculatorColors() { return *FCalculatorColors; }
    virtual void SetCalculatorColors(const TTcNumPadColors& colors);
    void SetAutoSize(bool v);

    TTcNumPadArea PressedArea() const { return FPressedArea; }
    TTcNumPadArea OverArea() const { return FOverArea; }

    host::TNotifyEvent OnSetBtnClick;
    host::TNotifyEvent OnClick;
    host::TKeyEvent OnKeyDown;

    // ---- painting ----
    void Paint(host::TCanvas& canvas) override;
    virtual void DrawDisplay(host::TCanvas& canvas, const host::TRect& rect, host::TColor frameColor);
    virtual void DrawKey(host::TCanvas& canvas, const host::TRect& rect, TTcNumPadArea area);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    virtual void SetHotKey(TTcNumPadArea area);
    virtual void SetPressedKey(TTcNumPadArea area);
    void MeasureCharSize();
    void AdjustSize();
    void InvalidateKey();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateHot(const QPoint& pos);

    TTcNumPadArea FPressedArea = ccValue;
    TTcNumPadArea FOverArea = ccValue;
    host::TRect FMouseOverRect;
    host::TIntPoint FCharSize;
    TTcNumPadEntry FEntry;
    bool FBoldButtons = false;
    TTcNumPadColors* FCalculatorColors;
    bool FThemeAware = true;
    int FButtonWidth = 0;
};

// The knob event (the platform's message 0x0AA7): Steps knob steps,
// negative to lower the value.
inline constexpr int TcKnobMessage = 0x0AA7;
const QEvent::Type TcKnobEventType = QEvent::Type(QEvent::User + TcKnobMessage);

class TTcKnobEvent : public QEvent {
public:
    explicit TTcKnobEvent(std::int64_t steps, std::int64_t lParam = 0)
        : QEvent(TcKnobEventType), Steps(steps), LParam(lParam)
    {
    }
    std::int64_t Steps;
    std::int64_t LParam;
};

class TTcCalcEdit : public host::TCpNumericEdit {
    Q_OBJECT
public:
    explicit TTcCalcEdit(QWidget* parent = nullptr);
    ~TTcCalcEdit() override;

    // Drops the number pad down under the edit and, when its OK closes it,
    // writes the pad's value into the edit (rounded in an integers-only
    // edit and pulled into Min..Max as Enter's range check does).
    virtual void PopupNumPad();

    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int v) { FButtonWidth = v; }
    bool KnobAware() const { return FKnobAware; }
    void SetKnobAware(bool v) { FKnobAware = v; }
    int KnobStepValue() const { return FKnobStepValue; }
    void SetKnobStepValue(int v) { FKnobStepValue = v; }
    bool AutoPopup() const { return FAutoPopup; }
    // True also hides the calculator button; False leaves it as it is.
    void SetAutoPopup(bool v);

    // Steps the value as the knob event does.
    void KnobStep(std::int64_t steps);
    // Enter's range check: a text whose value lies outside Min..Max is
    // rewritten with the value that is to stand.
    void CheckRangeOnEnter();

protected:
    void DropDownCalculator() override { PopupNumPad(); }
    QRect ButtonArea() const override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int FButtonWidth = 0;
    bool FKnobAware = true;
    int FKnobStepValue = 1;
    bool FAutoPopup = false;
};

} // namespace pds
