// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice/DiceRoll.h"

#include "app/Rolls.h"

#include <limits>

namespace {
// Turns the typed texts into numbers, works out how many totals the dice can give, and draws each
// result from that range before shifting it by the two per-die totals. A failure at any step
// leaves by exception, so no partial result gets out.
Integer checkedInteger(int value)
{
    if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
        throw Overflow();
    return static_cast<Integer>(value);
}

// N x S - N + 1 in 16-bit arithmetic, each step range-checked.
Integer possibleTotals(Integer dice, Integer sides)
{
    // The operands multiply as int, so the product is still exact when it is checked: 3 dice of 6
    // sides give 18 - 3 + 1 = 16 totals, while 200 of 200 give 40000 and throw.
    const Integer product = checkedInteger(dice * sides);
    const Integer difference = checkedInteger(product - dice);
    return checkedInteger(difference + 1);
}

std::size_t resultsShown(const QString& text)
{
    for (std::size_t i = 0; i < kShownChoices.size(); ++i) {
        if (text == QLatin1String(kShownChoices[i]))
            return i + 1;
    }
    return kShownChoices.size();
}
} // namespace

DiceResults rollDice(const DiceEntries& entries)
{
    ReseedRandom();
    const Integer dice = ParseInteger(entries.dice);
    const Integer sides = ParseInteger(entries.sides);
    const double typedDice = ParseReal(entries.dice);
    const Integer bonus = RoundToInteger(typedDice * ParseReal(entries.bonus));
    const Integer penalty = RoundToInteger(typedDice * ParseReal(entries.penalty));

    const Integer totals = possibleTotals(dice, sides);
    DiceResults results;
    for (std::size_t k = 0; k < results.size(); ++k) {
        const double floored = FlooredRoll(totals, dice);
        // Exact: every term is a whole number far below 2^24.
        const auto value = static_cast<float>(floored + bonus - penalty);
        results[k] = k == 0 ? FormatInteger(RoundToInteger(value)) : FormatSingle(value);
    }

    // The surplus is cleared only after all twelve are drawn, so the number shown does not change
    // the draws.
    for (std::size_t k = resultsShown(entries.shown); k < results.size(); ++k)
        results[k].clear();
    return results;
}
