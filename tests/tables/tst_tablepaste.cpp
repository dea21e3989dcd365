// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TablePaste.h"

#include "TextLiterals.h"

#include <QTest>

using namespace Tables;

namespace {
// Each row as "low..high|text", or "weight|text" for a weighted table.
QStringList shown(const PasteResult& result)
{
    QStringList out;
    for (const Row& row : result.rows) {
        // Weighted rows print only their weight, so the weighted cases don't check low and high.
        const QString range =
            result.weighted ? QString::number(row.weight) : QStringLiteral("%1..%2").arg(row.low).arg(row.high);
        out << range + QLatin1Char('|') + row.text;
    }
    return out;
}
} // namespace

// Runs pasted text through paste() and compares the outcome with plain strings made by shown().
// Accepted pastes are checked for rows, formula, weighted flag and title; refused ones for the
// exact message and for an empty row list. Qt Test pairs each test with the _data method of the
// same name, and QFETCH finds columns by name, so both sides must agree on names and types.
class TestTablePaste : public QObject
{
    Q_OBJECT

private slots:
    void readsRows_data();
    void readsRows();
    void refuses_data();
    void refuses();
    void rowLimit();
};

void TestTablePaste::readsRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("weighted");
    QTest::addColumn<QString>("title");

    // "2 torches and a net." begins with a number but continues the row 2–3 above it, so a leading
    // number alone must not start a row. The line before the first row that is not a die becomes
    // the title, and "d8" becomes the formula.
    QTest::newRow("a PDF's text with wrapped entries")
        << QString::fromUtf8("Wandering in the Fens\n"
                             "d8\n"
                             "1. A heron stalks the reeds,\n"
                             "ignoring the party.\n"
                             "2\u20133. Three bog goblins carrying\n"
                             "2 torches and a net.\n"
                             "4\u20136. Fog rolls in.\n"
                             "7\u20138. Nothing.\n")
        << texts({"1..1|A heron stalks the reeds, ignoring the party.",
                  "2..3|Three bog goblins carrying 2 torches and a net.", "4..6|Fog rolls in.", "7..8|Nothing."})
        << "d8" << false << "Wandering in the Fens";
    // Five ways to set off a number, with CRLF line ends. No die is named, so the formula comes
    // from the bounds: 1 to 7 gives "1d7".
    QTest::newRow("a web page's list in several styles")
        << QString::fromUtf8("Tavern guests\r\n\r\n1-2 Wolves\r\n3: Bandits\r\n4) Mist\r\n5 \u2013 A lone pilgrim\r\n"
                             "6 to 7 The Salty Pig\r\n")
        << texts({"1..2|Wolves", "3..3|Bandits", "4..4|Mist", "5..5|A lone pilgrim", "6..7|The Salty Pig"}) << "1d7"
        << false << "Tavern guests";
    // The header's d20 also closes the open range, so "19+" becomes 19..20. A header line is not
    // taken as a title.
    QTest::newRow("a spreadsheet's rows with a header")
        << "d20\tEncounter\n1-10\tWolves\n11-18\tBandits\n19+\tA dragon\n"
        << texts({"1..10|Wolves", "11..18|Bandits", "19..20|A dragon"}) << "d20" << false << "";
    // Cells after the first are joined with one blank, and an empty last cell adds nothing: "Sun"
    // has no trailing blank.
    QTest::newRow("a spreadsheet row whose text runs over two cells")
        << "2d6\tWeather\n2-6\tRain\tall day\n7-12\tSun\t\n"
        << texts({"2..6|Rain all day", "7..12|Sun"}) << "2d6" << false << "";
    // The escaped bar stays in the text instead of splitting the cell, and <br> becomes a line
    // break. The line of dashes gives no row.
    QTest::newRow("a Markdown table")
        << "# Loot\n\n| d6 | Result |\n|:--:|--------|\n| 1-3 | A \\| pipe |\n| 4-6 | Two<br>lines |\n"
        << texts({"1..3|A | pipe", "4..6|Two\nlines"}) << "d6" << false << "Loot";
    // Read as 0, the 00 would make 91-00 run backwards. The paste has no header, so the 100 must
    // come from the rows themselves.
    QTest::newRow("00 for 100 on a d100") << "01-90 Nothing\n91-00 Treasure\n"
                                          << texts({"1..90|Nothing", "91..100|Treasure"}) << "1d100" << false << "";
    // The formula keeps the header's own spelling, "d%", where the case above without a header
    // gets "1d100".
    QTest::newRow("d% in the header") << "d%\tFind\n01-50\tDust\n51-99\tCoins\n00\tA crown\n"
                                      << texts({"1..50|Dust", "51..99|Coins", "100..100|A crown"}) << "d%" << false
                                      << "";
    QTest::newRow("zero-padded ranges with en dashes") << QString::fromUtf8("01\u201302 Rats\n03\u201304 Bats\n")
                                                       << texts({"1..2|Rats", "3..4|Bats"}) << "1d4" << false << "";
    QTest::newRow("a number alone on its line, its text below")
        << "1\nA well\n2\nA tower\n"
        << texts({"1..1|A well", "2..2|A tower"}) << "1d2" << false << "";
    // Under a "Weight" header, single numbers are weights: they need not rise or be unique, and
    // the formula stays empty.
    QTest::newRow("a weighted table") << "Weight\tCreature\n3\tWolves\n1\tA dragon\n"
                                      << texts({"3|Wolves", "1|A dragon"}) << "" << true << "";
    // One real range, 1-3, is enough to overrule the header, so the 4 is read as 4..4 and not as a
    // weight of 4.
    QTest::newRow("a weight header over ranges stays ranged")
        << "Weight\tCreature\n1-3\tWolves\n4\tA dragon\n"
        << texts({"1..3|Wolves", "4..4|A dragon"}) << "1d4" << false << "";
    // In "-3--1" the first and last hyphens are signs and the middle one separates. The guessed
    // 1d3 covers only the values from 1 up, so the rows for -3 to 0 lie below what it rolls.
    QTest::newRow("negative ranges") << "-3--1 Bad\n0 Plain\n1-3 Good\n"
                                     << texts({"-3..-1|Bad", "0..0|Plain", "1..3|Good"}) << "1d3" << false << "";
}

