// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "critical/CriticalSummary.h"
#include "log/LogEntry.h"

#include <QLatin1String>

// The critical-hit window's entry in the session log.
namespace CriticalLog {
/// The tool's key in the log and the name the log shows for it.
inline constexpr QLatin1String kTool{"critical"};
inline constexpr QLatin1String kToolName{"Critical hit"};

// The keys of the entry's values.
inline constexpr QLatin1String kSize{"size"};         // the weapon-size option, 0 ... 3
inline constexpr QLatin1String kSizeText{"sizeText"}; // its caption
inline constexpr QLatin1String kType{"type"};
inline constexpr QLatin1String kTarget{"target"};
inline constexpr QLatin1String kLocation{"location"}; // the location roll
inline constexpr QLatin1String kSeverity{"severity"}; // the severity roll
inline constexpr QLatin1String kArea{"area"};
inline constexpr QLatin1String kEffect{"effect"};
inline constexpr QLatin1String kTailHit{"tailHit"}; // what a leg hit is for a snake or fish; only where it is one
inline constexpr QLatin1String kHouse{"house"};     // true where the effect is the game master's own text

/// A critical hit: "Type vs Target, Area, severity V: effect". `sizeIndex` is
/// the weapon-size option, 0 ... 3; `tailHit` (tailHitLine), when not empty,
/// is the detail's last line and the value kTailHit. `house`: the effect is
/// the game master's own text, which the detail and the values say.
LogEntry entry(const CriticalSummary& hit, int sizeIndex, const QString& tailHit = {}, bool house = false);
} // namespace CriticalLog
