// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice/DiceLogEntry.h"

#include "app/Conversions.h"
#include "dice/DiceSummary.h"
#include "log/LogFields.h"

#include <QJsonArray>
#include <QJsonObject>

namespace DiceLog {
// Turns one roll into a log entry: a one-line summary, detail lines taken from diceSummary and
// compact JSON data. The summary keeps the typed texts, trimmed; their numbers only decide which
// per-die shifts it mentions and fill the data.
LogEntry entry(const DiceEntries& entries, const DiceResults& results)
{
    using LogFields::number;
    const QString diceText = entries.dice.trimmed();
    const double typedDice = number(entries.dice);
    const double bonus = number(entries.bonus);
    const double penalty = number(entries.penalty);

    QString roll = QStringLiteral("%1d%2").arg(diceText, entries.sides.trimmed());
    if (bonus != 0)
        roll += QStringLiteral(" +%1 each").arg(entries.bonus.trimmed());
    if (penalty != 0)
        roll += QStringLiteral(" -%1 each").arg(entries.penalty.trimmed());

    QStringList shown;
    QJsonArray values;
    // Results beyond the number shown are empty; skipping them here keeps the text list and the
    // JSON list in step.
    for (const QString& result : results) {
        if (result.isEmpty())
            continue;
        shown << result;
        values.append(number(result));
    }
    // The totals use the dice as typed, before rounding: 2.4 dice with a bonus of 5 give 12, where
    // 2 rounded dice would give 10.
    const QJsonObject data{
        {kDice, RoundToInteger(typedDice)},
        {kSides, RoundToInteger(number(entries.sides))},
        {kBonus, entries.bonus},
        {kPenalty, entries.penalty},
        {kBonusTotal, RoundToInteger(typedDice * bonus)},
        {kPenaltyTotal, RoundToInteger(typedDice * penalty)},
        {kResults, values},
    };
    return {.tool = kTool,
            .summary = roll + QStringLiteral(": ") + shown.join(QStringLiteral(", ")),
            .detail = LogFields::lines(diceSummary(entries, results)),
            .data = LogFields::compact(data)};
}
} // namespace DiceLog
