// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/CriticalSummary.h"

#include "app/ResultLines.h"

namespace {
// Each row pairs a line's label with the member it prints, and the rows' order is the order of the
// lines.
constexpr ResultLines::Field<CriticalSummary> kItems[] = {
    {"Weapon Size", &CriticalSummary::weaponSize},
    {"Weapon Type", &CriticalSummary::weaponType},
    {"Target", &CriticalSummary::target},
    {"Location Roll", &CriticalSummary::locationRoll},
    {"Severity Roll", &CriticalSummary::severityRoll},
    {"Area Hit", &CriticalSummary::areaHit},
    {"Effect", &CriticalSummary::effect},
};
} // namespace

// CriticalLog::entry splits this same text into its detail, so a change here shows in the log too.
QString criticalSummaryText(const CriticalSummary& hit)
{
    return ResultLines::text<CriticalSummary>(hit, kItems);
}
