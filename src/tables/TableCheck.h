// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// The checks a table passes before it is kept, whether the game master saved
// it or a file brought it: each problem named with its row.

namespace Tables {
struct Problem
{
    int row = -1; // from 0; -1 for the table as a whole
    QString text;
};

/// The problems of `table` among `others` (every other table it may link to
/// or share a name with; a table with its id among them is taken as its older
/// version and left out). Links are read as kept, by id; a link still by name
/// names a table that does not exist. Empty when the table may be kept.
QList<Problem> checkTable(const Table& table, const QList<Table>& others);

/// "row 3: the text is empty", or the text alone for the whole table.
QString problemText(const Problem& problem);

/// The problems as lines, at most `limit` of them and a line saying how many more.
QStringList problemLines(const QList<Problem>& problems, int limit = 20);

/// The values the table's formula can give, ascending; an error when it gives
/// none that a table can be made of.
struct FormulaValues
{
    QList<qint64> values;
    qint64 minimum = 0;
    qint64 maximum = 0;
    QString error;
};
FormulaValues formulaValues(const QString& formula);
} // namespace Tables
