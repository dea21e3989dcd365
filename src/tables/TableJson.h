// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/TableExchange.h"

// Our own JSON, which keeps every field of a table and its links' identities:
// {"format": "wyrmhold-tables", "version": 1, "tables": [...]}, described by
// docs/tables.schema.json.

namespace Tables::Json {
inline constexpr char kFormatMarker[] = "wyrmhold-tables";
inline constexpr int kVersion = 1;

/// Reads the tables of `text`; a version newer than kVersion is refused.
Imported read(const QString& text);

/// Writes `tables`, indented.
QByteArray write(const QList<ExchangedTable>& tables);
} // namespace Tables::Json
