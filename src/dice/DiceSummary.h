// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dice/DiceRoll.h"

#include <QString>

/// The dice roll as copied out of the dice roller: "Roll: NdS, +P to each die,
/// -M to each die" from the entries as typed (blanks around them trimmed), then
/// "Result k: value" for each result shown, first to last; empty results leave no line.
QString diceSummary(const DiceEntries& entries, const DiceResults& results);
