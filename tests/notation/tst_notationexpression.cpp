// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationExpression.h"
#include "notation/NotationRoll.h"

#include "ScriptedRandom.h"

#include <QTest>

using namespace Notation;

// Fixes how dice expressions are read, through tables of texts and what parse must make of them. A
// text that reads well is held to its normal form and to the smallest and largest total it can
// give; a faulty one is held to its exact message and, in a few cases, to the characters at fault.
// The remaining tests try the limits from the inside, check that a faulty expression draws
// nothing, and read normal forms back in.
class TestNotationExpression : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void errors_data();
    void errors();
    void errorNamesItsPlace();
    void limitsHold_data();
    void limitsHold();
    void nothingIsDrawnOnAnError();
    void canonicalReadsBack_data();
    void canonicalReadsBack();
};

void TestNotationExpression::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");

    const auto row = [](const char* name, const char* text, const char* canonical, qint64 min, qint64 max) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(canonical) << min << max;
    };
    // Dice and numbers.
    row("NdS", "2d6+3", "2d6+3", 5, 15);
    row("a die alone is one die", "d20", "1d20", 1, 20);
    row("d% is d100", "D%", "1d100", 1, 100);
    row("W for d, as German players write", "3W6", "3d6", 3, 18);
    row("lower-case w", "3w6", "3d6", 3, 18);
    row("upper case", "4D6KH3", "4d6kh3", 3, 18);
    row("blanks between tokens", "  4d6 kh 3 + 2 ", "4d6kh3+2", 5, 20);
    row("a number alone", "7", "7", 7, 7);
    // Keep and drop.
    row("k is kh", "4d6k3", "4d6kh3", 3, 18);
    row("keep lowest", "2d20kl1", "2d20kl1", 1, 20);
    row("keep without a number keeps one", "2d20kh", "2d20kh1", 1, 20);
    row("drop lowest", "4d6dl1", "4d6dl1", 3, 18);
    row("drop highest", "4d6dh1", "4d6dh1", 3, 18);
    row("keep all", "4d6kh4", "4d6kh4", 4, 24);
    row("keep none", "4d6kh0", "4d6kh0", 0, 0);
    // Explosions: a chain of up to 100 exploding dice and one more.
    row("explode on the highest face", "1d6!", "1d6!", 1, 606);
    row("explode on 6 spelled out", "1d6!=6", "1d6!", 1, 606);
    // The chain is made of fives but the last die may show 6: 100 * 5 + 6 = 506.
    row("a bare number after ! is =", "1d6!5", "1d6!5", 1, 506);
    row("explode at or above", "1d6!>=5", "1d6!>=5", 1, 606);
    // A 1 always brings another die, so the total cannot be 1. The maximum is a hundred ones and a
    // 4.
    row("explode below", "1d4!<2", "1d4!<2", 2, 104);
    row("compounding", "1d6!!", "1d6!!", 1, 606);
    row("compounding with a comparison", "2d6!!>4", "2d6!!>4", 2, 1212);
    row("a comparison after ! is the explosion's", "1d6!>4", "1d6!>4", 1, 606);
    // The normal form drops the = but must keep the 6: in 3d6!>4 the comparison would belong to
    // the explosion. The maximum counts three chains of 101 dice.
    row("successes after a bare ! keep its face", "3d6!=6>4", "3d6!6>4", 0, 303);
    // Dice added by an explosion are kept or dropped singly, so two kept dice give 12 at most. A
    // compounding chain counts as one die instead.
    row("exploding dice kept", "3d6!kh2", "3d6!kh2", 2, 12);
    // Rerolls.
    row("reroll ones", "1d20r1", "1d20r1", 2, 20);
    row("reroll with =", "4d6r=1", "4d6r1", 8, 24);
    row("reroll below", "4d6r<3", "4d6r<3", 12, 24);
    row("two reroll clauses combine", "1d6r1r6", "1d6r1r6", 2, 5);
    // The second roll stands whatever it shows, so 1 stays possible, unlike with r1 above.
    row("reroll once keeps every face possible", "1d20ro1", "1d20ro1", 1, 20);
    row("reroll once at or below", "2d6ro<=2", "2d6ro<=2", 2, 12);
    // Successes and failures.
    row("successes", "6d10>=7", "6d10>=7", 0, 6);
    // Each failure takes one from the count, so six dice run from -6 to 6.
    row("successes with failures", "6d10>7f1", "6d10>7f1", -6, 6);
    row("exact successes", "6d10=10", "6d10=10", 0, 6);
    row("failures alone", "6d10f<=2", "6d10f<=2", -6, 0);
    // A comparison that no face meets is accepted and counts 0; it is not an error.
    row("a success no face reaches", "3d6>6", "3d6>6", 0, 0);
    // The 3 is the threshold and the 2 is added to the count, giving 0 + 2 or 1 + 2.
    row("successes then arithmetic", "1d6>3+2", "1d6>3+2", 2, 3);
    row("successes of kept dice", "4d10kh2>=7", "4d10kh2>=7", 0, 2);
    // Modifiers apply in one order whatever order they are typed in.
    row("modifiers in any order", "4d6kh3!r1", "4d6r1!kh3", 6, 18);
    row("success before keep", "4d10>=7kh2", "4d10kh2>=7", 0, 2);
    // Repeats.
    row("repeats with x", "6x 4d6kh3", "6x 4d6kh3", 3, 18);
    row("repeats with #", "6#4d6kh3", "6x 4d6kh3", 3, 18);
    row("repeats with X and no blank", "6X4d6", "6x 4d6", 4, 24);
    // Arithmetic: precedence, association, rounding down.
    row("product before sum", "1+2*3", "1+2*3", 7, 7);
    row("parentheses kept where needed", "(1+2)*3", "(1+2)*3", 9, 9);
    row("right operand of a difference", "1-(2-3)", "1-(2-3)", 2, 2);
    // These parentheses go because reading from the left gives the same value. In the row above
    // they must stay: 1-(2-3) is 2, but 1-2-3 is -4.
    row("difference is left-associative", "(1-2)-3", "1-2-3", -4, -4);
    row("quotient is left-associative", "8/2/2", "8/2/2", 2, 2);
    row("right operand of a quotient", "8/(4/2)", "8/(4/2)", 4, 4);
    row("unary minus binds tightest", "-2*3", "-2*3", -6, -6);
    row("minus of a product", "-(2*3)", "-(2*3)", -6, -6);
    row("two minuses", "--1", "--1", 1, 1);
    row("minus after an operator", "2*-1d4", "2*-1d4", -8, -2);
    row("parentheses around a term", "((2d6))", "2d6", 2, 12);
    row("division rounds down for negatives", "(1d6-4)/2", "(1d6-4)/2", -2, 1);
    // C++ integer division would give -3 here, as it cuts towards zero. The same goes for
    // (1d6-4)/2, whose smallest value -3/2 becomes -2.
    row("division by a negative rounds down", "7/-2", "7/-2", -4, -4);
    row("division rounds down", "7/2", "7/2", 3, 3);
    row("product of dice", "1d6*1d4", "1d6*1d4", 1, 24);
    // The factors span -2 to 3 and -1 to 2. The minimum is -2 * 2, one factor's low end times the
    // other's high end, so multiplying the two minimums would not find it.
    row("product with a negative part", "(1d6-3)*(1d4-2)", "(1d6-3)*(1d4-2)", -4, 6);
}

