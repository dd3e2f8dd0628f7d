/*
 * Implements a line edit whose text is the only store of its number: Value parses the text,
 * SetValue formats a number back into it. Typed keys go to OnKeyDown first, then through a
 * character filter, and only then to QLineEdit. The range is not enforced while typing; it is
 * applied when the focus leaves, or when a caller asks through ConstrainValue or NormalizeValue.
 * Changes of the text, typed or set by code, reach OnChange through the textChanged signal. The
 * optional button is a child widget whose space is kept free by text margins.
 */
#include "host/vcl/CpNumericEdit.h"

#include "host/vcl/SysUtilsFmt.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace pds::host {

double RoundHalfEvenDouble(double value)
{
    if (!std::isfinite(value))
        return value;
    // 2.5 gives 2 and 3.5 gives 4. A value such as -0.4 rounds to negative zero, which the next
    // line turns into plain 0.
    const double r = std::nearbyint(value);   // the default rounding mode: to nearest, ties to even
    return r == 0 ? 0.0 : r;                  // no negative zero
}

bool RangeInForce(double min, double max)
{
    // A bound of 0 counts as long as the other is not 0: -10 to 0 is a range. Min 5 with Max 0 is
    // none, and Min = Max = 5 admits one value.
    return (min != 0 || max != 0) && max >= min;
}

double ClampToRange(double value, double min, double max, bool& outOfRange)
{
    outOfRange = false;
    if (!RangeInForce(min, max))
        return value;
    // NaN compares false with everything, so it needs its own test to be caught. In 0 to 10, -3
    // becomes 0 and is flagged, while 10 itself stays unflagged. Without a range even NaN is
    // returned unchanged above.
    if (std::isnan(value) || value < min) {
        outOfRange = true;
        return min;
    }
    if (value > max) {
        outOfRange = true;
        return max;
    }
    return value;
}

// ---- TCpCalculatorColors ----------------------------------------------------------

TCpCalculatorColors::TCpCalculatorColors()
    : FColors{clWindowText, clBtnFace, clWindowText, clBtnFace, clWindowText, clBtnFace, clWindowText, clWindow}
{
}

TColor TCpCalculatorColors::GetColor(int index) const
{
    // An index outside the list reads as clNone, and SetColor ignores one, so the array is not
    // accessed out of bounds.
    return index >= 0 && index < Count ? FColors[index] : clNone;
}

void TCpCalculatorColors::SetColor(int index, TColor value)
{
    if (index >= 0 && index < Count)
        FColors[index] = value;
}

// ---- TCpNumericEdit ---------------------------------------------------------------

