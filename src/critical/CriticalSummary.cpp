#include "critical/CriticalSummary.h"

#include "app/ResultLines.h"

QString criticalSummaryText(const CriticalSummary& hit)
{
    using ResultLines::item;
    return ResultLines::join({
        item(QStringLiteral("Weapon Size"), hit.weaponSize),
        item(QStringLiteral("Weapon Type"), hit.weaponType),
        item(QStringLiteral("Target"), hit.target),
        item(QStringLiteral("Location Roll"), hit.locationRoll),
        item(QStringLiteral("Severity Roll"), hit.severityRoll),
        item(QStringLiteral("Area Hit"), hit.areaHit),
        item(QStringLiteral("Effect"), hit.effect),
    });
}
