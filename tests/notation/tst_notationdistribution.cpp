// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationDistribution.h"
#include "notation/NotationRoll.h"
#include "notation/UniformDraw.h"

#include "stats/GoodnessOfFit.h"

#include "ParsedExpression.h"
#include "SeededRandom.h"

#include <QTest>

#include <cmath>
#include <map>

using namespace Notation;

namespace {

// Checks the computed chances of dice expressions from three sides: against fractions worked out
// by hand, against an enumeration that drives the roller through its sequences of faces, and
// against 40000 seeded rolls put to a goodness-of-fit test. Further tests cover the ends of the
// range, long chains of explosions, repeats, and the answers given instead of chances. A
// Distribution carries its outcomes, or a text in error or tooLarge. The outcomes must ascend by
// value, since the tests search them by bisection and take the first and last as the extremes.
double chanceOf(const Distribution& d, qint64 value)
{
    for (const Outcome& o : d.outcomes) {
        if (o.value == value)
            return o.probability;
    }
    // A value that is not listed has no chance, so a test can ask for an impossible total, such as
    // a 6 from 1d6!, and compare the answer with 0.
    return 0;
}

double sumOf(const Distribution& d)
{
    double sum = 0;
    for (const Outcome& o : d.outcomes)
        sum += o.probability;
    return sum;
}

// Every way the roller can draw its faces, each with its chance, by running
// the roller itself over every sequence of faces in turn. A sequence less
// likely than `cut` is not followed further: its chance is counted as lost.
struct Enumeration
{
    std::map<qint64, double> chances;
    double lost = 0;
};

// Thrown from inside the draw to leave Notation::roll midway. It carries nothing, because the
// chance and the depth reached live in enumerate's loop, outside the roll.
struct Cut
{
};

// Works like an odometer: each pass rolls the expression once along the faces in path, then moves
// path on to the next sequence. The roller must ask for the same counts after the same faces, or a
// replayed path no longer fits. With exploding dice the cut must be above 0, since it is what ends
// a chain that could go on.
Enumeration enumerate(const Expression& expression, double cut)
{
    struct Choice
    {
        int face;
        int count;
    };
    std::vector<Choice> path;
    Enumeration result;
    for (;;) {
        std::size_t depth = 0;
        double chance = 1;
        const Draw draw = [&](int count) {
            // Past the stored faces, the sequence grows by a new die that starts at face 1. Before
            // that point the roll replays what the previous pass left.
            if (depth == path.size())
                path.push_back({1, count});
            const Choice choice = path[depth++];
            chance /= count;
            // Tested after the division, so the chance of a cut sequence includes the draw that
            // went too far. That is the chance of everything beginning with these faces. At a cut
            // of 1e-7, a run of d6 gets through eight draws and stops at the ninth, as 6^9 is just
            // over ten million.
            if (chance < cut)
                throw Cut{};
            return choice.face;
        };
        try {
            result.chances[Notation::roll(expression, draw).total()] += chance;
        } catch (const Cut&) {
            result.lost += chance;
        }
        // Faces this roll did not use are dropped, so that the step below changes a face that
        // mattered to it.
        path.resize(depth);
        // A die on its last face is finished and hands over to the one before it. With two d2 at
        // 1, 2 the second is removed and the first becomes 2; the next roll then adds a fresh
        // second die at 1.
        while (!path.empty() && path.back().face == path.back().count)
            path.pop_back();
        // Empty when the first die has shown its last face, and also after the single roll of an
        // expression without dice, such as 7.
        if (path.empty())
            return result;
        ++path.back().face;
    }
}
} // namespace

// QtTest runs each private slot and feeds it the rows of the slot with the same name plus _data,
// so the two names of a pair must change together.
class TestNotationDistribution : public QObject
{
    Q_OBJECT

private slots:
    void knownChances_data();
    void knownChances();
    void matchesEveryWayToRoll_data();
    void matchesEveryWayToRoll();
    void matchesTheRoller_data();
    void matchesTheRoller();
    void reachesTheRange_data();
    void reachesTheRange();
    void explosionsUpToTheCap();
    void repeatsAreOneGroup();
    void keepOfManyDice();
    void tooLarge_data();
    void tooLarge();
    void errorsAreGiven();
};

