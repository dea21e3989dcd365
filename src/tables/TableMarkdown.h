// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/TableExchange.h"

// Tables as Markdown notes keep them: each under a heading with its name, a
// deck with the line "Drawn without replacement." under it, then a pipe
// table whose header names the formula ("d20") or "Weight", and one row a
// line.

namespace Tables::Markdown {
/// The line under a deck's heading.
inline constexpr char kDeckLine[] = "Drawn without replacement.";

/// Reads every table of `text`; a table under no heading is named after
/// `sourceName`, numbered when there are several.
Imported read(const QString& text, const QString& sourceName);

/// Writes `tables`, each under a heading.
QByteArray write(const QList<ExchangedTable>& tables);
} // namespace Tables::Markdown
