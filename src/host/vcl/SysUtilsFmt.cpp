/*
 * Turns doubles into text and back under the separators in a TFormatSettings. Output starts in
 * ToDecimal, which makes a digit string with a decimal exponent from the absolute value; rounding
 * then works on those characters, and IntegerDigits and FractionDigits cut the result at the
 * decimal point. For format strings, AnalyseSection counts the placeholders of one section and
 * ApplySection walks the same section again to place the digits, so both passes must read its
 * syntax alike. The sign stays apart from the digits and is added last. Parsing rebuilds the text
 * in C notation for strtod.
 */
#include "host/vcl/SysUtilsFmt.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pds::host {

namespace {

// A double carries 15 decimal digits reliably; with 17, 0.1 would print as 0.10000000000000001.
constexpr int kPrecision = 15;

// A non-negative finite number as decimal digits: value = 0.D1D2D3... * 10^Exp.
// Digits holds no leading zero; an empty Digits is zero.
struct TDecimal {
    QString Digits;
    int Exp = 0;
};

// Expects a finite, non-negative value. 1234.5 prints as "1.23450000000000e+03", which becomes
// Digits "12345" and Exp 4, that is 0.12345 * 10^4.
TDecimal ToDecimal(double a)
{
    TDecimal d;
    if (a == 0.0)
        return d;
    char buf[64];
    // One digit stands before the point, so kPrecision - 1 decimals give kPrecision digits in
    // total.
    std::snprintf(buf, sizeof buf, "%.*e", kPrecision - 1, a);
    // "d.dddddddddddddde+XX"
    QString s = QString::fromLatin1(buf);
    const int e = s.indexOf(QLatin1Char('e'));
    QString mantissa = s.left(e);
    mantissa.remove(QLatin1Char('.'));
    // The printed exponent belongs to the form d.ddd, while TDecimal puts the point before the
    // first digit, hence one more.
    d.Exp = s.mid(e + 1).toInt() + 1;
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    d.Digits = mantissa;
    return d;
}

// Rounds half away from zero so that no digit lies beyond `decimals`
// decimals.
void RoundToDecimals(TDecimal& d, int decimals)
{
    if (d.Digits.isEmpty())
        return;
    // May be zero or negative for small numbers: 0.5 with no decimals keeps 0 digits, 0.05 keeps
    // -1.
    const int keep = d.Exp + decimals;   // digits that stay
    if (keep >= d.Digits.size())
        return;
    // The first digit lies at least one place beyond the rounding position, so the value is below
    // a tenth of the last kept unit and can only become zero.
    if (keep < 0) {
        d.Digits.clear();
        d.Exp = 0;
        return;
    }
    // With keep at 0 the first digit alone decides: 0.5 with no decimals has nothing kept, takes
    // the carry branch below and becomes "1" with Exp 1.
    const bool up = d.Digits.at(keep).unicode() >= '5';
    QString kept = d.Digits.left(keep);
    if (up) {
        int i = kept.size() - 1;
        // The carry runs left through nines. 9.995 to two decimals keeps "999", turns it into
        // "000", gains a leading 1 and moves Exp from 1 to 2, giving 10.
        while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            d.Exp += 1;
        } else {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        }
    }
    // A carry or a cut can leave zeros at the end; removing them keeps an empty Digits the one
    // sign of zero that callers test for.
    while (kept.endsWith(QLatin1Char('0')))
        kept.chop(1);
    if (kept.isEmpty())
        d.Exp = 0;
    d.Digits = kept;
}

// Empty when the value is below 1, so callers decide whether to show a "0". Zeros dropped from
// Digits come back here: "12" with Exp 4 gives "1200".
QString IntegerDigits(const TDecimal& d)
{
    if (d.Digits.isEmpty() || d.Exp <= 0)
        return QString();
    QString s = d.Digits.left(d.Exp);
    while (s.size() < d.Exp)
        s.append(QLatin1Char('0'));
    return s;
}

// A negative Exp counts the zeros between the point and the first digit: 0.0012 is "12" with Exp
// -2 and gives "0012".
QString FractionDigits(const TDecimal& d)
{
    if (d.Digits.isEmpty())
        return QString();
    if (d.Exp >= d.Digits.size())
        return QString();
    if (d.Exp >= 0)
        return d.Digits.mid(d.Exp);
    return QString(-d.Exp, QLatin1Char('0')) + d.Digits;
}

QString NonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Quotes stay in the sections because the later passes need them to recognise literals. A ';'
// inside quotes does not split, and an unclosed quote runs to the end of the format. There is at
// least one section in the result, even if empty.
QStringList SplitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections << current;
    return sections;
}

