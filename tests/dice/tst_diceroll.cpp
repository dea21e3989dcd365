// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice/DiceRoll.h"
#include "dice/DiceSummary.h"

#include "LocaleChild.h"
#include "ScriptedRandom.h"

#include <QLocale>
#include <QTest>

#include <map>

// Tests the dice arithmetic without a window: typed texts go into rollDice() and twelve result
// texts come out. Scripted draws make results exact, so rows can pin ranges, rounding, the number
// of draws and the point at which an overflow or a type mismatch is raised. The distribution test
// uses the real random source instead. A second test class covers decimal commas and runs in a
// child process, because the locale has to be German from the start. The summary rows check the
// text built from entries and results.
Q_DECLARE_METATYPE(DiceEntries)

namespace {
// The largest value the random source gives.
constexpr float kTop = 1.0f - 1.0f / 16777216.0f;

// Repeats the given draws until there are twelve, one for each result. The list must not be empty,
// since its size is the divisor: two draws a and b give a, b, a, b and so on.
QList<float> twelveDraws(const QList<float>& draws)
{
    QList<float> twelve;
    while (twelve.size() < 12)
        twelve << draws.at(twelve.size() % draws.size());
    return twelve;
}

QStringList twelveTexts(const QStringList& texts)
{
    QStringList twelve;
    while (twelve.size() < 12)
        twelve << texts.at(twelve.size() % texts.size());
    return twelve;
}

QStringList asList(const DiceResults& results)
{
    return QStringList(results.begin(), results.end());
}

// Builds the entries as typed texts, not numbers, so malformed input can be passed too. An empty
// shown text stands for no choice in the list, which shows all twelve results.
DiceEntries entries(const char* dice, const char* sides, const char* bonus = "0", const char* penalty = "0",
                    const char* shown = "")
{
    return {QString::fromUtf8(dice), QString::fromUtf8(sides), QString::fromUtf8(bonus), QString::fromUtf8(penalty),
            QString::fromUtf8(shown)};
}

// "overflow", "mismatch" or "none": how a roll of `input` ends.
QString failureOf(const DiceEntries& input)
{
    try {
        rollDice(input);
    } catch (const Overflow&) {
        return QStringLiteral("overflow");
    } catch (const TypeMismatch&) {
        return QStringLiteral("mismatch");
    }
    return QStringLiteral("none");
}
} // namespace

class TestDiceRoll : public QObject
{
    Q_OBJECT

private slots:
    // The rows are written with decimal points, so they need the C locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void rolls_data();
    void rolls();
    void failures_data();
    void failures();
    void failureStopsBeforeAnyDraw();
    void hostileEntries_data();
    void hostileEntries();
    void distribution_data();
    void distribution();
    void inGerman();
    void summary_data();
    void summary();
};

// Runs in a child process under LC_ALL=de_DE.UTF-8, as the program started in German.
class TestDiceRollInGerman : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rolls_data();
    void rolls();
};

