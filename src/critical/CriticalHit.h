// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Conversions.h"

#include <QString>

#include <array>

/// How large the weapon is against the target; sets the severity range.
enum class WeaponSize {
    Smaller,         // optML
    Equal,           // optMM
    OneLarger,       // optLM
    TwoOrMoreLarger, // optHM
};

/// The weapon-size options' captions, in the order of WeaponSize.
inline constexpr std::array<const char*, 4> kWeaponSizeCaptions = {
    "Smaller than target", "Equal to target size", "One size larger than target", "Two sizes or larger than target"};

/// A roll's range as RoundedRoll(n, b) takes it: b ... b + n, the ends half as likely.
struct RoundedRange
{
    int n;
    int b;
};

/// The location roll's range: 1 ... 10.
inline constexpr RoundedRange kLocationRoll{9, 1};

/// The severity roll's range for each weapon size, in the order of WeaponSize.
inline constexpr std::array<RoundedRange, 4> kSeverityRolls = {{{5, 1}, {6, 2}, {10, 2}, {14, 2}}};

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

/// The body regions of the effect tables; a target kind maps its locations onto them.
enum class BodyRegion {
    Leg,
    Tail,
    Abdomen,
    Torso,
    Arm,
    Head,
};

/// The region struck at `location` on the target, read from the rows of the area texts
/// (legs 1-4; humanoids abdomen 5, torso 6-7, arms 8-9; animals and monsters tail 5,
/// abdomen 6-7, torso 8-9; head 10 and above). Leg below 1.
BodyRegion bodyRegion(TargetKind target, Integer location);

/// The location roll: RoundedRoll(9, 1), 1 ... 10, with 1 and 10 half as likely. One draw.
Integer rollHitLocation();

/// The severity roll for the weapon size, one draw: 1 ... 6 (smaller), 2 ... 8 (equal),
/// 2 ... 12 (one size larger), 2 ... 16 (two or more sizes larger); the ends half as likely.
Integer RollSeverity(WeaponSize size);

/// The body area struck at `location` (1 ... 10) on the target; empty below 1,
/// the head's text above 10.
QString LookUpAreaHit(TargetKind target, Integer location);
