// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableLogEntry.h"

#include "tables/TableLinks.h"

#include "log/LogFields.h"
#include "notation/NotationExpression.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace TableLog {
using namespace Tables;

// Turns a table roll into a log entry and rebuilds a table from the data logged. entry makes the
// readable part and stores rollData's object as compact JSON; rollData calls itself for nested
// results, so each nested object has the same shape as the outer one. tableOf reads that shape
// back and depends on the same keys and on the order of the bounds. What it rebuilds has ids,
// names and numbers, but no row texts.
QJsonObject rollData(const TableResult& result, const TableLookup& lookup)
{
    QJsonObject data{{TableKeys::kTable, result.tableName}, {TableKeys::kTableId, result.tableId}};
    const Table* table = lookup(result.tableId);
    if (result.weighted) {
        data.insert(TableKeys::kWeighted, true);
    } else {
        // A formula that does not parse is logged as it stands, so the entry still shows what was
        // rolled.
        const Notation::Parsed parsed = Notation::parse(result.formula);
        data.insert(TableKeys::kFormula, parsed.ok() ? Notation::canonical(parsed.expression) : result.formula);
    }
    // Flags are written only when true; an absent key reads back as false in tableOf.
    if (result.deck)
        data.insert(TableKeys::kDeck, true);
    data.insert(TableKeys::kModifier, result.modifier);
    data.insert(TableKeys::kRolled, result.rolled);
    data.insert(TableKeys::kValue, result.value);
    // Counted from 1 in the log, from 0 in the result.
    data.insert(TableKeys::kRow, result.row + 1);
    if (result.edge != Edge::None)
        data.insert(TableKeys::kEdge,
                    result.edge == Edge::PastEnd ? QStringLiteral("past end") : QStringLiteral("before start"));
    const auto nameOf = [&lookup](const QString& id) {
        const Table* t = lookup(id);
        return t ? t->name : QString();
    };
    data.insert(TableKeys::kText, result.text);
    data.insert(TableKeys::kRowText, withNames(result.rowText, nameOf));
    // An unknown table or one with too many rows is logged without its rows, and tableOf then
    // returns false for it.
    if (table && table->rows.size() <= kMaxLoggedRows) {
        QJsonArray rows;
        for (const Row& row : table->rows) {
            if (table->weighted) {
                rows.append(row.weight);
            } else {
                // Bounds go into one flat list, low before high: rows 1-3 and 4-6 become 1, 3, 4,
                // 6.
                rows.append(row.low);
                rows.append(row.high);
            }
        }
        data.insert(table->weighted ? TableKeys::kWeights : TableKeys::kBounds, rows);
    }
    if (!result.nested.isEmpty()) {
        QJsonArray nested;
        for (const TableResult& inner : result.nested)
            nested.append(rollData(inner, lookup));
        data.insert(TableKeys::kNested, nested);
    }
    return data;
}

LogEntry entry(const TableResult& result, const TableLookup& lookup)
{
    LogEntry entry;
    entry.tool = kTool;
    entry.summary = LogFields::oneLine(result.tableName + QStringLiteral(": ") + result.text);
    entry.detail = resultLines(result);
    entry.data = QString::fromUtf8(QJsonDocument(rollData(result, lookup)).toJson(QJsonDocument::Compact));
    return entry;
}

bool tableOf(const QJsonObject& data, Table& table)
{
    table = {};
    table.id = data.value(TableKeys::kTableId).toString();
    table.name = data.value(TableKeys::kTable).toString();
    table.weighted = data.value(TableKeys::kWeighted).toBool();
    table.deck = data.value(TableKeys::kDeck).toBool();
    table.formula = data.value(TableKeys::kFormula).toString();
    if (table.weighted) {
        for (const QJsonValue& weight : data.value(TableKeys::kWeights).toArray())
            table.rows.append(Row{.low = 0, .high = 0, .weight = weight.toInt(), .text = {}});
    } else {
        const QJsonArray bounds = data.value(TableKeys::kBounds).toArray();
        // An odd count means that a low has no high, so the pairs cannot be trusted.
        if (bounds.size() % 2 != 0)
            return false;
        for (qsizetype i = 0; i + 1 < bounds.size(); i += 2)
            table.rows.append(
                Row{.low = bounds.at(i).toInt(), .high = bounds.at(i + 1).toInt(), .weight = 1, .text = {}});
    }
    // On false, `table` may still be partly filled, so the result has to be tested before it is
    // used.
    return !table.id.isEmpty() && !table.rows.isEmpty() && (table.weighted || !table.formula.isEmpty());
}
} // namespace TableLog
