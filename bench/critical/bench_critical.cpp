// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Rolls.h"
#include "critical/CriticalHit.h"
#include "critical/EffectTables.h"

#include "Stopwatch.h"

#include <QString>

// The rules of one critical-hit roll, and the lookup over every combination.
int main()
{
    // Adds up the text lengths and decides the exit status, so the lookups can't be optimised
    // away.
    qsizetype sink = 0;
    const auto roll = [&sink] {
        ReseedRandom();
        const Integer location = rollHitLocation();
        sink += LookUpAreaHit(TargetKind::Monster, location).size();
        // The same location serves both lookups, as the effect depends on it too.
        const Integer severity = RollSeverity(WeaponSize::TwoOrMoreLarger);
        sink += LookUpEffect(WeaponType::Blunt, TargetKind::Monster, location, severity).size();
    };
    Stopwatch::report("critical roll (rules only)", Stopwatch::figures(Stopwatch::sampleMicroseconds(roll, 20000)));

    const auto wholeTable = [&sink] {
        // 3 weapons * 3 targets * 10 locations * 16 severities make the 1,440 lookups of one
        // sample.
        for (auto weapon : {WeaponType::Slashing, WeaponType::Piercing, WeaponType::Blunt})
            for (auto target : {TargetKind::Humanoid, TargetKind::Animal, TargetKind::Monster})
                for (Integer location = 1; location <= 10; ++location)
                    for (Integer severity = 1; severity <= 16; ++severity)
                        sink += LookUpEffect(weapon, target, location, severity).size();
    };
    // Fewer samples and warm-up calls than above, since each call does the whole table; the
    // figures are per table, not per lookup.
    Stopwatch::report("all 1,440 effect lookups",
                      Stopwatch::figures(Stopwatch::sampleMicroseconds(wholeTable, 500, 20)));
    return sink > 0 ? 0 : 1;
}
