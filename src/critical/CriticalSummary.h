// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// One critical hit as the window shows it, every value as its text.
struct CriticalSummary
{
    QString weaponSize; // the chosen option's caption
    QString weaponType;
    QString target;
    QString locationRoll;
    QString severityRoll;
    QString areaHit;
    QString effect;
};

/// The critical hit as copied out of its window, one line per item: weapon
/// size, weapon type, target, location roll, severity roll, area hit, effect.
QString criticalSummaryText(const CriticalSummary& hit);
