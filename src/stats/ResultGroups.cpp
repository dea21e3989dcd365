// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ResultGroups.h"

#include "critical/CriticalHit.h"
#include "critical/CriticalLogEntry.h"
#include "dice/DiceLogEntry.h"
#include "morale/MoraleLogEntry.h"
#include "notation/NotationDistribution.h"
#include "notation/NotationLogEntry.h"
#include "tables/TableLogEntry.h"
#include "tables/TableOdds.h"
#include "weapon/WeaponLogEntry.h"

#include <QCryptographicHash>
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
    // Counts one value, whether or not any rule could give it; group() sorts out later which
    // values fit the distribution.
    void add(int value)
    {
        // The array covers -64 to 959. A value below that gives a negative difference, which turns
        // into a huge unsigned slot, so the one comparison with the array's size catches both
        // ends. The subtraction is done in long long because the largest int plus 64 would
        // overflow.
        const auto slot = static_cast<std::size_t>(static_cast<long long>(value) - kLowest);
        if (slot < m_small.size())
            ++m_small[slot];
        else
            ++m_large[value];
        ++m_all;
    }
    bool isEmpty() const { return m_all == 0; }

    // Lays the counts over the distribution, so that observed[k] belongs to distribution[k]. The
    // outcomes must have distinct values: a value listed twice would have its count taken twice
    // and make outside too small.
    ResultGroup group(QString key, QString title, QString axis, Distribution distribution) const
    {
        ResultGroup g{std::move(key), std::move(title), std::move(axis), std::move(distribution), {}, 0, {}, {}, {}};
        g.observed.fill(0, g.distribution.size());
        long long inside = 0;
        for (qsizetype k = 0; k < g.distribution.size(); ++k) {
            g.observed[k] = count(g.distribution[k].value);
            inside += g.observed[k];
        }
        // What no outcome claimed is found by subtraction, so stray values need not be looked up
        // one by one.
        g.outside = m_all - inside;
        return g;
    }

private:
    static constexpr int kLowest = -64;

    long long count(int value) const
    {
        // Must map values exactly as add() does, or counts would be sought in the wrong store.
        const auto slot = static_cast<std::size_t>(static_cast<long long>(value) - kLowest);
        return slot < m_small.size() ? m_small[slot] : m_large.value(value, 0);
    }

    std::array<long long, 1024> m_small{};
    QHash<int, long long> m_large;
    long long m_all = 0;
};

// Reads a payload number as an int, or nothing when the key is absent, is not a number, has a
// fraction or lies beyond 1e9 either way. That limit keeps the cast within an int's range.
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

// Fills in the fit from the counts already in the group, so observed, distribution and outside
// must be final before this call.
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
    // The penalty total is held as a positive amount to take off: a total of 2 reads "penalty -2".
    if (penalty != 0)
        title += QStringLiteral(" penalty %1").arg(signedNumber(-penalty));
    return title;
}

// The exact distribution of a notation expression, as the statistics count it;
// computed once per expression a run meets.
const Notation::Distribution& notationDistribution(const QString& canonical)
{
    // The cache outlives the call. It is emptied as a whole once it holds more than 256
    // expressions, which bounds its memory. The returned reference points into it, so it must not
    // be kept past the next call, which may clear or regrow the hash.
    static QHash<QString, Notation::Distribution> known;
    if (known.size() > 256)
        known.clear();
    auto found = known.find(canonical);
    if (found == known.end())
        found = known.insert(canonical, Notation::distribution(canonical));
    return *found;
}

