// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "weapon/WeaponSheet.h"

#include <QString>

// The text report of a generated weapon and where it is saved by default.

namespace WeaponReport {
/// Empties, in the sheet itself, every power slot and then every primary slot
/// that holds its placeholder, so that only filled slots reach the report.
void emptyPlaceholders(WeaponSheet& sheet);

/// The report of the sheet as it stands: lines separated by LF alone, the last
/// line (the special purpose power) without one; a slot whose text is empty
/// leaves no line at all.
QString reportText(const WeaponSheet& sheet);

/// emptyPlaceholders, then reportText: what the generator shows and saves.
QString buildReport(WeaponSheet& sheet);

/// The path the report window starts from: the user's desktop folder, a
/// separator and the weapon's name, without extension. The folder need not exist.
QString defaultPath(const QString& weaponName);
} // namespace WeaponReport
