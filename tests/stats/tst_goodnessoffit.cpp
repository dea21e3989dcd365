// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/GoodnessOfFit.h"
#include "stats/ResultGroups.h"

#include "notation/NotationLogEntry.h"
#include "tables/TableLogEntry.h"

#include <QJsonArray>
#include <QLocale>
#include <QTest>

#include <cmath>

using namespace GoodnessOfFit;

namespace {
// One logged roll of the dice roller.
LoggedResult diceRoll(int dice, int sides, const QList<int>& results, int bonusTotal = 0, int penaltyTotal = 0)
{
    // The results are logged as given, so a caller with a bonus or penalty passes values that
    // already include it.
    QJsonArray values;
    for (const int r : results)
        values.append(r);
    // The per-die texts stay "0" even when totals are given. The tests with a bonus of 3 and a
    // penalty of 2 therefore show that the groups follow the totals.
    return {QStringLiteral("dice"), QJsonObject{{QStringLiteral("dice"), dice},
                                                {QStringLiteral("sides"), sides},
                                                {QStringLiteral("bonus"), QStringLiteral("0")},
                                                {QStringLiteral("penalty"), QStringLiteral("0")},
                                                {QStringLiteral("bonusTotal"), bonusTotal},
                                                {QStringLiteral("penaltyTotal"), penaltyTotal},
                                                {QStringLiteral("results"), values}}};
}

// 1d6 results with `counts[f]` of face f + 1, dealt out twelve to a roll.
QList<LoggedResult> d6Log(const QList<int>& counts)
{
    // First lays out every result in face order, then cuts the list into rolls. Counts of {2, 1}
    // become 1, 1, 2.
    QList<int> all;
    for (int face = 0; face < counts.size(); ++face)
        for (int k = 0; k < counts[face]; ++k)
            all << face + 1;
    QList<LoggedResult> log;
    // The last roll may be shorter, since mid() stops at the end of the list: 29 results become
    // rolls of 12, 12 and 5.
    for (qsizetype start = 0; start < all.size(); start += 12)
        log << diceRoll(1, 6, all.mid(start, 12));
    return log;
}

ResultGroup onlyGroup(const QList<LoggedResult>& log)
{
    // Stops the whole program on a wrong count, because QCOMPARE returns without a value and so
    // cannot be used in a function that returns one.
    const QList<ResultGroup> groups = groupResults(log);
    if (groups.size() != 1)
        qFatal("expected one group, got %d", static_cast<int>(groups.size()));
    return groups.first();
}
} // namespace

// Covers the way from logged results to a verdict: the chi-squared arithmetic and the pooling of
// small bins on their own, then groupResults(), which sorts a log into groups with their exact
// distributions, and finally the text made from a group.
class TestGoodnessOfFit : public QObject
{
    Q_OBJECT

private slots:
    // Numbers are compared as printed text, such as "40.00", so the decimal point must not depend
    // on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void pValueAtPublishedCriticalValues_data();
    void pValueAtPublishedCriticalValues();
    void pooling_data();
    void pooling();
    void verdicts_data();
    void verdicts();
    void rareChancesAreRoundedToTwoDigits();
    void groupsBySettingInAFixedOrder();
    void moraleSuccessesAgainstTheTargets();
    void weaponTablesAndCriticalSizes();
    void textForCopy();
    void notationAgainstItsExactDistribution();
    void tableRowsAgainstTheirShares();
};

void TestGoodnessOfFit::pValueAtPublishedCriticalValues_data()
{
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("statistic");
    QTest::addColumn<double>("p");
    // Upper-tail critical values of the chi-squared distribution, as printed to three decimals.
    QTest::newRow("df 1, 5%") << 1 << 3.841 << 0.05;
    QTest::newRow("df 1, 1%") << 1 << 6.635 << 0.01;
    QTest::newRow("df 1, 0.1%") << 1 << 10.828 << 0.001;
    QTest::newRow("df 2, 5%") << 2 << 5.991 << 0.05;
    QTest::newRow("df 2, 1%") << 2 << 9.210 << 0.01;
    QTest::newRow("df 5, 5%") << 5 << 11.070 << 0.05;
    QTest::newRow("df 5, 1%") << 5 << 15.086 << 0.01;
    QTest::newRow("df 10, 99%") << 10 << 2.558 << 0.99;
    QTest::newRow("df 10, 1%") << 10 << 23.209 << 0.01;
    QTest::newRow("df 20, 5%") << 20 << 31.410 << 0.05;
    QTest::newRow("df 30, 1%") << 30 << 50.892 << 0.01;
    QTest::newRow("df 100, 5%") << 100 << 124.342 << 0.05;
}

