// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RandomSource.h"
#include "app/Rolls.h"

#include "ScriptedRandom.h"

#include <QTest>

#include <cmath>
#include <map>

// Checks the random source and the two kinds of dice roll built on it. Single rolls are compared
// at chosen draws, with a ScriptedRandom supplying the numbers, while the distribution tests roll
// 400000 times and compare the counts with theory. The rolls take no source as an argument, so a
// ScriptedRandom has to exist before the roll it is meant to feed. The statistical checks have
// limits wide enough that chance alone practically never fails them.
class TestRolls : public QObject
{
    Q_OBJECT

private slots:
    void uniformIsInUnitInterval();
    void uniformIsMadeOf24Bits();
    void reseedsInARowDiffer();
    void roundedRollAtScriptedDraws_data();
    void roundedRollAtScriptedDraws();
    void flooredRollAtScriptedDraws_data();
    void flooredRollAtScriptedDraws();
    void rollsDrawOnceAndNeverReseed();
    void roundedRollDistribution_data();
    void roundedRollDistribution();
    void flooredRollDistribution_data();
    void flooredRollDistribution();
};

// The upper bound is exclusive: a draw of exactly 1 would make a floored roll come out one too
// high. The extremes are tracked as well, because a source stuck in a narrow band would pass the
// range check. With 200000 even draws, the chance of none falling below 0.001 is about e^-200.
void TestRolls::uniformIsInUnitInterval()
{
    SystemRandomSource source;
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float r = source.next();
        QVERIFY2(r >= 0.0f && r < 1.0f, qPrintable(QString::number(double(r))));
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    QVERIFY(lowest < 0.001f);
    QVERIFY(highest > 0.999f);
}

void TestRolls::uniformIsMadeOf24Bits()
{
    SystemRandomSource source;
    for (int i = 0; i < 10000; ++i) {
        // 16777216 is 2^24, so a draw made of 24 bits becomes a whole number here. The test has
        // substance because floats below 0.5 can hold finer steps than 2^-24. Multiplying by a
        // power of two in double adds no rounding error.
        const double scaled = double(source.next()) * 16777216.0;
        QCOMPARE(scaled, std::floor(scaled));
    }
}

void TestRolls::reseedsInARowDiffer()
{
    // Two reseeds with no time between them must not repeat a sequence.
    SystemRandomSource source;
    QList<float> first;
    QList<float> second;
    source.reseed();
    for (int i = 0; i < 8; ++i)
        first << source.next();
    source.reseed();
    for (int i = 0; i < 8; ++i)
        second << source.next();
    QVERIFY(first != second);

    // A source that was never reseeded by hand must not start on the same sequence either.
    SystemRandomSource other;
    QList<float> third;
    for (int i = 0; i < 8; ++i)
        third << other.next();
    QVERIFY(third != second);
}

// The expected values are n * r + b rounded to the nearest whole number. For n = 9 and b = 1, a
// draw of 0.05 gives 1.45 and so 1, a draw of 0.5 / 9 gives 1.5 and so 2, and 0.5 gives 5.5 and so
// 6.
void TestRolls::roundedRollAtScriptedDraws_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("b");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("expected");

    QTest::newRow("location, draw 0 gives 1") << 9 << 1 << 0.0f << 1;
    QTest::newRow("location, just under half a unit") << 9 << 1 << 0.05f << 1;
    QTest::newRow("location, exactly half a unit goes even") << 9 << 1 << 0.5f / 9.0f << 2;
    QTest::newRow("location, 0.5 ties to even") << 9 << 1 << 0.5f << 6;
    // 0.99999994f is the largest float below 1, so this row reaches the top of the range.
    QTest::newRow("location, largest draw gives 10") << 9 << 1 << 0.99999994f << 10;
    QTest::newRow("severity 2..16, largest draw") << 14 << 2 << 0.99999994f << 16;
    QTest::newRow("severity 1..6, draw 0") << 5 << 1 << 0.0f << 1;
}

void TestRolls::roundedRollAtScriptedDraws()
{
    QFETCH(int, n);
    QFETCH(int, b);
    QFETCH(float, r);
    QFETCH(int, expected);
    ScriptedRandom random({r});
    QCOMPARE(int(RoundedRoll(n, b)), expected);
}

