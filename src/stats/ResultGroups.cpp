// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ResultGroups.h"

#include "critical/CriticalHit.h"
#include "critical/CriticalLogEntry.h"
#include "dice/DiceLogEntry.h"
#include "morale/MoraleLogEntry.h"
#include "weapon/WeaponLogEntry.h"

#include <QHash>
#include <QJsonArray>
#include <QLocale>

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace {
using Distributions::Distribution;

// Counts of whole-number values, then laid over a distribution's outcomes.
// The values of most rolls are small: those are counted in place, any other in a hash.
class Tally
{
public:
    void add(int value)
    {
        const auto slot = static_cast<std::size_t>(static_cast<long long>(value) - kLowest);
        if (slot < m_small.size())
            ++m_small[slot];
        else
            ++m_large[value];
        ++m_all;
    }
    bool isEmpty() const { return m_all == 0; }

    ResultGroup group(QString key, QString title, QString axis, Distribution distribution) const
    {
        ResultGroup g{std::move(key), std::move(title), std::move(axis), std::move(distribution), {}, 0, {}, {}};
        g.observed.fill(0, g.distribution.size());
        long long inside = 0;
        for (qsizetype k = 0; k < g.distribution.size(); ++k) {
            g.observed[k] = count(g.distribution[k].value);
            inside += g.observed[k];
        }
        g.outside = m_all - inside;
        return g;
    }

private:
    static constexpr int kLowest = -64;

    long long count(int value) const
    {
        const auto slot = static_cast<std::size_t>(static_cast<long long>(value) - kLowest);
        return slot < m_small.size() ? m_small[slot] : m_large.value(value, 0);
    }

    std::array<long long, 1024> m_small{};
    QHash<int, long long> m_large;
    long long m_all = 0;
};

std::optional<int> wholeNumber(const QJsonObject& data, QLatin1String key)
{
    const QJsonValue value = data.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || std::abs(number) > 1e9)
        return std::nullopt;
    return static_cast<int>(number);
}

QList<double> probabilitiesOf(const Distribution& distribution)
{
    QList<double> p;
    p.reserve(distribution.size());
    for (const auto& outcome : distribution)
        p.append(outcome.probability);
    return p;
}

ResultGroup tested(ResultGroup group)
{
    group.fit = GoodnessOfFit::test(group.observed, probabilitiesOf(group.distribution), group.outside);
    return group;
}

QString signedNumber(int value)
{
    return value < 0 ? QString::number(value) : QStringLiteral("+") + QString::number(value);
}

QString diceTitle(int dice, int sides, int bonus, int penalty)
{
    QString title = QStringLiteral("Dice: %1d%2").arg(dice).arg(sides);
    if (bonus != 0)
        title += QStringLiteral(" bonus %1").arg(signedNumber(bonus));
    if (penalty != 0)
        title += QStringLiteral(" penalty %1").arg(signedNumber(-penalty));
    return title;
}

QString number(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}
} // namespace

double ResultGroup::expected(qsizetype k) const
{
    return distribution.at(k).probability * static_cast<double>(fit.results);
}

struct ResultTally::State
{
    // (dice, sides, bonus total, penalty total) in ascending order.
    std::map<std::tuple<int, int, int, int>, Tally> dice;
    Tally location;
    std::array<Tally, kSeverityRolls.size()> severity;
    Tally morale;
    long long moraleSuccesses = 0;
    long long moraleChecks = 0;
    long long impossibleSuccesses = 0;
    long long impossibleFailures = 0;
    double moraleExpected = 0;
    Tally intelligence;
    Tally alignment;
    Tally powers;
};

ResultTally::ResultTally() : m(std::make_unique<State>()) {}

ResultTally::~ResultTally() = default;