// What one section asks for.
struct TSectionInfo {
    int IntPlaceholders = 0;   // '0' and '#' before the decimal point
    int MinIntDigits = 0;      // placeholders from the first '0' to the point
    int MaxDecimals = 0;       // placeholders after the point
    int MinDecimals = 0;       // up to the last '0' after the point
    bool Thousands = false;
    bool Scientific = false;   // an exponent "E+", "E-", "e+" or "e-"
    bool ExpAlwaysSign = false;
    int ExpDigits = 0;         // '0's after the exponent sign (at most 4)
};

// Whether an exponent starts at `i` ("E+", "E-", "e+", "e-").
bool ExponentAt(const QString& section, int i)
{
    const QChar c = section.at(i);
    if (c != QLatin1Char('E') && c != QLatin1Char('e'))
        return false;
    if (i + 1 >= section.size())
        return false;
    const QChar sign = section.at(i + 1);
    return sign == QLatin1Char('+') || sign == QLatin1Char('-');
}

// The number of '0's of an exponent that starts at `i` (after "E+").
int ExponentZeros(const QString& section, int i)
{
    int n = 0;
    for (int j = i + 2; j < section.size() && section.at(j) == QLatin1Char('0'); ++j)
        ++n;
    return n;
}

// For "#,##0.00" this finds 4 integer placeholders, the first '0' at index 3 and so MinIntDigits
// 1, with both decimal counts 2 and Thousands set.
TSectionInfo AnalyseSection(const QString& section)
{
    TSectionInfo info;
    bool afterPoint = false;
    int firstZero = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (!info.Scientific && ExponentAt(section, i)) {
            info.Scientific = true;
            info.ExpAlwaysSign = section.at(i + 1) == QLatin1Char('+');
            const int zeros = ExponentZeros(section, i);
            info.ExpDigits = std::min(zeros, 4);
            // Skips the sign and the zeros, with the loop's own step passing the 'E'. All zeros
            // are skipped even though ExpDigits stops at 4, so they are not counted as
            // placeholders.
            i += 1 + zeros;
        } else if (info.Scientific) {
            // after the exponent only literals
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++info.MaxDecimals;
                // A '#' to the left of a later '0' becomes mandatory too: ".0#0" needs three
                // decimals.
                if (c == QLatin1Char('0'))
                    info.MinDecimals = info.MaxDecimals;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = info.IntPlaceholders;
                ++info.IntPlaceholders;
            }
        } else if (c == QLatin1Char(',') && !afterPoint) {
            info.Thousands = true;
        }
    }
    if (firstZero >= 0)
        info.MinIntDigits = info.IntPlaceholders - firstZero;
    return info;
}

// Takes digits already rounded to the section's decimals and adds no sign for the number itself.
// Empty digit strings stand for zero; the '0' placeholders then supply the zeros, and a section
// with only '#' shows no digit.
QString ApplySection(const QString& section, const TSectionInfo& info, const QString& intDigitsIn,
                     const QString& fracDigitsIn, const TFormatSettings& fs, int exponent = 0)
{
    QString intDigits = intDigitsIn;
    while (intDigits.size() < info.MinIntDigits)
        intDigits.prepend(QLatin1Char('0'));
    QString frac = fracDigitsIn.left(info.MaxDecimals);
    while (frac.size() < info.MinDecimals)
        frac.append(QLatin1Char('0'));

    QString out;
    const int len = intDigits.size();
    auto emitIntDigit = [&](int index) {
        out.append(intDigits.at(index));
        // Grouping counts from the right end of the whole integer part, not from the placeholders,
        // so digits in excess of the placeholders are grouped as well.
        const int right = len - 1 - index;   // digits to its right
        if (info.Thousands && right > 0 && right % 3 == 0)
            out.append(fs.ThousandSeparator);
    };
    auto emitAllIntDigits = [&] {
        for (int i = 0; i < len; ++i)
            emitIntDigit(i);
    };

    int placeholder = 0;   // integer placeholders seen
    int fracIndex = 0;
    bool afterPoint = false;
    bool afterExponent = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (afterExponent) {
            out.append(c);
        } else if (info.Scientific && ExponentAt(section, i)) {
            // Without integer placeholders or a point, nothing has put out the integer digits yet,
            // and they must come before the exponent.
            if (!afterPoint && info.IntPlaceholders == 0)
                emitAllIntDigits();
            out.append(c);
            if (exponent < 0)
                out.append(QLatin1Char('-'));
            else if (info.ExpAlwaysSign)
                out.append(QLatin1Char('+'));
            QString e = QString::number(exponent < 0 ? -exponent : exponent);
            // Pads only, never cuts: exponent 3 under "E+00" gives "E+03", while 123 stays "123".
            while (e.size() < info.ExpDigits)
                e.prepend(QLatin1Char('0'));
            out.append(e);
            i += 1 + ExponentZeros(section, i);
            afterExponent = true;
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) {
                // Integer placeholders are all placed; a format without any
                // still shows the integer digits before the point.
                if (info.IntPlaceholders == 0)
                    emitAllIntDigits();
                // The separator depends on the digits that remain, so 5 with "0.##" gives "5" and
                // not "5.".
                if (!frac.isEmpty())
                    out.append(fs.DecimalSeparator);
                afterPoint = true;
            }
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                if (fracIndex < frac.size())
                    out.append(frac.at(fracIndex));
                ++fracIndex;
            } else {
                // Placeholders are matched to digits from the right. With "00-00" and "12345", the
                // first placeholder puts out the extra "1" and then "2", and the result is
                // "123-45".
                const int slot = info.IntPlaceholders - 1 - placeholder;   // from the right
                if (placeholder == 0) {
                    // Digits beyond the placeholders go before the first one.
                    for (int k = 0; k < len - info.IntPlaceholders; ++k)
                        emitIntDigit(k);
                }
                const int index = len - 1 - slot;
                // A negative index is a '#' with no digit for it; it prints nothing, but still
                // counts as a placeholder so that later ones line up.
                if (index >= 0)
                    emitIntDigit(index);
                ++placeholder;
            }
        } else if (c == QLatin1Char(',') && !afterPoint) {
            // grouping only
        } else {
            out.append(c);
        }
    }
    // Covers a section with neither point, exponent nor integer placeholders: its literals come
    // first and the integer digits follow.
    if (!afterPoint && !afterExponent && info.IntPlaceholders == 0)
        emitAllIntDigits();
    return out;
}