// Here the fraction is dropped: 100 * 0.99999994 + 1 is just under 101 and gives 100. The top
// value is therefore b + n - 1, where a rounded roll reaches b + n.
void TestRolls::flooredRollAtScriptedDraws_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("b");
    QTest::addColumn<float>("r");
    QTest::addColumn<double>("expected");

    QTest::newRow("d100, draw 0 gives 1") << 100 << 1 << 0.0f << 1.0;
    QTest::newRow("d100, largest draw gives 100") << 100 << 1 << 0.99999994f << 100.0;
    QTest::newRow("morale, draw 0 gives 2") << 19 << 2 << 0.0f << 2.0;
    QTest::newRow("morale, largest draw gives 20") << 19 << 2 << 0.99999994f << 20.0;
    QTest::newRow("1..91, largest draw gives 91") << 91 << 1 << 0.99999994f << 91.0;
}

void TestRolls::flooredRollAtScriptedDraws()
{
    QFETCH(int, n);
    QFETCH(int, b);
    QFETCH(float, r);
    QFETCH(double, expected);
    ScriptedRandom random({r});
    QCOMPARE(FlooredRoll(n, b), expected);
}

void TestRolls::rollsDrawOnceAndNeverReseed()
{
    // One value for each of the three calls below; a roll that drew twice would show in draws().
    ScriptedRandom random({0.1f, 0.2f, 0.3f});
    RoundedRoll(9, 1);
    FlooredRoll(100, 1);
    UniformRandom();
    QCOMPARE(random.draws(), 3);
    QCOMPARE(random.reseeds(), 0);
    ReseedRandom();
    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(random.draws(), 3);
}

void TestRolls::roundedRollDistribution_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("b");

    QTest::newRow("location 1..10") << 9 << 1;
    QTest::newRow("severity 1..6") << 5 << 1;
    QTest::newRow("severity 2..16") << 14 << 2;
}

// Rounding gives n + 1 values, but the lowest and the highest each collect only half a unit of the
// draw's range. For n = 9 that means about 44444 hits for an inner value and 22222 for 1 and for
// 10.
void TestRolls::roundedRollDistribution()
{
    QFETCH(int, n);
    QFETCH(int, b);
    constexpr int draws = 400000;
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i)
        ++counts[RoundedRoll(n, b)];

    // The map is sorted by value, so with the right number of keys and the right first and last
    // key, no value is missing or out of range.
    QCOMPARE(int(counts.size()), n + 1);
    QCOMPARE(counts.begin()->first, b);
    QCOMPARE(counts.rbegin()->first, b + n);
    for (const auto& [value, count] : counts) {
        const bool end = value == b || value == b + n;
        const double expected = draws * (end ? 0.5 : 1.0) / n;
        // Five standard deviations of a binomial count.
        const double tolerance = 5.0 * std::sqrt(expected);
        QVERIFY2(std::abs(count - expected) < tolerance,
                 qPrintable(QStringLiteral("value %1: %2 draws, %3 expected").arg(value).arg(count).arg(expected)));
    }
}

void TestRolls::flooredRollDistribution_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("b");

    QTest::newRow("morale 2..20") << 19 << 2;
    QTest::newRow("d100") << 100 << 1;
}

// Flooring gives n values of equal weight, so one expected count serves them all: 4000 each for
// d100, with a tolerance of 5 * sqrt(4000), about 316.
void TestRolls::flooredRollDistribution()
{
    QFETCH(int, n);
    QFETCH(int, b);
    constexpr int draws = 400000;
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i)
        ++counts[int(FlooredRoll(n, b))];

    QCOMPARE(int(counts.size()), n);
    QCOMPARE(counts.begin()->first, b);
    QCOMPARE(counts.rbegin()->first, b + n - 1);
    const double expected = double(draws) / n;
    for (const auto& [value, count] : counts)
        QVERIFY2(std::abs(count - expected) < 5.0 * std::sqrt(expected),
                 qPrintable(QStringLiteral("value %1: %2 draws").arg(value).arg(count)));
}

QTEST_GUILESS_MAIN(TestRolls)
#include "tst_rolls.moc"
