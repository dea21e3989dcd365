// SPDX-License-Identifier: GPL-3.0-or-later
// Dice notation over any text: it either fails with an error (and draws
// nothing) or rolls a total within the expression's minimum and maximum, every
// repetition; where the exact distribution is given, it sums to 1, ascends
// and holds the total rolled.
#include "FuzzCheck.h"

#include "app/RandomSource.h"
#include "notation/NotationDistribution.h"
#include "notation/NotationLogEntry.h"
#include "notation/NotationRoll.h"
#include "notation/NotationText.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>

namespace {
// A fixed-seed source in place of the program's, counting its draws.
class CountingSource final : public RandomSource
{
public:
    float next() override
    {
        ++draws;
        return static_cast<float>(static_cast<std::uint32_t>(engine() >> 40)) / 16777216.0f;
    }
    void reseed() override { ++reseeds; }

    std::mt19937_64 engine{20240611};
    long long draws = 0;
    long long reseeds = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLocale::setDefault(QLocale::c());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CountingSource source;
    setRandomSource(&source);
    const Notation::Roll roll = Notation::roll(text);
    setRandomSource(nullptr);

    if (!roll.ok()) {
        FUZZ_CHECK(source.draws == 0 && source.reseeds == 0);
        FUZZ_CHECK(roll.repetitions.empty());
        FUZZ_CHECK(!roll.error.contains(QLatin1Char('\n')));
        return 0;
    }
    const Notation::Expression& expression = roll.expression;
    FUZZ_CHECK(source.reseeds == 1);
    FUZZ_CHECK(expression.minimum <= expression.maximum);
    FUZZ_CHECK(static_cast<int>(roll.repetitions.size()) == expression.repeats);
    for (const Notation::Repetition& repetition : roll.repetitions)
        FUZZ_CHECK(repetition.total >= expression.minimum && repetition.total <= expression.maximum);

    const QString line = Notation::line(roll);
    FUZZ_CHECK(!line.isEmpty() && !line.contains(QLatin1Char('\n')));
    const LogEntry entry = NotationLog::entry(roll);
    FUZZ_CHECK(entry.summary == line);

    const Notation::Distribution distribution = Notation::distribution(expression);
    FUZZ_CHECK(distribution.error.isEmpty());
    if (!distribution.ok()) {
        FUZZ_CHECK(distribution.outcomes.empty());
        return 0;
    }
    double sum = 0;
    bool holdsTotal = false;
    for (std::size_t i = 0; i < distribution.outcomes.size(); ++i) {
        const Notation::Outcome& outcome = distribution.outcomes[i];
        FUZZ_CHECK(outcome.probability > 0);
        FUZZ_CHECK(i == 0 || distribution.outcomes[i - 1].value < outcome.value);
        FUZZ_CHECK(outcome.value >= expression.minimum && outcome.value <= expression.maximum);
        holdsTotal = holdsTotal || outcome.value == roll.total();
        sum += outcome.probability;
    }
    FUZZ_CHECK(std::abs(sum - 1) < 1e-9);
    // Only a total less likely than about 1e-308 could be missing, and no
    // such total is ever rolled.
    FUZZ_CHECK(holdsTotal);
    return 0;
}
