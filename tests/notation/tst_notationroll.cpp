// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationRoll.h"
#include "notation/NotationText.h"
#include "notation/UniformDraw.h"

#include "stats/GoodnessOfFit.h"

#include "LocaleChild.h"
#include "ParsedExpression.h"
#include "ScriptedFaces.h"
#include "ScriptedRandom.h"
#include "SeededRandom.h"

#include <QLocale>
#include <QTest>

using namespace Notation;

namespace {

// The random source's value for the 24-bit whole number k.
float valueForBits(int k)
{
    // A float holds 24 significant bits, so the division is exact for k from 0 to 16777215 and the
    // highest k stays just below 1.
    return static_cast<float>(k) / 16777216.0f;
}

// The line a roll of `text` with `faces` gives; fails when faces are left over.
QString lineFor(const QString& text, const QList<int>& faces)
{
    ScriptedFaces script(faces);
    const Roll rolled = Notation::roll(parsedExpression(text), script.draw());
    // Text that matches is not enough: a leftover face means that the roll drew fewer dice than
    // the case was written for.
    if (script.remaining() != 0)
        QTest::qFail("faces left over", __FILE__, __LINE__);
    return line(rolled);
}
} // namespace

// Checks the roller with fixed faces, with fixed values of the random source and with seeded
// random runs. A function whose name ends in _data fills the table for the test of the same name,
// which runs once for each row and fetches the columns by name.
class TestNotationRoll : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the first test. The C locale keeps the machine's own language
    // settings out of the expected texts.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void breakdown_data();
    void breakdown();
    void orderOfOperations_data();
    void orderOfOperations();
    void repeats();
    void explosionsStopAtTheCap();
    void rerollsStopAtTheirCap();
    void drawsInTheOrderTyped_data();
    void drawsInTheOrderTyped();
    void rollReseedsOnceThenDrawsEachDie();
    void uniformDraw_data();
    void uniformDraw();
    void uniformDrawIsEven_data();
    void uniformDrawIsEven();
    void totalsStayWithinTheRange();
    void inGerman();
};

// Repeats the text checks with numbers large enough to be grouped: German style would write 124456
// as 124.456, and the expected lines have no separator.
class TestNotationRollInGerman : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LocaleChild::verifyGermanLocale(); }

    void numbersStayPlain()
    {
        QCOMPARE(lineFor(QStringLiteral("1d1000000+1000"), {123456}),
                 QStringLiteral("1d1000000+1000: 123456; total 124456"));
        QCOMPARE(lineFor(QStringLiteral("-1d1000000*1000"), {654321}),
                 QStringLiteral("-1d1000000*1000: 654321; total -654321000"));
        QCOMPARE(lineFor(QStringLiteral("2x 1d10000"), {1234, 9999}), QStringLiteral("2x 1d10000: totals 1234, 9999"));
    }
};

