#pragma once
// The number pad's rules without any window: the entry of a number key by
// key, the text of the display, the key rectangles and the automatic size,
// the hit test, the keyboard map, and the knob step of the numeric edit.
#include "host/vcl/CpPanel.h"
#include "host/vcl/Graphics.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

namespace pds {

// The parts of the pad: the fifteen keys and the display (which also
// stands for "no key"). ccBack takes the last typed digit back, as
// Backspace does.
enum TTcNumPadArea {
    ccBtn0, ccBtn1, ccBtn2, ccBtn3, ccBtn4, ccBtn5, ccBtn6, ccBtn7, ccBtn8, ccBtn9,
    ccDecimal, ccMinus, ccSet, ccClear, ccBack, ccValue
};
inline constexpr int TcNumPadAreaCount = 16;

// The caption of a key ("0".."9", ".", "+/-", "OK", "C", "←"); empty for the display.
QString TcNumPadCaption(TTcNumPadArea area);

// Which colours a key takes.
enum class TTcKeyGroup { Number, Operator, Command, None };
TTcKeyGroup TcNumPadKeyGroup(TTcNumPadArea area);

using TTcNumPadRects = std::array<host::TRect, TcNumPadAreaCount>;

// The rectangles, indexed by area, for a pad whose client rectangle after
// the frame adjustment is `client`: 4 pixels between the keys and from the
// keys to every side of the client rectangle, so that no key runs into the
// frame. "C" and "←" share the right column's upper two rows.
TTcNumPadRects TcNumPadKeyRects(const host::TRect& client);

// The automatic (and minimum) size of the keys' area: k = buttonWidth when
// not 0, else the height of "0" plus 12; 4k + 20 by 5k + 24 (the pad adds
// its frame).
host::TSize TcNumPadAutoSize(int buttonWidth, int charHeight);

// The first area from 0 to 14 whose rectangle holds the point; ccValue for none.
TTcNumPadArea TcNumPadHitTest(const TTcNumPadRects& rects, int x, int y);
// The first area from 14 down to 0 whose rectangle holds the point (the
// key under the pointer); ccValue for none.
TTcNumPadArea TcNumPadAreaUnderPointer(const TTcNumPadRects& rects, int x, int y);

// What a key typed on the keyboard does to the pad.
struct TTcNumPadKeyAction {
    enum TKind { None, Digit, DecimalPoint, ToggleSign, Ok, Clear, Backspace };
    TKind Kind = None;
    int Number = 0;   // the digit of a Digit action
    bool operator==(const TTcNumPadKeyAction&) const = default;
};
// `virtualKey` is the key's virtual key code, `unshifted` the character the
// key gives without Shift, `decimalSeparator` the user's.
TTcNumPadKeyAction TcNumPadKeyActionOf(int virtualKey, QChar unshifted, QChar decimalSeparator);

// The number being entered on the pad.
//
// The value is built from the digits as typed (the text "123.45" read as
// a number), so a decimal entered on the pad is the nearest double to what
// the user typed rather than a sum of inexact tenths.
class TTcNumPadEntry {
public:
    TTcNumPadEntry() { Clear(); }

    // Each returns whether the display changed (the pad repaints then).
    bool EnterDigit(int digit);
    bool EnterDecimalPoint();
    bool ToggleSign();
    void Clear();
    // Takes the last typed digit (or the point) back; a number given by
    // SetValue is taken as typed. From the error state, as Clear.
    bool Backspace();
    // A new number of the given value; nothing when it equals the current
    // signed value. A value that is not finite puts the pad in the error state.
    bool SetValue(double value);

    // The signed value.
    double Value() const { return FNegative ? -FNumber : FNumber; }
    // The value rounded to the nearest integer, halves to even, saturated
    // to the integer range.
    int IntResult() const;

    // What the display shows, with the user's decimal separator.
    QString DisplayText(QChar decimalSeparator) const;

    double Number() const { return FNumber; }
    int DecimalPlaces() const { return FDecimalPlaces; }
    bool FirstDigit() const { return FFirstDigit; }
    bool Negative() const { return FNegative; }
    bool ErrorOccurred() const { return FErrorOccurred; }

private:
    double FNumber = 0;
    int FDecimalPlaces = 0;
    bool FFirstDigit = true;
    bool FNegative = false;
    bool FErrorOccurred = false;
    QString FIntDigits;
    QString FDecDigits;
};

// The value after `steps` knob steps of `stepValue` each: the product
// saturates at the 64-bit integer range instead of overflowing.
double TcKnobStepValue(double value, std::int64_t steps, int stepValue);

} // namespace pds
