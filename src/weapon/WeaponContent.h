// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The texts a weapon can carry: its primary abilities, extraordinary powers,
// special purposes and special purpose powers. The tables that pick them are
// in WeaponTables.

namespace WeaponContent {
/// Primary abilities, entries 1-10.
extern const std::array<const char*, 10> kPrimaryAbilities;

/// Extraordinary powers, entries 1-14.
extern const std::array<const char*, 14> kPowers;

/// The power-table text for rolls of 98-100 in power slots 1-3 ...
extern const char* const kPlayerChoosesPower;
/// ... and in power slots 4-6.
extern const char* const kPlayerChoosesAbility;

/// Special purposes, entries 1-10.
extern const std::array<const char*, 10> kPurposes;

/// Special purpose powers, entries 1-7.
extern const std::array<const char*, 7> kPurposePowers;
} // namespace WeaponContent
