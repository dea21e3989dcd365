// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/Distributions.h"

#include "critical/CriticalHit.h"
#include "dice/DiceRoll.h"
#include "morale/MoraleCheck.h"
#include "weapon/WeaponSheet.h"
#include "weapon/WeaponTables.h"

#include "stats/GoodnessOfFit.h"

#include "PowerCounts.h"

#include "app/Conversions.h"
#include "app/RandomSource.h"
#include "app/Rolls.h"

#include <QLocale>
#include <QMap>
#include <QTest>

#include <functional>

using Distributions::Distribution;

// Lets a Distribution travel through QVariant, which is how addColumn and QFETCH carry a row's
// cells to the test function.
Q_DECLARE_METATYPE(Distribution)

namespace {
// Walks the uniform source over a fine grid, the middle of each of its
// 2^14 cells (exact floats that never land on a rounding tie), round and round.
class GridSource final : public RandomSource
{
public:
    // A power of two, so that next() divides without rounding: the values run from 0.5 / 16384 to
    // 16383.5 / 16384 and reach neither 0 nor 1.
    static constexpr int kCells = 1 << 14;

    // The grid installs itself as the random source on construction, so a roll made while it lives
    // reads its cells. The destructor unregisters it, so the registered pointer does not outlive
    // the object.
    GridSource() { setRandomSource(this); }
    ~GridSource() override { setRandomSource(nullptr); }
    // A copy's destructor would clear the registration while the first object was still in use.
    GridSource(const GridSource&) = delete;
    GridSource& operator=(const GridSource&) = delete;

    float next() override
    {
        const float value = (static_cast<float>(m_cell) + 0.5f) / kCells;
        m_cell = (m_cell + 1) % kCells;
        return value;
    }
    // Does nothing, so that a reseed in the middle of a run cannot move the walk and leave some
    // cells drawn more often than others.
    void reseed() override {}

private:
    // The cell that next() hands out next, from 0 to kCells - 1.
    int m_cell = 0;
};

using Roll = std::function<QList<int>()>;

// The share of each value when the roll is called once per cell of the grid:
// every cell is drawn `drawsPerCall` times in all.
QMap<int, double> enumerate(const Roll& roll, int drawsPerCall)
{
    // Starts a fresh walk at cell 0 and must stay in scope for as long as roll() is called.
    GridSource grid;
    QMap<int, long long> counts;
    long long all = 0;
    for (int call = 0; call < GridSource::kCells; ++call) {
        for (const int value : roll()) {
            ++counts[value];
            ++all;
        }
    }
    // Holds each row to its drawsPerCall: 12 values a call make 16384 x 12 = 196,608 in all.
    Q_ASSERT(all == static_cast<long long>(GridSource::kCells) * drawsPerCall);
    QMap<int, double> shares;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        shares[it.key()] = static_cast<double>(it.value()) / static_cast<double>(all);
    return shares;
}

// Goes through the roller's own text settings and text results, so reading and rounding the
// settings are tested along with the roll itself.
QList<int> diceResults(const char* dice, const char* sides, const char* bonus, const char* penalty)
{
    const DiceResults results = rollDice(
        {QString::fromUtf8(dice), QString::fromUtf8(sides), QString::fromUtf8(bonus), QString::fromUtf8(penalty), {}});
    QList<int> values;
    for (const QString& text : results)
        values << static_cast<int>(ParseReal(text));
    return values;
}

int d100()
{
    return static_cast<int>(FlooredRoll(100, 1));
}
} // namespace

// Checks the exact probability tables in two ways: small rules are enumerated by feeding the real
// roll functions an even grid instead of random numbers, and weapon powers are compared with a
// large run of the generator.
class TestDistributions : public QObject
{
    Q_OBJECT

private slots:
    // The rows write decimals with a point, as in "2.5", so the locale must not depend on the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void matchesTheRuleEnumerated_data();
    void matchesTheRuleEnumerated();
    void roundedRollEndsAreHalfAsLikely();
    void diceSettingsThatCannotBeRolledAreEmpty();
    void moraleSuccessChance_data();
    void moraleSuccessChance();
    void alignmentLabelsAndRows();
    void weaponPowersAsTheGeneratorGivesThem();
};