void TestNotationDistribution::knownChances_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<double>("chance");

    const auto row = [](const char* name, const char* text, qint64 value, double chance) {
        QTest::newRow(name) << QString::fromUtf8(text) << value << chance;
    };
    row("2d6 shows 7 six times in 36", "2d6", 7, 6.0 / 36);
    row("3d6 shows 3 once in 216", "3d6", 3, 1.0 / 216);
    // At least three of the four dice must show 6: 4 * 5 = 20 ways with exactly three sixes, plus
    // one way with four.
    row("4d6kh3 shows 18 21 times in 1296", "4d6kh3", 18, 21.0 / 1296);
    row("4d6kh3 shows 3 once in 1296", "4d6kh3", 3, 1.0 / 1296);
    row("4d6dl1 is 4d6kh3", "4d6dl1", 18, 21.0 / 1296);
    // 400 pairs less the 19 * 19 without a 20 leave 39.
    row("advantage shows 20 39 times in 400", "2d20kh1", 20, 39.0 / 400);
    row("disadvantage shows 20 once in 400", "2d20kl1", 20, 1.0 / 400);
    row("d% even", "d%", 37, 0.01);
    row("reroll ones: 2 ... 6 even", "1d6r1", 2, 0.2);
    row("reroll ones: never 1", "1d6r1", 1, 0.0);
    row("reroll once: 1 only twice", "1d6ro1", 1, 1.0 / 36);
    // A 2 comes directly with chance 1/6, or after a rerolled 1 with 1/36, together 7/36.
    row("reroll once: others more often", "1d6ro1", 2, 7.0 / 36);
    row("exploding d6 never shows 6", "1d6!", 6, 0.0);
    row("exploding d6 shows 7 as 6 then 1", "1d6!", 7, 1.0 / 36);
    row("compounding d6 shows 13 as 6, 6, 1", "1d6!!", 13, 1.0 / 216);
    // Four of the ten faces succeed, hence 0.4, and there are 15 ways to choose which two of the
    // six dice do.
    row("successes are binomial", "6d10>=7", 2, 15 * std::pow(0.4, 2) * std::pow(0.6, 4));
    row("successes less failures", "1d10>=7f1", -1, 0.1);
    row("a product of dice", "1d4*1d4", 4, 3.0 / 16);
    row("division rounds down", "1d6/2", 1, 2.0 / 6);
    // Tells rounding down from rounding towards zero: -1/2 and -2/2 both give -1, so faces 1 and 2
    // count. Rounding towards zero would give -1 for faces 2 and 3 instead, the same chance, so
    // the range rows of the parser's tests are needed to tell the two apart.
    row("division of negatives rounds down", "-1d6/2", -1, 2.0 / 6);
    row("unary minus", "-1d4", -4, 0.25);
    row("a number", "7", 7, 1.0);
}

void TestNotationDistribution::knownChances()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(double, chance);
    const Distribution d = distribution(text);
    // The refusal may stand in either text, so both are joined for the message.
    QVERIFY2(d.ok(), qPrintable(d.error + d.tooLarge));
    QVERIFY2(std::abs(chanceOf(d, value) - chance) < 1e-12,
             qPrintable(QStringLiteral("%1 instead of %2").arg(chanceOf(d, value)).arg(chance)));
    QVERIFY(std::abs(sumOf(d) - 1) < 1e-12);
}

