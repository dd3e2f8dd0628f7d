#pragma once
// The component pack's numeric edit: a line edit whose text is a number in
// a display format (",0.###", ",0;(,0)"), with a value read from and written
// to the text, a range (Min, Max) with its check, integers-only entry, an
// optional calculator button at the right end that opens a drop-down, frame
// settings and select-all on focus.
#include "host/vcl/Controls.h"
#include "host/vcl/CpPanel.h"
#include "host/vcl/Graphics.h"

#include <QLineEdit>

#include <array>

class QToolButton;

namespace pds::host {

// ---- rules of the value -----------------------------------------------------------

// Rounds to the nearest integer, halves to the even neighbour, as a double
// (no integer range limit); non-finite values stay as they are.
double RoundHalfEvenDouble(double value);

// A range is in force when Min or Max is not 0 and Max is not below Min
// (Min = Max = 0 means "no range").
bool RangeInForce(double min, double max);

// The value pulled into [min, max] when a range is in force; a value that is
// not a number is pulled to min. `outOfRange` tells whether it was moved.
double ClampToRange(double value, double min, double max, bool& outOfRange);

// The colours of the calculator drop-down, in the pack's order.
class TCpCalculatorColors {
public:
    enum { NumberFont, NumberBtns, OperatorFont, OperatorBtns, CommandFont, CommandBtns, DisplayFont, Display, Count };
    TCpCalculatorColors();
    TColor GetColor(int index) const;
    void SetColor(int index, TColor value);
    bool operator==(const TCpCalculatorColors&) const = default;

private:
    std::array<TColor, Count> FColors;
};

enum TFramingPreference { fpXPThemes, fpCustomFraming };

// Called when a value is out of range: `value` is the value as given,
// `standing` the value that is to stand (the clamped one), which the
// handler may change.
using TRangeErrorEvent = std::function<void(QObject* sender, double value, double& standing)>;

class TCpNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCpNumericEdit(QWidget* parent = nullptr);
    ~TCpNumericEdit() override;

    // ---- value and text ----
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);
    // The number the text shows; 0 for a blank or unreadable text.
    double Value() const;
    // Whether the text holds a number.
    bool TextIsNumber() const;
    // Writes the value as formatted text (rounded first in an integers-only edit).
    void SetValue(double value);
    // The value as the display format writes it.
    QString FormatValue(double value) const;

    double Min() const { return FMin; }
    void SetMin(double v) { FMin = v; }
    double Max() const { return FMax; }
    void SetMax(double v) { FMax = v; }
    bool CheckRange() const { return FCheckRange; }
    void SetCheckRange(bool v) { FCheckRange = v; }
    bool IntegersOnly() const { return FIntegersOnly; }
    void SetIntegersOnly(bool v) { FIntegersOnly = v; }
    bool AllowBlank() const { return FAllowBlank; }
    void SetAllowBlank(bool v) { FAllowBlank = v; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool v) { FAutoSelect = v; }

    // The value that is to stand for `value` under the range (the range-error
    // event may change it); `outOfRange` reports whether it was out of range.
    double ConstrainValue(double value, bool& outOfRange);
    // What a value handed in from outside (a drop-down, a knob) becomes:
    // rounded in an integers-only edit, then constrained to the range.
    double NormalizeValue(double value);

    // ---- calculator button ----
    bool CalculatorVisible() const { return FCalculatorVisible; }
    void SetCalculatorVisible(bool v);
    TCpCalculatorColors& CalculatorColors() { return FCalculatorColors; }
    const TCpCalculatorColors& CalculatorColors() const { return FCalculatorColors; }
    void SetCalculatorColors(const TCpCalculatorColors& colors) { FCalculatorColors = colors; }
    QToolButton* CalculatorButton() const { return FButton; }
    static constexpr int CalculatorButtonWidth = 17;
    // The area of the button inside the edit (empty when it is hidden).
    QRect CalculatorButtonRect() const;

    // ---- frame and colour ----
    bool FrameVisible() const { return FFrameVisible; }
    void SetFrameVisible(bool v);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle v);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor v);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    void SetFramingPreference(TFramingPreference v) { FFramingPreference = v; }
    // The edit's framing follows the theme.
    bool UseThemes() const;
    TColor Color() const { return FColor; }
    void SetColor(TColor v);

    // ---- events ----
    TNotifyEvent OnChange;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TRangeErrorEvent OnRangeError;

protected:
    // Opens the calculator drop-down (the button, or a subclass's trigger).
    // This layer has no calculator of its own.
    virtual void DropDownCalculator() {}
    // The area the edit's content and the button share: the widget's
    // rectangle; a subclass may widen or narrow it.
    virtual QRect ButtonArea() const;
    void UpdateButtonGeometry();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Fires OnKeyDown; returns the key after the handler (0 when cancelled).
    int DoKeyDown(int key, Qt::KeyboardModifiers modifiers);

private:
    void ApplyColor();
    bool AcceptsChar(QChar c) const;

    QString FDisplayFormat = QStringLiteral(",0.###");
    double FMin = 0;
    double FMax = 0;
    bool FCheckRange = false;
    bool FIntegersOnly = false;
    bool FAllowBlank = false;
    bool FAutoSelect = true;
    bool FCalculatorVisible = false;
    TCpCalculatorColors FCalculatorColors;
    bool FFrameVisible = false;
    TFrameStyle FFrameStyle = fsFlat;
    TColor FFrameColor = clBtnShadow;
    TFramingPreference FFramingPreference = fpXPThemes;
    TColor FColor = clWindow;
    QToolButton* FButton = nullptr;
    bool FKeyDownFired = false;
};

} // namespace pds::host
