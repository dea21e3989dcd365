// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/CriticalLogEntry.h"

#include "log/LogFields.h"

#include <QJsonObject>

namespace CriticalLog {
// All five texts go to a single arg() call, which fills the places in one pass. A "%1" inside an
// effect's own text therefore stays as it is instead of being taken for a place to fill.
LogEntry entry(const CriticalSummary& hit, int sizeIndex, const QString& tailHit, bool house)
{
    using LogFields::number;
    // The summary is one line with single blanks, however the window laid the texts out.
    const QString summary =
        QStringLiteral("%1 vs %2, %3, severity %4: %5")
            .arg(hit.weaponType, hit.target, hit.areaHit.simplified(), hit.severityRoll, hit.effect.simplified());
    // Area and effect are stored here as the window had them; only the summary line gets the
    // simplified texts.
    QJsonObject data{
        {kSize, sizeIndex},
        {kSizeText, hit.weaponSize},
        {kType, hit.weaponType},
        {kTarget, hit.target},
        {kLocation, number(hit.locationRoll)},
        {kSeverity, number(hit.severityRoll)},
        {kArea, hit.areaHit},
        {kEffect, hit.effect},
    };
    QStringList detail = LogFields::lines(criticalSummaryText(hit));
    if (!tailHit.isEmpty()) {
        detail << tailHit;
        data.insert(kTailHit, tailHit);
    }
    if (house) {
        detail << QStringLiteral("The effect is a house rule: the game master's own text.");
        // The key is added only when true, so an ordinary effect leaves it out rather than storing
        // false.
        data.insert(kHouse, true);
    }
    return {.tool = kTool, .summary = summary, .detail = detail, .data = LogFields::compact(data)};
}
} // namespace CriticalLog
