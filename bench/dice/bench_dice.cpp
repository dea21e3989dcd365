// SPDX-License-Identifier: GPL-3.0-or-later
// The dice roller's Roll without its window: reseed, parse the four entries,
// twelve draws, format the twelve results, blank the ones not shown.
#include "dice/DiceRoll.h"

#include "app/Rolls.h"

#include "Stopwatch.h"

#include <QLocale>

#include <cstddef>

namespace {
constexpr int kSamples = 20000;
constexpr double kTargetMedian = 20.0;

DiceEntries entries(const char* dice, const char* sides, const char* bonus, const char* penalty, const char* shown)
{
    return {QString::fromUtf8(dice), QString::fromUtf8(sides), QString::fromUtf8(bonus), QString::fromUtf8(penalty),
            QString::fromUtf8(shown)};
}

// Keeps the results in use, so that no roll is optimised away.
volatile std::size_t g_sink = 0;

void measure(const char* name, const DiceEntries& input)
{
    const auto times = Stopwatch::sampleMicroseconds(
        [&] {
            try {
                g_sink = g_sink + static_cast<std::size_t>(rollDice(input)[1].size());
            } catch (const ConversionError&) {
                g_sink = g_sink + 1;
            }
        },
        kSamples);
    Stopwatch::report(name, Stopwatch::figures(times), kTargetMedian);
}
} // namespace

int main()
{
    QLocale::setDefault(QLocale::c());
    measure("roll defaults 1d4, all twelve", entries("1", "4", "0", "0", ""));
    measure("roll 3d6 +1 -0.5 per die, all twelve", entries("3", "6", "1", "0.5", "12"));
    measure("roll 1d32767 bonus 32000, five shown", entries("1", "32767", "32000", "0", "5"));
    measure("roll refused: sides abc", entries("1", "abc", "0", "0", ""));
    // The share of every roll above that goes to the reseed alone.
    Stopwatch::report("reseed alone",
                      Stopwatch::figures(Stopwatch::sampleMicroseconds([] { ReseedRandom(); }, kSamples)));
    return 0;
}
