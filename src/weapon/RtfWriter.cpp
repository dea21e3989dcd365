// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/RtfWriter.h"

#include <QIODevice>
#include <QSaveFile>

#include <array>

namespace {
// The document's head, as the report view's empty document starts; the
// paragraph format of its last line is what every line of the report takes.
constexpr char kHeader[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\froman Times New Roman;}{\\f3\\froman Times New Roman;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;}\r\n"
    "\\deflang1033\\pard\\plain\\f3\\fs20 ";
constexpr char kParagraphEnd[] = "\r\n\\par ";
constexpr char kDocumentEnd[] = "\r\n\\par }\r\n";

// Windows-1252 bytes 0x80-0x9F; 0 where the code page leaves the byte unused.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

/// The Windows-1252 byte of `unit`, or 0 when the code page has none.
unsigned char cp1252Byte(char16_t unit)
{
    if (unit >= 0xA0 && unit <= 0xFF)
        return static_cast<unsigned char>(unit);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == unit)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

void appendHexEscape(QByteArray& out, unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\'";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}
} // namespace

RtfWriter::RtfWriter(QIODevice* device) : m_device(device) {}

bool RtfWriter::writeDocument(const QString& text)
{
    const QByteArray bytes = document(text);
    return m_device && m_device->write(bytes) == bytes.size();
}

QByteArray RtfWriter::document(const QString& text)
{
    QByteArray out(kHeader);
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += kParagraphEnd;
        out += escapeLine(lines[i]);
    }
    out += kDocumentEnd;
    return out;
}

QByteArray RtfWriter::escapeLine(QStringView line)
{
    QByteArray out;
    out.reserve(line.size() + 16);
    for (const QChar c : line) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit < 0x20 || unit == 0x7F) {
            // Other control characters have no place in a line of text.
        } else if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (const unsigned char byte = cp1252Byte(unit)) {
            appendHexEscape(out, byte);
        } else {
            // \u takes a signed 16-bit number; a surrogate pair is two of them.
            out += "\\u";
            out += QByteArray::number(static_cast<qint16>(unit));
            out += '?';
        }
    }
    return out;
}

bool saveRtfFile(const QString& filePath, const QString& text)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    RtfWriter writer(&file);
    // commit() does not notice a write that fails while it empties the
    // buffer; flushing first brings that failure out before anything is replaced.
    if (!writer.writeDocument(text) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
