// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <span>

// Results copied out of a window as plain text, one "Caption: value" line per item.

namespace ResultLines {
/// "caption: value", the value's line breaks turned into blanks so the item stays one line.
QString item(const QString& caption, const QString& value);

/// The lines joined by LF, without one after the last.
QString join(const QStringList& lines);

/// One item of a record: its caption and the member that holds its value.
template <class Record> struct Field
{
    const char* caption;
    QString Record::*value;
};

/// One item line per field of `record`, in the order of `fields`, joined.
template <class Record> QString text(const Record& record, std::span<const Field<Record>> fields)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(fields.size()));
    for (const Field<Record>& field : fields)
        lines << item(QString::fromUtf8(field.caption), record.*field.value);
    return join(lines);
}
} // namespace ResultLines