TCpNumericEdit::TCpNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Made here once and owned by the edit as its parent; UpdateButtonGeometry uses it without a
    // null test, so it must exist before the first resize.
    FButton = new QToolButton(this);
    FButton->setObjectName(QStringLiteral("CalculatorButton"));
    FButton->setText(QStringLiteral("\u2026"));
    // The button takes no focus, so pressing it does not make the edit lose focus and run its exit
    // check. The handler below gives the edit the focus if it lacks it, before the drop-down
    // opens.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    FButton->hide();
    connect(FButton, &QToolButton::pressed, this, [this] {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        DropDownCalculator();
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    setText(FormatValue(0));
    ApplyColor();
}

TCpNumericEdit::~TCpNumericEdit() = default;

void TCpNumericEdit::SetDisplayFormat(const QString& format)
{
    if (FDisplayFormat == format)
        return;
    // Both are read before the format changes. Blank or unreadable text is left alone, since Value
    // would turn it into 0. Digits the old format dropped do not return: 1.23456 shown as 1.235 is
    // carried over as 1.235.
    const bool number = TextIsNumber();
    const double v = Value();
    FDisplayFormat = format;
    if (number)
        setText(FormatValue(v));
}

bool TCpNumericEdit::TextIsNumber() const
{
    double v = 0;
    return TryFormattedTextToFloat(text(), v);
}

double TCpNumericEdit::Value() const
{
    double v = 0;
    if (!TryFormattedTextToFloat(text(), v))
        return 0;
    return v;
}

QString TCpNumericEdit::FormatValue(double value) const
{
    return FormatFloat(FDisplayFormat, value);
}

// Does not look at the range; a caller that wants the value constrained passes it through
// NormalizeValue first.
void TCpNumericEdit::SetValue(double value)
{
    if (FIntegersOnly)
        value = RoundHalfEvenDouble(value);
    setText(FormatValue(value));
}

double TCpNumericEdit::ConstrainValue(double value, bool& outOfRange)
{
    // With a range of 0 to 10, 15 gives a standing value of 10. The handler may put 12 there, and
    // 12 is returned without another clamp. FCheckRange plays no part here; it governs only the
    // check on leaving the edit.
    double standing = ClampToRange(value, FMin, FMax, outOfRange);
    if (outOfRange && OnRangeError)
        OnRangeError(this, value, standing);
    return standing;
}

double TCpNumericEdit::NormalizeValue(double value)
{
    // Rounding comes before the range: with Max 10, 10.4 becomes 10 and raises no range error,
    // which the reverse order would.
    if (FIntegersOnly)
        value = RoundHalfEvenDouble(value);
    bool out = false;
    return ConstrainValue(value, out);
}

void TCpNumericEdit::SetCalculatorVisible(bool v)
{
    if (FCalculatorVisible == v)
        return;
    FCalculatorVisible = v;
    UpdateButtonGeometry();
}

QRect TCpNumericEdit::ButtonArea() const
{
    return rect();
}

QRect TCpNumericEdit::CalculatorButtonRect() const
{
    if (!FCalculatorVisible)
        return QRect();
    const QRect area = ButtonArea();
    const int frame = 1;
    // An edit less than 3 pixels high leaves no height, and the empty rectangle then hides the
    // button.
    const int h = std::max(0, area.height() - 2 * frame);
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(area.left() + frame, area.top() + frame, CalculatorButtonWidth, h);
    // In an edit 200 wide and 20 high this gives left = 200 - 1 - 17 = 182, top 1 and height 18.
    return QRect(area.left() + area.width() - frame - CalculatorButtonWidth, area.top() + frame,
                 CalculatorButtonWidth, h);
}

void TCpNumericEdit::UpdateButtonGeometry()
{
    const QRect r = CalculatorButtonRect();
    if (r.isEmpty()) {
        FButton->hide();
        setTextMargins(0, 0, 0, 0);
        return;
    }
    FButton->setGeometry(r);
    FButton->show();
    // The margin reaches from the widget's edge to the far side of the button, so it also covers
    // what a subclass's ButtonArea leaves free. QRect::right is the last pixel inside, hence the +
    // 1. At 200 wide both directions give 18: 17 + 1, or 200 - 182.
    const int inside = layoutDirection() == Qt::RightToLeft ? r.right() + 1 : width() - r.left();
    if (layoutDirection() == Qt::RightToLeft)
        setTextMargins(inside, 0, 0, 0);
    else
        setTextMargins(0, 0, inside, 0);
}

void TCpNumericEdit::SetFrameVisible(bool v)
{
    FFrameVisible = v;
    // Qt's own frame goes off while this one is drawn, so the two do not show together.
    setFrame(!v);
    update();
}

void TCpNumericEdit::SetFrameStyle(TFrameStyle v)
{
    FFrameStyle = v;
    update();
}

void TCpNumericEdit::SetFrameColor(TColor v)
{
    FFrameColor = v;
    update();
}

bool TCpNumericEdit::UseThemes() const
{
    return FFramingPreference == fpXPThemes && ThemeServicesEnabled();
}

void TCpNumericEdit::SetColor(TColor v)
{
    FColor = v;
    ApplyColor();
}

void TCpNumericEdit::ApplyColor()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(FColor));
    setPalette(p);
}

int TCpNumericEdit::DoKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The handler gets the local key by reference. Both callers compare the result with 0 only, so
    // a handler cannot swap one key for another.
    if (OnKeyDown)
        OnKeyDown(this, key, modifiers);
    return key;
}