// Builds the group of one expression. When its exact distribution is at hand the group is tested
// like the others; otherwise the totals in seen serve as the rows and noVerdict says why nothing
// is judged.
ResultGroup notationGroup(const QString& canonical, const Tally& tally, const std::map<int, long long>& seen)
{
    const QString key = QStringLiteral("notation ") + canonical;
    const QString title = QStringLiteral("Notation: ") + canonical;
    const QString axis = QStringLiteral("Total");
    const Notation::Distribution& exact = notationDistribution(canonical);
    if (exact.ok()) {
        Distribution distribution;
        distribution.reserve(static_cast<qsizetype>(exact.outcomes.size()));
        for (const Notation::Outcome& outcome : exact.outcomes)
            distribution.append({static_cast<int>(outcome.value), QString::number(outcome.value), outcome.probability});
        return tested(tally.group(key, title, axis, std::move(distribution)));
    }
    // No rule to hold the results against: the values rolled, and why there is no verdict.
    Distribution rolled;
    // The map is sorted, so the rows come out in ascending order. The probability of 0 makes the
    // Expected column show zero.
    for (const auto& [value, count] : seen)
        rolled.append({value, QString::number(value), 0.0});
    ResultGroup group = tally.group(key, title, axis, std::move(rolled));
    // The test is not run here, so the total that the figures show is summed by hand.
    group.fit.results = 0;
    for (const long long count : group.observed)
        group.fit.results += count;
    // An error takes precedence; without one, the reason is that the distribution is too large.
    group.noVerdict = exact.error.isEmpty() ? exact.tooLarge : exact.error;
    return group;
}

// One table as its logged rolls knew it, with the modifier they were rolled with.
struct TableRolled
{
    Tables::Table table;
    qint64 modifier = 0;
};

using TableTallies = std::map<QString, std::pair<Tally, TableRolled>>;

// Counts a logged table roll and the rolls its links made, each in the group
// of its table, its rows' bounds and its modifier. Decks are left out: a deck's
// rows do not keep their shares from one draw to the next.
void addTableRoll(TableTallies& tables, const QJsonObject& data)
{
    // The nested rolls come first, ahead of the return below, so a roll linked from a deck or from
    // an unreadable entry is still counted for its own table.
    for (const QJsonValue& nested : data.value(TableKeys::kNested).toArray())
        addTableRoll(tables, nested.toObject());
    TableRolled rolled;
    if (!TableLog::tableOf(data, rolled.table) || rolled.table.deck)
        return;
    const double modifier = data.value(TableKeys::kModifier).toDouble();
    // Rows are numbered from 1, as in tableGroup(). A missing row reads as 0, which matches no row
    // there and so counts as outside.
    const int row = data.value(TableKeys::kRow).toInt();
    rolled.modifier = static_cast<qint64>(modifier);
    // Spells out what decides the odds: the weights of a weighted table, the bounds of any other.
    // Rows 1 to 3 and 4 to 6 give "1-3,4-6,". Changing a bound therefore starts a new group, while
    // rewording a row does not.
    QString shape;
    for (const Tables::Row& r : std::as_const(rolled.table.rows))
        shape += rolled.table.weighted ? QStringLiteral("%1,").arg(r.weight)
                                       : QStringLiteral("%1-%2,").arg(r.low).arg(r.high);
    // The hash only shortens the shape to a fixed length. The modifier is part of the key because
    // it shifts which rows can come up and how often.
    const QString key = QStringLiteral("table %1 %2 %3 %4")
                            .arg(rolled.table.id, rolled.table.formula)
                            .arg(rolled.modifier)
                            .arg(QString::fromLatin1(
                                QCryptographicHash::hash(shape.toUtf8(), QCryptographicHash::Md5).toHex().left(12)));
    // Creates the entry on the first roll of this key; its empty row list is how the next line
    // recognises a new one.
    auto& [tally, known] = tables[key];
    if (known.table.rows.isEmpty())
        known = std::move(rolled);
    // The latest name the rolls give.
    known.table.name = data.value(TableKeys::kTable).toString();
    tally.add(row);
}