void TestNotationRoll::breakdown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<QString>("line");

    const auto row = [](const char* name, const char* text, QList<int> faces, const char* line) {
        QTest::newRow(name) << QString::fromUtf8(text) << faces << QString::fromUtf8(line);
    };
    row("keep highest", "4d6kh3", {6, 5, 3, 1}, "4d6kh3: 6, 5, 3, dropped 1; total 14");
    row("dice stay in the order rolled", "4d6kh3", {1, 6, 3, 5}, "4d6kh3: dropped 1, 6, 3, 5; total 14");
    // Ties go by the order rolled: the earlier of equal dice is kept, whether the clause keeps or
    // drops and from whichever end.
    row("of equal dice the first is kept", "3d6kh1", {4, 4, 2}, "3d6kh1: 4, dropped 4, dropped 2; total 4");
    row("keep lowest", "3d6kl1", {4, 2, 2}, "3d6kl1: dropped 4, 2, dropped 2; total 2");
    row("drop lowest", "4d6dl1", {3, 1, 4, 1}, "4d6dl1: 3, 1, 4, dropped 1; total 8");
    row("of equal dice the later is dropped", "4d6dh1", {6, 2, 6, 3}, "4d6dh1: 6, 2, dropped 6, 3; total 11");
    row("an explosion adds a die", "2d6!", {6, 4, 2}, "2d6!: 6 exploded, 4, 2; total 12");
    // The comparison applies to the added dice too: 9 adds the 10, and 10 adds the 3, which ends
    // the run.
    row("explode on a comparison", "1d10!>=9", {9, 10, 3}, "1d10!>=9: 9 exploded, 10 exploded, 3; total 22");
    row("compounding adds to the die", "1d6!!", {6, 6, 3}, "1d6!!: 15 (6+6+3); total 15");
    row("reroll while it matches", "2d6r1", {1, 1, 4, 5}, "2d6r1: 4 (rerolled 1 and 1), 5; total 9");
    row("reroll once keeps the second", "2d6ro1", {1, 1, 5}, "2d6ro1: 1 (rerolled 1), 5; total 6");
    row("rerolls of several clauses", "1d6r1r2", {2, 1, 6}, "1d6r1r2: 6 (rerolled 2 and 1); total 6");
    row("successes", "5d10>=7", {8, 3, 10, 1, 7}, "5d10>=7: 8 success, 3, 10 success, 1, 7 success; total 3");
    row("failures take off", "5d10>=7f1", {8, 3, 10, 1, 7},
        "5d10>=7f1: 8 success, 3, 10 success, 1 failure, 7 success; total 2");
    // One face may match both conditions, and then 1 - 1 gives 0.
    row("a die both success and failure", "1d6>=1f1", {1}, "1d6>=1f1: 1 success failure; total 0");
    // With more than one dice term, each gets its name before its dice; a single term goes
    // without.
    row("several terms are named", "1d20+1d4+2", {17, 3}, "1d20+1d4+2: 1d20: 17; 1d4: 3; total 22");
    row("numbers only", "2+3", {}, "2+3: total 5");
    // (1 - 6) / 4 is -1.25 and becomes -2. Plain integer division in C++ would cut it to -1.
    row("division rounds down", "(1d6-6)/4", {1}, "(1d6-6)/4: 1; total -2");
    row("unary minus", "-1d4", {3}, "-1d4: 3; total -3");
    row("the expression as typed", " 1d6  +\t2 ", {4}, "1d6 + 2: 4; total 6");
    row("d%", "d%", {100}, "d%: 100; total 100");
    row("a product of dice", "1d6*1d4", {5, 3}, "1d6*1d4: 1d6: 5; 1d4: 3; total 15");
}

void TestNotationRoll::breakdown()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, faces);
    QFETCH(QString, line);
    QCOMPARE(lineFor(text, faces), line);
}

void TestNotationRoll::orderOfOperations_data()
{
    // The cases where dice tools disagree: here a die is rerolled first, then
    // explodes, then is kept or dropped, then counted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<QString>("line");

    const auto row = [](const char* name, const char* text, QList<int> faces, const char* line) {
        QTest::newRow(name) << QString::fromUtf8(text) << faces << QString::fromUtf8(line);
    };
    // The first die runs 6, 6, 1 before the second die rolls its 3. Four dice then compete for two
    // places, and the two sixes win.
    row("an explosion's new die can be kept", "2d6!kh2", {6, 6, 1, 3},
        "2d6!kh2: 6 exploded, 6 exploded, dropped 1, dropped 3; total 12");
    row("an explosion's new die can be dropped", "1d6!kl1", {6, 2}, "1d6!kl1: dropped 6 exploded, 2; total 2");
    row("keeping counts the new dice", "2d6!dl1", {6, 2, 3}, "2d6!dl1: 6 exploded, dropped 2, 3; total 9");
    // The 1 becomes 6, the 6 explodes, and the new die's 1 is rerolled to 3, so the total is 6 + 3
    // = 9.
    row("a new die is rerolled too", "1d6r1!", {1, 6, 1, 3},
        "1d6r1!: 6 (rerolled 1) exploded, 3 (rerolled 1); total 9");
    // ro rerolls once, so the second 6 stays and explodes. With r, as in the next row, the 6 is
    // rerolled to 4 and nothing explodes.
    row("a reroll comes before the explosion", "1d6ro6!", {6, 6, 2}, "1d6ro6!: 6 (rerolled 6) exploded, 2; total 8");
    row("a rerolled-away face does not explode", "1d6r6!", {6, 4}, "1d6r6!: 4 (rerolled 6); total 4");
    row("a compounded die is kept or dropped whole", "2d6!!kh1", {6, 3, 5}, "2d6!!kh1: 9 (6+3), dropped 5; total 9");
    row("only kept dice count successes", "3d10kl1>=7", {8, 9, 7},
        "3d10kl1>=7: dropped 8, dropped 9, 7 success; total 1");
    row("a dropped die counts no failure", "2d10kh1>=7f1", {1, 8}, "2d10kh1>=7f1: dropped 1, 8 success; total 1");
    // The 6 after !! is the face to explode on, and >=8 is the success test. It sees 6 + 3 as one
    // die, so 9 passes and 5 does not.
    row("a compounded die is counted by its total", "2d6!!6>=8", {6, 3, 5}, "2d6!!6>=8: 9 (6+3) success, 5; total 1");
    row("each new die is counted", "2d10!>9>=7", {10, 8, 4}, "2d10!>9>=7: 10 exploded success, 8 success, 4; total 2");
    row("successes then arithmetic", "3d6>=5+1", {5, 1, 6}, "3d6>=5+1: 5 success, 1, 6 success; total 3");
}

