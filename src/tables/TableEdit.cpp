// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableEdit.h"

#include "tables/TableLinks.h"
#include "tables/TableRange.h"

#include <QHash>

namespace Tables {
namespace {
// Moves a table between its kept form, with links by id, and the text form used for editing, with
// links by name. editedRows() goes one way; readEdited() goes back through a map from names to
// ids, and runs checkTable() once the rows have been read without a problem. Names are compared
// without regard to case, and of two other tables with the same name the later in the list gets
// the link.
QHash<QString, QString> idsByName(const QList<Table>& tables)
{
    QHash<QString, QString> ids;
    for (const Table& table : tables)
        ids.insert(table.name.toCaseFolded(), table.id);
    return ids;
}
} // namespace

// The pointer leads into `tables` itself, so it is valid only while that list lives unchanged.
const Table* findTable(const QList<Table>& tables, const QString& id)
{
    for (const Table& table : tables)
        if (table.id == id)
            return &table;
    return nullptr;
}

QList<EditedRow> editedRows(const Table& table, const QList<Table>& all)
{
    const auto nameOf = [&all](const QString& id) {
        const Table* found = findTable(all, id);
        return found ? found->name : QString();
    };
    QList<EditedRow> rows;
    rows.reserve(table.rows.size());
    for (const Row& row : table.rows)
        rows.append(
            {table.weighted ? QString::number(row.weight) : rangeText(row.low, row.high), withNames(row.text, nameOf)});
    return rows;
}

Edited readEdited(Table table, const QList<EditedRow>& rows, const QList<Table>& all)
{
    Edited edited;
    const FormulaValues formula = table.weighted ? FormulaValues{} : formulaValues(table.formula);
    QList<Table> others;
    // The older version of this table is left out, so that its former name binds no link.
    for (const Table& other : all)
        if (other.id != table.id)
            others.append(other);
    QHash<QString, QString> ids = idsByName(others);
    // Inserted last, so a link to the table's own, perhaps new, name leads to itself even if
    // another table shares that name.
    ids.insert(table.name.toCaseFolded(), table.id);
    const auto idOf = [&ids](const QString& name) { return ids.value(name.toCaseFolded()); };
    table.rows.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const EditedRow& typed = rows.at(i);
        Row row;
        if (table.weighted) {
            bool ok = false;
            row.weight = typed.range.trimmed().toInt(&ok);
            if (!ok || row.weight < 1) {
                edited.problems.append({i, QStringLiteral("a weight must be a positive whole number")});
                // The row is kept, with a weight of 1, so that row numbers in `edited.table` stay
                // in step with `rows`.
                row.weight = 1;
            }
        } else {
            const RangeRead range = readRange(typed.range, formula.maximum);
            if (!range.ok)
                edited.problems.append({i, range.error});
            row.low = range.low;
            row.high = range.high;
        }
        row.text = withIds(typed.text.trimmed(), idOf, nullptr);
        table.rows.append(row);
    }
    edited.table = table;
    // Skipped when a row did not read: with substituted values in the table, the check could
    // report problems nobody typed.
    if (edited.problems.isEmpty())
        edited.problems = checkTable(edited.table, others);
    return edited;
}

QString freeName(const QString& name, const QList<Table>& tables)
{
    const auto taken = [&tables](const QString& candidate) {
        for (const Table& table : tables)
            if (table.name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!taken(name))
        return name;
    // Counts up until a name is free: with "Weather" and "weather (2)" taken, "Weather" becomes
    // "Weather (3)".
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!taken(candidate))
            return candidate;
    }
}
} // namespace Tables
