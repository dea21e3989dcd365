// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogFields.h"

#include "app/Conversions.h"

#include <QJsonDocument>

namespace LogFields {
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

double number(const QString& text)
{
    // ParseReal reports text it cannot read by throwing ConversionError. That one type becomes 0,
    // and other exceptions pass through to the caller.
    try {
        return ParseReal(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

QString oneLine(QString text)
{
    // The pair goes first, or "a\r\nb" would end up with two spaces between its letters.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QStringList lines(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}
} // namespace LogFields
