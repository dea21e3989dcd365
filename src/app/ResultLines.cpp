// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ResultLines.h"

// Builds the plain text of results, keeping each item on one line because the LF that join puts
// between items is all that divides them.
QString ResultLines::item(const QString& caption, const QString& value)
{
    QString line = caption + QStringLiteral(": ") + value;
    // Runs over the caption as well; a CR LF pair becomes two blanks.
    for (QChar& c : line)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return line;
}

QString ResultLines::join(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}