void TestDistributions::matchesTheRuleEnumerated_data()
{
    QTest::addColumn<Distribution>("distribution");
    QTest::addColumn<Roll>("roll");
    QTest::addColumn<int>("drawsPerCall");

    // Wraps a function that gives a single value, hence the drawsPerCall of 1 in its rows. It
    // captures f by value because the Roll is called after this function has returned.
    const auto one = [](auto f) { return Roll([f] { return QList<int>{static_cast<int>(f())}; }); };
    QTest::newRow("dice 1d4") << Distributions::diceResult(1, 4, 0, 0)
                              << Roll([] { return diceResults("1", "4", "0", "0"); }) << 12;
    // The table takes totals, the roller amounts per die: 3 x 1 gives +3, and 3 x 0.5 = 1.5 rounds
    // to 2.
    QTest::newRow("dice 3d6 +1 -0.5 each: totals +3 -2")
        << Distributions::diceResult(3, 6, 3, 2) << Roll([] { return diceResults("3", "6", "1", "0.5"); }) << 12;
    // The penalty is multiplied by the unrounded 2.5 dice. With the rounded 2 it would be 3, not
    // 4.
    QTest::newRow("dice 2.5d3 rounds to 2d3, penalty 1.5 x 2.5 = 3.75 rounds to 4")
        << Distributions::diceResult(2, 3, 0, 4) << Roll([] { return diceResults("2.5", "3", "0", "1.5"); }) << 12;
    // For u below one half, 3 - 2u lies between 2 and 3 and floors to 2; above it the floor is 1,
    // so each has half the grid.
    QTest::newRow("dice 3d0: floor of 3 - 2u, 1 or 2")
        << Distributions::diceResult(3, 0, 0, 0) << Roll([] { return diceResults("3", "0", "0", "0"); }) << 12;
    QTest::newRow("dice -2d6: -11 ... -3")
        << Distributions::diceResult(-2, 6, 0, 0) << Roll([] { return diceResults("-2", "6", "0", "0"); }) << 12;
    QTest::newRow("dice 1d1 always 1 + bonus")
        << Distributions::diceResult(1, 1, 2, 0) << Roll([] { return diceResults("1", "1", "2", "0"); }) << 12;
    QTest::newRow("critical location 1-10") << Distributions::hitLocation() << one(rollHitLocation) << 1;
    // The table takes the size as a number from 0 to 3, the roll as a WeaponSize, so these four
    // rows also pin which number stands for which size.
    QTest::newRow("severity smaller 1-6")
        << Distributions::severity(0) << one([] { return RollSeverity(WeaponSize::Smaller); }) << 1;
    QTest::newRow("severity equal 2-8") << Distributions::severity(1)
                                        << one([] { return RollSeverity(WeaponSize::Equal); }) << 1;
    QTest::newRow("severity one larger 2-12")
        << Distributions::severity(2) << one([] { return RollSeverity(WeaponSize::OneLarger); }) << 1;
    QTest::newRow("severity two larger 2-16")
        << Distributions::severity(3) << one([] { return RollSeverity(WeaponSize::TwoOrMoreLarger); }) << 1;
    QTest::newRow("morale 2-20") << Distributions::moraleRoll() << one(rollMorale) << 1;
    QTest::newRow("weapon intelligence 12-17")
        << Distributions::weaponIntelligence() << one([] { return WeaponTables::intelligenceFor(d100(), 0); }) << 1;
    QTest::newRow("weapon alignment rows")
        << Distributions::weaponAlignment() << one([] { return Distributions::alignmentRow(d100()); }) << 1;
}

void TestDistributions::matchesTheRuleEnumerated()
{
    QFETCH(Distribution, distribution);
    QFETCH(Roll, roll);
    QFETCH(int, drawsPerCall);

    const QMap<int, double> shares = enumerate(roll, drawsPerCall);
    double sum = 0;
    QMap<int, double> exact;
    for (const auto& outcome : distribution) {
        // A repeated value would overwrite its first probability in the map, while the sum still
        // counted both.
        QVERIFY2(!exact.contains(outcome.value), "every value once");
        // An outcome with no chance would be listed here but could not turn up in the enumeration.
        QVERIFY(outcome.probability > 0);
        exact[outcome.value] = outcome.probability;
        sum += outcome.probability;
    }
    QVERIFY(qFuzzyCompare(sum, 1.0));
    // Both key lists are sorted, so this catches a value missing from either side. The lookups
    // below rely on it.
    QCOMPARE(shares.keys(), exact.keys());
    // Each cell of the grid is 1/2^14 of the source; a value's share can miss
    // its exact chance by at most the cell cut at either edge.
    for (auto it = exact.cbegin(); it != exact.cend(); ++it)
        QVERIFY2(std::abs(shares[it.key()] - it.value()) <= 2.0 / GridSource::kCells,
                 qPrintable(QStringLiteral("value %1: enumerated %2, exact %3")
                                .arg(it.key())
                                .arg(shares[it.key()])
                                .arg(it.value())));
}

