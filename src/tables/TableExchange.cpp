// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableExchange.h"

#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tables::Exchange {
namespace {
// The first byte at or after which `bytes` is no UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), or -1 when all of it is.
qsizetype firstInvalidByte(const QByteArray& bytes)
{
    // Read as unsigned, since a signed char would be negative from 0x80 up and fail the
    // comparisons below.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype k = 0;
    while (k < size) {
        const unsigned char c = data[k];
        if (c < 0x80) {
            ++k;
            continue;
        }
        // `more` is the number of bytes after the lead byte. `low` and `high` bound the first of
        // them, which is where overlong forms, surrogates and values above U+10FFFF show.
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // After 0xE0, a second byte below 0xA0 would be overlong; after 0xED, one above 0x9F
            // would make a surrogate.
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            // After 0xF0, a second byte below 0x90 would be overlong; after 0xF4, one above 0x8F
            // would pass U+10FFFF.
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return k;
        }
        // A sequence cut off by the end of the data, tested before the bytes after `k` are read.
        // The lead byte's offset is returned, also when a later byte is at fault.
        if (k + more >= size)
            return k;
        if (data[k + 1] < low || data[k + 1] > high)
            return k;
        for (int m = 2; m <= more; ++m) {
            if (data[k + m] < 0x80 || data[k + m] > 0xBF)
                return k;
        }
        k += more + 1;
    }
    return -1;
}

// The line and paragraph separators are tested by name because Unicode does not class them as
// control characters, though they break a line.
bool hasControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}
} // namespace

Decoded decode(const QByteArray& bytes)
{
    Decoded decoded;
    if (bytes.size() > kMaxImportBytes) {
        decoded.error = QStringLiteral("the file is larger than %1 MB").arg(kMaxImportBytes / (1024 * 1024));
        return decoded;
    }
    const QByteArray bom("\xEF\xBB\xBF", 3);
    // Added back to the offset in the error below, so that it counts from the file's first byte,
    // byte order mark included.
    const qsizetype start = bytes.startsWith(bom) ? bom.size() : 0;
    const QByteArray body = bytes.mid(start);
    const qsizetype bad = firstInvalidByte(body);
    if (bad >= 0) {
        const qsizetype line = body.left(bad).count('\n') + 1;
        decoded.error = QStringLiteral("line %1: the byte at offset %2 is not UTF-8 text").arg(line).arg(bad + start);
        return decoded;
    }
    decoded.text = QString::fromUtf8(body);
    // A byte order mark anywhere else is junk of copying files together, and
    // parts of Qt read it as nothing: gone, so that a text reads back the same.
    decoded.text.remove(QChar(0xFEFF));
    return decoded;
}

QString nameFault(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("the name is empty");
    // Counted in UTF-16 units, as QString does, so a character above U+FFFF takes two.
    if (name.size() > kMaxNameLength)
        return QStringLiteral("the name is longer than %1 characters").arg(kMaxNameLength);
    if (hasControl(name))
        return QStringLiteral("the name holds a line break or another control character");
    return {};
}

// Line breaks are no fault in a row text, unlike in names and formulas.
QString textFault(const QString& text)
{
    if (text.size() > kMaxTextLength)
        return QStringLiteral("the text is longer than %1 characters").arg(kMaxTextLength);
    return {};
}

QString formulaFault(const QString& formula)
{
    if (formula.size() > kMaxNameLength)
        return QStringLiteral("the formula is longer than %1 characters").arg(kMaxNameLength);
    if (hasControl(formula))
        return QStringLiteral("the formula holds a line break or another control character");
    return {};
}

QString nameFromSource(const QString& sourceName)
{
    QString name;
    for (const QChar c : sourceName) {
        if (!(c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator))
            name += c;
    }
    name = name.trimmed();
    if (name.size() > kMaxNameLength) {
        // The cut may split a surrogate pair, whose first half is then dropped, and may leave a
        // blank at the end, hence the second trim.
        name.truncate(kMaxNameLength);
        if (name.back().isHighSurrogate())
            name.chop(1);
        name = name.trimmed();
    }
    return name.isEmpty() ? QStringLiteral("Table") : name;
}

QJsonDocument parseJson(const QString& text, QString* error)
{
    // The parser gives its error offset in bytes of UTF-8, so the line is counted in these bytes
    // and not in `text`.
    const QByteArray bytes = text.toUtf8();
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        const qsizetype offset = std::clamp<qsizetype>(parsed.offset, 0, bytes.size());
        const qsizetype line = bytes.left(offset).count('\n') + 1;
        *error = QStringLiteral("line %1: %2").arg(line).arg(parsed.errorString());
        return {};
    }
    // `error` is left untouched on success, so the caller passes an empty one and tests it
    // afterwards.
    return document;
}

std::optional<int> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested first, because converting a double outside it to int is undefined; the
    // negated form refuses NaN too. 3.0 gives 3, while 3.5 gives nothing.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) ||
        number != std::floor(number))
        return std::nullopt;
    return int(number);
}

QString quoted(const QString& text)
{
    QString shown = text.left(40);
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    // Characters were replaced one for one, so a difference in length means the text was cut. The
    // ellipsis and the quotes come on top of the 40 characters.
    if (text.size() > shown.size())
        shown += QChar(u'\u2026');
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

Imported failed(const QString& error)
{
    Imported imported;
    imported.error = error;
    return imported;
}
QList<TextLine> textLines(const QString& text)
{
    QList<TextLine> lines;
    int number = 0;
    qsizetype from = 0;
    // With `<=` the last line counts even when empty: "a\n" gives "a" and "", and an empty text
    // gives one empty line.
    while (from <= text.size()) {
        qsizetype end = from;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        lines.append({++number, text.mid(from, end - from)});
        // Steps onto the LF of a CRLF, so that the pair ends one line and not two.
        if (end < text.size() && text.at(end) == QLatin1Char('\r') && end + 1 < text.size() &&
            text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        from = end + 1;
    }
    return lines;
}

} // namespace Tables::Exchange