void TestNotationRoll::orderOfOperations()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, faces);
    QFETCH(QString, line);
    QCOMPARE(lineFor(text, faces), line);
}

void TestNotationRoll::repeats()
{
    // There are four faces for each of the three repetitions. total() gives the first one's total,
    // 14, and lines() puts all the totals in front of one line per repetition.
    ScriptedFaces script({6, 5, 3, 1, 2, 2, 4, 6, 1, 1, 1, 1});
    const Roll rolled = Notation::roll(parsedExpression(QStringLiteral("3x 4d6kh3")), script.draw());
    QCOMPARE(rolled.repetitions.size(), std::size_t{3});
    QCOMPARE(rolled.total(), 14);
    QCOMPARE(lines(rolled), (QStringList{
                                QStringLiteral("3x 4d6kh3: totals 14, 12, 3"),
                                QStringLiteral("roll 1: 6, 5, 3, dropped 1; total 14"),
                                QStringLiteral("roll 2: 2, dropped 2, 4, 6; total 12"),
                                QStringLiteral("roll 3: 1, 1, 1, dropped 1; total 3"),
                            }));
    // This overload parses the text itself. An expression that cannot be rolled gives its error as
    // the one line in place of a result.
    QCOMPARE(lines(Notation::roll(QStringLiteral("4d6kh7"))), QStringList{QStringLiteral("4d6kh7: keeps 7 of 4 dice")});
}

void TestNotationRoll::explosionsStopAtTheCap()
{
    {
        // The first die and its 100 explosions make 101 sixes, 606 in all. The last six is marked
        // capped and not exploded, because no die follows it.
        ScriptedFaces script(QList<int>(kMaxExplosions + 1, 6));
        const Roll rolled = Notation::roll(parsedExpression(QStringLiteral("1d6!")), script.draw());
        const std::vector<Die>& dice = rolled.repetitions.front().terms.front().dice;
        QCOMPARE(dice.size(), std::size_t{kMaxExplosions + 1});
        QCOMPARE(rolled.total(), 606);
        QVERIFY(dice.back().capped);
        QVERIFY(!dice.back().exploded);
        QVERIFY(dice.front().exploded && !dice.front().added && dice.back().added);
        QVERIFY(rolled.capped());
        QVERIFY(line(rolled).endsWith(QStringLiteral(", 6 exploded, 6; explosions capped at 100; total 606")));
    }
    {
        // The trailing 2 goes to the second term, which shows that rolling goes on after the cap:
        // 606 + 2 = 608.
        ScriptedFaces script(QList<int>(kMaxExplosions + 1, 6) << 2);
        const Roll rolled = Notation::roll(parsedExpression(QStringLiteral("1d6!!+1d6")), script.draw());
        const Die& die = rolled.repetitions.front().terms.front().dice.front();
        QCOMPARE(die.parts.size(), std::size_t{kMaxExplosions + 1});
        QCOMPARE(die.value, 606);
        QVERIFY(die.capped);
        QCOMPARE(rolled.total(), 608);
        QVERIFY(line(rolled).endsWith(QStringLiteral("+6); explosions capped at 100; 1d6: 2; total 608")));
    }
    {
        // One below the cap: no note.
        ScriptedFaces script(QList<int>(kMaxExplosions, 6) << 1);
        // All 100 explosions take place and the last die, a 1, calls for no other. The mark tells
        // of an explosion held back, not of the number being reached.
        const Roll rolled = Notation::roll(parsedExpression(QStringLiteral("1d6!")), script.draw());
        QVERIFY(!rolled.capped());
        QVERIFY(!line(rolled).contains(QStringLiteral("capped")));
    }
}