// Rounds to `significant` digits (half away from zero); the exponent moves
// when the rounding carries into a new digit.
void RoundToSignificant(TDecimal& d, int significant)
{
    const int exp = d.Exp;
    RoundToDecimals(d, significant - exp);
}

QString Exponent(int e)
{
    return QStringLiteral("E") + QString::number(e);
}

} // namespace

TFormatSettings SystemFormatSettings()
{
    const QLocale locale = QLocale::system();
    TFormatSettings fs;
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // The settings hold single characters, so a separator that the locale gives as empty or longer
    // leaves the default in place.
    if (dec.size() == 1)
        fs.DecimalSeparator = dec.at(0);
    if (group.size() == 1)
        fs.ThousandSeparator = group.at(0);
    // Equal separators would make grouped text ambiguous. This can arise from the defaults: a
    // locale with ',' for decimals and no single-character group separator would otherwise end up
    // with ',' for both.
    if (fs.ThousandSeparator == fs.DecimalSeparator)
        fs.ThousandSeparator = fs.DecimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    return fs;
}

// Returns the shared object itself, so a change applies to later calls that use the default
// argument.
TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = SystemFormatSettings();
    return settings;
}

QString FloatToStr(double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    TDecimal d = ToDecimal(std::fabs(value));
    if (d.Digits.isEmpty())
        return QStringLiteral("0");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const int e = d.Exp - 1;   // exponent of the first digit
    // Exponent form starts where plain digits would pass 15 integer places or open with many
    // zeros: 0.00001 stays plain, 0.000001 becomes "1E-6".
    if (e >= kPrecision || e < -5) {
        QString m = d.Digits.left(1);
        if (d.Digits.size() > 1)
            m += fs.DecimalSeparator + d.Digits.mid(1);
        return sign + m + Exponent(e);
    }
    QString intPart = IntegerDigits(d);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    const QString frac = FractionDigits(d);
    return sign + intPart + (frac.isEmpty() ? QString() : fs.DecimalSeparator + frac);
}

