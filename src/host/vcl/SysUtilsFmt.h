#pragma once
// Delphi-style number formatting and parsing: FormatFloat with its format
// strings (",0.###", ",0;(,0)", "0.00;-0.00;zero"), FloatToStr (general
// form, 15 significant digits), fixed-point with a number of decimals, and
// StrToFloat with the user's decimal separator.
//
// Numbers are first reduced to 15 significant decimal digits and then
// rounded half away from zero to the decimals a format asks for, so 2.675
// with "0.00" gives "2.68" (the digits a user sees, not the binary value).
#include <QChar>
#include <QString>

namespace pds::host {

struct TFormatSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
};

// The process-wide settings, taken from the system locale at first use.
// Tests and the host may overwrite them.
TFormatSettings& FormatSettings();
// The settings of the system locale (what FormatSettings starts with).
TFormatSettings SystemFormatSettings();

// Formats `value` with a Delphi format string: up to three sections split by
// ';' (positive; negative; zero). In a section: '0' a digit, '#' a digit
// when significant, '.' the decimal separator (output only when decimal
// digits follow), ',' anywhere in the integer part turns on thousands
// grouping, text in '...' or "..." and any other character is copied. A
// missing or empty negative section means the positive one with '-' in
// front; a value that rounds to zero uses the zero section when there is
// one, else the positive section without sign. An empty format gives
// FloatToStr. Infinite and NaN values give "INF", "-INF" and "NAN".
QString FormatFloat(const QString& format, double value, const TFormatSettings& fs = FormatSettings());

// General form: shortest text with up to 15 significant digits; exponent
// form ("1E20", "1.5E-7") when the decimal exponent is 15 or more or below -5.
QString FloatToStr(double value, const TFormatSettings& fs = FormatSettings());

// Fixed-point form with exactly `decimals` decimals after rounding to 15
// significant digits; the general form when the integer part has more than
// 15 digits.
QString FloatToStrFixed(double value, int decimals, const TFormatSettings& fs = FormatSettings());

// Parses a number written with the settings' decimal separator: optional
// sign, digits, optional decimals, optional exponent; blanks around it are
// ignored. No thousands separators. False (value untouched) for anything
// else and for values beyond the floating-point range.
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs = FormatSettings());

// Parses the text of a formatted number: thousands separators and blanks are
// dropped, "(x)" is -x, a trailing or leading '-' is accepted. False for
// anything that is not a number after that.
bool TryFormattedTextToFloat(const QString& text, double& value, const TFormatSettings& fs = FormatSettings());

} // namespace pds::host