bool TCpNumericEdit::AcceptsChar(QChar c) const
{
    const TFormatSettings& fs = FormatSettings();
    if (c.unicode() >= '0' && c.unicode() <= '9')
        return true;
    // Signs and brackets are let in because a display format may write negative numbers in
    // brackets. Only single characters are judged here, not whether the text as a whole is a
    // number.
    if (c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('(') || c == QLatin1Char(')'))
        return true;
    if (c == fs.ThousandSeparator)
        return true;
    // The point goes into the text of an integers-only edit too: swallowed,
    // "5.5" would become 55 without a word; the owner refuses the text.
    if (c == fs.DecimalSeparator)
        return true;
    if (c == QLatin1Char('e') || c == QLatin1Char('E'))
        return !FIntegersOnly;
    return false;
}

bool TCpNumericEdit::event(QEvent* e)
{
    // Tab reaches the key-down handler before it moves the focus, so a
    // handler can take it (the parameter grid moves to the next row).
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Tells keyPressEvent that the handler has already seen this Tab. Qt passes Tab on to
            // keyPressEvent when the focus has nowhere to move, and OnKeyDown would then fire
            // twice for one press.
            FKeyDownFired = true;
            const int key = DoKeyDown(vk::Tab, ke->modifiers());
            if (key == 0) {
                FKeyDownFired = false;
                ke->accept();
                return true;
            }
            const bool r = QLineEdit::event(e);
            FKeyDownFired = false;
            return r;
        }
    }
    return QLineEdit::event(e);
}

void TCpNumericEdit::keyPressEvent(QKeyEvent* e)
{
    if (!FKeyDownFired) {
        const int key = DoKeyDown(VirtualKeyOf(*e), e->modifiers());
        if (key == 0) {
            e->accept();
            return;
        }
    }
    const QString t = e->text();
    // The filter sees printable single characters only. Backspace, arrows and Ctrl or Alt
    // combinations go straight to QLineEdit, so editing keys and shortcuts keep working.
    if (t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar c = t.at(0);
        // The keypad's point types the user's decimal separator.
        if ((e->modifiers() & Qt::KeypadModifier) && (c == QLatin1Char('.') || c == QLatin1Char(','))) {
            c = FormatSettings().DecimalSeparator;
            if (!AcceptsChar(c)) {
                e->accept();
                return;
            }
            insert(QString(c));
            e->accept();
            return;
        }
        if (!AcceptsChar(c)) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TCpNumericEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // A mouse click is to place the cursor and a closing popup is to find the selection as it was,
    // so neither selects all. QLineEdit itself selects all on Tab, which the second branch undoes
    // when FAutoSelect is off; the base call must therefore come first.
    if (FAutoSelect && e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason)
        selectAll();
    else if (!FAutoSelect && (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason))
        deselect();
}

void TCpNumericEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The edit's own popup or menu takes the focus only for a while, so this does not count as
    // leaving: no range check and no OnExit.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    // Blank text reads as 0, so with a range of 5 to 10 it would be replaced by 5 unless
    // FAllowBlank is set.
    if (FCheckRange && !(FAllowBlank && text().trimmed().isEmpty())) {
        const double v = Value();
        bool out = false;
        const double c = ConstrainValue(v, out);
        if (out || c != v)
            SetValue(c);
    }
    // Fired after the correction, so the handler reads the value that stands.
    if (OnExit)
        OnExit(this);
}

void TCpNumericEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    UpdateButtonGeometry();
}

void TCpNumericEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // A change of direction moves the button to the other end without a resize.
    if (e->type() == QEvent::LayoutDirectionChange)
        UpdateButtonGeometry();
}

void TCpNumericEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (!FFrameVisible)
        return;
    // Painted after the base class so that the frame lies on top. The sides are filled rectangles
    // without a pen, which keeps their size exact: at 100 by 20 with w = 1, the bottom bar is row
    // 19 and the right bar column 99.
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(FFrameColor));
    const int w = FFrameStyle == fsFlatBold ? 2 : 1;
    const QRect r = rect();
    p.drawRect(0, 0, r.width(), w);
    p.drawRect(0, r.height() - w, r.width(), w);
    p.drawRect(0, 0, w, r.height());
    p.drawRect(r.width() - w, 0, w, r.height());
}

} // namespace pds::host
