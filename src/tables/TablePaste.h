// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include <QList>
#include <QString>

// "Paste as table": rows read from text copied out of a PDF, a web page, a
// spreadsheet or a Markdown note.

namespace Tables {
/// What paste() gives: rows with their formula, or why there are none.
struct PasteResult
{
    QList<Row> rows;
    bool weighted = false;
    QString formula; // a ranged table's: from a header cell ("d20", "2d6", "d%") or guessed from the rows
    QString title;   // a line of text before the first row, which the table may be named after
    QString error;   // empty when rows were read
};

/// Reads `text` line by line. A line that begins with a range or a number
/// ("1-2 Wolves", "1–2. Wolves", "3: Bandits", "4) Mist", "00 Dragon") starts
/// a row; any other line after a row joins it with one blank (a wrapped
/// entry). Tabs (a spreadsheet) or pipes (a Markdown table) split a line into
/// cells: the first the range, the rest the text. A header row ("d20<TAB>
/// Encounter", "| d20 | Result |") and a Markdown separator are skipped; a
/// header cell in dice notation gives the formula, and a header "Weight" over
/// plain numbers makes a weighted table. Empty lines are skipped. An error
/// when no row is read, a range is read wrong, or a limit of OwnTable.h is
/// broken.
PasteResult paste(const QString& text);
} // namespace Tables