void TestNotationDistribution::matchesEveryWayToRoll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("cut");
    // Where a die goes on (explodes or is rerolled) on one face, a long
    // sequence is one line of faces and can be followed far; on two faces
    // the sequences branch and are followed less far.
    for (const char* text :
         {"3d4",      "1d4+1d6",      "1d4*1d3-2", "(1d6-3)/2", "-1d3/2*1d2", "3d4kh2",     "3d4kl2",
          "4d3dh1",   "4d3dl2",       "3d4kh0",    "2d4!",      "2d4!kh1",    "2d4!kl1",    "2d4!dl1",
          "2d4!dh1",  "3d3!>=3kh2",   "2d4!<2kl1", "2d4!!",     "2d4!!kh1",   "2d4!!dl1",   "2d6r1",
          "2d6ro<3",  "2d4ro4!",      "3d6>=5",    "3d6>=5f1",  "3d4kh2>=3",  "2d4!>=4>=3", "2d4!!>=6",
          "2d4!>3f1", "3d4!kh2>=3f1", "2d4!dh1<3", "2d3!kl1f1", "2d4!!kl1>=5"})
        QTest::newRow(text) << QString::fromUtf8(text) << 1e-11;
    for (const char* text : {"2d6!>=5", "2d6!!>=5", "2d4r1!", "2d6r1r6", "2d6!<=2dl1"})
        QTest::newRow(text) << QString::fromUtf8(text) << 1e-7;
}

void TestNotationDistribution::matchesEveryWayToRoll()
{
    // The roller's own faces, every sequence, against the computed chances.
    QFETCH(QString, text);
    QFETCH(double, cut);
    const Expression expression = parsedExpression(text);
    const Distribution d = distribution(expression);
    QVERIFY2(d.ok(), qPrintable(d.tooLarge));
    const Enumeration e = enumerate(expression, cut);
    // The lost chance is the tolerance below, so a large loss would let nearly any result pass.
    QVERIFY(e.lost < 0.01);
    std::map<qint64, double> all = e.chances;
    // Adds the values that were computed but never enumerated. emplace leaves existing entries
    // alone, so the loop below covers values known to just one side as well.
    for (const Outcome& o : d.outcomes)
        all.emplace(o.value, 0.0);
    for (const auto& [value, brute] : all) {
        const double exact = chanceOf(d, value);
        // How the lost chance spreads over the values is unknown, so each value may be off by the
        // whole of it. The 1e-14 leaves room for rounding where nothing was cut.
        QVERIFY2(std::abs(exact - brute) <= e.lost + 1e-14,
                 qPrintable(QStringLiteral("%1: %2 computed, %3 enumerated").arg(value).arg(exact).arg(brute)));
    }
    QVERIFY(std::abs(sumOf(d) - 1) < 1e-12);
    // Strictly ascending also means that no value is listed twice.
    for (std::size_t i = 1; i < d.outcomes.size(); ++i)
        QVERIFY(d.outcomes[i - 1].value < d.outcomes[i].value);
}

void TestNotationDistribution::matchesTheRoller_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("4d6kh3") << QStringLiteral("4d6kh3") << quint64{1};
    QTest::newRow("1d20+1d6*2") << QStringLiteral("1d20+1d6*2") << quint64{2};
    QTest::newRow("3d6!") << QStringLiteral("3d6!") << quint64{3};
    QTest::newRow("10d10!>=8 successes >=8") << QStringLiteral("10d10!>=8>=8") << quint64{4};
    QTest::newRow("4d10!>=9kh2") << QStringLiteral("4d10!>=9kh2") << quint64{5};
    QTest::newRow("3d6!!dl1") << QStringLiteral("3d6!!dl1") << quint64{6};
    QTest::newRow("6d10>=7f1") << QStringLiteral("6d10>=7f1") << quint64{7};
    QTest::newRow("2d20r<3kl1") << QStringLiteral("2d20r<3kl1") << quint64{8};
    QTest::newRow("4d6ro1dh1") << QStringLiteral("4d6ro1dh1") << quint64{9};
    QTest::newRow("(2d8-5)/3") << QStringLiteral("(2d8-5)/3") << quint64{10};
}