void TestDistributions::roundedRollEndsAreHalfAsLikely()
{
    // Four units from 2 to 6: the value 2 is rounded to only from 2 to 2.5, so 0.5 / 4 = 0.125,
    // while 3 takes 2.5 to 3.5, so 1 / 4.
    const Distribution d = Distributions::roundedRoll(4, 2);
    QCOMPARE(d.size(), 5);
    QCOMPARE(d.first().value, 2);
    QCOMPARE(d.last().value, 6);
    QCOMPARE(d.first().probability, 0.125);
    QCOMPARE(d[1].probability, 0.25);
    QCOMPARE(d.last().probability, 0.125);
    // A width of zero leaves a single outcome.
    QCOMPARE(Distributions::roundedRoll(0, 7).size(), 1);
}

void TestDistributions::diceSettingsThatCannotBeRolledAreEmpty()
{
    QVERIFY(Distributions::diceResult(300, 200, 0, 0).isEmpty()); // 59,701 totals: the roller refuses it
    // A table this long is still given, so the limit lies between 32,767 and 59,701 totals.
    QCOMPARE(Distributions::diceResult(1, 32767, 0, 0).size(), 32767);
    QCOMPARE(Distributions::diceResult(1, 0, 0, 0).size(), 1); // one die of no sides: always 1
    // The sizes run from 0 to 3.
    QVERIFY(Distributions::severity(4).isEmpty());
}

void TestDistributions::moraleSuccessChance_data()
{
    // The 19 rolls from 2 to 20 are equally likely, so the chance is (target - 1) / 19, held
    // between 0 and 1.
    QTest::addColumn<int>("target");
    QTest::addColumn<double>("chance");
    QTest::newRow("below every roll") << 1 << 0.0;
    QTest::newRow("negative") << -40 << 0.0;
    QTest::newRow("2: only a 2") << 2 << 1.0 / 19;
    QTest::newRow("11") << 11 << 10.0 / 19;
    QTest::newRow("20: always") << 20 << 1.0;
    QTest::newRow("above 20") << 35 << 1.0;
}

void TestDistributions::moraleSuccessChance()
{
    QFETCH(int, target);
    QFETCH(double, chance);
    QCOMPARE(Distributions::moraleSuccessChance(target), chance);
    // The same as counting the rolls that succeed.
    int succeed = 0;
    for (const auto& roll : Distributions::moraleRoll())
        succeed += moraleSucceeds(static_cast<Integer>(target), static_cast<Integer>(roll.value)) ? 1 : 0;
    QCOMPARE(succeed / 19.0, chance);
}

void TestDistributions::alignmentLabelsAndRows()
{
    const Distribution d = Distributions::weaponAlignment();
    QCOMPARE(d.size(), static_cast<qsizetype>(WeaponTables::kAlignment.size()));
    QCOMPARE(d.first().label, QStringLiteral("Chaotic Good"));
    QCOMPARE(d[7].label, QStringLiteral("Neutral (absolute)"));
    QCOMPARE(d[5].probability, 0.25); // Lawful Good: 31-55
    // A roll below the first row has no row.
    QCOMPARE(Distributions::alignmentRow(0), -1);
    // 81 is the first roll after Neutral (absolute), row 7, which ends at 80.
    QCOMPARE(Distributions::alignmentRow(81), 8);
}

void TestDistributions::weaponPowersAsTheGeneratorGivesThem()
{
    const Distribution d = Distributions::weaponPowers();
    QCOMPARE(d.size(), WeaponSheet::kSlots + 1);
    double sum = 0;
    for (qsizetype k = 0; k < d.size(); ++k) {
        // The index has to equal the number of powers, because the counts and chances below are
        // matched by position.
        QCOMPARE(d[k].value, static_cast<int>(k));
        sum += d[k].probability;
    }
    QVERIFY(qFuzzyCompare(sum, 1.0));

    // A run of the generator from another seed than the table's fits the
    // table: a change to the generator or its tables that moves the chances
    // by half a percentage point or more does not.
    const QList<long long> counts = countPowers(100'000, 7);
    QList<double> chances;
    for (const auto& outcome : d)
        chances << outcome.probability;
    const GoodnessOfFit::Fit fit = GoodnessOfFit::test(counts, chances);
    // Without a judgement the p-value checked next would mean nothing.
    QVERIFY(fit.judged);
    QVERIFY2(fit.pValue >= 0.001,
             qPrintable(QStringLiteral("chi-squared %1, p %2").arg(fit.chiSquare).arg(fit.pValue)));
}

QTEST_GUILESS_MAIN(TestDistributions)
#include "tst_distributions.moc"
