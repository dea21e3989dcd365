// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"

#include <QLatin1String>
#include <QString>

struct WeaponSheet;

// The weapon generator's entry in the session log.
namespace WeaponLog {
/// The tool's key in the log and the name the log shows for it.
inline constexpr QLatin1String kTool{"weapon"};
inline constexpr QLatin1String kToolName{"Weapon"};

// The keys of the entry's values.
inline constexpr QLatin1String kName{"name"};
inline constexpr QLatin1String kIntelligence{"intelligence"};
inline constexpr QLatin1String kAlignment{"alignment"};
inline constexpr QLatin1String kAlignmentRoll{"alignmentRoll"}; // the d100 roll that chose the alignment
inline constexpr QLatin1String kPowers{"powers"};               // the number of extraordinary powers
inline constexpr QLatin1String kPaths = kLogPathsKey;           // the files the report was saved to
inline constexpr QLatin1String kHouse{"house"};                 // true where the weapon carries a house text

/// A generated weapon: "Name: Int I, alignment, N extraordinary powers" and its report.
LogEntry entry(const WeaponSheet& sheet, const QString& report);
} // namespace WeaponLog