void ResultTally::add(const QString& tool, const QJsonObject& data)
{
    auto& [dice, location, severity, morale, moraleSuccesses, moraleChecks, impossibleSuccesses, impossibleFailures,
           moraleExpected, intelligence, alignment, powers] = *m;
    if (tool == DiceLog::kTool) {
        const auto n = wholeNumber(data, DiceLog::kDice);
        const auto s = wholeNumber(data, DiceLog::kSides);
        const auto p = wholeNumber(data, DiceLog::kBonusTotal);
        const auto m = wholeNumber(data, DiceLog::kPenaltyTotal);
        if (!n || !s || !p || !m)
            return;
        Tally& tally = dice[{*n, *s, *p, *m}];
        const QJsonArray rolled = data.value(DiceLog::kResults).toArray();
        for (const QJsonValue& value : rolled) {
            // Every result is a whole number; anything else cannot come from the roll.
            const double x = value.toDouble(std::nan(""));
            tally.add(std::isfinite(x) && x == std::floor(x) && std::abs(x) < 1e9 ? static_cast<int>(x)
                                                                                  : std::numeric_limits<int>::min());
        }
    } else if (tool == CriticalLog::kTool) {
        const auto size = wholeNumber(data, CriticalLog::kSize);
        if (const auto l = wholeNumber(data, CriticalLog::kLocation))
            location.add(*l);
        if (const auto v = wholeNumber(data, CriticalLog::kSeverity);
            v && size && *size >= 0 && static_cast<std::size_t>(*size) < severity.size())
            severity[static_cast<std::size_t>(*size)].add(*v);
    } else if (tool == MoraleLog::kTool) {
        const auto roll = wholeNumber(data, MoraleLog::kRoll);
        if (!roll)
            return;
        morale.add(*roll);
        const QJsonValue rating = data.value(MoraleLog::kRating);
        const QJsonValue adjustments = data.value(MoraleLog::kAdjustments);
        const QJsonValue success = data.value(MoraleLog::kSuccess);
        if (rating.isDouble() && adjustments.isDouble() && success.isBool()) {
            const double target = std::floor(rating.toDouble()) + std::floor(adjustments.toDouble());
            if (std::isfinite(target)) {
                const double chance =
                    Distributions::moraleSuccessChance(static_cast<int>(std::clamp(target, -1e6, 1e6)));
                const bool succeeded = success.toBool();
                ++moraleChecks;
                moraleSuccesses += succeeded ? 1 : 0;
                moraleExpected += chance;
                // A success the target rules out, or a failure it rules out.
                const bool impossible = (succeeded && chance == 0) || (!succeeded && chance == 1);
                (succeeded ? impossibleSuccesses : impossibleFailures) += impossible ? 1 : 0;
            }
        }
    } else if (tool == WeaponLog::kTool) {
        if (const auto i = wholeNumber(data, WeaponLog::kIntelligence))
            intelligence.add(*i);
        const QJsonValue roll = data.value(WeaponLog::kAlignmentRoll);
        if (roll.isDouble())
            alignment.add(Distributions::alignmentRow(roll.toDouble()));
        if (const auto n = wholeNumber(data, WeaponLog::kPowers))
            powers.add(*n);
    }
}

void ResultTally::add(const LoggedResult& result)
{
    add(result.tool, result.data);
}

