// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableRange.h"

#include "TextLiterals.h"

#include <QTest>

using namespace Tables;

// Checks the small functions that read a range from text, write one as text, find a d100 from the
// cells of a table, and guess a formula from the rows' bounds. Most tests are tables of cases,
// with a _data method that fills the columns its test fetches by name. Reading depends on the
// formula's highest value, passed as the maximum, because open ends and runs of zeros mean nothing
// definite without it. One test ties writing to reading by sending ranges through both.
class TestTableRange : public QObject
{
    Q_OBJECT

private slots:
    void readsRanges_data();
    void readsRanges();
    void refusesWhatIsNoRange_data();
    void refusesWhatIsNoRange();
    void writesRanges_data();
    void writesRanges();
    void writtenRangesReadBack();
    void impliedMaximum_data();
    void impliedMaximum();
    void guessesFormula_data();
    void guessesFormula();
};

void TestTableRange::readsRanges_data()
{
    QTest::addColumn<QString>("text");
    // A maximum of 0 means that the formula's highest value is not known.
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    QTest::newRow("one value") << "5" << qint64(0) << 5 << 5;
    QTest::newRow("hyphen") << "1-2" << qint64(0) << 1 << 2;
    QTest::newRow("zero-padded en dash") << QString::fromUtf8("01\u201302") << qint64(0) << 1 << 2;
    QTest::newRow("em dash") << QString::fromUtf8("1\u20142") << qint64(0) << 1 << 2;
    QTest::newRow("blanks round an en dash") << QString::fromUtf8(" 1 \u2013 2 ") << qint64(0) << 1 << 2;
    QTest::newRow("to") << "1 to 2" << qint64(0) << 1 << 2;
    // The maximum supplies the missing end: "19+" with 20 gives 19..20. With a maximum of 0 the
    // same text is refused.
    QTest::newRow("open end up to the formula's highest") << "19+" << qint64(20) << 19 << 20;
    QTest::newRow("negative alone") << "-3" << qint64(0) << -3 << -3;
    QTest::newRow("negative range") << QString::fromUtf8("-3\u2013-1") << qint64(0) << -3 << -1;
    QTest::newRow("negative range with hyphens") << "-3--1" << qint64(0) << -3 << -1;
    // The zeros stand for the maximum here because 00 is how 100 looks in two digits. In the same
    // way 000 gives 1000 below.
    QTest::newRow("00 on a d100") << "00" << qint64(100) << 100 << 100;
    QTest::newRow("00 ends a range on a d100") << QString::fromUtf8("91\u201300") << qint64(100) << 91 << 100;
    // With 22 zeros against the three digits of 100, the text is plain 0. The length must not
    // upset the comparison with the maximum.
    QTest::newRow("more zeros than any maximum has digits")
        << QString::fromLatin1("0000000000000000000000") << qint64(100) << 0 << 0;
    // With a maximum of 99 the zeros are a real 0, so 00–09 gives 0..9.
    QTest::newRow("00 is 0 on a table of 0-99") << QString::fromUtf8("00\u201309") << qint64(99) << 0 << 9;
    QTest::newRow("000 on a d1000") << "000" << qint64(1000) << 1000 << 1000;
}

void TestTableRange::readsRanges()
{
    QFETCH(QString, text);
    QFETCH(qint64, maximum);
    QFETCH(int, low);
    QFETCH(int, high);
    const RangeRead read = readRange(text, maximum);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.low, low);
    QCOMPARE(read.high, high);
    QVERIFY(read.error.isEmpty());
}

void TestTableRange::refusesWhatIsNoRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("error");

    QTest::newRow("a word") << "x" << qint64(0) << "\"x\" is not a range";
    QTest::newRow("empty") << "  " << qint64(0) << "the range is empty";
    // The whole text must be a range; a good beginning such as "1-2" does not save it.
    QTest::newRow("a trailing word") << "1-2 x" << qint64(0) << "\"1-2 x\" is not a range";
    QTest::newRow("backwards") << "5-3" << qint64(0) << "\"5-3\" ends below its start";
    QTest::newRow("open end without a formula")
        << "19+" << qint64(0) << "\"19+\" runs to the formula's highest value, which is not known";
    QTest::newRow("open end past the formula")
        << "21+" << qint64(20) << "\"21+\" starts above the formula's highest value, 20";
    // The bounds are ints, and 12345678901 is beyond the 2147483647 that a 32-bit int holds, so it
    // must be refused and not wrapped round.
    QTest::newRow("too large") << "12345678901" << qint64(0) << "\"12345678901\" holds too large a number";
    // With no maximum, 00 is 0 and the range runs from 91 down to 0. With a maximum of 100 it
    // reads as 91..100.
    QTest::newRow("91-00 without a d100") << "91-00" << qint64(0) << "\"91-00\" ends below its start";
    // The quoted text has its line break turned into a blank, which keeps the message on one line.
    QTest::newRow("a line break stays out of the message") << "a\nb" << qint64(0) << "\"a b\" is not a range";
}