void TestTablePaste::readsRows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QFETCH(QString, formula);
    QFETCH(bool, weighted);
    QFETCH(QString, title);
    const PasteResult result = paste(text);
    // Checked first, so that a refused paste fails with its own message and not with a puzzling
    // difference in rows.
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(shown(result), rows);
    QCOMPARE(result.formula, formula);
    QCOMPARE(result.weighted, weighted);
    QCOMPARE(result.title, title);
}

void TestTablePaste::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("no numbers") << "Just some prose\nand more of it\n"
                                << "No row was read: no line begins with a range or a number.";
    QTest::newRow("nothing") << ""
                             << "No row was read: no line begins with a range or a number.";
    // Lines are counted from 1, and the message quotes the range as it was pasted.
    QTest::newRow("a range that runs backwards") << "1-2 Wolves\n5-3 Bats\n"
                                                 << "Line 2: \"5-3\" ends below its start.";
    QTest::newRow("a weight of 0") << "Weight\tx\n0\tNever\n"
                                   << "A weight of 0: a weight must be 1 or more.";
}

void TestTablePaste::refuses()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const PasteResult result = paste(text);
    QCOMPARE(result.error, error);
    // A refusal leaves no partial result: "1-2 Wolves" reads well, but is dropped because the line
    // after it fails.
    QVERIFY(result.rows.isEmpty());
}

void TestTablePaste::rowLimit()
{
    QString text;
    // Row k stands on line k, so the first row past the limit is also on line kMaxRows + 1, the
    // number the message must name.
    for (int k = 1; k <= kMaxRows; ++k)
        text += QStringLiteral("%1 Row\n").arg(k);
    // The limit itself is still allowed; only the row after it is refused.
    QCOMPARE(paste(text).rows.size(), kMaxRows);
    text += QStringLiteral("%1 One too many\n").arg(kMaxRows + 1);
    const PasteResult over = paste(text);
    QCOMPARE(over.error, QStringLiteral("Line %1: more than %2 rows.").arg(kMaxRows + 1).arg(kMaxRows));
    QVERIFY(over.rows.isEmpty());
}

QTEST_GUILESS_MAIN(TestTablePaste)
#include "tst_tablepaste.moc"
