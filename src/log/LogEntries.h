// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "critical/CriticalSummary.h"
#include "dice/DiceRoll.h"
#include "log/LogEntry.h"
#include "morale/MoraleSummary.h"

#include <QString>

struct WeaponSheet;

// The log entry of each tool's completed action: its summary line, the lines
// Copy Results gives (a weapon's report) and its values as a JSON object.
namespace LogEntries {
/// A dice roll: "NdS +P each -M each: r1, r2, ..." (the per-die shifts only
/// where not zero), the entries as typed and the results shown.
LogEntry dice(const DiceEntries& entries, const DiceResults& results);

/// A critical hit: "Type vs Target, Area, severity V: effect". `sizeIndex` is
/// the weapon-size option, 0 ... 3.
LogEntry critical(const CriticalSummary& hit, int sizeIndex);

/// A morale check: "Morale R, A: rolled X, outcome".
LogEntry morale(const MoraleSummary& check);

/// A generated weapon: "Name: Int I, alignment, N extraordinary powers" and its report.
LogEntry weapon(const WeaponSheet& sheet, const QString& report);
} // namespace LogEntries