QList<ResultGroup> ResultTally::groups() const
{
    const auto& [dice, location, severity, morale, moraleSuccesses, moraleChecks, impossibleSuccesses,
                 impossibleFailures, moraleExpected, intelligence, alignment, powers] = *m;
    QList<ResultGroup> groups;
    for (const auto& [setting, tally] : dice) {
        const auto [n, s, p, m] = setting;
        groups.append(
            tested(tally.group(QStringLiteral("dice %1 %2 %3 %4").arg(n).arg(s).arg(p).arg(m), diceTitle(n, s, p, m),
                               QStringLiteral("Result"), Distributions::diceResult(n, s, p, m))));
    }
    if (!location.isEmpty())
        groups.append(
            tested(location.group(QStringLiteral("critical location"), QStringLiteral("Critical hits: location"),
                                  QStringLiteral("Location roll"), Distributions::hitLocation())));
    for (int size = 0; static_cast<std::size_t>(size) < severity.size(); ++size) {
        const Tally& tally = severity[static_cast<std::size_t>(size)];
        if (tally.isEmpty())
            continue;
        groups.append(
            tested(tally.group(QStringLiteral("critical severity %1").arg(size),
                               QStringLiteral("Critical hits: severity, %1")
                                   .arg(QString::fromUtf8(kWeaponSizeCaptions[static_cast<std::size_t>(size)])),
                               QStringLiteral("Severity roll"), Distributions::severity(size))));
    }
    if (!morale.isEmpty())
        groups.append(tested(morale.group(QStringLiteral("morale roll"), QStringLiteral("Morale: roll"),
                                          QStringLiteral("Morale roll"), Distributions::moraleRoll())));
    if (moraleChecks > 0) {
        // Each check has its own chance; the expected counts are their sums.
        ResultGroup g;
        g.key = QStringLiteral("morale success");
        g.title = QStringLiteral("Morale: successes");
        g.axis = QStringLiteral("Outcome");
        const double n = static_cast<double>(moraleChecks);
        g.distribution = {{1, QStringLiteral("Success"), moraleExpected / n},
                          {0, QStringLiteral("Failure"), (n - moraleExpected) / n}};
        // The outcomes the targets rule out are not counted on either bar.
        g.observed = {moraleSuccesses - impossibleSuccesses, moraleChecks - moraleSuccesses - impossibleFailures};
        g.outside = impossibleSuccesses + impossibleFailures;
        groups.append(tested(g));
    }
    if (!intelligence.isEmpty())
        groups.append(
            tested(intelligence.group(QStringLiteral("weapon intelligence"), QStringLiteral("Weapons: intelligence"),
                                      QStringLiteral("Intelligence"), Distributions::weaponIntelligence())));
    if (!alignment.isEmpty())
        groups.append(tested(alignment.group(QStringLiteral("weapon alignment"), QStringLiteral("Weapons: alignment"),
                                             QStringLiteral("Alignment"), Distributions::weaponAlignment())));
    if (!powers.isEmpty()) {
        ResultGroup g = powers.group(QStringLiteral("weapon powers"), QStringLiteral("Weapons: extraordinary powers"),
                                     QStringLiteral("Powers"), Distributions::weaponPowers());
        g.basis = QStringLiteral("Expected as %1 weapons made by the generator fell")
                      .arg(QLocale().toString(Distributions::kPowersReferenceRun));
        groups.append(tested(g));
    }
    return groups;
}

QList<ResultGroup> groupResults(const QList<LoggedResult>& results)
{
    ResultTally tally;
    for (const LoggedResult& result : results)
        tally.add(result);
    return tally.groups();
}

QStringList figureLines(const ResultGroup& group)
{
    using namespace GoodnessOfFit;
    const Fit& fit = group.fit;
    QStringList lines;
    lines << QStringLiteral("Results: %1").arg(QLocale().toString(fit.results));
    if (fit.outside > 0)
        lines << QStringLiteral("Results the rules cannot give: %1").arg(QLocale().toString(fit.outside));
    else if (fit.degreesOfFreedom >= 1) {
        const qsizetype bins = std::count_if(group.distribution.begin(), group.distribution.end(),
                                             [](const auto& outcome) { return outcome.probability > 0; });
        QString chi = QString::fromUtf8(fit.degreesOfFreedom == 1 ? "χ² = %1 with %2 degree of freedom"
                                                                  : "χ² = %1 with %2 degrees of freedom")
                          .arg(number(fit.chiSquare, 2))
                          .arg(fit.degreesOfFreedom);
        if (fit.pools.size() < bins)
            chi += QStringLiteral(" (%1 values pooled into %2 bins expecting at least %3 each)")
                       .arg(bins)
                       .arg(fit.pools.size())
                       .arg(number(kMinimumExpected, 0));
        lines << chi;
        lines << QStringLiteral("p = %1").arg(fit.pValue < 0.0001 ? QStringLiteral("%1").arg(fit.pValue, 0, 'e', 1)
                                                                  : number(fit.pValue, 4));
    }
    lines << QStringLiteral("Verdict: %1").arg(verdict(fit));
    if (!fit.judged && fit.outside == 0)
        lines << (fit.results < kMinimumResults
                      ? QStringLiteral("(a verdict needs at least %1 results)").arg(kMinimumResults)
                      : QStringLiteral("(the rules leave too little room for these results to fall otherwise)"));
    if (!group.basis.isEmpty())
        lines << QStringLiteral("(%1)").arg(group.basis);
    return lines;
}

QString groupText(const ResultGroup& group)
{
    QStringList lines;
    lines << group.title;
    lines << figureLines(group);
    lines << QString();
    lines << QStringLiteral("%1\tRolled\tExpected").arg(group.axis);
    for (qsizetype k = 0; k < group.distribution.size(); ++k)
        lines << QStringLiteral("%1\t%2\t%3")
                     .arg(group.distribution[k].label)
                     .arg(QLocale().toString(group.observed[k]))
                     .arg(number(group.expected(k), 2));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
