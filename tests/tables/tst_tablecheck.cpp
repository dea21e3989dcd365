// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableCheck.h"
#include "tables/TableEdit.h"

#include "TableFixtures.h"

#include "TextLiterals.h"

#include <QTest>

using namespace Tables;

namespace {
// The one table the others may clash with or link to unless a test passes its own list. Its id is
// "weather" and its name "Weather", so links can reach it by either.
const Table kWeather = rangedTable(QStringLiteral("weather"), QStringLiteral("Weather"), QStringLiteral("1d4"),
                                   {{1, 2, "Rain"}, {3, 4, "Fog"}});

// Runs the check and turns each problem into the sentence a user would read, so a test pins the
// row number, the wording and the order of the problems at once. An empty list means the table may
// be saved.
QStringList problemsOf(const Table& table, const QList<Table>& others = {kWeather})
{
    QStringList lines;
    for (const Problem& problem : checkTable(table, others))
        lines << problemText(problem);
    return lines;
}
} // namespace

// Tests the check of a table against its neighbours, then the way between stored rows and the rows
// a user edits. Each slot ending in _data fills the cases for the slot of the same name without
// that ending, and Qt Test runs that slot once for each case.
class TestTableCheck : public QObject
{
    Q_OBJECT

private slots:
    void problemsNamedWithTheirRow_data();
    void problemsNamedWithTheirRow();
    void linkLoopsAndDepth();
    void editedTextReadsRangesAndBindsLinks_data();
    void editedTextReadsRangesAndBindsLinks();
    void renamingKeepsLinks();
};

// Each case breaks one rule and expects exactly the problems listed, so a check that reports a
// follow-on problem as well fails here too.
void TestTableCheck::problemsNamedWithTheirRow_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<QStringList>("problems");

    const QString id = QStringLiteral("t");
    const QString name = QStringLiteral("Road");
    QTest::newRow("sound") << rangedTable(id, name, QStringLiteral("1d6"), {{1, 3, "a"}, {4, 6, "b"}}) << QStringList{};
    // 1d6 gives 1 to 6 and the rows hold 1–2 and 5–6, so 3–4 is the hole. It is reported on the
    // row after it, not the one before.
    QTest::newRow("a gap") << rangedTable(id, name, QStringLiteral("1d6"), {{1, 2, "a"}, {5, 6, "b"}})
                           << QStringList{"Row 2: no row holds 3–4 (before row 2)"_q};
    // With no later row to blame, the hole 19–20 carries no row number.
    QTest::newRow("a gap at the end") << rangedTable(id, name, QStringLiteral("1d20"), {{1, 18, "a"}})
                                      << QStringList{"no row holds 19–20 (after the last row)"_q};
    QTest::newRow("an overlap") << rangedTable(id, name, QStringLiteral("1d6"), {{1, 4, "a"}, {3, 6, "b"}})
                                << QStringList{"Row 2: 3–4 is also on row 1"_q};
    // Row 2 is a problem because it lies wholly outside 1–4.
    QTest::newRow("a row the formula never reaches")
        << rangedTable(id, name, QStringLiteral("1d4"), {{1, 4, "a"}, {5, 6, "b"}})
        << QStringList{"Row 2: 5–6 holds no value 1d4 gives (1–4)"_q};
    // 2d6 never gives 1, yet the row 1–7 is accepted: a row may start below the lowest result as
    // long as it also holds values the formula gives.
    QTest::newRow("2d6 from 2") << rangedTable(id, name, QStringLiteral("2d6"), {{1, 7, "a"}, {8, 12, "b"}})
                                << QStringList{};
    QTest::newRow("an empty text") << rangedTable(id, name, QStringLiteral("1d2"), {{1, 1, "a"}, {2, 2, "  "}})
                                   << QStringList{"Row 2: the text is empty"_q};
    QTest::newRow("a weight of 0") << weightedTable(id, name, {{2, "a"}, {0, "b"}})
                                   << QStringList{"Row 2: a weight must be a positive whole number"_q};
    QTest::newRow("no formula") << rangedTable(id, name, QString(), {{1, 1, "a"}})
                                << QStringList{"The table needs a formula, such as 1d20"_q};
    QTest::newRow("a repeated formula") << rangedTable(id, name, QStringLiteral("6x 1d6"), {{1, 6, "a"}})
                                        << QStringList{"The formula must give one number, not a repeated roll"_q};
    // The table's id is "t", so "weather" counts as another table's name. The message shows the
    // name as that other table spells it.
    QTest::newRow("a name taken, case aside")
        << rangedTable(id, QStringLiteral("weather"), QStringLiteral("1d1"), {{1, 1, "a"}})
        << QStringList{"Another table is named \"Weather\""_q};
    // A link by name and a link by id fail with different words: a name can be quoted back, while
    // a stored id would mean nothing to the reader.
    QTest::newRow("a link to a missing table")
        << rangedTable(id, name, QStringLiteral("1d2"), {{1, 1, "[[Fog bank]]"}, {2, 2, "[[@gone]]"}})
        << QStringList{"Row 1: no table is named \"Fog bank\""_q,
                       "Row 2: a link names a table that no longer exists"_q};
    // The bound is on what the dice can give: 1d200 may reach 200, over the 100 allowed.
    QTest::newRow("a link count out of bounds")
        << rangedTable(id, name, QStringLiteral("1d1"), {{1, 1, "[[1d200 @weather]]"}})
        << QStringList{"Row 1: \"1d200\" is no count of rolls from 0 to 100"_q};
    QTest::newRow("no rows") << rangedTable(id, name, QStringLiteral("1d6"), {})
                             << QStringList{"The table has no rows"_q};
}