void TestGoodnessOfFit::pValueAtPublishedCriticalValues()
{
    QFETCH(int, df);
    QFETCH(double, statistic);
    QFETCH(double, p);
    // The tolerance below is relative: for p = 0.001 it is 0.000005, so the small tail values are
    // held as tightly as the large ones.
    const double computed = chiSquarePValue(statistic, df);
    // Three printed decimals of the statistic move p by well under 0.5 % of itself here.
    QVERIFY2(std::abs(computed - p) <= 0.005 * p, qPrintable(QString::number(computed, 'g', 10)));
    // Two degrees of freedom have a closed form: p = e^(-x/2).
    QVERIFY(std::abs(chiSquarePValue(statistic, 2) - std::exp(-statistic / 2)) < 1e-12);
    // A statistic of zero is a perfect fit, and every statistic is at least that large, whatever
    // the degrees of freedom.
    QCOMPARE(chiSquarePValue(0, df), 1.0);
}

void TestGoodnessOfFit::pooling_data()
{
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<QList<int>>("bounds"); // first and last bin of each pool
    // An expected count of exactly 5 is enough for a bin to stand alone.
    QTest::newRow("nothing to pool") << QList<double>{5, 6, 7} << QList<int>{0, 0, 1, 1, 2, 2};
    // The first three bins add up to 6 and form a pool. The 1 left over at the end cannot stand
    // alone and joins the 10 before it.
    QTest::newRow("small ends pooled inward") << QList<double>{2, 2, 2, 10, 1} << QList<int>{0, 2, 3, 4};
    // The total of 3 is still short of 5, but one pool is kept rather than none.
    QTest::newRow("all small: one pool") << QList<double>{1, 1, 1} << QList<int>{0, 2};
    // Bins that expect nothing belong to no pool, so 0, 2 and 4 do not appear in the bounds.
    QTest::newRow("impossible bins skipped") << QList<double>{0, 6, 0, 6, 0} << QList<int>{1, 1, 3, 3};
    // The ends expect 2.22 and the others 4.44, all below 5. The first pair makes 6.67, the next
    // three pairs 8.89 each, and the last pair 6.67 again.
    QTest::newRow("half-weight ends of 40 locations")
        << QList<double>{40 / 18.0, 40 / 9.0, 40 / 9.0, 40 / 9.0, 40 / 9.0,
                         40 / 9.0,  40 / 9.0, 40 / 9.0, 40 / 9.0, 40 / 18.0}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void TestGoodnessOfFit::pooling()
{
    QFETCH(QList<double>, expected);
    QFETCH(QList<int>, bounds);
    // The observed counts play no part in the checks here; the list only has to be as long as the
    // expected one.
    const QList<long long> observed(expected.size(), 1);
    const QList<Pool> pools = pool(observed, expected);
    QList<int> got;
    double total = 0;
    for (const Pool& p : pools) {
        // Flattens each pool to two numbers, in the same form as the bounds column.
        got << p.first << p.last;
        total += p.expected;
    }
    QCOMPARE(got, bounds);
    double all = 0;
    for (const double e : expected)
        all += e;
    // Pooling may merge bins but must not lose any of the expected total.
    QVERIFY(qFuzzyCompare(total, all));
}

void TestGoodnessOfFit::verdicts_data()
{
    QTest::addColumn<QList<LoggedResult>>("log");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("unusual");

    QTest::newRow("fair 1d6, 240 results")
        << d6Log({40, 38, 42, 41, 39, 40}) << QStringLiteral("nothing unusual in these 240 results") << false;
    // Each face expects 40. Five faces miss by 6, adding 5 x 36 / 40 = 4.5, and the six misses by
    // 30, adding 900 / 40 = 22.5. The statistic of 27 is far above the 15.086 that marks 1 % with
    // 5 degrees of freedom.
    QTest::newRow("loaded 1d6: the six twice as likely")
        << d6Log({34, 34, 34, 34, 34, 70}) << QStringLiteral("unusual: this happens by chance about once in") << true;
    QTest::newRow("tiny: one roll of twelve")
        << d6Log({2, 2, 2, 2, 2, 2}) << QStringLiteral("too few results to judge") << false;
    QTest::newRow("29 results are too few")
        << d6Log({5, 5, 5, 5, 5, 4}) << QStringLiteral("too few results to judge") << false;
    // Six faces sharing 30 results expect 5 each. Together with the row before, this fixes the
    // smallest sample that is judged.
    QTest::newRow("30 results are enough")
        << d6Log({5, 5, 5, 5, 5, 5}) << QStringLiteral("nothing unusual in these 30 results") << false;
    // The inner parentheses append the extra roll to the log; without them it would be passed to
    // the row as its next cell. The other 240 results are perfectly even, so only the 7 can make
    // this group unusual.
    QTest::newRow("a result the die cannot give")
        << (d6Log({40, 40, 40, 40, 40, 40}) << diceRoll(1, 6, {7}))
        << QStringLiteral("unusual: the rules cannot give 1 of these results") << true;
}

void TestGoodnessOfFit::verdicts()
{
    QFETCH(QList<LoggedResult>, log);
    QFETCH(QString, verdict);
    QFETCH(bool, unusual);
    const ResultGroup group = onlyGroup(log);
    // Only the start is compared, because some verdicts go on with a number. The qualified name is
    // needed since the fetched column, also called verdict, hides the function.
    QVERIFY2(GoodnessOfFit::verdict(group.fit).startsWith(verdict), qPrintable(GoodnessOfFit::verdict(group.fit)));
    // The wording and the figures must agree: a group called unusual has to be judged and have a
    // p-value below the limit, and the other rows must not.
    QCOMPARE(group.fit.judged && group.fit.pValue < kUnusualBelow, unusual);
}

void TestGoodnessOfFit::rareChancesAreRoundedToTwoDigits()
{
    // A fit filled in by hand, since p-values this exact would be hard to reach with a log.
    Fit fit;
    fit.results = 240;
    fit.judged = true;
    fit.pValue = 0.00123;
    // 1 / 0.00123 is 813, which becomes 810 at two digits.
    QCOMPARE(verdict(fit), QStringLiteral("unusual: this happens by chance about once in 810 sessions"));
    fit.pValue = 0.0099;
    // 1 / 0.0099 is 101.01, which becomes 100.
    QCOMPARE(verdict(fit), QStringLiteral("unusual: this happens by chance about once in 100 sessions"));
    fit.pValue = 1e-7;
    // Large numbers are written out in full, not with an exponent.
    QCOMPARE(verdict(fit), QStringLiteral("unusual: this happens by chance about once in 10000000 sessions"));
    fit.pValue = 0;
    // A p-value of zero has no reciprocal, so the text gives a bound instead.
    QCOMPARE(verdict(fit),
             QStringLiteral("unusual: this happens by chance less than once in 1000000000000000 sessions"));
}

void TestGoodnessOfFit::groupsBySettingInAFixedOrder()
{
    // The settings are interleaved and 3d6 comes first, so the expected titles show that the order
    // of the groups does not come from the order of the log.
    const QList<LoggedResult> log = {
        diceRoll(3, 6, {3, 18, 10}, 3, 2),
        diceRoll(1, 6, {1, 2}),
        diceRoll(3, 6, {4, 19}, 3, 2),
        diceRoll(3, 6, {3}),
        diceRoll(1, 6, {6}),
    };
    const QList<ResultGroup> groups = groupResults(log);
    QStringList titles;
    for (const ResultGroup& g : groups)
        titles << g.title;
    // The same dice with and without a bonus have different distributions and must not share a
    // group.
    QCOMPARE(titles, (QStringList{QStringLiteral("Dice: 1d6"), QStringLiteral("Dice: 3d6"),
                                  QStringLiteral("Dice: 3d6 bonus +3 penalty -2")}));
    const ResultGroup& shifted = groups[2];
    // The range is that of 3d6 moved by +3 - 2 = +1: 3 to 18 becomes 4 to 19.
    QCOMPARE(shifted.distribution.first().value, 4);
    QCOMPARE(shifted.distribution.last().value, 19);
    // The impossible 3 is included here, though it has no bin of its own: three results from the
    // first roll and two from the third.
    QCOMPARE(shifted.fit.results, 5);
    QCOMPARE(shifted.outside, 1); // the 3 is below 3 + 3 - 2
    // Each face has its bin even if it was not rolled. The two 1d6 rolls, 1, 2 and 6, are added
    // together.
    QCOMPARE(groups[0].observed, (QList<long long>{1, 1, 0, 0, 0, 1}));
}

void TestGoodnessOfFit::moraleSuccessesAgainstTheTargets()
{
    QList<LoggedResult> log;
    // Rating 11 and 0: ten rolls of nineteen succeed. Rating 18 and -7.5 floors to 10: nine of nineteen.
    for (int k = 0; k < 38; ++k) {
        // The two targets alternate. The roll repeats after 19 entries, an odd number, so k and k
        // + 19 have the same roll but different targets, and each target meets every roll from 2
        // to 20 once.
        const bool second = k % 2 == 1;
        const int roll = 2 + k % 19;
        const int target = second ? 10 : 11;
        log << LoggedResult{QStringLiteral("morale"), QJsonObject{{QStringLiteral("rating"), second ? 18 : 11},
                                                                  {QStringLiteral("adjustments"), second ? -7.5 : 0},
                                                                  {QStringLiteral("roll"), roll},
                                                                  {QStringLiteral("success"), roll <= target}}};
    }
    const QList<ResultGroup> groups = groupResults(log);
    // One kind of entry feeds two groups: the rolls themselves, and whether they succeeded.
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[0].title, QStringLiteral("Morale: roll"));
    QCOMPARE(groups[0].fit.results, 38);
    const ResultGroup& successes = groups[1];
    QCOMPARE(successes.title, QStringLiteral("Morale: successes"));
    QCOMPARE(successes.distribution[0].label, QStringLiteral("Success"));
    // The chance depends on each entry's own target, so the expected count is added up over the
    // entries: 19 at 10/19 and 19 at 9/19 give 10 + 9 = 19.
    QVERIFY(qFuzzyCompare(successes.expected(0), 19 * 10.0 / 19 + 19 * 9.0 / 19));
    QCOMPARE(successes.observed[0] + successes.observed[1], 38);
    QCOMPARE(successes.outside, 0);
    // Two outcomes leave one degree of freedom, and the text then has to use the singular.
    QVERIFY2(figureLines(successes).join(QLatin1Char('\n')).contains(QStringLiteral(" with 1 degree of freedom")),
             qPrintable(figureLines(successes).join(QLatin1Char('\n'))));

    // A success against a target of 1 cannot happen; nor can a failure against 20.
    log << LoggedResult{QStringLiteral("morale"), QJsonObject{{QStringLiteral("rating"), 1},
                                                              {QStringLiteral("adjustments"), 0},
                                                              {QStringLiteral("roll"), 2},
                                                              {QStringLiteral("success"), true}}}
        << LoggedResult{QStringLiteral("morale"), QJsonObject{{QStringLiteral("rating"), 20},
                                                              {QStringLiteral("adjustments"), 0},
                                                              {QStringLiteral("roll"), 20},
                                                              {QStringLiteral("success"), false}}};
    // Grouped afresh from the longer log, and kept as a copy because the list it comes from is a
    // temporary.
    const ResultGroup faulty = groupResults(log)[1];
    QCOMPARE(faulty.outside, 2);
    // The two impossible entries are counted in outside only, so the bins still hold the 38 from
    // before.
    QCOMPARE(faulty.observed[0] + faulty.observed[1], 38);
    QCOMPARE(GoodnessOfFit::verdict(faulty.fit), QStringLiteral("unusual: the rules cannot give 2 of these results"));
}

