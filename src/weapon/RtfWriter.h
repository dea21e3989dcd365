// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

/// Writes plain text as a rich text (RTF) document: one paragraph per line, in
/// Times New Roman 10 points, black, under the ANSI (Windows-1252) code page.
/// Whatever the text holds comes out as text, never as RTF markup.
class RtfWriter
{
public:
    explicit RtfWriter(QIODevice* device);

    /// Writes the whole document for `text`, whose lines are separated by LF.
    /// False when the device takes fewer bytes than it was given.
    bool writeDocument(const QString& text);

    /// The document for `text` as bytes.
    static QByteArray document(const QString& text);

    /// One line as RTF text: "\", "{" and "}" escaped, a tab as \tab, other
    /// control characters left out, characters beyond 7-bit ASCII as \'hh in
    /// Windows-1252 where it has them and as \uN? otherwise.
    static QByteArray escapeLine(QStringView line);

private:
    QIODevice* m_device;
};

/// Saves `text` as an RTF document at `filePath`, atomically: an existing file
/// is replaced only once the new one is complete, and is left untouched when
/// anything fails. True on success.
bool saveRtfFile(const QString& filePath, const QString& text);
