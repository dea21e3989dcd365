// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table row's range as people write it ("5", "1-2", "01–02", "19+", "91–00")
// and as the program writes it ("5", "1–2").

namespace Tables {
/// What readRange() gives: a range low..high, or why there is none.
struct RangeRead
{
    bool ok = false;
    int low = 0;
    int high = 0;
    QString error; // one line in plain words, e.g. "\"x\" is not a range"
};

/// Reads `text`: a whole number ("5", "-3"), two of them joined by "-", an en
/// dash, an em dash or "to" ("1-2", "01–02", "-3–-1", "1 to 2"), or a number
/// and "+" ("19+", up to `formulaMaximum`, which must then be known). "00"
/// stands for 100 when `formulaMaximum` is 100, alone or as a range's end
/// ("91–00"). A range that ends below its start is refused.
RangeRead readRange(const QString& text, qint64 formulaMaximum = 0);

/// "5" for one value, else "1–2" with an en dash (U+2013).
QString rangeText(int low, int high);

/// 100 when `firstCells` mark a d100 table in the old way, "00" for 100 alone
/// or ending a range ("91–00") and no range starting at "00"; else 0.
qint64 impliedMaximum(const QStringList& firstCells);

/// Whether a header cell is a formula in dice notation with dice ("d20",
/// "2d6", "d%"), which no range reads as ("20" is a range).
bool isFormulaCell(const QString& cell);

/// A formula that gives the ranged rows' overall low..high: "kdN" for k..k*N
/// ("1d20", "2d6", "3d6", "1d100"), "1dN-1" for 0..N-1, else "1dN" of the
/// highest value; empty for no rows or no value above 0.
QString guessFormula(const QList<Row>& rows);
} // namespace Tables
