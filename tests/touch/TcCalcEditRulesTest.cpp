// The number pad's rules: entry, display, layout, hit test, keyboard map,
// knob steps.
#include "host/vcl/Controls.h"
#include "touch/TcCalcEditRules.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>


// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace pds;
using host::TRect;

namespace {

// Plays keys on an entry: digits, '.' the point, '~' "+/-", 'C' clear,
// '<' the back key.
void Play(TTcNumPadEntry& entry, const std::string& keys)
{
    for (const char k : keys) {
        if (k >= '0' && k <= '9')
            entry.EnterDigit(k - '0');
        else if (k == '.')
            entry.EnterDecimalPoint();
        else if (k == '~')
            entry.ToggleSign();
        else if (k == 'C')
            entry.Clear();
        else if (k == '<')
            entry.Backspace();
    }
}

TEST(NumPadEntry, KeySequencesGiveDisplayAndValue)
{
    const struct {
        const char* Keys;
        const char* Display;
        double Value;
    } cases[] = {
        {"", "0.", 0},
        {"12", "12.", 12},
        {"12.5", "12.5", 12.5},
        {"12.5.", "12.5", 12.5},        // a second point after a decimal digit is ignored
        {"12.5.0", "12.50", 12.5},
        {"1..5", "1.5", 1.5},           // a second point right after the first changes nothing
        {".", "0.", 0},
        {".7", "0.7", 0.7},
        {"0.1.2", "0.12", 0.12},
        {"1.50", "1.50", 1.5},
        {"007", "7.", 7},
        {"~5", "-5.", -5},              // the sign stays for the new number
        {"5~", "-5.", -5},
        {"5~~", "5.", 5},
        {"12C", "0.", 0},
        {"~12C3", "3.", 3},
        {"3.14159", "3.14159", 3.14159},
        {"0.3", "0.3", 0.3},
        {"1.23456789", "1.23456789", 1.23456789},
        {"123456789012345678", "1.23456789012346E17", 123456789012345678.0},
        // The back key takes the last digit, or the point, back.
        {"12<", "1.", 1},
        {"12<<", "0.", 0},
        {"12<<<3", "3.", 3},
        {"12.5<", "12.", 12},
        {"12.5<<7", "127.", 127},
        {"12.50<", "12.5", 12.5},
        {"~5<", "-0.", 0},
    };
    for (const auto& c : cases) {
        TTcNumPadEntry entry;
        Play(entry, c.Keys);
        EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), QString::fromLatin1(c.Display)) << c.Keys;
        // Exact: the value is the double nearest to the typed digits.
        EXPECT_EQ(entry.Value(), c.Value) << c.Keys;
    }
}

TEST(NumPadEntry, DecimalsAreTheNearestDoubleToTheTypedDigits)
{
    // Summing d * 0.1^k would give 0.30000000000000004 and 2.6799999999999997.
    const struct {
        const char* Keys;
        double Value;
    } cases[] = {{"0.3", 0.3}, {"2.68", 2.68}, {"0.07", 0.07}, {"123.456", 123.456}, {"9.999999", 9.999999}};
    for (const auto& c : cases) {
        TTcNumPadEntry entry;
        Play(entry, c.Keys);
        EXPECT_EQ(entry.Value(), c.Value) << c.Keys;
    }
}

TEST(NumPadEntry, ErrorStateOnOverflowOfTheIntegerPart)
{
    TTcNumPadEntry entry;
    for (int i = 0; i < 308; ++i)
        entry.EnterDigit(9);
    EXPECT_FALSE(entry.ErrorOccurred());
    EXPECT_TRUE(std::isfinite(entry.Value()));
    entry.EnterDigit(9);   // the 309th press
    EXPECT_TRUE(entry.ErrorOccurred());
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "E");
    entry.EnterDigit(1);
    entry.EnterDecimalPoint();
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "E");
    entry.ToggleSign();
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "-E");
    entry.Clear();
    EXPECT_FALSE(entry.ErrorOccurred());
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "0.");
    entry.EnterDigit(4);
    EXPECT_EQ(entry.Value(), 4);
}

