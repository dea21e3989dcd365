// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/TableExchange.h"

// The RollTable JSON of a virtual tabletop: one object, or an array of them,
// each with "name", "formula", "replacement" (false: a deck) and "results",
// each result with "type", "text", "range" [low, high] and "weight".

namespace Tables::Foundry {
/// Where a weighted table says so: flags.<kFlagScope>.weighted.
inline constexpr char kFlagScope[] = "wyrmhold";

/// Reads the table objects of `text`.
Imported read(const QString& text);

/// Writes one object for one table, else an array.
QByteArray write(const QList<ExchangedTable>& tables);
} // namespace Tables::Foundry