void TestNotationDistribution::matchesTheRoller()
{
    // The real roller over the program's kind of draws from a fixed seed,
    // counted against the computed chances by the statistics' own test.
    QFETCH(QString, text);
    QFETCH(quint64, seed);
    const Expression expression = parsedExpression(text);
    const Distribution d = distribution(expression);
    QVERIFY2(d.ok(), qPrintable(d.tooLarge));
    SeededRandom source(seed);
    // Runs parallel to d.outcomes, as does chances: the same index means the same value in all
    // three.
    QList<long long> observed(static_cast<qsizetype>(d.outcomes.size()), 0);
    QList<double> chances;
    for (const Outcome& o : d.outcomes)
        chances << o.probability;
    long long outside = 0;
    const int rolls = 40000;
    for (int i = 0; i < rolls; ++i) {
        const qint64 total = Notation::roll(expression, [&](int count) { return uniformDraw(source, count); }).total();
        // lower_bound gives the first outcome not below the total, which may be a larger one. The
        // check for equality after it finds totals that fall in a gap between outcomes.
        const auto at = std::lower_bound(d.outcomes.begin(), d.outcomes.end(), total,
                                         [](const Outcome& o, qint64 v) { return o.value < v; });
        if (at == d.outcomes.end() || at->value != total)
            ++outside;
        else
            ++observed[at - d.outcomes.begin()];
    }
    // A total without an outcome has no place in observed, so the fit could not notice it.
    QCOMPARE(outside, 0);
    const GoodnessOfFit::Fit fit = GoodnessOfFit::test(observed, chances);
    QVERIFY(fit.judged);
    // Right chances would still fall below 0.001 for about one seed in a thousand. The seeds are
    // fixed, so a row does not pass on one run and fail on the next.
    QVERIFY2(fit.pValue > 0.001, qPrintable(QStringLiteral("p = %1, chi-squared %2 with %3 degrees of freedom")
                                                .arg(fit.pValue)
                                                .arg(fit.chiSquare)
                                                .arg(fit.degreesOfFreedom)));
}

void TestNotationDistribution::reachesTheRange_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"2d6+3", "4d6kh3", "1d6!", "1d4!<2", "3d6!!>4", "6d10>=7f1", "(1d6-4)/2",
                             "(1d6-3)*(1d4-2)", "3d6!kh2", "4d6r<3", "2d6!kl1>=4f1"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestNotationDistribution::reachesTheRange()
{
    // The smallest and largest values given are the expression's range.
    QFETCH(QString, text);
    const Expression expression = parsedExpression(text);
    const Distribution d = distribution(expression);
    QVERIFY2(d.ok(), qPrintable(d.tooLarge));
    // Both ends must be present however unlikely they are: 1d6! reaches its maximum of 606 with
    // chance (1/6)^101, which a computation that drops tiny chances would lose.
    QCOMPARE(d.outcomes.front().value, expression.minimum);
    QCOMPARE(d.outcomes.back().value, expression.maximum);
}

void TestNotationDistribution::explosionsUpToTheCap()
{
    // 100 sixes and then any face: 601 ... 606, the capped tail on the last.
    const Distribution d = distribution(QStringLiteral("1d6!"));
    QVERIFY(d.ok());
    const double hundredSixes = std::pow(1.0 / 6, 100);
    QCOMPARE(d.outcomes.back().value, 606);
    // The tolerance is scaled by the expected chance, about 1.5e-78. A fixed one such as 1e-12
    // would accept 0 here.
    QVERIFY(std::abs(chanceOf(d, 606) - hundredSixes / 6) < 1e-14 * hundredSixes);
    // A hundred sixes cannot stop at 600, because the hundredth still explodes. The total 595
    // below is 99 sixes and a 1, again 100 given faces.
    QCOMPARE(chanceOf(d, 600), 0.0);
    QVERIFY(std::abs(chanceOf(d, 595) - hundredSixes) < 1e-14 * hundredSixes);
    // Counting every die of a d20 that explodes on 2 and up: a chain of 101
    // dice is one that reached the cap, which happens often enough to see.
    const Distribution often = distribution(QStringLiteral("1d20!>=2>=1"));
    QVERIFY(often.ok());
    QCOMPARE(often.outcomes.back().value, 101);
    // Every die counts as a success, so the total is the length of the chain. For 101 dice the
    // first hundred must explode and the last may show anything; for 100 dice, 99 explode and a 1
    // ends the chain.
    QVERIFY(std::abs(chanceOf(often, 101) - std::pow(0.95, 100)) < 1e-12);
    QVERIFY(std::abs(chanceOf(often, 100) - std::pow(0.95, 99) * 0.05) < 1e-12);
    QVERIFY(std::abs(chanceOf(often, 1) - 0.05) < 1e-15);
    // The same for compounding: 101 rolls of 20 at most.
    const Distribution compounded = distribution(QStringLiteral("1d20!!>=2"));
    QVERIFY(compounded.ok());
    QCOMPARE(compounded.outcomes.back().value, 2020);
    // The largest total needs a 20 on the last die too, hence the power 101 and not 100.
    QVERIFY(std::abs(chanceOf(compounded, 2020) - std::pow(0.05, 101)) < 1e-12 * std::pow(0.05, 101));
}

