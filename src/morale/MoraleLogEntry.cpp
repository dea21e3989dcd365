// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleLogEntry.h"

#include "log/LogFields.h"
#include "morale/MoraleCheck.h"

#include <QJsonObject>

namespace MoraleLog {
// Builds the log entry from texts the roll window already holds, so nothing is rolled or worked
// out again.
LogEntry entry(const MoraleSummary& check)
{
    using LogFields::number;
    // The summary has no success flag, so the outcome is compared with the text for true; both
    // must come from moraleResultText.
    const QJsonObject data{
        {kRating, number(check.rating)},
        {kAdjustments, number(check.adjustments)},
        {kRoll, number(check.roll)},
        {kSuccess, check.outcome == moraleResultText(true)},
    };
    return {.tool = kTool,
            .summary = QStringLiteral("Morale %1, %2: rolled %3, %4")
                           .arg(check.rating, check.adjustments, check.roll, check.outcome),
            .detail = LogFields::lines(moraleSummaryText(check)),
            .data = LogFields::compact(data)};
}
} // namespace MoraleLog
