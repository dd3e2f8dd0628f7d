/*
 * Implements the pad's rules as free functions over plain values, plus the state machine that
 * holds the number being typed. The entry keeps the digits as text beside the double read from
 * them: typing and backspacing edit the text, then FNumber is read from it again. FFirstDigit
 * marks a number that the next digit replaces, FDecimalPlaces tracks the point, and the sign stays
 * apart in FNegative. An error, once set, refuses digits and the point until the entry is cleared
 * or given a new value.
 */
#include "touch/TcCalcEditRules.h"

#include "host/vcl/Controls.h"
#include "host/vcl/SysUtilsFmt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pds {

using host::TRect;

QString TcNumPadCaption(TTcNumPadArea area)
{
    // Relies on ccBtn0 to ccBtn9 having the values 0 to 9, so that the area number is also the
    // digit.
    if (area >= ccBtn0 && area <= ccBtn9)
        return QString(QChar('0' + int(area)));
    switch (area) {
    case ccDecimal: return QStringLiteral(".");
    case ccMinus: return QStringLiteral("+/-");
    case ccSet: return QStringLiteral("OK");
    case ccClear: return QStringLiteral("C");
    case ccBack: return QStringLiteral("\u2190");
    default: return QString();
    }
}

TTcKeyGroup TcNumPadKeyGroup(TTcNumPadArea area)
{
    if ((area >= ccBtn0 && area <= ccBtn9) || area == ccDecimal)
        return TTcKeyGroup::Number;
    if (area == ccMinus)
        return TTcKeyGroup::Operator;
    if (area == ccSet || area == ccClear || area == ccBack)
        return TTcKeyGroup::Command;
    return TTcKeyGroup::None;
}