void TestNotationDistribution::repeatsAreOneGroup()
{
    const Distribution once = distribution(QStringLiteral("4d6kh3"));
    const Distribution six = distribution(QStringLiteral("6x 4d6kh3"));
    QVERIFY(once.ok() && six.ok());
    // The sizes are compared first because the loop indexes both lists by the length of one.
    QCOMPARE(six.outcomes.size(), once.outcomes.size());
    for (std::size_t i = 0; i < once.outcomes.size(); ++i) {
        QCOMPARE(six.outcomes[i].value, once.outcomes[i].value);
        QCOMPARE(six.outcomes[i].probability, once.outcomes[i].probability);
    }
}

void TestNotationDistribution::keepOfManyDice()
{
    // Order statistics, checked where a closed form exists: the highest of n
    // dice is at most v with chance (v/S)^n.
    const Distribution d = distribution(QStringLiteral("20d6kh1"));
    QVERIFY(d.ok());
    QVERIFY(std::abs(chanceOf(d, 6) - (1 - std::pow(5.0 / 6, 20))) < 1e-12);
    QVERIFY(std::abs(chanceOf(d, 1) - std::pow(1.0 / 6, 20)) < 1e-12 * std::pow(1.0 / 6, 20));
    const Distribution half = distribution(QStringLiteral("20d6kh10"));
    QVERIFY(half.ok());
    QCOMPARE(half.outcomes.front().value, 10);
    QCOMPARE(half.outcomes.back().value, 60);
    QVERIFY(std::abs(sumOf(half) - 1) < 1e-12);
    // All 20 dice showing 6 is the only way to 60... and the ten highest all
    // 6 needs at least ten sixes.
    double tenSixes = 0;
    // The chance of ten or more sixes among 20 dice. lgamma(n + 1) is the logarithm of n!, so the
    // exponential gives the number of ways to choose k dice of 20, 184756 for k = 10.
    for (int k = 10; k <= 20; ++k)
        tenSixes += std::exp(std::lgamma(21) - std::lgamma(k + 1) - std::lgamma(21 - k)) * std::pow(1.0 / 6, k) *
                    std::pow(5.0 / 6, 20 - k);
    QVERIFY(std::abs(chanceOf(half, 60) - tenSixes) < 1e-12 * tenSixes);
}

void TestNotationDistribution::tooLarge_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a million values") << QStringLiteral("1d1000000")
                                      << QStringLiteral("the exact distribution has more than 100000 values");
    QTest::newRow("spread over a billion numbers")
        << QStringLiteral("1000d1000000")
        << QStringLiteral("the exact distribution spreads over more than 1000000 numbers");
    // The totals run from 1000 to 100000, which is 99001 values and within both other limits, so
    // the work is what refuses this row.
    QTest::newRow("too much work") << QStringLiteral("1000d100")
                                   << QStringLiteral("the exact distribution would take too long to compute");
    QTest::newRow("a product of many values")
        << QStringLiteral("1d1000*1d1000") << QStringLiteral("the exact distribution has more than 100000 values");
}

void TestNotationDistribution::tooLarge()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const Distribution d = distribution(text);
    // The expression itself is valid, so error stays empty although the distribution is not ok.
    QVERIFY(d.error.isEmpty());
    QCOMPARE(d.tooLarge, reason);
    QVERIFY(d.outcomes.empty());
    QVERIFY(!d.ok());
}

void TestNotationDistribution::errorsAreGiven()
{
    const Distribution d = distribution(QStringLiteral("2d0"));
    QCOMPARE(d.error, QStringLiteral("2d0: a die needs at least one side"));
    QVERIFY(d.outcomes.empty());
}

QTEST_GUILESS_MAIN(TestNotationDistribution)
#include "tst_notationdistribution.moc"
