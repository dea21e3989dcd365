// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/TableExchange.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reading and writing the game master's tables as files: CSV, Markdown (as
// kept in a notes vault), the RollTable JSON of a virtual tabletop, and our
// own JSON, which keeps every field. Links are written by name.

namespace Tables {
/// Reads every table of `bytes` in `format`, all or nothing: UTF-8 (a BOM
/// allowed), at most kMaxImportBytes and kMaxRows rows a table; names and
/// texts beyond kMaxNameLength and kMaxTextLength are refused. `sourceName`,
/// the file's base name, names a table where the file does not.
Imported importTables(const QByteArray& bytes, Format format, const QString& sourceName);

/// Writes `tables` in `format`, UTF-8. CSV holds exactly one table: given
/// another number, it writes nothing.
QByteArray exportTables(const QList<ExchangedTable>& tables, Format format);

/// The format of a file by its suffix (.csv, .md or .markdown, .json); a JSON
/// file is ours when its start carries our format marker, else a RollTable.
/// Without a known suffix, the start decides; CSV when nothing does.
Format formatOf(const QString& fileName, const QByteArray& start);

/// A file name, with the format's suffix, for a table exported into a folder:
/// no path separator, control character, ".." or leading dot, none of the
/// characters or names Windows reserves, at most 100 characters before the
/// suffix, never empty.
QString fileNameFor(const QString& tableName, Format format);
} // namespace Tables