void TestTableRange::refusesWhatIsNoRange()
{
    QFETCH(QString, text);
    QFETCH(qint64, maximum);
    QFETCH(QString, error);
    const RangeRead read = readRange(text, maximum);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, error);
}

void TestTableRange::writesRanges_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("text");

    QTest::newRow("one value") << 5 << 5 << "5";
    QTest::newRow("en dash") << 1 << 2 << QString::fromUtf8("1\u20132");
    // The en dash separates and the hyphens are signs, so a negative range stays readable.
    QTest::newRow("negative") << -3 << -1 << QString::fromUtf8("-3\u2013-1");
}

void TestTableRange::writesRanges()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, text);
    QCOMPARE(rangeText(low, high), text);
}

void TestTableRange::writtenRangesReadBack()
{
    // Only the first entry names its type; the list takes std::pair<int, int> from it and the
    // other braces follow.
    for (const auto& [low, high] : {std::pair{1, 1}, {1, 20}, {-5, -2}, {-1, 3}, {0, 0}, {99, 100}}) {
        // The maximum of 100 puts {0, 0} to the test: a single written 0 must still read as 0 and
        // not as 100.
        const RangeRead read = readRange(rangeText(low, high), 100);
        QVERIFY(read.ok);
        QCOMPARE(read.low, low);
        QCOMPARE(read.high, high);
    }
}

void TestTableRange::impliedMaximum_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<qint64>("maximum");

    QTest::newRow("91-00 marks a d100") << texts({"01-90", "91-00"}) << qint64(100);
    QTest::newRow("00 alone marks a d100") << texts({"01-99", "00"}) << qint64(100);
    // The first cell begins at 00, so zeros already mean 0 in this table, and the 00 at the end of
    // the last cell no longer marks a d100.
    QTest::newRow("00-09 starts a table of 0-99") << texts({"00-09", "10-00"}) << qint64(0);
    QTest::newRow("no mark") << texts({"1-10", "11-20"}) << qint64(0);
}

void TestTableRange::impliedMaximum()
{
    QFETCH(QStringList, cells);
    QFETCH(qint64, maximum);
    // The namespace is needed: inside the class the plain name finds the test method, which hides
    // the function under test.
    QCOMPARE(Tables::impliedMaximum(cells), maximum);
}

void TestTableRange::guessesFormula_data()
{
    QTest::addColumn<QList<int>>("bounds"); // low, high of each row
    QTest::addColumn<QString>("formula");

    QTest::newRow("1..20 is 1d20") << QList<int>{1, 10, 11, 20} << "1d20";
    QTest::newRow("1..100 is 1d100") << QList<int>{1, 50, 51, 100} << "1d100";
    // The lowest value gives the number of dice and the highest divided by it the sides: 2 and 12
    // give 2d6, as 3 and 18 give 3d6.
    QTest::newRow("2..12 is 2d6") << QList<int>{2, 6, 7, 12} << "2d6";
    QTest::newRow("3..18 is 3d6") << QList<int>{3, 10, 11, 18} << "3d6";
    QTest::newRow("2..20 is 2d10") << QList<int>{2, 20} << "2d10";
    // Ten values starting at 0 are a d10 moved down by one.
    QTest::newRow("0..9 is 1d10-1") << QList<int>{0, 4, 5, 9} << "1d10-1";
    QTest::newRow("rows out of order") << QList<int>{11, 20, 1, 10} << "1d20";
    // Three dice would need 20 / 3 sides, which is not whole, so the guess is one die up to the
    // highest value.
    QTest::newRow("3..20 falls back to 1d20") << QList<int>{3, 20} << "1d20";
    QTest::newRow("no rows") << QList<int>{} << "";
    // The highest value is -1, and no die can end there, so no formula is offered.
    QTest::newRow("all below 1") << QList<int>{-5, -1} << "";
}

void TestTableRange::guessesFormula()
{
    QFETCH(QList<int>, bounds);
    QFETCH(QString, formula);
    QList<Row> rows;
    // Takes the bounds two at a time. The test on k + 1 also makes an empty list give no rows.
    for (qsizetype k = 0; k + 1 < bounds.size(); k += 2)
        rows << Row{bounds[k], bounds[k + 1], 1, QString()};
    QCOMPARE(guessFormula(rows), formula);
}

QTEST_GUILESS_MAIN(TestTableRange)
#include "tst_tablerange.moc"
