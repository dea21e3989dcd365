// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SeededRandom.h"

#include "weapon/WeaponGenerator.h"
#include "weapon/WeaponSheet.h"

#include <QList>

#include <cstdint>

/// Generates `weapons` weapons from `seed` as the Generate button does and
/// counts how many had 0, 1, ... WeaponSheet::kSlots extraordinary powers.
inline QList<long long> countPowers(long long weapons, std::uint64_t seed)
{
    SeededRandom source(seed);
    QList<long long> counts(WeaponSheet::kSlots + 1);
    for (long long i = 0; i < weapons; ++i) {
        WeaponSheet sheet;
        WeaponGenerator::generate(sheet, true, true);
        ++counts[sheet.powerCount()];
    }
    return counts;
}
