// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>

#include <array>

/// The windows' names: each window's objectName and its key in the registry.
namespace FormNames {
inline constexpr QLatin1String kMenu{"frmIndex"};
inline constexpr QLatin1String kDice{"frmDice"};
inline constexpr QLatin1String kCritical{"frmCritical"};
inline constexpr QLatin1String kMoraleRoll{"frmMoraleRoll"};
inline constexpr QLatin1String kMoraleRating{"frmMorale"};
inline constexpr QLatin1String kSituation{"frmSituation"};
inline constexpr QLatin1String kWeapon{"frmWeapon"};
inline constexpr QLatin1String kPrint{"frmPrint"};
/// Windows of our own, opened through an opener (FormRegistry::open).
inline constexpr QLatin1String kSessionLog{"frmSessionLog"};
inline constexpr QLatin1String kTables{"frmTables"};

/// The exit sequence unloads the tool windows in this order, then any other that is loaded.
inline constexpr std::array kExitUnloadOrder = {kDice, kMoraleRating, kMoraleRoll, kCritical, kSituation, kWeapon};

/// The windows prepared after the menu's first paint: those the menu opens, in
/// the order of its buttons, then those the tools open.
inline constexpr std::array kPrepared = {kDice, kCritical, kMoraleRoll, kWeapon, kMoraleRating, kSituation, kPrint};
} // namespace FormNames
