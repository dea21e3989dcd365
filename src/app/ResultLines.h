#pragma once

#include <QString>
#include <QStringList>

// Results copied out of a window as plain text, one "Caption: value" line per item.

namespace ResultLines {
/// "caption: value", the value's line breaks turned into blanks so the item stays one line.
QString item(const QString& caption, const QString& value);

/// The lines joined by LF, without one after the last.
QString join(const QStringList& lines);
} // namespace ResultLines