TEST(NumPadEntry, SetValue)
{
    TTcNumPadEntry entry;
    EXPECT_TRUE(entry.SetValue(-3));
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "-3.");
    entry.EnterDigit(4);   // a new number that keeps the sign
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "-4.");
    EXPECT_EQ(entry.Value(), -4);

    // The value already shown: nothing happens, the entry goes on.
    Play(entry, "C5.");
    EXPECT_FALSE(entry.SetValue(5));
    entry.EnterDigit(2);
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "5.2");

    // The same magnitude with the other sign changes the sign.
    EXPECT_TRUE(entry.SetValue(-5.2));
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "-5.2");
    EXPECT_TRUE(entry.FirstDigit());

    EXPECT_TRUE(entry.SetValue(1.5));
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "1.5");
    EXPECT_TRUE(entry.SetValue(1234567.25));
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "1234567.25");
    // A small negative number in exponent form still shows its sign.
    EXPECT_TRUE(entry.SetValue(-1.5e-7));
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "-1.5E-7");
    // A value that is no number is an error, not a display of "NAN".
    EXPECT_TRUE(entry.SetValue(std::nan("")));
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "E");
    // The back key on a given number takes its digits as typed; on the error
    // state it clears.
    EXPECT_TRUE(entry.Backspace());
    EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), "0.");
    const struct {
        double Value;
        const char* Display;
    } given[] = {{600, "60."}, {-12.25, "-12.2"}, {7, "0."}};
    for (const auto& g : given) {
        entry.SetValue(g.Value);
        EXPECT_TRUE(entry.Backspace());
        EXPECT_EQ(entry.DisplayText(QLatin1Char('.')), QString::fromLatin1(g.Display)) << g.Value;
    }
}

TEST(NumPadEntry, UsesTheUsersDecimalSeparator)
{
    TTcNumPadEntry entry;
    Play(entry, "12");
    EXPECT_EQ(entry.DisplayText(QLatin1Char(',')), "12,");
    Play(entry, ".50");
    EXPECT_EQ(entry.DisplayText(QLatin1Char(',')), "12,50");
}

TEST(NumPadEntry, IntResultRoundsHalvesToEvenAndSaturates)
{
    const struct {
        double Value;
        int Expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.6, -4}, {7, 7}, {1e20, INT_MAX}, {-1e20, INT_MIN}};
    for (const auto& c : cases) {
        TTcNumPadEntry entry;
        entry.SetValue(c.Value);
        EXPECT_EQ(entry.IntResult(), c.Expected) << c.Value;
    }
}

