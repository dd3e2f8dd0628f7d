// Delphi-style number formatting and parsing.
#include "host/vcl/SysUtilsFmt.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>


// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace pds::host;

namespace {

// The decimal separator comes first, then the thousands separator. The two settings swap the same
// two characters, so a routine that ignores its settings gives a wrong result, not merely an
// unformatted one.
const TFormatSettings English{QLatin1Char('.'), QLatin1Char(',')};
const TFormatSettings German{QLatin1Char(','), QLatin1Char('.')};

struct FormatCase {
    const char* Format;
    double Value;
    const char* Expected;
};

TEST(FormatFloat, FormatsAsThePlatformDoes)
{
    // The section is chosen after rounding: -0.4 under ",0;(,0)" rounds to 0 and prints "0"
    // without brackets, and 0.001 under "0.00;-0.00;zero" prints "zero". An empty negative section
    // falls back to the first one with a minus sign. Rounding works on 15 significant digits, so
    // 2.675 gives "2.68" although the stored double lies just below it. In exponent formats
    // rounding can carry into the exponent: 9.96 becomes 10.0 and prints "1.0E+1". Two leading
    // zeros put two digits before the point, as in "12.35E+02".
    const FormatCase cases[] = {
    // the parameter grid's formats
    FormatCase{",0.###", 1234.5, "1,234.5"},
    FormatCase{",0.###", 0, "0"},
    FormatCase{",0.###", 1234567.8915, "1,234,567.892"},
    FormatCase{",0.###", -1234.5, "-1,234.5"},
    FormatCase{",0.###", 0.0005, "0.001"},
    FormatCase{",0.###", 0.0004, "0"},
    FormatCase{",0.###", 999.9999, "1,000"},
    FormatCase{",0.###", 12, "12"},
    FormatCase{",0;(,0)", 1234, "1,234"},
    FormatCase{",0;(,0)", -1234, "(1,234)"},
    FormatCase{",0;(,0)", 2.5, "3"},
    FormatCase{",0;(,0)", -2.5, "(3)"},
    FormatCase{",0;(,0)", -0.4, "0"},
    FormatCase{",0;(,0)", 123456789012.0, "123,456,789,012"},
    // rounding of the digits a user sees (15 significant), halves away from zero
    FormatCase{"0.00", 2.675, "2.68"},
    FormatCase{"0.00", 0.125, "0.13"},
    FormatCase{"0.00", -0.125, "-0.13"},
    FormatCase{"0", 999.5, "1000"},
    // placeholders
    FormatCase{"#.##", 0.5, ".5"},
    FormatCase{"0.##", 1, "1"},
    FormatCase{"000", 7, "007"},
    FormatCase{"000.0", 12345.25, "12345.3"},
    FormatCase{"#,##0.00", 1e6, "1,000,000.00"},
    FormatCase{"#", 0, ""},
    // sections and literals
    FormatCase{"0.00;-0.00;zero", 0, "zero"},
    FormatCase{"0.00;-0.00;zero", 0.001, "zero"},
    FormatCase{"0.00;;zero", -1.5, "-1.50"},
    FormatCase{"0.0;minus 0.0", -1.25, "minus 1.3"},
    FormatCase{"'$'0.00", 3.1, "$3.10"},
    FormatCase{"\"a;b\"0", 4, "a;b4"},
    FormatCase{"0 mm", 12, "12 mm"},
    // exponents
    FormatCase{"0.00E+00", 1234.5, "1.23E+03"},
    FormatCase{"0.00E+00", 0.00012345, "1.23E-04"},
    FormatCase{"0.00E-00", 1234.5, "1.23E03"},
    FormatCase{"0.00E-0", 0.00012345, "1.23E-4"},
    FormatCase{"00.00E+00", 1234.5, "12.35E+02"},
    FormatCase{"0.0E+0", 9.96, "1.0E+1"},
    FormatCase{"0.0E+00", -2.5e-7, "-2.5E-07"},
    FormatCase{"0.0E+00", 0, "0.0E+00"},
    FormatCase{"0.##e+00 'kg'", 1500, "1.5e+03 kg"},
    // empty format and values that are not numbers
    FormatCase{"", 1.5, "1.5"},
    FormatCase{",0", std::numeric_limits<double>::infinity(), "INF"},
    FormatCase{",0", -std::numeric_limits<double>::infinity(), "-INF"},
    FormatCase{",0", std::nan(""), "NAN"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Format), c.Value, English), QString::fromUtf8(c.Expected))
            << c.Format << " " << c.Value;
}

TEST(FormatFloat, UsesTheSeparatorsOfTheSettings)
{
    // The format text keeps ',' and '.' as placeholders in any locale; only the output takes the
    // characters of the settings.
    EXPECT_EQ(FormatFloat(",0.###", 1234.5, German), "1.234,5");
    EXPECT_EQ(FormatFloat(",0;(,0)", -1234567, German), "(1.234.567)");
}

