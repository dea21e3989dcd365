// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "critical/CriticalHit.h"

#include <QList>
#include <QString>

#include <functional>

/// The number (1 ... 283) of the effect text for the hit; 0 for a location or
/// severity below 1. Severities from 13 up share the top band.
int effectEntry(WeaponType weapon, TargetKind target, Integer location, Integer severity);

/// The effect of a critical hit: the text of effectEntry, or the house text
/// of its band where the game master keeps one; empty for a location or
/// severity below 1.
QString LookUpEffect(WeaponType weapon, TargetKind target, Integer location, Integer severity);

/// The highest severity any weapon size rolls.
inline constexpr Integer kTopSeverity = 16;

/// One band of an effect table: the severities `low` ... `high` (the top
/// band's reaching kTopSeverity) and the number of its effect text.
struct EffectBand
{
    Integer low = 0;
    Integer high = 0;
    int entry = 0;
};

/// One effect table: a weapon type against a target kind on one body region,
/// its bands from the mildest; a band that spans several columns of the
/// design (a tail's 1-5) is one band.
struct EffectTableBands
{
    WeaponType weapon;
    TargetKind target;
    BodyRegion region;
    QList<EffectBand> bands;
};

/// The 45 effect tables, in the order of the rules.
const QList<EffectTableBands>& effectTables();

/// The band (from 0) of the table the hit falls in; -1 for a location or severity below 1.
int effectBand(WeaponType weapon, TargetKind target, Integer location, Integer severity);

/// The game master's own text for a band of a table, empty where the built-in
/// text stands. The house rules, which stand above this folder, set it.
using HouseEffectLookup = std::function<QString(WeaponType, TargetKind, BodyRegion, int band)>;
void setHouseEffects(HouseEffectLookup lookup);

/// True when LookUpEffect gives the game master's own text for the hit.
bool isHouseEffect(WeaponType weapon, TargetKind target, Integer location, Integer severity);