TEST(NumPadLayout, KeyRectangles)
{
    // A 144 x 178 pad with a sunken outer frame: 2 pixels of frame on each
    // side, keys of 30 with 4 pixels between them and to every side of the
    // client rectangle, so none runs into the frame.
    const TTcNumPadRects r = TcNumPadKeyRects(TRect(2, 2, 142, 176));
    const struct {
        TTcNumPadArea Area;
        TRect Expected;
    } cases[] = {
        {ccValue, TRect(6, 6, 138, 36)},
        {ccBtn7, TRect(6, 40, 36, 70)},
        {ccBtn8, TRect(40, 40, 70, 70)},
        {ccBtn9, TRect(74, 40, 104, 70)},
        {ccBtn4, TRect(6, 74, 36, 104)},
        {ccBtn3, TRect(74, 108, 104, 138)},
        {ccBtn0, TRect(6, 142, 36, 172)},
        {ccDecimal, TRect(40, 142, 70, 172)},
        {ccMinus, TRect(74, 142, 104, 172)},
        {ccClear, TRect(108, 40, 138, 70)},
        {ccBack, TRect(108, 74, 138, 104)},
        {ccSet, TRect(108, 108, 138, 172)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r[c.Area], c.Expected) << c.Area;

    // A wider than square pad gives wider keys while digit keys stay as high
    // as wide and "OK" and the display take the row height.
    const TTcNumPadRects f = TcNumPadKeyRects(TRect(0, 0, 224, 179));
    EXPECT_EQ(f[ccValue], TRect(4, 4, 4 + 3 * 51 + 12 + 51, 4 + 31));
    EXPECT_EQ(f[ccBtn7], TRect(4, 31 + 8, 4 + 51, 31 + 8 + 51));
    EXPECT_EQ(f[ccSet], TRect(3 * 51 + 16, 3 * 31 + 16, 4 * 51 + 16, 4 * 31 + 20 + 31));
}

TEST(NumPadLayout, AutoSize)
{
    EXPECT_EQ(TcNumPadAutoSize(30, 14), (host::TSize{140, 174}));
    EXPECT_EQ(TcNumPadAutoSize(0, 14), (host::TSize{4 * 26 + 20, 5 * 26 + 24}));
    EXPECT_EQ(TcNumPadAutoSize(0, 20), (host::TSize{4 * 32 + 20, 5 * 32 + 24}));
    // Inside any frame the automatic size's keys are square and keep 4
    // pixels from the client edge on every side.
    for (const int frame : {0, 2, 3}) {
        for (const int k : {20, 26, 30, 41}) {
            const host::TSize s = TcNumPadAutoSize(k, 0);
            const TTcNumPadRects r = TcNumPadKeyRects(TRect(frame, frame, s.cx + frame, s.cy + frame));
            EXPECT_EQ(r[ccBtn5].Width(), k);
            EXPECT_EQ(r[ccValue].Height(), k);
            EXPECT_EQ(r[ccBtn7].Left, frame + 4);
            EXPECT_EQ(r[ccValue].Top, frame + 4);
            EXPECT_EQ(r[ccSet].Bottom, s.cy + frame - 4) << k;
            EXPECT_EQ(r[ccValue].Right, s.cx + frame - 4) << k;
        }
    }
}

TEST(NumPadLayout, HitTest)
{
    const TTcNumPadRects r = TcNumPadKeyRects(TRect(2, 2, 142, 176));
    const struct {
        int X, Y;
        TTcNumPadArea Expected;
    } cases[] = {
        {20, 55, ccBtn7},  {6, 40, ccBtn7},     {35, 69, ccBtn7},   {36, 55, ccValue},   // right edge excluded
        {38, 55, ccValue}, {50, 20, ccValue},   {50, 150, ccDecimal}, {120, 60, ccClear},
        {120, 80, ccBack}, {120, 150, ccSet}, {120, 106, ccValue}, {0, 0, ccValue},    {-5, 300, ccValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TcNumPadHitTest(r, c.X, c.Y), c.Expected) << c.X << "," << c.Y;
        EXPECT_EQ(TcNumPadAreaUnderPointer(r, c.X, c.Y), c.Expected) << c.X << "," << c.Y;
    }
}

TEST(NumPadKeyboard, KeysMapToActions)
{
    using A = TTcNumPadKeyAction;
    namespace vk = host::vk;
    const struct {
        int Key;
        QChar Separator;
        A Expected;
    } cases[] = {
        {vk::Numpad0, '.', {A::Digit, 0}},
        {vk::Numpad0 + 9, '.', {A::Digit, 9}},
        {'0', '.', {A::Digit, 0}},
        {'7', '.', {A::Digit, 7}},
        {vk::Return, '.', {A::Ok, 0}},
        {vk::OemPlus, '.', {A::Ok, 0}},           // "=" (also with Shift: "+")
        {vk::Decimal, '.', {A::DecimalPoint, 0}},
        {vk::Decimal, ',', {A::DecimalPoint, 0}},  // the keypad's point in any locale
        {vk::OemPeriod, '.', {A::DecimalPoint, 0}},
        {vk::OemPeriod, ',', {}},
        {vk::OemComma, ',', {A::DecimalPoint, 0}},
        {vk::OemComma, '.', {}},
        {vk::OemMinus, '.', {A::ToggleSign, 0}},
        {vk::Subtract, '.', {A::ToggleSign, 0}},
        {'C', '.', {A::Clear, 0}},
        {'A', '.', {}},
        {vk::Add, '.', {}},
        {vk::Escape, '.', {}},
        {vk::Back, '.', {A::Backspace, 0}},
        {vk::Tab, '.', {}},
    };
    for (const auto& c : cases) {
        const A a = TcNumPadKeyActionOf(c.Key, host::UnshiftedCharOfVirtualKey(c.Key), c.Separator);
        EXPECT_EQ(a.Kind, c.Expected.Kind) << std::hex << c.Key;
        EXPECT_EQ(a.Number, c.Expected.Number) << std::hex << c.Key;
    }
    // A lower-case "c" as the key's character clears as well.
    EXPECT_EQ(TcNumPadKeyActionOf('C', QLatin1Char('c'), QLatin1Char('.')).Kind, A::Clear);
}

TEST(NumPadCaptions, CaptionsAndKeyGroups)
{
    const char* captions[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "+/-", "OK", "C", "\u2190", ""};
    for (int a = 0; a < TcNumPadAreaCount; ++a)
        EXPECT_EQ(TcNumPadCaption(TTcNumPadArea(a)), QString::fromUtf8(captions[a]));
    EXPECT_EQ(TcNumPadKeyGroup(ccBtn3), TTcKeyGroup::Number);
    EXPECT_EQ(TcNumPadKeyGroup(ccDecimal), TTcKeyGroup::Number);
    EXPECT_EQ(TcNumPadKeyGroup(ccMinus), TTcKeyGroup::Operator);
    EXPECT_EQ(TcNumPadKeyGroup(ccSet), TTcKeyGroup::Command);
    EXPECT_EQ(TcNumPadKeyGroup(ccClear), TTcKeyGroup::Command);
    EXPECT_EQ(TcNumPadKeyGroup(ccBack), TTcKeyGroup::Command);
    EXPECT_EQ(TcNumPadKeyGroup(ccValue), TTcKeyGroup::None);
}

TEST(KnobStep, MultipliesStepsWithoutOverflow)
{
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    const struct {
        double Value;
        std::int64_t Steps;
        int Step;
        double Expected;
    } cases[] = {
        {10, 3, 1, 13},
        {10, -2, 5, 0},
        {2.5, 1, 1, 3.5},
        {0, 0, 7, 0},
        {0, Max, 2, double(Max)},   // saturated, not wrapped to a negative number
        {0, Min, 2, double(Min)},
        {0, Min, -1, double(Max)},
        {0, Max / 2 + 1, -2, double(Min)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TcKnobStepValue(c.Value, c.Steps, c.Step), c.Expected) << c.Steps << " x " << c.Step;
}

} // namespace
