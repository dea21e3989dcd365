// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice/DiceSummary.h"

#include "app/ResultLines.h"

// Builds the text to copy as a list of lines: the roll, then each non-empty result under its own
// number, joined at the end. A bonus or penalty of 0 is still written out here.
QString diceSummary(const DiceEntries& entries, const DiceResults& results)
{
    const QString roll =
        QStringLiteral("%1d%2, +%3 to each die, -%4 to each die")
            .arg(entries.dice.trimmed(), entries.sides.trimmed(), entries.bonus.trimmed(), entries.penalty.trimmed());
    QStringList lines{ResultLines::item(QStringLiteral("Roll"), roll)};
    for (std::size_t k = 0; k < results.size(); ++k)
        if (!results[k].isEmpty())
            lines << ResultLines::item(QStringLiteral("Result %1").arg(k + 1), results[k]);
    return ResultLines::join(lines);
}