void TestNotationExpression::reads()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);

    const Parsed parsed = parse(text);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    // Qualified because the fetched column named canonical hides the function of that name.
    QCOMPARE(Notation::canonical(parsed.expression), canonical);
    QCOMPARE(parsed.expression.minimum, minimum);
    QCOMPARE(parsed.expression.maximum, maximum);
}

void TestNotationExpression::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // Takes a QString for the text, unlike the row of reads_data, because the row for an overlong
    // expression builds its text at run time.
    const auto row = [](const char* name, const QString& text, const char* error) {
        QTest::newRow(name) << text << QString::fromUtf8(error);
    };
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    // The three shapes the roll line shows.
    row("keeps more than it rolls", u("4d6kh7"), "4d6kh7: keeps 7 of 4 dice");
    row("no sides", u("2d0"), "2d0: a die needs at least one side");
    row("explodes on every face", u("1d6!>=1"), "1d6!>=1: explodes on every face");
    // The term is named, not the whole expression.
    row("the faulty term is named", u("1d20+4d6kh7"), "4d6kh7: keeps 7 of 4 dice");
    // The message quotes the term with its blanks, not in its normal form.
    row("as typed", u("4d6 kh 7"), "4d6 kh 7: keeps 7 of 4 dice");
    row("keeps more, lowest", u("2d6kl3"), "2d6kl3: keeps 3 of 2 dice");
    row("drops more", u("4d6dl5"), "4d6dl5: drops 5 of 4 dice");
    row("a one-sided die always explodes", u("1d1!"), "1d1!: explodes on every face");
    // The reroll leaves 1 as the sole face, so exploding on 1 would never end. The check has to
    // look at the faces left over, not at the explosion alone.
    row("explodes on every face a reroll leaves", u("1d6r>=2!1"), "1d6r>=2!1: explodes on every face");
    row("compounding on every face", u("1d6!!<7"), "1d6!!<7: explodes on every face");
    row("rerolls every face", u("1d6r<=6"), "1d6r<=6: rerolls every face");
    row("reroll clauses together cover every face", u("1d6r<4r>=4"), "1d6r<4r>=4: rerolls every face");
    row("rerolls every face once", u("1d6ro<7"), "1d6ro<7: rerolls every face");
    row("no dice", u("0d6"), "0d6: rolls no dice");
    // Limits.
    row("too many dice in a term", u("1001d6"), "1001d6: rolls 1001 dice, at most 1000");
    row("too many sides", u("1d1000001"), "1d1000001: a die has at most 1000000 sides");
    // Either term is allowed by itself; the limit of 1000 applies to their sum, and in the next
    // row to the dice times the repeats.
    row("too many dice in all", u("600d6+600d6"), "600d6+600d6: rolls 1200 dice, at most 1000");
    row("repeats count their dice", u("11x 100d6"), "11x 100d6: rolls 1100 dice, at most 1000");
    row("too many repeats", u("101x 1d6"), "101x: repeats 101 times, at most 100");
    row("no repeats", u("0x 1d6"), "0x: repeats at least once");
    row("too long", QString(201, QLatin1Char('1')), "the expression has 201 characters, at most 200 are read");
    row("a number too large", u("1d6+9999999999999999"), "9999999999999999: a number above 1000000000000000");
    // The limit is held against the range, before any roll: 1000000 * 1000000000 * 1000 is 10^18,
    // though most rolls of the die would give less.
    row("a value too large", u("1d1000000*1000000000*1000"),
        "1d1000000*1000000000*1000: can reach 1000000000000000000, beyond the limit "
        "of \u00b11000000000000000");
    row("a value too small", u("-1000000*1000000001"),
        "-1000000*1000000001: can reach -1000000001000000, beyond the limit of \u00b11000000000000000");
    row("division by zero", u("6/0"), "6/0: divides by zero");
    // 1d3-2 runs from -1 to 1, so a possible 0 is enough to refuse the expression.
    row("a divisor that can be zero", u("1d20+6/(1d3-2)"), "6/(1d3-2): the divisor can be 0");
    // Syntax.
    row("empty", u(""), "the expression is empty");
    row("blanks only", u("   "), "the expression is empty");
    row("missing operand", u("2d6+"), "2d6+: a number, a die or \"(\" is missing at the end");
    // Messages count characters from 1, blanks included, as "4 d6" shows further down.
    row("missing operand inside", u("2d6+*3"), "2d6+*3: unexpected \"*\" at character 5");
    row("unknown letter", u("2d6+x"), "2d6+x: unexpected \"x\" at character 5");
    row("a character outside ASCII", u("2d6\u00d73"), "2d6\u00d73: unexpected \"\u00d7\" at character 4");
    row("unclosed parenthesis", u("(2d6"), "(2d6: \")\" is missing at the end");
    row("stray parenthesis", u("2d6)"), "2d6): \")\" closes no \"(\" at character 4");
    row("no sides given", u("2d"), "2d: the number of sides is missing at the end");
    row("a count and its die apart", u("4 d6"), "4 d6: unexpected \"d\" at character 3");
    row("reroll without a number", u("4d6r"), "4d6r: a number is missing at the end");
    row("success without a number", u("6d10>="), "6d10>=: a number is missing at the end");
    row("explode comparison without a number", u("1d6!>"), "1d6!>: a number is missing at the end");
    row("a bare d after a term", u("4d6d1"), "4d6d1: unexpected \"d\" at character 4");
    row("two keeps", u("4d6kh3kl1"), "4d6kh3kl1: keeps or drops twice");
    row("two explosions", u("1d6!!>5!"), "1d6!!>5!: explodes twice");
    row("r and ro", u("4d6r1ro2"), "4d6r1ro2: mixes r and ro");
    row("two success counts", u("6d10>5>6"), "6d10>5>6: counts successes twice");
    row("two failure counts", u("6d10f1f2"), "6d10f1f2: counts failures twice");
    row("success after parentheses", u("(2d6)>=7"), "(2d6)>=7: unexpected \">\" at character 6");
}

