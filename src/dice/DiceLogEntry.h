// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dice/DiceRoll.h"
#include "log/LogEntry.h"

#include <QLatin1String>

// The dice roller's entry in the session log.
namespace DiceLog {
/// The tool's key in the log and the name the log shows for it.
inline constexpr QLatin1String kTool{"dice"};
inline constexpr QLatin1String kToolName{"Dice"};

// The keys of the entry's values.
inline constexpr QLatin1String kDice{"dice"};                 // the number of dice, rounded
inline constexpr QLatin1String kSides{"sides"};               // the number of sides, rounded
inline constexpr QLatin1String kBonus{"bonus"};               // the bonus per die as typed
inline constexpr QLatin1String kPenalty{"penalty"};           // the penalty per die as typed
inline constexpr QLatin1String kBonusTotal{"bonusTotal"};     // the bonus for all dice, rounded
inline constexpr QLatin1String kPenaltyTotal{"penaltyTotal"}; // the penalty for all dice, rounded
inline constexpr QLatin1String kResults{"results"};           // the results shown, as numbers

/// A dice roll: "NdS +P each -M each: r1, r2, ..." (the per-die shifts only
/// where not zero), the entries as typed and the results shown.
LogEntry entry(const DiceEntries& entries, const DiceResults& results);
} // namespace DiceLog
