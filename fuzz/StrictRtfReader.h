// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

/// Reads back the text of a plain RTF document of the kind the weapon report is
/// saved as, and refuses anything it does not fully understand: unbalanced
/// groups, text after the document, raw bytes outside printable 7-bit ASCII,
/// unknown control words, \' bytes the code page lacks, \u without its '?'.
/// Paragraphs (\par) come back as LF, \tab as a tab; the font and colour
/// tables are skipped. nullopt when the document is refused.
class StrictRtfReader
{
public:
    static std::optional<QString> text(const QByteArray& rtf)
    {
        StrictRtfReader reader(rtf);
        if (!reader.document())
            return std::nullopt;
        return reader.m_text;
    }

private:
    explicit StrictRtfReader(const QByteArray& rtf) : m_rtf(rtf) {}

    bool atEnd() const { return m_at >= m_rtf.size(); }
    char peek() const { return m_rtf.at(m_at); }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool document()
    {
        if (!m_rtf.startsWith("{\\rtf1"))
            return false;
        if (!group(0))
            return false;
        // Only line ends may follow the closing brace.
        for (; !atEnd(); ++m_at) {
            if (peek() != '\r' && peek() != '\n')
                return false;
        }
        return true;
    }

    // Reads a group from its "{" through its "}"; `skip` drops its text.
    bool group(int depth, bool skip = false)
    {
        if (depth > 16 || atEnd() || peek() != '{')
            return false;
        ++m_at;
        bool first = true;
        while (!atEnd()) {
            const char c = peek();
            if (c == '}') {
                ++m_at;
                return true;
            }
            if (c == '{') {
                if (!group(depth + 1, skip))
                    return false;
            } else if (c == '\\') {
                QByteArray word;
                if (!control(skip, word))
                    return false;
                // A font or colour table is a destination of its own, not text.
                if (first && (word == "fonttbl" || word == "colortbl"))
                    skip = true;
            } else if (c == '\r' || c == '\n') {
                ++m_at; // line ends in RTF source are not text
            } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                return false;
            } else {
                if (!skip)
                    m_text += QLatin1Char(c);
                ++m_at;
            }
            first = false;
        }
        return false; // the document ended inside the group
    }

    // Reads one control word or symbol at "\"; `word` is its name.
    bool control(bool skip, QByteArray& word)
    {
        ++m_at;
        if (atEnd())
            return false;
        const char c = peek();
        if (c == '\\' || c == '{' || c == '}') {
            ++m_at;
            if (!skip)
                m_text += QLatin1Char(c);
            return true;
        }
        if (c == '\'') {
            ++m_at;
            if (m_at + 2 > m_rtf.size())
                return false;
            bool ok = false;
            const int byte = m_rtf.mid(m_at, 2).toInt(&ok, 16);
            if (!ok || byte < 0x80 || m_rtf.at(m_at) == '+' || m_rtf.at(m_at) == '-')
                return false;
            m_at += 2;
            const char16_t unit = byte >= 0xA0 ? char16_t(byte) : kCp1252High[static_cast<std::size_t>(byte - 0x80)];
            if (unit == 0)
                return false;
            if (!skip)
                m_text += QChar(unit);
            return true;
        }
        if (!isLetter(c))
            return false;
        while (!atEnd() && isLetter(peek()))
            word += m_rtf.at(m_at++);
        QByteArray number;
        if (!atEnd() && peek() == '-')
            number += m_rtf.at(m_at++);
        while (!atEnd() && isDigit(peek()))
            number += m_rtf.at(m_at++);
        if (number == "-")
            return false;
        if (!atEnd() && peek() == ' ')
            ++m_at; // the delimiting space belongs to the control word

        if (word == "par") {
            if (!skip)
                m_text += QLatin1Char('\n');
            return number.isEmpty();
        }
        if (word == "tab") {
            if (!skip)
                m_text += QLatin1Char('\t');
            return number.isEmpty();
        }
        if (word == "u") {
            bool ok = false;
            const int value = number.toInt(&ok);
            if (!ok || value < -32768 || value > 32767)
                return false;
            // One fallback character follows for readers without \u: ours skips it.
            if (atEnd() || peek() != '?')
                return false;
            ++m_at;
            if (!skip)
                m_text += QChar(static_cast<char16_t>(static_cast<qint16>(value)));
            return true;
        }
        static constexpr const char* kFormatting[] = {"rtf",     "ansi",   "deff",     "deftab", "fonttbl", "colortbl",
                                                      "fswiss",  "froman", "fcharset", "red",    "green",   "blue",
                                                      "deflang", "pard",   "plain",    "f",      "fs"};
        for (const char* known : kFormatting) {
            if (word == known)
                return true;
        }
        return false;
    }

    // Windows-1252 bytes 0x80-0x9F; 0 where the code page leaves the byte unused.
    static constexpr std::array<char16_t, 32> kCp1252High = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };

    const QByteArray& m_rtf;
    qsizetype m_at = 0;
    QString m_text;
};