void TestNotationExpression::errors()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const Parsed parsed = parse(text);
    QVERIFY(!parsed.ok());
    QCOMPARE(parsed.error, error);
}

void TestNotationExpression::errorNamesItsPlace()
{
    // The characters an error is about, for the roll line to select.
    const Parsed keeps = parse(QStringLiteral("1d20 + 4d6kh7"));
    // Positions count from 0, so the 4 of 4d6kh7 is at 7, and the x below is at 4 where its
    // message says character 5.
    QCOMPARE(keeps.errorPosition, 7);
    QCOMPARE(keeps.errorLength, 6);
    const Parsed letter = parse(QStringLiteral("2d6+x"));
    QCOMPARE(letter.errorPosition, 4);
    QCOMPARE(letter.errorLength, 1);
    const Parsed end = parse(QStringLiteral("2d6+"));
    QCOMPARE(end.errorPosition, 4);
    // Something missing at the end has no characters to select: the position is the length of the
    // text and the length is 0.
    QCOMPARE(end.errorLength, 0);
}

void TestNotationExpression::limitsHold_data()
{
    QTest::addColumn<QString>("text");
    // The rows sit on the limits themselves, while errors_data has rows just beyond them, such as
    // 1001 dice or 1000001 sides. A changed limit needs both tables changed.
    QTest::addColumn<int>("dice");

    QTest::newRow("1000 dice in one term") << QStringLiteral("1000d6") << 1000;
    QTest::newRow("1000 dice over terms") << QStringLiteral("500d6+500d8") << 1000;
    QTest::newRow("1000 dice over repeats") << QStringLiteral("100x 10d6") << 1000;
    QTest::newRow("a million sides") << QStringLiteral("1d1000000") << 1;
    // Two characters and 99 times two more make exactly 200.
    QTest::newRow("200 characters") << QStringLiteral("10") + QStringLiteral("+1").repeated(99) << 0;
    QTest::newRow("the largest value") << QStringLiteral("1d1000000*1000000000") << 1;
    QTest::newRow("the largest negative value") << QStringLiteral("-1000000*1000000000") << 0;
    // The text has 203 characters, so the blanks around it must not count towards the 200.
    QTest::newRow("blanks around 200 characters")
        << QString(100, QLatin1Char(' ')) + QStringLiteral("1d6") + QString(100, QLatin1Char(' ')) << 1;
}

