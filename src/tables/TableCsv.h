// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/TableExchange.h"

// One table as CSV (RFC 4180): a header row "<formula>,text" for a ranged
// table ("range,text" when it has no formula) or "weight,text" for a weighted
// one; a deck says "deck" in place of "text". Then one row a line: the range
// ("1–2") or weight, and the text.

namespace Tables::Csv {
/// Reads a table from `text`; `name` becomes its name.
Imported read(const QString& text, const QString& name);

/// Writes `table`, lines ended by CRLF.
QByteArray write(const ExchangedTable& table);
} // namespace Tables::Csv
