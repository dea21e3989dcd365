// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "weapon/WeaponSheet.h"

// The Generate click of the weapon generator, without its window: every step
// works on a WeaponSheet and draws through the shared random source.

namespace WeaponGenerator {
/// Step 1: primary slots 1-6, power slots 1-4, their rolls and the special
/// purpose fields back to their design texts. Power slots 5 and 6 are left
/// to resetSlots, which runs once the report has been left.
void resetForGeneration(WeaponSheet& sheet);

/// Steps 1 to 11: reset, one reseed, intelligence, communication, alignment,
/// languages, the passes, the special purpose, then type and enchantment,
/// which are drawn on every call and kept only when their box is ticked.
/// Returns the number of passes that step 7 took (1 or more).
int generate(WeaponSheet& sheet, bool rollType, bool rollPlus);

/// Step 7: fills the primary and power slots in passes until one pass leaves
/// no two slots of a group with the same text; for intelligence 12 it then
/// clears power slots 2, 5, 3 and 6. Returns the number of passes (1 or more).
int runPasses(WeaponSheet& sheet);

/// Step 8: the special purpose and its power from their rolls; a roll of 0
/// leaves its text as it was.
void lookUpPurpose(WeaponSheet& sheet);

/// Once the report has been left: all twelve slots back to their placeholders and
/// their rolls to 0. Nothing else is touched.
void resetSlots(WeaponSheet& sheet);
} // namespace WeaponGenerator
