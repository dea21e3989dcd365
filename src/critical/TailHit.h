// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "critical/CriticalHit.h"

#include <QString>

/// What a leg hit is for a target that has no legs but a tail: for a snake or
/// fish (animals) and for a snakelike or fishlike monster, every location that
/// the area tables give to the legs strikes the tail.
///
/// Returns the line that says so, followed by the tail's effect for the same
/// weapon type and severity, for example "For a snake or fish this is a tail hit:
/// Tail struck, -2 to tail attacks for 1 round, minor bleeding". Empty for
/// humanoids, for every location outside the legs (5 ... 10) and for a location
/// or severity below 1.
QString tailHitLine(WeaponType weapon, TargetKind target, Integer location, Integer severity);