QString FloatToStrFixed(double value, int decimals, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // The bound also limits the zero padding below, whatever count the caller passes.
    decimals = qBound(0, decimals, 1000);
    TDecimal d = ToDecimal(std::fabs(value));
    if (d.Exp > kPrecision)
        return FloatToStr(value, fs);
    RoundToDecimals(d, decimals);
    QString intPart = IntegerDigits(d);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    QString frac = FractionDigits(d);
    while (frac.size() < decimals)
        frac.append(QLatin1Char('0'));
    // Tested after rounding, so that -0.001 with two decimals gives "0.00" without a sign.
    const bool negative = value < 0 && !d.Digits.isEmpty();
    QString out = (negative ? QStringLiteral("-") : QString()) + intPart;
    if (decimals > 0)
        out += fs.DecimalSeparator + frac;
    return out;
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& fs)
{
    if (format.isEmpty())
        return FloatToStr(value, fs);
    if (!std::isfinite(value))
        return NonFinite(value);

    const QStringList sections = SplitSections(format);
    const QString positive = sections.value(0);
    const QString negative = sections.size() > 1 ? sections.at(1) : QString();
    const QString zero = sections.size() > 2 ? sections.at(2) : QString();

    // Chosen from the value before rounding; a value that then rounds to zero switches to the zero
    // or positive section further down.
    const bool useNegative = value < 0 && !negative.isEmpty();
    const QString& section = useNegative ? negative : positive;
    const TSectionInfo info = AnalyseSection(section);

    TDecimal d = ToDecimal(std::fabs(value));
    if (info.Scientific) {
        // As many integer digits as there are placeholders before the point.
        const int intCount = std::max(1, info.IntPlaceholders);
        // 1234.5 with "0.00E+00" keeps 1 + 2 digits, "123". The exponent is then 4 - 1 = 3 and the
        // mantissa gets Exp 1, which prints "1.23E+03".
        RoundToSignificant(d, intCount + info.MaxDecimals);
        if (d.Digits.isEmpty()) {
            const TSectionInfo zi = zero.isEmpty() ? AnalyseSection(positive) : AnalyseSection(zero);
            return ApplySection(zero.isEmpty() ? positive : zero, zi, QString(), QString(), fs, 0);
        }
        // Must follow the rounding: 9.996 to three digits becomes 10, whose Exp is one higher, and
        // prints as "1.00E+01".
        const int exponent = d.Exp - intCount;
        TDecimal m = d;
        m.Exp = intCount;
        const QString text = ApplySection(section, info, IntegerDigits(m), FractionDigits(m), fs, exponent);
        // A negative section of its own brings its own sign or brackets, so '-' is added only when
        // the positive section stands in.
        return value < 0 && !useNegative ? QStringLiteral("-") + text : text;
    }
    RoundToDecimals(d, info.MaxDecimals);
    if (d.Digits.isEmpty()) {
        if (!zero.isEmpty())
            return ApplySection(zero, AnalyseSection(zero), QString(), QString(), fs);
        return ApplySection(positive, AnalyseSection(positive), QString(), QString(), fs);
    }
    const QString text = ApplySection(section, info, IntegerDigits(d), FractionDigits(d), fs);
    if (value < 0 && !useNegative)
        return QStringLiteral("-") + text;
    return text;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs)
{
    const QString s = text.trimmed();
    QString plain;   // in C notation
    int i = 0;
    const int n = s.size();
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        plain.append(s.at(i++));
    int mantissaDigits = 0;
    // QChar::isDigit also accepts digits of other scripts, which strtod cannot read; the bound of
    // 128 leaves only 0 to 9.
    while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        plain.append(s.at(i++));
        ++mantissaDigits;
    }
    if (i < n && s.at(i) == fs.DecimalSeparator) {
        plain.append(QLatin1Char('.'));
        ++i;
        while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            plain.append(s.at(i++));
            ++mantissaDigits;
        }
    }
    // Digits on either side of the separator are enough, so "5." and ".5" pass while a lone sign
    // or separator fails.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        plain.append(QLatin1Char('e'));
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            plain.append(s.at(i++));
        int expDigits = 0;
        while (i < n && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            plain.append(s.at(i++));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    const QByteArray bytes = plain.toLatin1();
    char* end = nullptr;
    const double v = std::strtod(bytes.constData(), &end);
    // An overflowing number comes back from strtod as infinity and is refused here, before value
    // is written.
    if (end != bytes.constData() + bytes.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TryFormattedTextToFloat(const QString& text, double& value, const TFormatSettings& fs)
{
    QString s;
    // Dropping blanks first lets the bracket and trailing sign tests below see the real ends of
    // the text.
    for (const QChar c : text)
        if (!c.isSpace() && c != fs.ThousandSeparator)
            s.append(c);
    bool negate = false;
    if (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        s = s.mid(1, s.size() - 2);
        negate = true;
    } else if (s.size() >= 2 && s.endsWith(QLatin1Char('-')) && s.at(0) != QLatin1Char('-')) {
        s.chop(1);
        negate = true;
    }
    // Refuses a second sign, as in "(-5)", which would otherwise turn into 5.
    if (negate && (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))))
        return false;
    double v = 0;
    if (!TryStrToFloat(s, v, fs))
        return false;
    value = negate ? -v : v;
    return true;
}

} // namespace pds::host