TEST(FloatToStr, GeneralForm)
{
    // At most 15 significant digits are written, so 1/3 ends after fifteen threes. The switch to
    // an exponent is pinned from both sides: 123456789012345 stays plain and 1e15 does not,
    // 0.00001 stays plain and 0.000001 becomes "1E-6".
    const struct {
        double Value;
        const char* Expected;
    } cases[] = {
        {0, "0"}, {12, "12"}, {1.5, "1.5"}, {-2.25, "-2.25"}, {0.1, "0.1"}, {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"}, {1e15, "1E15"}, {1e20, "1E20"}, {1.5e-7, "1.5E-7"},
        {0.00001, "0.00001"}, {0.000001, "1E-6"}, {2.0 / 3, "0.666666666666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.Value, English), QString::fromLatin1(c.Expected)) << c.Value;
    EXPECT_EQ(FloatToStr(1.5, German), "1,5");
}

TEST(FloatToStrFixed, PadsAndRoundsToTheDecimals)
{
    EXPECT_EQ(FloatToStrFixed(1.5, 2, English), "1.50");
    EXPECT_EQ(FloatToStrFixed(12, 0, English), "12");
    EXPECT_EQ(FloatToStrFixed(0.125, 2, English), "0.13");
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(FloatToStrFixed(-0.004, 2, English), "0.00");
    EXPECT_EQ(FloatToStrFixed(-3.14159, 3, English), "-3.142");
    // Digits after the fifteenth significant one are filled with zeros, here four of them to reach
    // 19 decimals.
    EXPECT_EQ(FloatToStrFixed(0.1234567890123456789, 19, English), "0.1234567890123460000");
    // A value this large falls back to the general form and ignores the number of decimals.
    EXPECT_EQ(FloatToStrFixed(1e20, 2, English), "1E20");
}

TEST(TryStrToFloat, AcceptsNumbersWithTheUsersSeparator)
{
    const struct {
        const char* Text;
        bool Ok;
        double Value;
        const TFormatSettings* Fs;
    } cases[] = {
        {"1.5", true, 1.5, &English},     {" 2 ", true, 2, &English},     {"-3.25", true, -3.25, &English},
        {"+4", true, 4, &English},        {".5", true, 0.5, &English},    {"5.", true, 5, &English},
        {"1e3", true, 1000, &English},    {"2.5E-1", true, 0.25, &English}, {"1,5", true, 1.5, &German},
        {"1,5", false, 0, &English},      {"1.5", false, 0, &German},     {"", false, 0, &English},
        {"abc", false, 0, &English},      {"1.2.3", false, 0, &English},  {"1e", false, 0, &English},
        {"1e999", false, 0, &English},    {"-", false, 0, &English},      {".", false, 0, &English},
        {"1 000", false, 0, &English},
    };
    for (const auto& c : cases) {
        // The start value -99 appears in no case, so the check below can tell that a failed parse
        // leaves the output untouched. Spaces around a number are accepted and spaces within are
        // not; a thousands separator is refused too, so "1,5" fails with English settings. "1e999"
        // overflows a double and counts as a failure, not as infinity.
        double v = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(c.Text), v, *c.Fs), c.Ok) << c.Text;
        EXPECT_EQ(v, c.Ok ? c.Value : -99) << c.Text;
    }
}

TEST(TryFormattedTextToFloat, ReadsWhatTheFormatsWrite)
{
    // Unlike TryStrToFloat, this parser takes thousands separators, brackets as a minus and a
    // trailing minus. Two signs at once, as in "(-1)", are refused, and so are brackets around
    // nothing.
    const struct {
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {
        {"1,234.5", true, 1234.5}, {"(1,234)", true, -1234}, {"-1,234,567.892", true, -1234567.892},
        {"12-", true, -12},        {"  7 ", true, 7},       {"", false, 0},
        {"()", false, 0},          {"(-1)", false, 0},      {"1.2x", false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(TryFormattedTextToFloat(QString::fromLatin1(c.Text), v, English), c.Ok) << c.Text;
        // The value is compared only after success; these cases ask nothing of the output after a
        // failure.
        if (c.Ok) {
            EXPECT_EQ(v, c.Value) << c.Text;
        }
    }
    // Round trip of the grid's formats.
    for (const double v : {0.0, 1.0, -1.0, 1234.0, -98765.0, 1e9}) {
        // The values are whole because the format drops decimals: -98765 is written as "(98,765)"
        // and must come back exactly.
        double back = 0;
        ASSERT_TRUE(TryFormattedTextToFloat(FormatFloat(",0;(,0)", v, English), back, English)) << v;
        EXPECT_EQ(back, v);
    }
}

} // namespace
