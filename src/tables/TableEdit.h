// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"
#include "tables/TableCheck.h"

#include <QList>
#include <QString>

// A table as the game master edits it, in text (ranges as typed, links by
// name), and the way from there to a table that may be kept.

namespace Tables {
struct EditedRow
{
    QString range; // or the weight, for a weighted table
    QString text;  // links by name
};

/// The rows of `table` for editing, links written by name (found among `all`).
QList<EditedRow> editedRows(const Table& table, const QList<Table>& all);

/// `table` with its rows read from `rows` and its links bound by name to the
/// tables of `all`, and every problem that keeps it from being saved, each
/// named with its row: ranges or weights that do not read, then checkTable().
struct Edited
{
    Table table;
    QList<Problem> problems;
};
Edited readEdited(Table table, const QList<EditedRow>& rows, const QList<Table>& all);

/// The table with `id` among `tables`, or nullptr.
const Table* findTable(const QList<Table>& tables, const QString& id);
/// The name for a copy or an import of `name` that no table of `tables` has: "Weather (2)".
QString freeName(const QString& name, const QList<Table>& tables);
} // namespace Tables
