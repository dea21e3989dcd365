// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationRoll.h"

#include "log/LogEntry.h"

#include <QLatin1String>

// The session log's entry of a dice-notation roll, and the names of its values.

namespace NotationLog {
/// The tool key of the entries.
inline constexpr QLatin1String kTool{"notation"};
/// The name the log shows for the tool.
inline constexpr QLatin1String kToolName{"Notation"};

/// The entry of a successful roll: summary = Notation::line(roll); detail =
/// "Expression: ...", then per term "<term>: <dice>" and "Total: N", or for a
/// repeated expression "Roll 1: ..." per repetition and "Totals: a, b, ...";
/// data = a JSON object with the keys of NotationKeys.
LogEntry entry(const Notation::Roll& roll);
} // namespace NotationLog

// The keys of a notation entry's values.
//
// {"expression": "4d6kh3+2", "canonical": "4d6kh3+2", "repeats": 1,
//  "minimum": 5, "maximum": 20, "total": 16, "totals": [16],
//  "rolls": [{"total": 16, "terms": [{"term": "4d6kh3", "value": 14,
//     "dice": [{"value": 6}, {"value": 5}, {"value": 3}, {"value": 1, "dropped": true}]}]}]}
//
// A die carries its value and only those of its marks that hold.
namespace NotationKeys {
inline constexpr QLatin1String kExpression{"expression"}; // as typed, blanks at its ends dropped
/// Notation::canonical() of the expression without its repeats: the same for
/// "2D6 + 3" and "2d6+3", and for "6x 4d6kh3" and "4d6kh3", whose results
/// follow one distribution.
inline constexpr QLatin1String kCanonical{"canonical"};
inline constexpr QLatin1String kRepeats{"repeats"}; // 1 for an expression not repeated
inline constexpr QLatin1String kMinimum{"minimum"}; // of one repetition
inline constexpr QLatin1String kMaximum{"maximum"};
inline constexpr QLatin1String kTotal{"total"};   // the total; the first one of a repeated expression
inline constexpr QLatin1String kTotals{"totals"}; // one total per repetition
inline constexpr QLatin1String kCapped{"capped"}; // true when some die's explosions reached the cap
inline constexpr QLatin1String kRolls{"rolls"};   // one object per repetition: total, terms
inline constexpr QLatin1String kTerms{"terms"};   // one object per dice term: term, value, dice, capped
inline constexpr QLatin1String kTerm{"term"};     // the term as typed
inline constexpr QLatin1String kValue{"value"};   // a term's value, a die's value
inline constexpr QLatin1String kDice{"dice"};
inline constexpr QLatin1String kDropped{"dropped"};
inline constexpr QLatin1String kExploded{"exploded"};
inline constexpr QLatin1String kAdded{"added"};       // made by the explosion of the die before it
inline constexpr QLatin1String kRerolled{"rerolled"}; // the faces it replaced
inline constexpr QLatin1String kParts{"parts"};       // a compounded die's rolls
inline constexpr QLatin1String kSuccess{"success"};
inline constexpr QLatin1String kFailure{"failure"};
} // namespace NotationKeys
