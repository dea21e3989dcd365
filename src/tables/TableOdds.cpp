// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableOdds.h"

#include "tables/TableRoll.h"

#include "notation/NotationDistribution.h"

#include <algorithm>

namespace Tables {
namespace {
// Works out what share of the outcomes falls to each row. rowShares() is the way in: an empty
// table gives an error, a weighted one goes to weightedShares(), which counts draws, and for the
// rest each outcome of the formula's distribution adds its probability to the row rowFor() picks.
// A deck ignores the modifier on both paths.
RowShares weightedShares(const Table& table, qint64 modifier)
{
    RowShares result;
    qint64 total = 0;
    for (const Row& row : table.rows)
        total += std::max(row.weight, 0);
    if (total < 1) {
        result.error = QStringLiteral("the table has no weights");
        return result;
    }
    // Draws 1 ... total, moved by the modifier and brought back within 1 ... total.
    const auto draws = [&](qint64 low, qint64 high) {
        // The draws d with low <= d + modifier <= high.
        const qint64 from = std::max<qint64>(low - modifier, 1);
        const qint64 to = std::min<qint64>(high - modifier, total);
        return std::max<qint64>(to - from + 1, 0);
    };
    qint64 start = 1;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const qint64 end = start + std::max(table.rows.at(i).weight, 0) - 1;
        // The outer rows are open-ended, so moved draws past an end still count. Weights 2 and 3
        // with modifier 1: the first row takes draws up to 2 - 1, which is 1 of 5, and the second
        // takes draws 2 to 5, which is 4 of 5.
        const qint64 low = i == 0 ? std::numeric_limits<int>::min() : start;
        const qint64 high = i + 1 == table.rows.size() ? std::numeric_limits<int>::max() : end;
        result.shares << double(draws(low, high)) / double(total);
        start = end + 1;
    }
    return result;
}
} // namespace

RowShares rowShares(const Table& table, qint64 modifier)
{
    if (table.rows.isEmpty())
        return {{}, QStringLiteral("the table has no rows")};
    if (table.weighted)
        return weightedShares(table, table.deck ? 0 : modifier);
    const Notation::Distribution distribution = Notation::distribution(table.formula);
    if (!distribution.ok())
        return {{}, distribution.error.isEmpty() ? distribution.tooLarge : distribution.error};
    RowShares result;
    result.shares.fill(0.0, table.rows.size());
    for (const Notation::Outcome& outcome : distribution.outcomes) {
        const int row = rowFor(table, outcome.value + (table.deck ? 0 : modifier));
        result.shares[row] += outcome.probability;
    }
    return result;
}
} // namespace Tables