void TestNotationRoll::rerollsStopAtTheirCap()
{
    // After 100 rerolls the face is drawn at once among those that stay.
    ScriptedFaces script(QList<int>(kMaxRerolls, 1) << 2);
    const Roll rolled = Notation::roll(parsedExpression(QStringLiteral("1d10r<9")), script.draw());
    const Die& die = rolled.repetitions.front().terms.front().dice.front();
    // With r<9 the faces 9 and 10 stay. The last draw is therefore between two values, and its 2
    // picks the second, 10. The script's counts record this as 100 draws among ten followed by one
    // among two.
    QCOMPARE(die.value, 10);
    QCOMPARE(die.rerolled.size(), std::size_t{kMaxRerolls});
    QList<int> counts(kMaxRerolls, 10);
    counts << 2;
    QCOMPARE(script.counts(), counts);
}

void TestNotationRoll::drawsInTheOrderTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<QList<int>>("counts");

    // Multiplication comes first in the arithmetic, but the dice are drawn as typed: d4, d8, d12.
    QTest::newRow("terms left to right") << QStringLiteral("1d4+1d8*1d12") << QList<int>{1, 1, 1}
                                         << QList<int>{4, 8, 12};
    // The 4 explodes at once into 1, then the second d4 gives 2 and the d6 gives 3.
    QTest::newRow("a die's explosions before the next die")
        << QStringLiteral("2d4!+1d6") << QList<int>{4, 1, 2, 3} << QList<int>{4, 4, 4, 6};
    QTest::newRow("a die's rerolls before the next die")
        << QStringLiteral("2d4r1+1d6") << QList<int>{1, 2, 3, 3} << QList<int>{4, 4, 4, 6};
    QTest::newRow("repetitions one after another")
        << QStringLiteral("2x 1d4+1d6") << QList<int>{1, 1, 1, 1} << QList<int>{4, 6, 4, 6};
    QTest::newRow("d% is a hundred faces") << QStringLiteral("d%") << QList<int>{1} << QList<int>{100};
}

void TestNotationRoll::drawsInTheOrderTyped()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, faces);
    QFETCH(QList<int>, counts);
    ScriptedFaces script(faces);
    Notation::roll(parsedExpression(text), script.draw());
    QCOMPARE(script.counts(), counts);
}

void TestNotationRoll::rollReseedsOnceThenDrawsEachDie()
{
    // The source is not passed to roll, which draws from the one in force, so it has to be set up
    // first and outlive the call. The faces add up to 3 + 5 + 20 = 28, and the one reseed comes
    // before the first draw.
    ScriptedRandom source({valueForFace(6, 3), valueForFace(6, 5), valueForFace(20, 20)});
    const Roll rolled = Notation::roll(QStringLiteral("2d6+1d20"));
    QVERIFY2(rolled.ok(), qPrintable(rolled.error));
    QCOMPARE(rolled.total(), 28);
    QCOMPARE(source.reseeds(), 1);
    QCOMPARE(source.reseedAtDraw(), QList<int>{0});
    QCOMPARE(source.draws(), 3);
}

