// SPDX-License-Identifier: GPL-3.0-or-later
// The dice roll's rule part over its four entry texts (dice, sides, bonus,
// penalty; the input split at newlines) and the number of results shown:
// it either throws a ConversionError or gives the results shown, each a whole
// number inside the range the entries allow.
#include "FuzzCheck.h"

#include "app/Conversions.h"
#include "dice/DiceRoll.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLocale::setDefault(QLocale::c());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList parts = input.split(QLatin1Char('\n'));
    while (parts.size() < 5)
        parts.append(QString());

    DiceEntries entries{parts[0], parts[1], parts[2], parts[3], parts[4]};
    DiceResults results;
    try {
        results = rollDice(entries);
    } catch (const ConversionError&) {
        return 0;
    }

    // The entries parsed, so the figures the roll used can be formed again here.
    const double typedDice = ParseReal(entries.dice);
    const int dice = ParseInteger(entries.dice);
    const int sides = ParseInteger(entries.sides);
    const int shift =
        RoundToInteger(typedDice * ParseReal(entries.bonus)) - RoundToInteger(typedDice * ParseReal(entries.penalty));
    const int totals = dice * sides - dice + 1;
    const double low = std::min(dice, dice + totals) + shift;
    const double high = std::max(dice, dice + totals) + shift;

    // Only the list's own texts "1" ... "12" limit the results shown.
    int shown = 12;
    for (int k = 1; k <= 12; ++k) {
        if (entries.shown == QString::number(k))
            shown = k;
    }
    for (int k = 0; k < 12; ++k) {
        const QString& result = results[static_cast<std::size_t>(k)];
        FUZZ_CHECK(result.isEmpty() == (k >= shown));
        if (result.isEmpty())
            continue;
        const double value = ParseReal(result);
        FUZZ_CHECK(value == std::floor(value));
        FUZZ_CHECK(value >= low && value <= high);
    }
    return 0;
}
