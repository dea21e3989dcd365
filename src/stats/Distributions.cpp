// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/Distributions.h"

#include "critical/CriticalHit.h"
#include "morale/MoraleCheck.h"
#include "weapon/WeaponTables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace Distributions {
namespace {
template <class Row, std::size_t N> std::array<double, N> thresholdsOf(const std::array<Row, N>& rows)
{
    std::array<double, N> thresholds{};
    std::transform(rows.begin(), rows.end(), thresholds.begin(), [](const Row& row) { return row.above; });
    return thresholds;
}

Outcome outcome(int value, double probability)
{
    return {value, QString::number(value), probability};
}

// The outcomes of a d100 (1 ... 100) read through a range table of
// `thresholds`: row k covers the rolls above its threshold up to the next one.
QList<double> rowChances(std::span<const double> thresholds)
{
    QList<int> rolls(static_cast<qsizetype>(thresholds.size()), 0);
    for (int roll = 1; roll <= 100; ++roll) {
        const int row = WeaponTables::lastIndexAbove(thresholds, roll);
        if (row >= 0)
            ++rolls[row];
    }
    QList<double> chances;
    for (const int count : rolls)
        chances.append(count / 100.0);
    return chances;
}
} // namespace

Distribution roundedRoll(int n, int b)
{
    if (n <= 0)
        return {outcome(b, 1.0)};
    Distribution result;
    result.reserve(n + 1);
    for (int k = 0; k <= n; ++k)
        result.append(outcome(b + k, (k == 0 || k == n ? 0.5 : 1.0) / n));
    return result;
}

Distribution flooredRoll(int n, int b)
{
    if (n == 0)
        return {outcome(b, 1.0)};
    // Floor(u x n + b) for n < 0 falls in b + n ... b - 1.
    const int lowest = n > 0 ? b : b + n;
    const int count = std::abs(n);
    Distribution result;
    result.reserve(count);
    for (int k = 0; k < count; ++k)
        result.append(outcome(lowest + k, 1.0 / count));
    return result;
}

Distribution diceResult(int dice, int sides, int bonusTotal, int penaltyTotal)
{
    // The roller refuses any count of totals outside the 16-bit range.
    const long long totals = static_cast<long long>(dice) * sides - dice + 1;
    if (totals < -32768 || totals > 32767)
        return {};
    return flooredRoll(static_cast<int>(totals), dice + bonusTotal - penaltyTotal);
}

Distribution hitLocation()
{
    return roundedRoll(kLocationRoll.n, kLocationRoll.b);
}

Distribution severity(int weaponSize)
{
    if (weaponSize < 0 || static_cast<std::size_t>(weaponSize) >= kSeverityRolls.size())
        return {};
    const RoundedRange roll = kSeverityRolls[static_cast<std::size_t>(weaponSize)];
    return roundedRoll(roll.n, roll.b);
}

Distribution moraleRoll()
{
    return flooredRoll(kMoraleRollN, kMoraleRollB);
}

double moraleSuccessChance(int target)
{
    // The rolls b ... b + n - 1 come up; those no higher than the target succeed.
    return std::clamp(target - kMoraleRollB + 1, 0, kMoraleRollN) / static_cast<double>(kMoraleRollN);
}

Distribution weaponIntelligence()
{
    const auto thresholds = thresholdsOf(WeaponTables::kIntelligence);
    const QList<double> chances = rowChances(thresholds);
    Distribution result;
    for (std::size_t k = 0; k < thresholds.size(); ++k)
        result.append(outcome(WeaponTables::kIntelligence[k].score, chances[static_cast<qsizetype>(k)]));
    return result;
}

int alignmentRow(double roll)
{
    const auto thresholds = thresholdsOf(WeaponTables::kAlignment);
    return WeaponTables::lastIndexAbove(thresholds, roll);
}

Distribution weaponAlignment()
{
    const auto thresholds = thresholdsOf(WeaponTables::kAlignment);
    const QList<double> chances = rowChances(thresholds);
    const QString prefix = QStringLiteral("Alignment ");
    Distribution result;
    for (std::size_t k = 0; k < thresholds.size(); ++k) {
        QString name = QString::fromUtf8(WeaponTables::kAlignment[k].text);
        if (name.startsWith(prefix))
            name = name.mid(prefix.size());
        result.append({static_cast<int>(k), name, chances[static_cast<qsizetype>(k)]});
    }
    return result;
}
Distribution weaponPowers()
{
    // Made by tests/stats/powers_reference.cpp (its default seed): weapons
    // with 0, 1, ... 6 powers.
    static constexpr std::array<long long, 7> kCounts = {89963227, 9282503, 683937, 58536, 10411, 1289, 97};
    Distribution result;
    for (std::size_t k = 0; k < kCounts.size(); ++k)
        result.append(outcome(static_cast<int>(k), static_cast<double>(kCounts[k]) / kPowersReferenceRun));
    return result;
}
} // namespace Distributions