TTcNumPadRects TcNumPadKeyRects(const TRect& client)
{
    const int w = client.Width();
    const int h = client.Height();
    // Four columns take five gaps of 4 pixels (20) and five rows take six (24). A client 132 wide
    // gives W = 28. The clamp keeps a tiny client from producing negative sizes.
    const int W = std::max((w - 20) / 4, 0);
    const int H = std::max((h - 24) / 5, 0);
    const int l = client.Left + 4;
    const int t = client.Top + 4;
    const int x[4] = {l, l + W + 4, l + 2 * (W + 4), l + 3 * (W + 4)};
    const int y[5] = {t, t + H + 4, t + 2 * (H + 4), t + 3 * (H + 4), t + 4 * (H + 4)};

    TTcNumPadRects r{};
    r[ccValue] = TRect(x[0], y[0], x[3] + W, y[0] + H);
    const TTcNumPadArea rows[4][3] = {
        {ccBtn7, ccBtn8, ccBtn9},
        {ccBtn4, ccBtn5, ccBtn6},
        {ccBtn1, ccBtn2, ccBtn3},
        {ccBtn0, ccDecimal, ccMinus},
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            r[rows[row][col]] = TRect(x[col], y[row + 1], x[col] + W, y[row + 1] + W);
    r[ccClear] = TRect(x[3], y[1], x[3] + W, y[1] + W);
    r[ccBack] = TRect(x[3], y[2], x[3] + W, y[2] + W);
    // OK spans the two lower rows and the gap between them, 2H + 4 pixels in all.
    r[ccSet] = TRect(x[3], y[3], x[3] + W, y[4] + H);
    return r;
}

host::TSize TcNumPadAutoSize(int buttonWidth, int charHeight)
{
    // Inverse of the division in TcNumPadKeyRects: a character height of 16 gives k = 28 and a
    // size of 132 by 164, from which W and H come out as 28 again.
    const int k = buttonWidth != 0 ? buttonWidth : charHeight + 12;
    return {4 * k + 20, 5 * k + 24};
}

TTcNumPadArea TcNumPadHitTest(const TTcNumPadRects& rects, int x, int y)
{
    for (int a = 0; a < TcNumPadAreaCount; ++a)
        if (rects[a].Contains(x, y))
            return TTcNumPadArea(a);
    return ccValue;
}

TTcNumPadArea TcNumPadAreaUnderPointer(const TTcNumPadRects& rects, int x, int y)
{
    // Runs against the order of TcNumPadHitTest; the two can differ only at a point that several
    // rectangles hold.
    for (int a = TcNumPadAreaCount - 1; a >= 0; --a)
        if (rects[a].Contains(x, y))
            return TTcNumPadArea(a);
    return ccValue;
}

TTcNumPadKeyAction TcNumPadKeyActionOf(int key, QChar unshifted, QChar decimalSeparator)
{
    using A = TTcNumPadKeyAction;
    // Keys known by their code are settled before the character is looked at, so the numeric pad's
    // decimal key enters the point whatever the user's separator is.
    if (key >= host::vk::Numpad0 && key <= host::vk::Numpad0 + 9)
        return {A::Digit, key - host::vk::Numpad0};
    if (key == host::vk::Return)
        return {A::Ok, 0};
    if (key == host::vk::Back)
        return {A::Backspace, 0};
    if (key == host::vk::Decimal)
        return {A::DecimalPoint, 0};
    if (unshifted.isNull())
        return {};
    if (unshifted == QLatin1Char('='))
        return {A::Ok, 0};
    if (unshifted == QLatin1Char('-'))
        return {A::ToggleSign, 0};
    if (unshifted.unicode() >= '0' && unshifted.unicode() <= '9')
        return {A::Digit, key - 0x30};
    if (unshifted == QLatin1Char('C') || unshifted == QLatin1Char('c'))
        return {A::Clear, 0};
    // Tested last, so a separator equal to a character handled above would keep that character's
    // action.
    if (unshifted == decimalSeparator)
        return {A::DecimalPoint, 0};
    return {};
}

// ---- entry ------------------------------------------------------------------------

namespace {

// The number the digits stand for ("123" and "45" are 123.45).
double DigitsValue(const QString& intDigits, const QString& decDigits)
{
    QByteArray text = intDigits.isEmpty() ? QByteArray("0") : intDigits.toLatin1();
    if (!decDigits.isEmpty())
        text += '.' + decDigits.toLatin1();
    return std::strtod(text.constData(), nullptr);
}

} // namespace

bool TTcNumPadEntry::EnterDigit(int digit)
{
    if (FErrorOccurred || digit < 0 || digit > 9)
        return false;
    const QChar d = QChar('0' + digit);
    // The first digit replaces whatever number stood there, including one given by SetValue, but
    // leaves FNegative alone: a sign toggled beforehand applies to the new number.
    if (FFirstDigit) {
        FIntDigits = QString(d);
        FDecDigits.clear();
        FNumber = digit;
        FFirstDigit = false;
    } else if (FDecimalPlaces == 0) {
        const QString digits = FIntDigits + d;
        const double v = DigitsValue(digits, QString());
        // A number too long for a double reads as infinity. The digit is then dropped, FNumber
        // keeps its last finite value, and the display changes to the error text.
        if (!std::isfinite(v)) {
            FErrorOccurred = true;
        } else {
            FIntDigits = digits;
            FNumber = v;
        }
    } else {
        FDecDigits += d;
        FNumber = DigitsValue(FIntDigits, FDecDigits);
        // FDecimalPlaces is 0 without a point, 1 once the point is typed, and one more than the
        // number of decimals after that: 1.25 leaves it at 3. Backspace and DisplayText depend on
        // this offset.
        ++FDecimalPlaces;
    }
    return true;
}

bool TTcNumPadEntry::EnterDecimalPoint()
{
    // With decimals already typed, a second point is refused, since setting the count back to 1
    // would put it out of step with FDecDigits.
    if (FErrorOccurred || FDecimalPlaces >= 2)
        return false;
    // A point typed first starts a new number "0." rather than extending the one shown.
    if (FFirstDigit) {
        FNumber = 0;
        FIntDigits = QStringLiteral("0");
        FDecDigits.clear();
    }
    FDecimalPlaces = 1;
    FFirstDigit = false;
    return false;   // the display is repainted by the key's click
}

bool TTcNumPadEntry::ToggleSign()
{
    FNegative = !FNegative;
    return true;
}

void TTcNumPadEntry::Clear()
{
    FNumber = 0;
    FNegative = false;
    FFirstDigit = true;
    FDecimalPlaces = 0;
    FErrorOccurred = false;
    FIntDigits.clear();
    FDecDigits.clear();
}

bool TTcNumPadEntry::Backspace()
{
    if (FErrorOccurred) {
        Clear();
        return true;
    }
    if (FFirstDigit) {
        // A given number, taken as if typed: its digits as the display shows them.
        if (FNumber == 0)
            return false;
        const QString text = host::FloatToStr(FNumber, host::TFormatSettings{});
        // Exponent notation has no plain last digit to remove, so the whole number is cleared.
        if (text.contains(QLatin1Char('E'), Qt::CaseInsensitive)) {
            Clear();
            return true;
        }
        FIntDigits = text.section(QLatin1Char('.'), 0, 0);
        FDecDigits = text.section(QLatin1Char('.'), 1);
        // Rebuilds the count as typing would have left it: 12.5 gives "12", "5" and 2, and the
        // step below then removes the 5.
        FDecimalPlaces = FDecDigits.isEmpty() ? 0 : int(FDecDigits.size()) + 1;
        FFirstDigit = false;
    }
    if (!FDecDigits.isEmpty()) {
        FDecDigits.chop(1);
        --FDecimalPlaces;
    } else if (FDecimalPlaces > 0) {
        // Only the point goes here. The display looks the same afterwards because DisplayText
        // appends a separator to whole numbers too, but the next digit joins the integer part
        // again.
        FDecimalPlaces = 0;
    } else {
        FIntDigits.chop(1);
        if (FIntDigits.isEmpty()) {
            // With no digits left the entry waits for a first digit again; FNegative is kept,
            // unlike in Clear.
            FFirstDigit = true;
            FNumber = 0;
            return true;
        }
    }
    FNumber = DigitsValue(FIntDigits, FDecDigits);
    return true;
}

bool TTcNumPadEntry::SetValue(double value)
{
    // An equal value leaves a half-typed entry as it is, so handing the pad its own value does not
    // make the next digit start over. NaN equals nothing and goes on to the error state.
    if (value == Value())
        return false;
    Clear();
    if (!std::isfinite(value)) {
        FErrorOccurred = true;
        return true;
    }
    // FNumber holds the magnitude only; Value() puts the sign back from FNegative.
    FNumber = std::fabs(value);
    FNegative = value < 0;
    return true;
}

int TTcNumPadEntry::IntResult() const
{
    const double v = Value();
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined. Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5
    // gives 4.
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

QString TTcNumPadEntry::DisplayText(QChar decimalSeparator) const
{
    QString text;
    if (FErrorOccurred) {
        text = QStringLiteral("E");
    } else {
        host::TFormatSettings fs;
        fs.DecimalSeparator = decimalSeparator;
        fs.ThousandSeparator = decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        // Fixed decimals keep typed trailing zeros visible: "1.50" has a count of 3 and shows two
        // decimals, where the general format would drop the zero.
        text = FDecimalPlaces >= 2 ? host::FloatToStrFixed(FNumber, FDecimalPlaces - 1, fs)
                                   : host::FloatToStr(FNumber, fs);
        if (!text.contains(decimalSeparator))
            text += decimalSeparator;
    }
    // The sign goes in front unless the text already starts with one (a '-'
    // inside an exponent such as "1E-7" is no sign).
    if (FNegative && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    return text;
}

double TcKnobStepValue(double value, std::int64_t steps, int stepValue)
{
    std::int64_t product = 0;
    // The builtin reports overflow instead of wrapping. Neither factor can be zero then, so their
    // signs alone tell which limit to use. Without overflow, 3 steps of -5 add -15; no Min..Max
    // check happens here.
    if (__builtin_mul_overflow(steps, std::int64_t(stepValue), &product))
        product = (steps < 0) != (stepValue < 0) ? std::numeric_limits<std::int64_t>::min()
                                                 : std::numeric_limits<std::int64_t>::max();
    return value + double(product);
}

} // namespace pds
