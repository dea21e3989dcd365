// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"
#include "tables/TableRoll.h"

#include "log/LogEntry.h"

#include <QJsonObject>
#include <QLatin1String>

// The session log's entry of a roll on one of the game master's tables.

namespace TableLog {
/// The tool key of the entries, and the name the log shows.
inline constexpr QLatin1String kTool{"tables"};
inline constexpr QLatin1String kToolName{"Tables"};

/// Tables with more rows than this are logged without their rows' bounds,
/// and so without a verdict in the statistics.
inline constexpr int kMaxLoggedRows = 1000;

/// The entry of `result`, a roll of `table` (the tables its links rolled
/// found by `lookup`): summary "<table>: <text>"; detail = resultLines();
/// data = a JSON object with the keys of TableKeys.
LogEntry entry(const Tables::TableResult& result, const Tables::TableLookup& lookup);

/// A roll's values for the log, its nested rolls under TableKeys::kNested.
QJsonObject rollData(const Tables::TableResult& result, const Tables::TableLookup& lookup);

/// The table a logged roll was made on as far as its odds go (formula or
/// weights, and each row's bounds); false when the data does not carry them.
bool tableOf(const QJsonObject& data, Tables::Table& table);
} // namespace TableLog

// The keys of a table roll's values.
//
// {"table": "Mirewood", "tableId": "…", "formula": "1d20", "modifier": 2,
//  "rolled": 19, "value": 21, "row": 20, "edge": "past end", "text": "…", "rowText": "…",
//  "bounds": [1, 4, 5, 9, …], "nested": [{…the same keys…}]}
namespace TableKeys {
inline constexpr QLatin1String kTable{"table"};     // its name when rolled
inline constexpr QLatin1String kTableId{"tableId"}; // its identity
inline constexpr QLatin1String kFormula{"formula"}; // a ranged table's formula, as canonical notation
inline constexpr QLatin1String kWeighted{"weighted"};
inline constexpr QLatin1String kDeck{"deck"};
inline constexpr QLatin1String kModifier{"modifier"};
inline constexpr QLatin1String kRolled{"rolled"};   // the formula's result, or the draw over the weights
inline constexpr QLatin1String kValue{"value"};     // rolled + modifier
inline constexpr QLatin1String kRow{"row"};         // the row it gave, from 1
inline constexpr QLatin1String kEdge{"edge"};       // "before start" or "past end" when the value was past an end
inline constexpr QLatin1String kText{"text"};       // the row's text with its links' rolls
inline constexpr QLatin1String kRowText{"rowText"}; // the row's text as written
inline constexpr QLatin1String kBounds{"bounds"};   // a ranged table's rows: low, high, low, high, ...
inline constexpr QLatin1String kWeights{"weights"}; // a weighted table's rows' weights
inline constexpr QLatin1String kNested{"nested"};   // the rolls its links made
} // namespace TableKeys
