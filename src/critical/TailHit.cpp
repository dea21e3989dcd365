// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/TailHit.h"

#include "critical/EffectTables.h"

namespace {
// The first location of the target's tail; 0 for a target without one.
Integer tailLocation(TargetKind target)
{
    // The head is the last region of every target kind.
    for (Integer location = 1; bodyRegion(target, location) != BodyRegion::Head; ++location)
        if (bodyRegion(target, location) == BodyRegion::Tail)
            return location;
    return 0;
}

QString leadFor(TargetKind target)
{
    switch (target) {
    case TargetKind::Animal:
        return QStringLiteral("For a snake or fish this is a tail hit:");
    case TargetKind::Monster:
        return QStringLiteral("For a snakelike or fishlike monster this is a tail hit:");
    case TargetKind::Humanoid:
        break;
    }
    return {};
}
} // namespace

QString tailHitLine(WeaponType weapon, TargetKind target, Integer location, Integer severity)
{
    if (location < 1 || severity < 1 || bodyRegion(target, location) != BodyRegion::Leg)
        return {};
    const QString lead = leadFor(target);
    const Integer tail = tailLocation(target);
    if (lead.isEmpty() || tail == 0)
        return {};
    return lead + QLatin1Char(' ') + LookUpEffect(weapon, target, tail, severity);
}