void TestGoodnessOfFit::weaponTablesAndCriticalSizes()
{
    // The third critical hit has an unknown size and no severity, and the last entry comes from a
    // tool the statistics do not know.
    const QList<LoggedResult> log = {
        {QStringLiteral("weapon"), QJsonObject{{QStringLiteral("intelligence"), 15},
                                               {QStringLiteral("alignment"), QStringLiteral("Neutral (absolute)")},
                                               {QStringLiteral("alignmentRoll"), 75},
                                               {QStringLiteral("powers"), 1}}},
        {QStringLiteral("critical"),
         QJsonObject{{QStringLiteral("size"), 2}, {QStringLiteral("location"), 10}, {QStringLiteral("severity"), 12}}},
        {QStringLiteral("critical"),
         QJsonObject{{QStringLiteral("size"), 0}, {QStringLiteral("location"), 1}, {QStringLiteral("severity"), 1}}},
        {QStringLiteral("critical"), QJsonObject{{QStringLiteral("size"), 9}, {QStringLiteral("location"), 5}}},
        {QStringLiteral("other"), QJsonObject{{QStringLiteral("roll"), 3}}},
    };
    const QList<ResultGroup> groups = groupResults(log);
    QStringList keys;
    for (const ResultGroup& g : groups)
        keys << g.key;
    // Size 9 and the unknown tool give no groups. The critical groups come first although the
    // weapon was logged before them.
    QCOMPARE(keys, (QStringList{QStringLiteral("critical location"), QStringLiteral("critical severity 0"),
                                QStringLiteral("critical severity 2"), QStringLiteral("weapon intelligence"),
                                QStringLiteral("weapon alignment"), QStringLiteral("weapon powers")}));
    const ResultGroup& alignment = groups[4];
    QCOMPARE(alignment.observed[7], 1); // 61-80: Neutral (absolute)
    // The bin index is the number of powers, so one weapon with one power counts in bin 1.
    QCOMPARE(groups.last().observed, (QList<long long>{0, 1, 0, 0, 0, 0, 0}));
    // The location does not depend on the size, so the hit of unknown size still counts here.
    QCOMPARE(groups.first().fit.results, 3);
}

