#pragma once

#include "critical/CriticalHit.h"

#include <QString>

/// The body regions of the effect tables; a target kind maps its locations onto them.
enum class BodyRegion {
    Leg,
    Tail,
    Abdomen,
    Torso,
    Arm,
    Head,
};

/// The region struck at `location` on the target: the same ranges as the area texts
/// (legs 1-4; humanoids abdomen 5, torso 6-7, arms 8-9; animals and monsters tail 5,
/// abdomen 6-7, torso 8-9; head 10 and above). Leg below 1.
BodyRegion bodyRegion(TargetKind target, Integer location);

/// The number (1 ... 283) of the effect text for the hit; 0 for a location or
/// severity below 1. Severities from 13 up share the top band.
int effectEntry(WeaponType weapon, TargetKind target, Integer location, Integer severity);

/// The effect of a critical hit: the text of effectEntry; empty for a location or severity below 1.
QString LookUpEffect(WeaponType weapon, TargetKind target, Integer location, Integer severity);