// Builds the group of one table with a bar for each row. The shares depend on the modifier, so
// they are worked out for the one these rolls were made with.
ResultGroup tableGroup(const QString& key, const Tally& tally, const TableRolled& rolled)
{
    const Tables::Table& table = rolled.table;
    QString title = QStringLiteral("Table: ") + table.name;
    if (!table.weighted)
        title += QStringLiteral(" (%1)").arg(table.formula);
    if (rolled.modifier != 0)
        title += QStringLiteral(" ") + signedNumber(static_cast<int>(rolled.modifier));
    const Tables::RowShares shares = Tables::rowShares(table, rolled.modifier);
    Distribution distribution;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const Tables::Row& row = table.rows.at(i);
        // A weighted row has no bounds to show and is named by its position; a row whose bounds
        // are equal shows one number instead of a range.
        const QString label = table.weighted        ? QStringLiteral("Row %1").arg(i + 1)
                              : row.low == row.high ? QString::number(row.low)
                                                    : QStringLiteral("%1–%2").arg(row.low).arg(row.high);
        // The value is the 1-based row number that addTableRoll() tallied, not the number rolled.
        // Shares are read by position, in step with the rows.
        distribution.append({static_cast<int>(i + 1), label, shares.ok() ? shares.shares.at(i) : 0.0});
    }
    if (shares.ok())
        return tested(tally.group(key, title, QStringLiteral("Row"), std::move(distribution)));
    ResultGroup group = tally.group(key, title, QStringLiteral("Row"), std::move(distribution));
    // As for an expression without a distribution, only the total is filled in and the reason goes
    // to noVerdict.
    group.fit.results = 0;
    for (const long long count : group.observed)
        group.fit.results += count;
    group.noVerdict = shares.error;
    return group;
}

QString number(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}
} // namespace

double ResultGroup::expected(qsizetype k) const
{
    // Uses the same total as GoodnessOfFit::test(), outside results included, so the table shows
    // the counts that were tested. It is 0 until the fit has been filled in.
    return distribution.at(k).probability * static_cast<double>(fit.results);
}

// The running counts between add() and groups(). Both unpack this struct by position, so a field
// added, removed or moved here must change in both binding lists too; two swapped fields of the
// same type would still compile and mix up their counts.
struct ResultTally::State
{
    // (dice, sides, bonus total, penalty total) in ascending order.
    std::map<std::tuple<int, int, int, int>, Tally> dice;
    Tally location;
    // Indexed by the weapon size of the logged hit.
    std::array<Tally, kSeverityRolls.size()> severity;
    Tally morale;
    long long moraleSuccesses = 0;
    long long moraleChecks = 0;
    // Successes and failures that the target ruled out; they are also included in moraleSuccesses
    // and moraleChecks, and groups() takes them out again.
    long long impossibleSuccesses = 0;
    long long impossibleFailures = 0;
    // The sum of the success chances of the checks, which is the number of successes to expect.
    double moraleExpected = 0;
    Tally intelligence;
    Tally alignment;
    Tally powers;
    // Per expression (its canonical form): the totals, and which totals were seen.
    std::map<QString, std::pair<Tally, std::map<int, long long>>> notation;
    // Per table, shape and modifier: the rows rolled, and the table as the rolls knew it.
    std::map<QString, std::pair<Tally, TableRolled>> tables;
};

ResultTally::ResultTally() : m(std::make_unique<State>()) {}

// Defined here, where State is complete, because unique_ptr must be able to delete it.
ResultTally::~ResultTally() = default;

