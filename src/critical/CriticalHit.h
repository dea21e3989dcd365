#pragma once

#include "app/Conversions.h"

#include <QString>

/// How large the weapon is against the target; sets the severity range.
enum class WeaponSize {
    Smaller,         // optML
    Equal,           // optMM
    OneLarger,       // optLM
    TwoOrMoreLarger, // optHM
};

enum class WeaponType {
    Slashing,
    Piercing,
    Blunt,
};

enum class TargetKind {
    Humanoid,
    Animal,
    Monster,
};

/// The location roll: RoundedRoll(9, 1), 1 ... 10, with 1 and 10 half as likely. One draw.
Integer rollHitLocation();

/// The severity roll for the weapon size, one draw: 1 ... 6 (smaller), 2 ... 8 (equal),
/// 2 ... 12 (one size larger), 2 ... 16 (two or more sizes larger); the ends half as likely.
Integer RollSeverity(WeaponSize size);

/// The body area struck at `location` (1 ... 10) on the target; empty below 1,
/// the head's text above 10.
QString LookUpAreaHit(TargetKind target, Integer location);