void TestNotationRoll::uniformDraw_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("bits"); // the 24-bit draws of the source, in order
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("draws");

    // d6: runs of 2796202 values; 16777212 and above are drawn again.
    QTest::newRow("d6 lowest") << 6 << QList<int>{0} << 1 << 1;
    QTest::newRow("d6 end of the first run") << 6 << QList<int>{2796201} << 1 << 1;
    QTest::newRow("d6 start of the second run") << 6 << QList<int>{2796202} << 2 << 1;
    QTest::newRow("d6 last value split evenly") << 6 << QList<int>{16777211} << 6 << 1;
    // 16777216 is no multiple of 6, so the top 4 values are refused to keep the faces equally
    // likely. Here the refused value is followed by 0, which gives face 1 after two draws.
    QTest::newRow("d6 first value of the sliver") << 6 << QList<int>{16777212, 0} << 1 << 2;
    QTest::newRow("d6 highest value twice") << 6 << QList<int>{16777215, 16777215, 5} << 1 << 3;
    QTest::newRow("d1 takes one draw") << 1 << QList<int>{16777215} << 1 << 1;
    QTest::newRow("d2 halves") << 2 << QList<int>{8388608} << 2 << 1;
    QTest::newRow("d100 last value split evenly") << 100 << QList<int>{16777199} << 100 << 1;
    // Runs of 167772 values end at 16777199. The second draw, 167772, is the first value of the
    // second run, hence face 2.
    QTest::newRow("d100 sliver") << 100 << QList<int>{16777200, 167772} << 2 << 2;
    QTest::newRow("d1000000 last value split evenly") << 1000000 << QList<int>{15999999} << 1000000 << 1;
    // Runs are just 16 values long here, so 15 is the last value of face 1 and 16000000 the first
    // one refused.
    QTest::newRow("d1000000 sliver") << 1000000 << QList<int>{16000000, 15} << 1 << 2;
    // The retries are limited: the 64th value lies in the sliver as well, and the highest face is
    // returned instead of drawing for ever.
    QTest::newRow("a source stuck in the sliver") << 6 << QList<int>(64, 16777215) << 6 << 64;
}

void TestNotationRoll::uniformDraw()
{
    QFETCH(int, count);
    QFETCH(QList<int>, bits);
    QFETCH(int, face);
    QFETCH(int, draws);
    ScriptedRandom source;
    for (const int k : bits)
        source.append({valueForBits(k)});
    QCOMPARE(Notation::uniformDraw(source, count), face);
    QCOMPARE(source.draws(), draws);
}

void TestNotationRoll::uniformDrawIsEven_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("d6") << 6 << quint64{6};
    QTest::newRow("d7") << 7 << quint64{7};
    QTest::newRow("d100") << 100 << quint64{100};
}

void TestNotationRoll::uniformDrawIsEven()
{
    QFETCH(int, count);
    QFETCH(quint64, seed);
    SeededRandom source(seed);
    QList<long long> observed(count, 0);
    // An even draw gives each face about 2000 hits, and the fixed seed makes the outcome the same
    // on every run.
    const int draws = count * 2000;
    for (int i = 0; i < draws; ++i) {
        const int face = Notation::uniformDraw(source, count);
        QVERIFY(face >= 1 && face <= count);
        ++observed[face - 1];
    }
    const GoodnessOfFit::Fit fit = GoodnessOfFit::test(observed, QList<double>(count, 1.0 / count));
    // The limit leaves room for chance: the test fails only when an even draw would stray this far
    // about once in a thousand runs or less often.
    QVERIFY2(fit.pValue > 0.001, qPrintable(QString::number(fit.pValue)));
}

void TestNotationRoll::totalsStayWithinTheRange()
{
    SeededRandom source(2718);
    // The texts mix the clauses with signs and rounding. In the sixth, (1d6-4)/2 runs from -2 to 1
    // and -1d8 from -8 to -1, so the total can lie between -8 and 16, and the highest total needs
    // the lowest d6 with the highest d8.
    for (const char* text : {"4d6kh3+2", "10d10!>=8", "3d6!!r1", "5d4!<2dl2", "6d10>=7f1", "(1d6-4)/2*-1d8", "4d6!dh1",
                             "2d3!kl1>=2f1", "3d6ro<3!>5"}) {
        const Expression expression = parsedExpression(QString::fromUtf8(text));
        for (int i = 0; i < 2000; ++i) {
            const Roll rolled =
                Notation::roll(expression, [&](int count) { return Notation::uniformDraw(source, count); });
            QVERIFY2(rolled.total() >= expression.minimum && rolled.total() <= expression.maximum,
                     qPrintable(QStringLiteral("%1 gave %2").arg(QString::fromUtf8(text)).arg(rolled.total())));
        }
    }
}

void TestNotationRoll::inGerman()
{
    LocaleChild::verifyPassesInGerman();
}

WYRMHOLD_TEST_LOCALE_CHILD_MAIN(TestNotationRoll, TestNotationRollInGerman)
#include "tst_notationroll.moc"
