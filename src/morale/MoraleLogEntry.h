// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"
#include "morale/MoraleSummary.h"

#include <QLatin1String>

// The morale roll window's entry in the session log.
namespace MoraleLog {
/// The tool's key in the log and the name the log shows for it.
inline constexpr QLatin1String kTool{"morale"};
inline constexpr QLatin1String kToolName{"Morale"};

// The keys of the entry's values.
inline constexpr QLatin1String kRating{"rating"};
inline constexpr QLatin1String kAdjustments{"adjustments"};
inline constexpr QLatin1String kRoll{"roll"};
inline constexpr QLatin1String kSuccess{"success"}; // true when the check succeeded

/// A morale check: "Morale R, A: rolled X, outcome".
LogEntry entry(const MoraleSummary& check);
} // namespace MoraleLog
