// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationRoll.h"

#include <QString>
#include <QStringList>

// A notation roll as plain text, each line one a screen reader reads as it
// stands. Numbers are written with ASCII digits and "-" whatever the locale.
//
// A die is its value, with in this order: "dropped " before it when a keep or
// drop left it out; "(6+3)" after a compounded die, its rolls; "(rerolled 1
// and 2)", the faces it replaced; "exploded" when it made the next die;
// "success", "failure" for a counted die. A new die an explosion made follows
// the die that made it.

namespace Notation {
/// The dice of one rolled term, in the order rolled: "6, 5, 3, dropped 1".
QString diceText(const TermRoll& term);

/// One repetition: the dice of each term (after "<term>: " when the
/// expression has more than one), "explosions capped at 100" after a term
/// where the cap was reached, then "total N", all joined by "; ":
/// "6, 5, 3, dropped 1; total 14", "1d20: 17; 1d4: 3; total 22", "total 5".
QString repetitionText(const Expression& expression, const Repetition& repetition);

/// The roll in one line: "4d6kh3: 6, 5, 3, dropped 1; total 14"; for a
/// repeated expression its totals: "6x 4d6kh3: totals 14, 12, 9, 15, 11, 13";
/// for a failed roll its error.
QString line(const Roll& roll);

/// The roll as the command line prints it: line(), and for a repeated
/// expression one line per repetition after it, "roll 2: 5, 4, 4, dropped 1; total 13".
QStringList lines(const Roll& roll);
} // namespace Notation
