// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class RandomSource;

// Rolling one of the game master's tables: its formula (or one even draw over
// its weights) plus a modifier picks a row, and the row's links roll the
// tables they name, down to kMaxLinkDepth levels.

namespace Tables {
/// Where a value past either end of a table went.
enum class Edge { None, BeforeStart, PastEnd };

struct TableResult
{
    QString tableId;
    QString tableName;
    QString formula; // the formula rolled; empty for a weighted table
    bool weighted = false;
    bool deck = false;
    qint64 rolled = 0; // the formula's result, or the draw over the weights (1 ... total weight)
    qint64 modifier = 0;
    qint64 value = 0; // rolled + modifier
    qint64 total = 0; // a weighted table's total weight
    Edge edge = Edge::None;
    int row = -1;              // the row it gave, from 0
    int left = 0;              // a deck's rows still to draw after this one
    QString rowText;           // the row's text as written, links by name
    QString text;              // the row's text with each link replaced by what it rolled
    QList<TableResult> nested; // each link's rolls, in the order they were made
    QString error;             // why there is no result: a deck drawn to its end, a link too deep

    bool ok() const { return error.isEmpty(); }
};

/// Finds a table by its id; nullptr when there is none.
using TableLookup = std::function<const Table*(const QString& id)>;
/// The rows of each deck drawn so far, by table id; rolling a deck adds to it.
using DrawnRows = QHash<QString, QList<int>>;

/// Rolls `table` with `modifier` (ignored by a deck) using `source`. A value
/// before the first row takes the first, past the last row the last.
TableResult rollTable(const Table& table, qint64 modifier, const TableLookup& lookup, DrawnRows& drawn,
                      RandomSource& source);

/// The row of `table` that holds `value`, after a value past either end was
/// brought to it; -1 when the table has no row. `edge` says which end it took.
int rowFor(const Table& table, qint64 value, Edge* edge = nullptr);

/// "rolled 19 +2 = 21, past the end: the last row", as the result reads.
QString rollLine(const TableResult& result);
/// The result as lines: the table and its roll, the text, then each nested
/// roll indented under the roll that made it.
QStringList resultLines(const TableResult& result);
} // namespace Tables