void TestGoodnessOfFit::textForCopy()
{
    const ResultGroup group = onlyGroup(d6Log({40, 38, 42, 41, 39, 40}));
    const QString text = groupText(group);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines[0], QStringLiteral("Dice: 1d6"));
    QCOMPARE(lines[1], QStringLiteral("Results: 240"));
    // The faces differ from 40 by 0, 2, 2, 1, 1 and 0, so the statistic is (4 + 4 + 1 + 1) / 40 =
    // 0.25. Six faces leave 5 degrees of freedom.
    QCOMPARE(lines[2], QString::fromUtf8("χ² = 0.25 with 5 degrees of freedom"));
    QCOMPARE(lines[3], QStringLiteral("p = 0.9985"));
    QCOMPARE(lines[4], QStringLiteral("Verdict: nothing unusual in these 240 results"));
    QCOMPARE(lines[6], QStringLiteral("Result\tRolled\tExpected"));
    QCOMPARE(lines[7], QStringLiteral("1\t40\t40.00"));
    QCOMPARE(lines[12], QStringLiteral("6\t40\t40.00"));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
}

void TestGoodnessOfFit::notationAgainstItsExactDistribution()
{
    // Builds an entry with the log's own key constants, so the test follows a renamed key.
    const auto rolled = [](const QString& canonical, const QJsonArray& totals) {
        return LoggedResult{NotationLog::kTool,
                            QJsonObject{{NotationKeys::kCanonical, canonical}, {NotationKeys::kTotals, totals}}};
    };
    // 2d6 rolled 36 times, each total as often as the rule says; a 13 it cannot give.
    QJsonArray fair;
    // Goes through each pair of faces once, which gives 36 totals with 7 among them six times, in
    // exact proportion to the rule.
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            fair.append(a + b);
    const QList<ResultGroup> groups =
        groupResults({rolled(QStringLiteral("2d6"), fair), rolled(QStringLiteral("2d6"), QJsonArray{13}),
                      rolled(QStringLiteral("1000d1000000kh500"), QJsonArray{123456789})});
    // One group per expression, in the order of their canonical forms.
    QCOMPARE(groups.size(), 2);
    // Canonical forms are ordered as text, and "1000d..." sorts before "2d6", so the small
    // expression is the second group.
    const ResultGroup& dice = groups.at(1);
    QCOMPARE(dice.title, QStringLiteral("Notation: 2d6"));
    QCOMPARE(dice.distribution.size(), 11);
    // The totals run from 2 to 12, so index 5 holds 7.
    QCOMPARE(dice.distribution.at(5).value, 7);
    QCOMPARE(dice.distribution.at(5).probability, 6.0 / 36.0);
    QCOMPARE(dice.observed.at(5), 6LL);
    // The 13 comes from a separate entry for the same expression and ends up in the same group.
    QCOMPARE(dice.outside, 1LL);
    QVERIFY(dice.noVerdict.isEmpty());

    // An expression whose exact distribution is out of reach: no verdict, and why.
    const ResultGroup& large = groups.at(0);
    // The group is still listed with its result. A text in noVerdict, empty for 2d6 above, is what
    // marks it as not judged.
    QVERIFY(!large.noVerdict.isEmpty());
    const QStringList lines = figureLines(large);
    QVERIFY2(lines.contains(QStringLiteral("Verdict: none")), qPrintable(lines.join(QLatin1Char('|'))));
}

