#include "app/Conversions.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString decimalSeparator()
{
    return QLocale().decimalPoint();
}

// Writes `value` with `digits` significant digits in positional notation.
QString formatSignificant(double value, int digits)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // 'e' gives exactly `digits` significant digits, correctly rounded.
    const QByteArray sci = QByteArray::number(value, 'e', digits - 1);
    const qsizetype ePos = sci.indexOf('e');
    const bool negative = sci.startsWith('-');
    QByteArray mantissa = sci.left(ePos);
    if (negative)
        mantissa.remove(0, 1);
    mantissa.replace(".", "");
    const int exponent = sci.mid(ePos + 1).toInt();

    // Digits before the point: exponent + 1 (may be <= 0 or > digits).
    QByteArray intPart;
    QByteArray fracPart;
    const int pointAt = exponent + 1;
    if (pointAt <= 0) {
        intPart = "0";
        fracPart = QByteArray(-pointAt, '0') + mantissa;
    } else if (pointAt >= mantissa.size()) {
        intPart = mantissa + QByteArray(pointAt - mantissa.size(), '0');
    } else {
        intPart = mantissa.left(pointAt);
        fracPart = mantissa.mid(pointAt);
    }
    while (fracPart.endsWith('0'))
        fracPart.chop(1);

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

    QByteArray plain; // the number in C notation, for strtod
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        plain += text[i].toLatin1();
        ++i;
    }
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text[i])) {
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
    if (digits == 0 || i != n)
        throw TypeMismatch();

    const double value = std::strtod(plain.constData(), nullptr);
    if (!std::isfinite(value))
        throw Overflow();
    return value;
}

Integer ParseInteger(const QString& text)
{
    return RoundToInteger(ParseReal(text));
}

Integer RoundToInteger(double x)
{
    if (std::isnan(x))
        throw Overflow();
    const double rounded = std::nearbyint(x); // default mode: ties to even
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
    return formatSignificant(static_cast<double>(value), 7);
}

QString FormatReal(double value)
{
    return formatSignificant(value, 15);
}
