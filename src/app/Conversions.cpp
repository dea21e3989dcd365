// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Conversions.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isAsciiDigit(QChar c)
{
    // Digits of other scripts are refused, because the parser copies each accepted character
    // through toLatin1(), which has no digit for them.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString decimalSeparator()
{
    // Read afresh on each call, so writing and parsing both follow the current default locale.
    return QLocale().decimalPoint();
}

// Writes `value` with `digits` significant digits in positional notation.
// std::to_chars, unlike printf, never follows the C library's locale.
QString formatSignificant(double value, int digits)
{
    // Infinities and NaN have no digits to lay out. The word written for them holds no digit, so
    // ParseReal answers it with TypeMismatch.
    if (!std::isfinite(value))
        return QString::number(value);
    // Scientific notation gives exactly `digits` significant digits, correctly
    // rounded: "-d.ddde+xx".
    char buffer[64];
    // The precision counts digits after the point, hence one less than `digits`. With 15 digits
    // the longest text is 22 characters (sign, digits, point, "e-308"), well within the buffer.
    const std::to_chars_result written =
        std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::scientific, digits - 1);
    const std::string_view sci(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t ePos = sci.find('e');
    const bool negative = sci.front() == '-';
    // Only the digits are kept, without sign or point, so the mantissa is exactly `digits` long
    // and its size can be compared with pointAt below.
    QByteArray mantissa;
    for (const char c : sci.substr(0, ePos)) {
        if (c >= '0' && c <= '9')
            mantissa += c;
    }
    std::string_view exponentText = sci.substr(ePos + 1);
    // std::from_chars reads a leading "-" but not a "+", which the scientific form writes for
    // exponents from 0 up.
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // Digits before the point: exponent + 1 (may be <= 0 or > digits).
    QByteArray intPart;
    QByteArray fracPart;
    // 1234.5 at 7 digits is "1.234500e+03": the exponent 3 puts the point after 4 digits, giving
    // "1234" and "500".
    const qsizetype pointAt = exponent + 1;
    if (pointAt <= 0) {
        intPart = "0";
        // 0.05 has exponent -2, so pointAt is -1 and one zero goes before the mantissa: "0.05".
        fracPart = QByteArray(-pointAt, '0') + mantissa;
    } else if (pointAt >= mantissa.size()) {
        // 123456789 at 7 digits has the mantissa 1234568 and pointAt 9, so two zeros fill it up to
        // 123456800.
        intPart = mantissa + QByteArray(pointAt - mantissa.size(), '0');
    } else {
        intPart = mantissa.left(pointAt);
        fracPart = mantissa.mid(pointAt);
    }
    // Only the fraction loses its zeros; those of the whole part carry its magnitude.
    while (fracPart.endsWith('0'))
        fracPart.chop(1);

    // Negative zero is written as "0", without a sign.
    const bool zero = intPart == "0" && fracPart.isEmpty();
    QString text = (negative && !zero) ? QStringLiteral("-") : QString();
    text += QString::fromLatin1(intPart);
    if (!fracPart.isEmpty())
        text += decimalSeparator() + QString::fromLatin1(fracPart);
    return text;
}
} // namespace

double ParseReal(const QString& text)
{
    const QString separator = decimalSeparator();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;

    // The number rewritten in the one notation std::from_chars reads, whatever
    // the locale: an optional "-", digits, an optional "." and more digits.
    QByteArray plain;
    // A "+" is skipped but not copied, since std::from_chars would refuse it.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            plain += '-';
        ++i;
    }
    // Counted on both sides of the separator, so ".5" and "5." are numbers but a separator alone
    // is not.
    qsizetype digits = 0;
    // Stays true when there are no whole digits, as in ".5". It later tells a number too small for
    // a double from one too large, as std::from_chars reports both with the same error.
    bool wholePartIsZero = true;
    while (i < n && isAsciiDigit(text[i])) {
        wholePartIsZero = wholePartIsZero && text[i] == QLatin1Char('0');
        plain += text[i].toLatin1();
        ++i;
        ++digits;
    }
    if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
        plain += '.';
        i += separator.size();
        while (i < n && isAsciiDigit(text[i])) {
            plain += text[i].toLatin1();
            ++i;
            ++digits;
        }
    }
    while (i < n && isBlank(text[i]))
        ++i;
    // Text left over here, such as an exponent, a group separator or a second number after a
    // blank, makes the whole text invalid.
    if (digits == 0 || i != n)
        throw TypeMismatch();

    double value = 0;
    const char* const end = plain.constData() + plain.size();
    const std::from_chars_result read = std::from_chars(plain.constData(), end, value, std::chars_format::fixed);
    if (read.ec == std::errc::result_out_of_range) {
        // A fraction too small for a real is as good as zero; anything from 1 up is too large.
        if (!wholePartIsZero)
            throw Overflow();
        return plain.startsWith('-') ? -0.0 : 0.0;
    }
    if (read.ec != std::errc() || read.ptr != end)
        throw TypeMismatch();
    if (!std::isfinite(value))
        throw Overflow();
    return value;
}

Integer ParseInteger(const QString& text)
{
    // A fraction is rounded, not refused: "2.5" gives 2 and "3.5" gives 4.
    return RoundToInteger(ParseReal(text));
}

Integer RoundToInteger(double x)
{
    // NaN compares false with both limits, so the range test below would let it through to the
    // cast.
    if (std::isnan(x))
        throw Overflow();
    const double rounded = std::nearbyint(x); // default mode: ties to even
    // The limits apply after rounding: 32767.4 becomes 32767 and fits, while 32767.5 goes to the
    // even 32768 and throws.
    if (rounded < std::numeric_limits<Integer>::min() || rounded > std::numeric_limits<Integer>::max())
        throw Overflow();
    return static_cast<Integer>(rounded);
}

double Floor(double x)
{
    return std::floor(x);
}

float Floor(float x)
{
    return std::floor(x);
}

QString FormatInteger(Integer value)
{
    return QString::number(value);
}

QString FormatSingle(float value)
{
    // Seven digits hide the noise of widening: 0.1f is about 0.10000000149 as a double, yet is
    // written "0.1".
    return formatSignificant(static_cast<double>(value), 7);
}

double ReadBackSingle(float value)
{
    // For 0.1f this gives the double nearest 0.1, not the widened float. An infinity or NaN throws
    // TypeMismatch.
    return ParseReal(FormatSingle(value));
}

QString FormatReal(double value)
{
    return formatSignificant(value, 15);
}