void TestGoodnessOfFit::tableRowsAgainstTheirShares()
{
    // A d20 table of rows 1-10, 11-18, 19-20, rolled with a modifier; each
    // roll carries a nested roll of a weighted table.
    const auto rolled = [](int modifier, int row, int nestedRow) {
        // The weights 3 and 1 make the rows' exact chances 3/4 and 1/4.
        const QJsonObject nested{{TableKeys::kTable, QStringLiteral("Pockets")},
                                 {TableKeys::kTableId, QStringLiteral("p")},
                                 {TableKeys::kWeighted, true},
                                 {TableKeys::kModifier, 0},
                                 {TableKeys::kRow, nestedRow},
                                 {TableKeys::kWeights, QJsonArray{3, 1}}};
        // The bounds are pairs of first and last total, one pair for each row.
        return LoggedResult{TableLog::kTool, QJsonObject{{TableKeys::kTable, QStringLiteral("Road")},
                                                         {TableKeys::kTableId, QStringLiteral("r")},
                                                         {TableKeys::kFormula, QStringLiteral("1d20")},
                                                         {TableKeys::kModifier, modifier},
                                                         {TableKeys::kRow, row},
                                                         {TableKeys::kBounds, QJsonArray{1, 10, 11, 18, 19, 20}},
                                                         {TableKeys::kNested, QJsonArray{nested}}}};
    };
    const QList<ResultGroup> groups =
        groupResults({rolled(2, 3, 1), rolled(2, 2, 1), rolled(2, 2, 2), rolled(0, 1, 1)});
    QStringList titles;
    for (const ResultGroup& group : groups)
        titles << group.title;
    // Sorted here so that the test does not depend on the order of the groups.
    titles.sort();
    QCOMPARE(titles, (QStringList{QStringLiteral("Table: Pockets"), QStringLiteral("Table: Road (1d20)"),
                                  QStringLiteral("Table: Road (1d20) +2")}));
    // Returns a copy of the group with that title. It dereferences what it finds without a check,
    // which holds because the comparison of titles above ends the test if one is missing.
    const auto group = [&groups](const QString& title) {
        return *std::find_if(groups.cbegin(), groups.cend(),
                             [&title](const ResultGroup& g) { return g.title == title; });
    };
    // +2: the last row takes what falls past the end.
    const ResultGroup road = group(QStringLiteral("Table: Road (1d20) +2"));
    QCOMPARE(road.distribution.size(), 3);
    QCOMPARE(road.distribution.at(1).label, QStringLiteral("11–18"));
    // With +2 the d20 gives totals from 3 to 22. Eight of them, 3 to 10, fall in the first row: 8
    // / 20 = 0.4.
    QCOMPARE(road.distribution.at(0).probability, 0.4);
    // The last row has 19 and 20, and also 21 and 22 from past its end: 4 / 20 = 0.2.
    QCOMPARE(road.distribution.at(2).probability, 0.2);
    // Rows are logged from 1 and bins counted from 0. Rows 3, 2 and 2 had the +2; the fourth roll
    // had no modifier and belongs to the other Road group.
    QCOMPARE(road.observed, (QList<long long>{0, 2, 1}));
    const ResultGroup pockets = group(QStringLiteral("Table: Pockets"));
    QCOMPARE(pockets.distribution.at(0).probability, 0.75);
    // The nested rolls form one group whichever Road setting they came from: rows 1, 1, 2 and 1.
    QCOMPARE(pockets.observed, (QList<long long>{3, 1}));
}

// These tests use no windows or fonts, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestGoodnessOfFit)
#include "tst_goodnessoffit.moc"