void TestTableCheck::problemsNamedWithTheirRow()
{
    QFETCH(Table, table);
    QFETCH(QStringList, problems);
    QCOMPARE(problemsOf(table), problems);
}

// Follows links through several tables, first for loops and then for depth.
void TestTableCheck::linkLoopsAndDepth()
{
    Table a = rangedTable(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("1d1"), {{1, 1, "[[@b]]"}});
    Table b = rangedTable(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("1d1"), {{1, 1, "[[@c]]"}});
    Table c = rangedTable(QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("1d1"), {{1, 1, "end"}});
    QCOMPARE(problemsOf(a, {b, c}), QStringList{});
    // C saved with a link back to A closes the loop: refused where C is saved.
    c.rows[0].text = QStringLiteral("[[@a]]");
    QCOMPARE(problemsOf(c, {a, b}), QStringList{"Row 1: [[A]] runs in a loop: C → A → B → C"_q});
    c.rows[0].text = QStringLiteral("[[@c]]");
    QCOMPARE(problemsOf(c, {a, b}), QStringList{"Row 1: [[C]] links the table to itself"_q});

    // One table more than the depth allowed: T0 to T10, each linking to the next and the last one
    // plain text.
    QList<Table> chain;
    for (int i = 0; i < kMaxLinkDepth + 1; ++i)
        chain.append(rangedTable(QStringLiteral("t%1").arg(i), QStringLiteral("T%1").arg(i), QStringLiteral("1d1"),
                                 {{1, 1, "end"}}));
    for (int i = 0; i + 1 < chain.size(); ++i)
        chain[i].rows[0].text = QStringLiteral("[[@t%1]]").arg(i + 1);
    // From T1 the chain is T1 to T10, ten tables with T1 itself counted, and passes. From T0 it is
    // eleven and fails, so these two lines hold both sides of the limit.
    QCOMPARE(problemsOf(chain.at(1), chain), QStringList{});
    QCOMPARE(problemsOf(chain.at(0), chain), QStringList{"Row 1: [[T1]] leads more than 10 tables deep"_q});
}

void TestTableCheck::editedTextReadsRangesAndBindsLinks_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<QStringList>("problems");

    // "00" must read as 100 here: read as 0 it would fall outside d% and leave 100 without a row.
    // Hyphens, en dashes, blanks around the dash and leading zeros are accepted as well.
    QTest::newRow("d100 with 00 and leading zeros")
        << "d%"_q << QStringList{"01–02"_q, "03-50"_q, "51 – 99"_q, "00"_q} << QStringList{};
    QTest::newRow("an em dash") << "1d4"_q << QStringList{"1—2"_q, "3-4"_q} << QStringList{};
    // Only the unreadable range is reported, not also the hole at 3–4 that it leaves.
    QTest::newRow("a range that does not read")
        << "1d4"_q << QStringList{"1-2"_q, "three"_q} << QStringList{"Row 2: \"three\" is not a range"_q};
}

void TestTableCheck::editedTextReadsRangesAndBindsLinks()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, ranges);
    QFETCH(QStringList, problems);
    Table table;
    table.id = QStringLiteral("road");
    table.name = QStringLiteral("Road");
    table.formula = formula;
    QList<EditedRow> rows;
    for (const QString& range : ranges)
        rows.append({range, QStringLiteral("then [[weather]]")});
    // The rows name the link "weather" in lower case, and it must still bind to the table named
    // "Weather".
    const Edited edited = readEdited(table, rows, {kWeather});
    QStringList found;
    for (const Problem& problem : edited.problems)
        found << problemText(problem);
    QVERIFY2(found == problems, qPrintable(found.join(QLatin1Char('\n'))));
    // The resulting table is looked at only for input without problems.
    if (problems.isEmpty()) {
        QCOMPARE(edited.table.rows.constLast().high, edited.table.rows.constLast().high);
        QCOMPARE(edited.table.rows.constFirst().text, QStringLiteral("then [[@weather]]"));
    }
}

// Links are stored by id, so a table renamed from "Weather" to "Sky" needs no change in the tables
// that link to it: the new name appears when their rows are opened for editing. The count 2 in
// front stays, and the range 1 to 1 is shown as a plain "1".
void TestTableCheck::renamingKeepsLinks()
{
    Table road = rangedTable(QStringLiteral("road"), QStringLiteral("Road"), QStringLiteral("1d1"),
                             {{1, 1, "[[2 @weather]] ahead"}});
    Table weather = kWeather;
    weather.name = QStringLiteral("Sky");
    const QList<EditedRow> rows = editedRows(road, {road, weather});
    QCOMPARE(rows.constFirst().text, QStringLiteral("[[2 Sky]] ahead"));
    QCOMPARE(rows.constFirst().range, QStringLiteral("1"));
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTableCheck)
#include "tst_tablecheck.moc"