void TestNotationExpression::limitsHold()
{
    QFETCH(QString, text);
    QFETCH(int, dice);
    const Parsed parsed = parse(text);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    // The repeats are included: 100x 10d6 rolls 1000 dice.
    QCOMPARE(diceRolled(parsed.expression), dice);
}

void TestNotationExpression::nothingIsDrawnOnAnError()
{
    ScriptedRandom source;
    // Several of these begin with dice that are fine by themselves, such as the 2d6 of "2d6+". A
    // roller that drew while still reading would show up in the counts below.
    for (const char* text : {"4d6kh7", "2d0", "1d6!>=1", "2d6+", "6/(1d3-2)", "11x 100d6"}) {
        // Qualified because the variable being declared is already in scope here and hides the
        // function.
        const Roll roll = Notation::roll(QString::fromUtf8(text));
        QVERIFY(!roll.ok());
        QVERIFY(roll.repetitions.empty());
    }
    QCOMPARE(source.draws(), 0);
    QCOMPARE(source.reseeds(), 0);
}

void TestNotationExpression::canonicalReadsBack_data()
{
    QTest::addColumn<QString>("text");
    // Mixes spellings that the normal form changes, such as upper case, #, blanks and modifiers
    // out of order, with nested minuses and quotients where a lost parenthesis would change the
    // value.
    for (const char* text : {"4D6 KH3 + 2", "3d6!>4", "3d6!!kh2>4", "-(1d6-2)*3", "1-(2-(3-4))", "2d20kl1-1d4*(3/2)",
                             "6#1d6!!>=5r1kh1>=6f1", "3x 10d10ro<3!>9dl2<4f=1", "--(-1)", "100/-1d4/-2"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestNotationExpression::canonicalReadsBack()
{
    // The normal form reads as the same expression.
    QFETCH(QString, text);
    const Parsed first = parse(text);
    QVERIFY2(first.ok(), qPrintable(first.error));
    const QString written = canonical(first.expression);
    const Parsed second = parse(written);
    QVERIFY2(second.ok(), qPrintable(second.error));
    QCOMPARE(canonical(second.expression), written);
    // Equal texts alone would not prove the meaning was kept. Written without its parentheses,
    // 1-(2-(3-4)) would read back unchanged as 1-2-3-4, but its value would go from -2 to -8.
    QCOMPARE(second.expression.minimum, first.expression.minimum);
    QCOMPARE(second.expression.maximum, first.expression.maximum);
}

QTEST_GUILESS_MAIN(TestNotationExpression)
#include "tst_notationexpression.moc"
