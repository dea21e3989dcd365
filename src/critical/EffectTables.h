// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "critical/CriticalHit.h"

#include <QString>

/// The number (1 ... 283) of the effect text for the hit; 0 for a location or
/// severity below 1. Severities from 13 up share the top band.
int effectEntry(WeaponType weapon, TargetKind target, Integer location, Integer severity);

/// The effect of a critical hit: the text of effectEntry; empty for a location or severity below 1.
QString LookUpEffect(WeaponType weapon, TargetKind target, Integer location, Integer severity);