void TestDiceRoll::rolls_data()
{
    QTest::addColumn<DiceEntries>("input");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QStringList>("expected");

    const QStringList oneToFour = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // One draw for each face of a four-sided die. 0 gives 1 and kTop gives 4; the middle two are
    // picked so that the floored result is 2 and 3.
    const QList<float> fourSlots = {0.0f, drawForFloored(4, 1, 2), drawForFloored(4, 1, 3), kTop};

    QTest::newRow("defaults: 1d4 gives 1..4") << entries("1", "4") << twelveDraws(fourSlots) << twelveTexts(oneToFour);
    // A result is one even draw over the whole span, not a sum of separate dice. The span has 18 -
    // 3 + 1 = 16 values, which is the first argument to drawForFloored().
    QTest::newRow("3d6 spans 3..18 in one draw")
        << entries("3", "6") << twelveDraws({0.0f, kTop, drawForFloored(16, 3, 10), drawForFloored(16, 3, 11)})
        << twelveTexts({QStringLiteral("3"), QStringLiteral("18"), QStringLiteral("10"), QStringLiteral("11")});
    // Bonus and penalty are multiplied by the dice count before they are added: 2 x 1 = 2 and 2 x
    // 0.5 = 1. The lowest result is 2 + 2 - 1 = 3 and the highest 12 + 2 - 1 = 13.
    QTest::newRow("2d6 +1 -0.5 per die runs 3..13") << entries("2", "6", "1", "0.5") << twelveDraws({0.0f, kTop})
                                                    << twelveTexts({QStringLiteral("3"), QStringLiteral("13")});
    // Halves round to the even neighbour. Here 2.5 becomes 2, giving 5 + 2 = 7; rounding up would
    // give 8.
    QTest::newRow("0.5 per die on 5 dice: bonus 2.5 ties to 2")
        << entries("5", "1", "0.5") << twelveDraws({0.5f}) << twelveTexts({QStringLiteral("7")});
    QTest::newRow("0.5 per die on 3 dice: bonus 1.5 ties to 2")
        << entries("3", "1", "0.5") << twelveDraws({0.5f}) << twelveTexts({QStringLiteral("5")});
    // The count rounds to 2, but the totals use 2.5: the bonus 2.5 rounds to 2 and the penalty 7.5
    // to 8. With one side the result is 2 + 2 - 8 = -4.
    QTest::newRow("2.5 dice: N ties to 2, totals use 2.5")
        << entries("2.5", "1", "1", "3") << twelveDraws({0.5f}) << twelveTexts({QStringLiteral("-4")});
    // With a count of 0 the bonus and penalty totals are 0 as well, so neither the draw nor the
    // adjustments can change the result.
    QTest::newRow("0 dice: every result is 0, bonus included")
        << entries("0", "6", "5", "2") << twelveDraws({0.0f, kTop}) << twelveTexts({QStringLiteral("0")});
    QTest::newRow("0 sides: every result is 1")
        << entries("1", "0") << twelveDraws({0.0f, kTop}) << twelveTexts({QStringLiteral("1")});
    QTest::newRow("1 side: 1 + bonus - penalty")
        << entries("1", "1", "3", "1") << twelveDraws({0.0f, kTop}) << twelveTexts({QStringLiteral("3")});
    // The product is -12 and the width -12 + 3 + 1 = -8, so the result is the floor of -3 - 8 x
    // draw. A draw of 0.5 gives -7, and the top draw gives just above -11, which floors to -11.
    QTest::newRow("-3 dice of 4: -11..-4, -3 only on a zero draw")
        << entries("-3", "4") << twelveDraws({0.0f, 0.5f, kTop, 0.25f})
        << twelveTexts({QStringLiteral("-3"), QStringLiteral("-7"), QStringLiteral("-11"), QStringLiteral("-5")});
    QTest::newRow("typed 3 sides") << entries("1", "3") << twelveDraws({0.0f, drawForFloored(3, 1, 2), kTop})
                                   << twelveTexts({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    QTest::newRow("blanks around the numbers") << entries(" 3 ", "\t6", " 1", "0 ") << twelveDraws({0.0f, kTop})
                                               << twelveTexts({QStringLiteral("6"), QStringLiteral("21")});
    // The width is 17000 - 1000 + 1 = 16001, so the top draw lands about 0.00095 below 17001.
    // Single precision would round that up to 17001, so this row guards the precision of the
    // calculation.
    QTest::newRow("1000d17: the top draw gives 17000, never 17001")
        << entries("1000", "17") << twelveDraws({kTop, 0.0f})
        << twelveTexts({QStringLiteral("17000"), QStringLiteral("1000")});
    // Just the first result is held to the 16-bit range: 67 + 32700 = 32767 still fits. The second
    // is 100 + 32700 = 32800 and is accepted.
    QTest::newRow("bonus 32700: result 1 at 32767, later results above it")
        << entries("1", "100", "32700") << twelveDraws({drawForFloored(100, 1, 67), kTop, 0.0f})
        << twelveTexts({QStringLiteral("32767"), QStringLiteral("32800"), QStringLiteral("32701")});
    // The first result is 32767 - 32767 - 32767 = -32767, just inside the range. The second is 1 -
    // 65534 = -65533, which would overflow if it came first.
    QTest::newRow("bonus -32767, penalty 32767: later results below -32768")
        << entries("1", "32767", "-32767", "32767") << twelveDraws({kTop, 0.0f})
        << twelveTexts({QStringLiteral("-32767"), QStringLiteral("-65533")});

    const QList<float> draws = twelveDraws(fourSlots);
    const QStringList all = twelveTexts(oneToFour);
    for (const int shown : {1, 5, 11, 12}) {
        QStringList expected = all;
        // Results from the chosen count onwards are expected to be empty. For 12 the loop does not
        // run and all remain.
        for (int k = shown; k < 12; ++k)
            expected[k].clear();
        const QByteArray text = QByteArray::number(shown);
        QTest::addRow("%d shown", shown) << entries("1", "4", "0", "0", text.constData()) << draws << expected;
    }
    QTest::newRow("nothing chosen shows all twelve") << entries("1", "4") << draws << all;
    QTest::newRow("a text not in the list shows all twelve") << entries("1", "4", "0", "0", "13") << draws << all;
}

void TestDiceRoll::rolls()
{
    QFETCH(DiceEntries, input);
    QFETCH(QList<float>, draws);
    QFETCH(QStringList, expected);

    ScriptedRandom random(draws);
    QCOMPARE(asList(rollDice(input)), expected);
    // Twelve draws are made however many results are shown, and the generator is reseeded once,
    // before the first of them.
    QCOMPARE(random.draws(), 12);
    QCOMPARE(random.reseedAtDraw(), QList<int>{0});
}

void TestDiceRoll::failures_data()
{
    QTest::addColumn<DiceEntries>("input");
    QTest::addColumn<float>("draw");
    QTest::addColumn<QString>("failure");

    const QString mismatch = QStringLiteral("mismatch");
    const QString overflow = QStringLiteral("overflow");
    QTest::newRow("sides abc") << entries("1", "abc") << 0.5f << mismatch;
    QTest::newRow("empty dice") << entries("", "4") << 0.5f << mismatch;
    QTest::newRow("empty sides") << entries("1", "") << 0.5f << mismatch;
    QTest::newRow("empty bonus") << entries("1", "4", "") << 0.5f << mismatch;
    QTest::newRow("empty penalty") << entries("1", "4", "0", "") << 0.5f << mismatch;
    QTest::newRow("decimal comma in the C locale") << entries("1", "4", "1,5") << 0.5f << mismatch;
    QTest::newRow("dice 32768") << entries("32768", "4") << 0.5f << overflow;
    // The half rounds to the even number 32768, one above the 16-bit limit.
    QTest::newRow("dice 32767.5 rounds to 32768") << entries("32767.5", "1") << 0.5f << overflow;
    QTest::newRow("sides -32769") << entries("1", "-32769") << 0.5f << overflow;
    QTest::newRow("200d200: product") << entries("200", "200") << 0.5f << overflow;
    // Intermediate values are held to the range too: the product -32768 fits, but subtracting the
    // count of 1 gives -32769.
    QTest::newRow("difference: 1 x -32768 - 1") << entries("1", "-32768") << 0.5f << overflow;
    // The product is 32766 and subtracting -1 gives 32767, which still fits. Adding the final 1
    // makes 32768 and overflows.
    QTest::newRow("sum: -1 x -32766 + 1 + 1") << entries("-1", "-32766") << 0.5f << overflow;
    QTest::newRow("bonus total 1000 x 33") << entries("1000", "1", "33") << 0.5f << overflow;
    QTest::newRow("penalty total 1000 x -33") << entries("1000", "1", "0", "-33") << 0.5f << overflow;
    // The number is too large for a double, so reading it must fail. With 0 dice no product could
    // overflow instead.
    QTest::newRow("bonus beyond the double range")
        << entries("0", "1", QByteArray(400, '9').constData()) << 0.5f << overflow;
    // One step beyond the passing row in rolls_data(): 68 + 32700 = 32768.
    QTest::newRow("bonus 32700: result 1 of 68 overflows")
        << entries("1", "100", "32700") << drawForFloored(100, 1, 68) << overflow;
    QTest::newRow("result 1 below -32768") << entries("1", "100", "-32767", "32767") << 0.5f << overflow;
}

void TestDiceRoll::failures()
{
    QFETCH(DiceEntries, input);
    QFETCH(float, draw);
    QFETCH(QString, failure);

    ScriptedRandom random;
    // Each row sets one fallback draw in place of a list, because some rows fail before a draw and
    // others only once the first result is known.
    random.setFallback(draw);
    QCOMPARE(failureOf(input), failure);
    // The reseed happens even when the roll fails.
    QCOMPARE(random.reseeds(), 1);
}

// A bad bonus must be found after the reseed but before a number is drawn, so a refused roll uses
// up none of the sequence.
void TestDiceRoll::failureStopsBeforeAnyDraw()
{
    ScriptedRandom random;
    random.setFallback(0.5f);
    QCOMPARE(failureOf(entries("1", "4", "x")), QStringLiteral("mismatch"));
    QCOMPARE(random.reseedAtDraw(), QList<int>{0});
    QCOMPARE(random.draws(), 0);
}

void TestDiceRoll::hostileEntries_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("100000 nines") << QString(100000, QLatin1Char('9'));
    QTest::newRow("400 nines, negative") << QStringLiteral("-") + QString(400, QLatin1Char('9'));
    QTest::newRow("5000 fraction zeros") << QStringLiteral("0.") + QString(5000, QLatin1Char('0')) +
                                                QStringLiteral("1");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("trailing letter") << QStringLiteral("3d6");
    QTest::newRow("exponent") << QStringLiteral("1e3");
    QTest::newRow("hex") << QStringLiteral("0x10");
    QTest::newRow("two points") << QStringLiteral("1.5.5");
    QTest::newRow("two signs") << QStringLiteral("+-1");
    QTest::newRow("sign alone") << QStringLiteral("-");
    QTest::newRow("point alone") << QStringLiteral(".");
    QTest::newRow("leading point") << QStringLiteral(".5");
    QTest::newRow("trailing point") << QStringLiteral("5.");
    QTest::newRow("inf") << QStringLiteral("inf");
    QTest::newRow("nan") << QStringLiteral("NaN");
    QTest::newRow("symbols") << QStringLiteral("$5%#&<b>'\"\\");
    QTest::newRow("format directives") << QStringLiteral("%s%n%1");
    QTest::newRow("pasted lines") << QStringLiteral("1\n2");
    QTest::newRow("trailing newline") << QStringLiteral("3\r\n");
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("nul inside") << QStringLiteral("1") + QChar(u'\0') + QStringLiteral("2");
    QTest::newRow("right-to-left mark") << QString::fromUtf8("\u202e12");
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0663");
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uff13");
    QTest::newRow("roman numeral") << QString::fromUtf8("\u2162");
    QTest::newRow("die emoji") << QString::fromUtf8("\U0001F3B2");
    // An unpaired surrogate has no valid UTF-8 form, so it is built from the code unit directly.
    QTest::newRow("lone surrogate") << QString(QChar(0xd800));
}

void TestDiceRoll::hostileEntries()
{
    QFETCH(QString, text);

    ScriptedRandom random;
    random.setFallback(0.5f);
    // Puts the text into one field at a time and keeps the others at a valid 2d6, so that a
    // refusal or a result can be traced to that field.
    for (int field = 0; field < 4; ++field) {
        DiceEntries input = entries("2", "6");
        // The pointers refer to this round's input, so the array has to be rebuilt along with it.
        QString* const fields[] = {&input.dice, &input.sides, &input.bonus, &input.penalty};
        *fields[field] = text;
        DiceResults results;
        try {
            results = rollDice(input);
        } catch (const ConversionError&) {
            continue; // refused: the window shows its message
        }
        for (const QString& result : results) {
            bool number = false;
            result.toDouble(&number);
            QVERIFY2(number, qPrintable(result));
        }
    }
}

void TestDiceRoll::distribution_data()
{
    QTest::addColumn<DiceEntries>("input");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");

    QTest::newRow("1d4: 1..4 evenly") << entries("1", "4") << 1 << 4;
    QTest::newRow("3d6: 3..18 evenly, ends as common as the middle") << entries("3", "6") << 3 << 18;
    QTest::newRow("2d10 +1 -2 per die: 0..18 evenly") << entries("2", "10", "1", "2") << 0 << 18;
}

// No scripted source is installed, so this is a statistical check: 24000 results are counted for
// each row and compared with an even spread.
void TestDiceRoll::distribution()
{
    QFETCH(DiceEntries, input);
    QFETCH(int, lowest);
    QFETCH(int, highest);

    constexpr int kRolls = 2000;
    std::map<int, int> counts;
    for (int roll = 0; roll < kRolls; ++roll) {
        for (const QString& result : rollDice(input))
            ++counts[static_cast<int>(ParseReal(result))];
    }
    // The map is sorted by key, so its ends are the smallest and largest results seen. This must
    // come before the loop below, where counts[value] would add absent keys.
    QCOMPARE(counts.begin()->first, lowest);
    QCOMPARE(counts.rbegin()->first, highest);
    // For 3d6 this is 24000 / 16 = 1500 per value, so 1200 to 1800 passes. A true sum of three
    // dice would give 3 only about 111 times.
    const double expected = kRolls * 12.0 / (highest - lowest + 1);
    for (int value = lowest; value <= highest; ++value) {
        // Several standard deviations wide, yet a sum of dice (ends 1/216 of 3d6) falls far outside.
        QVERIFY2(
            counts[value] > 0.8 * expected && counts[value] < 1.2 * expected,
            qPrintable(
                QStringLiteral("%1 came %2 times, about %3 expected").arg(value).arg(counts[value]).arg(expected)));
    }
}

void TestDiceRoll::inGerman()
{
    LocaleChild::verifyPassesInGerman();
}

// Checks the child's locale first, since the comma rows mean nothing under another one.
void TestDiceRollInGerman::initTestCase()
{
    LocaleChild::verifyGermanLocale();
}

// One text per row is enough: a one-sided die gives the same result for every draw, and the row
// with 3,5 sides shows a single result.
void TestDiceRollInGerman::rolls_data()
{
    QTest::addColumn<DiceEntries>("input");
    QTest::addColumn<QString>("expected"); // every result, or the failure

    QTest::newRow("3d1 +1,5 per die: bonus 4,5 ties to 4") << entries("3", "1", "1,5") << QStringLiteral("7");
    QTest::newRow("3d1 +0,5 per die: bonus 1,5 ties to 2") << entries("3", "1", "0,5") << QStringLiteral("5");
    // The penalty 4,5 rounds to the even 4, so the result is 3 - 4 = -1. Rounding up would give
    // -2.
    QTest::newRow("3d1 -1,5 per die: penalty 4,5 ties to 4") << entries("3", "1", "0", "1,5") << QStringLiteral("-1");
    QTest::newRow("2,5 dice: N ties to 2, totals use 2,5") << entries("2,5", "1", "1", "3") << QStringLiteral("-4");
    QTest::newRow("3,5 sides round to 4") << entries("1", "3,5", "0", "0", "1") << QStringLiteral("4");
    QTest::newRow("1.5 is no number here") << entries("3", "1", "1.5") << QStringLiteral("mismatch");
}

void TestDiceRollInGerman::rolls()
{
    QFETCH(DiceEntries, input);
    QFETCH(QString, expected);

    ScriptedRandom random;
    // The top draw makes the die with 3,5 sides show its highest face, which reveals that the
    // sides were rounded to 4.
    random.setFallback(kTop);
    QStringList results;
    try {
        results = asList(rollDice(input));
    } catch (const TypeMismatch&) {
        results = QStringList{QStringLiteral("mismatch")};
    }
    results.removeAll(QString());
    // Drops the hidden results, then requires each remaining one to equal the expected text. The
    // check after it is needed because an empty list would also match.
    QCOMPARE(results, QStringList(results.size(), expected));
    QVERIFY(!results.isEmpty());
}

void TestDiceRoll::summary_data()
{
    QTest::addColumn<DiceEntries>("entries");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("expected");

    const DiceEntries typed{QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("0.5"), QStringLiteral("1"), {}};
    QTest::newRow("one result") << typed << QStringList{QStringLiteral("17")}
                                << QStringLiteral("Roll: 2d20, +0.5 to each die, -1 to each die\nResult 1: 17");
    QTest::newRow("all twelve, in order")
        << typed << QStringList{QStringLiteral("1"), QStringLiteral("2"),  QStringLiteral("3"),  QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
                                QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12.5")}
        << QStringLiteral("Roll: 2d20, +0.5 to each die, -1 to each die\nResult 1: 1\nResult 2: 2\nResult 3: 3\n"
                          "Result 4: 4\nResult 5: 5\nResult 6: 6\nResult 7: 7\nResult 8: 8\nResult 9: 9\n"
                          "Result 10: 10\nResult 11: 11\nResult 12: 12.5");
    // The signs are fixed parts of the text, so a typed -2 appears as "+-2" and is not turned into
    // a penalty.
    QTest::newRow("entries as typed, blanks around them dropped")
        << DiceEntries{QStringLiteral(" 3"), QStringLiteral("6 "), QStringLiteral("-2"), QStringLiteral("0"), {}}
        << QStringList{QStringLiteral("-3"), QStringLiteral("0")}
        << QStringLiteral("Roll: 3d6, +-2 to each die, -0 to each die\nResult 1: -3\nResult 2: 0");
}

void TestDiceRoll::summary()
{
    QFETCH(DiceEntries, entries);
    QFETCH(QStringList, results);
    QFETCH(QString, expected);
    DiceResults shown;
    // The results fill the array from the front and the rest stay empty, which must add no lines
    // to the summary. A row may hold at most twelve.
    for (qsizetype k = 0; k < results.size(); ++k)
        shown[static_cast<std::size_t>(k)] = results.at(k);
    QCOMPARE(diceSummary(entries, shown), expected);
}

WYRMHOLD_TEST_LOCALE_CHILD_MAIN(TestDiceRoll, TestDiceRollInGerman)
#include "tst_diceroll.moc"