// Adds one log entry to the counts of its tool; an unknown tool changes nothing. Entries may come
// in any order, as only sums are kept, save that a table takes its name from the roll added last.
void ResultTally::add(const QString& tool, const QJsonObject& data)
{
    auto& [dice, location, severity, morale, moraleSuccesses, moraleChecks, impossibleSuccesses, impossibleFailures,
           moraleExpected, intelligence, alignment, powers, notation, tables] = *m;
    if (tool == DiceLog::kTool) {
        const auto n = wholeNumber(data, DiceLog::kDice);
        const auto s = wholeNumber(data, DiceLog::kSides);
        const auto p = wholeNumber(data, DiceLog::kBonusTotal);
        const auto m = wholeNumber(data, DiceLog::kPenaltyTotal);
        // The four numbers form the setting under which the results are grouped, so without one of
        // them the entry has no group.
        if (!n || !s || !p || !m)
            return;
        Tally& tally = dice[{*n, *s, *p, *m}];
        const QJsonArray rolled = data.value(DiceLog::kResults).toArray();
        for (const QJsonValue& value : rolled) {
            // Every result is a whole number; anything else cannot come from the roll.
            const double x = value.toDouble(std::nan(""));
            // A result that is no usable whole number, such as 2.5 or a text, is not dropped but
            // counted as the lowest int, a value chosen to match no outcome, so it shows up among
            // the results outside the rule.
            tally.add(std::isfinite(x) && x == std::floor(x) && std::abs(x) < 1e9 ? static_cast<int>(x)
                                                                                  : std::numeric_limits<int>::min());
        }
    } else if (tool == CriticalLog::kTool) {
        const auto size = wholeNumber(data, CriticalLog::kSize);
        // Location and severity are counted independently; an entry with just one of them still
        // adds that one.
        if (const auto l = wholeNumber(data, CriticalLog::kLocation))
            location.add(*l);
        // The size picks the array element, so it is checked against both ends before it is used
        // as an index.
        if (const auto v = wholeNumber(data, CriticalLog::kSeverity);
            v && size && *size >= 0 && static_cast<std::size_t>(*size) < severity.size())
            severity[static_cast<std::size_t>(*size)].add(*v);
    } else if (tool == MoraleLog::kTool) {
        const auto roll = wholeNumber(data, MoraleLog::kRoll);
        if (!roll)
            return;
        // The roll counts even when the rest of the entry is not enough to check its success.
        morale.add(*roll);
        const QJsonValue rating = data.value(MoraleLog::kRating);
        const QJsonValue adjustments = data.value(MoraleLog::kAdjustments);
        const QJsonValue success = data.value(MoraleLog::kSuccess);
        if (rating.isDouble() && adjustments.isDouble() && success.isBool()) {
            // Each part is rounded down before adding: a rating of 7.6 with an adjustment of 0.6
            // gives 7, not 8.
            const double target = std::floor(rating.toDouble()) + std::floor(adjustments.toDouble());
            if (std::isfinite(target)) {
                // Clamping keeps the cast to int defined for absurdly large targets.
                const double chance =
                    Distributions::moraleSuccessChance(static_cast<int>(std::clamp(target, -1e6, 1e6)));
                const bool succeeded = success.toBool();
                ++moraleChecks;
                moraleSuccesses += succeeded ? 1 : 0;
                // Added for the impossible outcomes too: each check has its chance whatever came
                // of it.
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
        // The raw roll is turned into its row first, because the distribution used in groups() is
        // over rows.
        if (roll.isDouble())
            alignment.add(Distributions::alignmentRow(roll.toDouble()));
        if (const auto n = wholeNumber(data, WeaponLog::kPowers))
            powers.add(*n);
    } else if (tool == NotationLog::kTool) {
        const QString canonical = data.value(NotationKeys::kCanonical).toString();
        const QJsonArray totals = data.value(NotationKeys::kTotals).toArray();
        // Checked before the lookup below, which would create an entry, and groups() makes a group
        // for each entry.
        if (canonical.isEmpty() || totals.isEmpty())
            return;
        auto& [tally, seen] = notation[canonical];
        for (const QJsonValue& value : totals) {
            const double x = value.toDouble(std::nan(""));
            const int total = std::isfinite(x) && x == std::floor(x) && std::abs(x) < 1e9
                                  ? static_cast<int>(x)
                                  : std::numeric_limits<int>::min();
            tally.add(total);
            // Kept beside the tally because a tally cannot list its values; notationGroup() needs
            // them as rows when there is no distribution.
            ++seen[total];
        }
    } else if (tool == TableLog::kTool) {
        addTableRoll(tables, data);
    }
}

void ResultTally::add(const LoggedResult& result)
{
    add(result.tool, result.data);
}

// Builds the groups afresh from the counts and changes none of them, so it can be called between
// additions. The order of the blocks below is the order in which the groups are offered.
QList<ResultGroup> ResultTally::groups() const
{
    // The names follow the order of the fields in State, as in add().
    const auto& [dice, location, severity, morale, moraleSuccesses, moraleChecks, impossibleSuccesses,
                 impossibleFailures, moraleExpected, intelligence, alignment, powers, notation, tables] = *m;
    QList<ResultGroup> groups;
    for (const auto& [setting, tally] : dice) {
        // Inside the loop, m is the penalty total and hides the member of that name, whose fields
        // are already bound above.
        const auto [n, s, p, m] = setting;
        // The key must depend on the setting alone and not on the counts, since StatisticsView
        // finds the chosen group again by it after a refresh.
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
        // A size without hits gets no group, and the key carries the size so that the others keep
        // theirs.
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
        // The mean chance serves as the probability, so expected() gives the sum back. Checks with
        // chances 0.5, 0.7 and 0.9 sum to 2.1: success gets 0.7 and failure 0.3, and over 3 checks
        // 2.1 and 0.9 are expected.
        g.distribution = {{1, QStringLiteral("Success"), moraleExpected / n},
                          {0, QStringLiteral("Failure"), (n - moraleExpected) / n}};
        // The outcomes the targets rule out are not counted on either bar.
        g.observed = {moraleSuccesses - impossibleSuccesses, moraleChecks - moraleSuccesses - impossibleFailures};
        // Together with the two bars this makes up moraleChecks again. Of 10 checks with 6
        // successes, one of them impossible, the bars hold 5 and 4 and 1 lies outside.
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
        // These chances come from a counted run of the generator, which the figures should
        // mention.
        g.basis = QStringLiteral("Expected as %1 weapons made by the generator fell")
                      .arg(QLocale().toString(Distributions::kPowersReferenceRun));
        groups.append(tested(g));
    }
    // The maps are sorted, so expressions come in the order of their canonical form and tables in
    // that of their keys.
    for (const auto& [canonical, counted] : notation)
        groups.append(notationGroup(canonical, counted.first, counted.second));
    for (const auto& [key, counted] : tables)
        groups.append(tableGroup(key, counted.first, counted.second));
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
    // Such a group was never tested and its fit holds nothing but the total, so the rest of the
    // figures must not be read from it.
    if (!group.noVerdict.isEmpty()) {
        lines << QStringLiteral("Verdict: none");
        lines << QStringLiteral("(%1, so these results are not judged)").arg(group.noVerdict);
        return lines;
    }
    // With results outside the rule the statistic is infinite, so their number is shown in its
    // place. With a single pool neither line appears.
    if (fit.outside > 0)
        lines << QStringLiteral("Results the rules cannot give: %1").arg(QLocale().toString(fit.outside));
    else if (fit.degreesOfFreedom >= 1) {
        // Outcomes of probability 0 are left out, as pool() skips them, so fewer pools than bins
        // means that bins were really joined. For 72 totals of 2d6, 2 and 3 expect 2 and 4 and
        // share a pool, as do 12 and 11: 11 values become 9 bins with 8 degrees of freedom.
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
        // Four decimals would show a very small p as 0.0000, so below 0.0001 the exponent form is
        // used: 0.00002 reads 2.0e-05.
        lines << QStringLiteral("p = %1").arg(fit.pValue < 0.0001 ? QStringLiteral("%1").arg(fit.pValue, 0, 'e', 1)
                                                                  : number(fit.pValue, 4));
    }
    lines << QStringLiteral("Verdict: %1").arg(verdict(fit));
    // Tells the two causes apart. With enough results, the cause is a lack of pools: of 30 morale
    // checks expecting 28 successes, the 2 expected failures are too few for a pool and join the
    // successes, which leaves one pool and nothing to compare.
    if (!fit.judged && fit.outside == 0)
        lines << (fit.results < kMinimumResults
                      ? QStringLiteral("(a verdict needs at least %1 results)").arg(kMinimumResults)
                      : QStringLiteral("(the rules leave too little room for these results to fall otherwise)"));
    if (!group.basis.isEmpty())
        lines << QStringLiteral("(%1)").arg(group.basis);
    return lines;
}

// The tabs let the table fall into columns when pasted into a spreadsheet. Rows run over the
// distribution, and observed must have an entry for each.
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
