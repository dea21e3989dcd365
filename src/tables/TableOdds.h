// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include <QList>
#include <QString>

// How often each row of a table comes up, computed exactly from its formula's
// distribution (or its weights) and a modifier: what the statistics hold
// logged rolls against.

namespace Tables {
struct RowShares
{
    QList<double> shares; // per row, summing to 1
    QString error;        // why there are none, such as a formula too large for an exact distribution

    bool ok() const { return error.isEmpty(); }
};

/// The chance of each row when `table` is rolled with `modifier`, values past
/// either end taking the first or the last row.
RowShares rowShares(const Table& table, qint64 modifier);
} // namespace Tables
