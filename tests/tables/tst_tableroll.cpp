// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableOdds.h"
#include "tables/TableRoll.h"

#include "ScriptedRandom.h"
#include "TableFixtures.h"

#include "TextLiterals.h"

#include <QTest>

using namespace Tables;

namespace {
// Rolls small fixed tables with scripted random numbers, so that each text, report line and share
// can be worked out by hand. The script must list its draws in the order the roll uses them: the
// table itself, then a link's count, then each linked table. Linked tables are found by id through
// a lookup function, and the caller's DrawnRows carries what a deck has already given from one
// roll to the next. The shares are checked without random numbers, against counted odds.
const Table kRoad = rangedTable(QStringLiteral("road"), QStringLiteral("Road"), QStringLiteral("1d20"),
                                {{1, 10, "Nothing"}, {11, 18, "Wolves"}, {19, 20, "A troll"}});
const Table kWeather = rangedTable(QStringLiteral("weather"), QStringLiteral("Weather"), QStringLiteral("1d4"),
                                   {{1, 2, "Rain"}, {3, 4, "Fog"}});
// The weights add up to 4: draws 1 to 3 give the coin and draw 4 gives the lint.
const Table kPockets =
    weightedTable(QStringLiteral("pockets"), QStringLiteral("Goblin pockets"), {{3, "a copper coin"}, {1, "lint"}});
const Table kCamp = rangedTable(QStringLiteral("camp"), QStringLiteral("Camp"), QStringLiteral("1d2"),
                                {{1, 1, "Quiet; [[@weather]]"}, {2, 2, "Goblins with [[1d3 @pockets]]"}});

// Returns a pointer to one of the constants above, which outlive each roll, or null for an id that
// none of them has.
const Table* lookup(const QString& id)
{
    for (const Table* table : {&kRoad, &kWeather, &kPockets, &kCamp})
        if (table->id == id)
            return table;
    return nullptr;
}
} // namespace

class TestTableRoll : public QObject
{
    Q_OBJECT

private slots:
    void modifierAndEnds_data();
    void modifierAndEnds();
    void weightsAreOneEvenDraw();
    void linksRollInPlace();
    void deckDrawsEachRowOnce();
    void linksStopAtTheDepthLimit();
    void sharesFollowFormulaAndModifier_data();
    void sharesFollowFormulaAndModifier();
};

void TestTableRoll::modifierAndEnds_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << 12 << 0 << "Wolves"_q
                           << "rolled 12"_q;
    QTest::newRow("modifier within") << 9 << 2 << "Wolves"_q
                                     << "rolled 9 +2 = 11"_q;
    // 19 + 2 = 21 is beyond the last row's 20, so the last row is taken. The line still reports
    // the true sum and says why that row came up.
    QTest::newRow("past the end") << 19 << 2 << "A troll"_q
                                  << "rolled 19 +2 = 21, past the end: the last row"_q;
    QTest::newRow("before the start") << 1 << -3 << "Nothing"_q
                                      << "rolled 1 -3 = -2, before the start: the first row"_q;
}

void TestTableRoll::modifierAndEnds()
{
    QFETCH(int, face);
    QFETCH(int, modifier);
    QFETCH(QString, text);
    QFETCH(QString, line);
    ScriptedRandom source({drawFor(face, 20)});
    DrawnRows drawn;
    const TableResult result = rollTable(kRoad, modifier, lookup, drawn, source);
    QVERIFY(result.ok());
    QCOMPARE(result.text, text);
    QCOMPARE(rollLine(result), line);
    // A sum outside the table is moved to the nearest end, not rolled again, so one draw must be
    // enough in each case.
    QCOMPARE(source.draws(), 1);
}

void TestTableRoll::weightsAreOneEvenDraw()
{
    // 3 is the last draw that still falls to the coin and 4 the only one for the lint, so this
    // checks the border between the two weights.
    ScriptedRandom source({drawFor(3, 4), drawFor(4, 4)});
    DrawnRows drawn;
    QCOMPARE(rollTable(kPockets, 0, lookup, drawn, source).text, QStringLiteral("a copper coin"));
    const TableResult last = rollTable(kPockets, 0, lookup, drawn, source);
    QCOMPARE(last.text, QStringLiteral("lint"));
    QCOMPARE(rollLine(last), QStringLiteral("drew 4 of 4"));
}

void TestTableRoll::linksRollInPlace()
{
    // Camp row 2; then 1d3 gives 2 pockets: a coin, then lint.
    ScriptedRandom source({drawFor(2, 2), drawFor(2, 3), drawFor(1, 4), drawFor(4, 4)});
    DrawnRows drawn;
    const TableResult result = rollTable(kCamp, 0, lookup, drawn, source);
    QVERIFY(result.ok());
    QCOMPARE(result.text, QStringLiteral("Goblins with [Goblin pockets ×2: a copper coin; lint]"));
    QCOMPARE(result.nested.size(), 2);
    QCOMPARE(result.nested.at(1).tableName, QStringLiteral("Goblin pockets"));
    const QStringList lines = resultLines(result);
    QCOMPARE(lines.value(0), QStringLiteral("Camp (1d2): rolled 2"));
    QVERIFY2(lines.value(2).startsWith(QStringLiteral("    Goblin pockets (weights): drew 1 of 4")),
             qPrintable(lines.join(QLatin1Char('\n'))));

    // A link without a count uses no draw for one, so two draws do: 1 for the Camp row, then 4 for
    // Fog. The text then carries no "×" count either.
    ScriptedRandom quiet({drawFor(1, 2), drawFor(4, 4)});
    QCOMPARE(rollTable(kCamp, 0, lookup, drawn, quiet).text, QStringLiteral("Quiet; [Weather: Fog]"));
}

void TestTableRoll::deckDrawsEachRowOnce()
{
    // A copy, because the constant is shared with the other tests and must stay an ordinary table.
    Table deck = kWeather;
    deck.deck = true;
    DrawnRows drawn;
    // The second draw lands on the row drawn first and is rolled again.
    ScriptedRandom source({drawFor(1, 4), drawFor(2, 4), drawFor(4, 4)});
    // The modifier of 5 has no effect on a deck: 1 + 5 would run past the end and give Fog, but
    // the row drawn is Rain.
    QCOMPARE(rollTable(deck, 5, lookup, drawn, source).text, QStringLiteral("Rain"));
    const TableResult second = rollTable(deck, 0, lookup, drawn, source);
    QCOMPARE(second.text, QStringLiteral("Fog"));
    QCOMPARE(second.left, 0);
    // The drawn rows are kept under the table's id as row indexes, not as die faces: face 4 is
    // recorded as row 1.
    QCOMPARE(drawn.value(deck.id), (QList<int>{0, 1}));
    // Both rows are now in drawn, so the roll is refused with an error and does not go on looking
    // for a free row.
    const TableResult empty = rollTable(deck, 0, lookup, drawn, source);
    QVERIFY(!empty.ok());
    QVERIFY(empty.error.contains(QStringLiteral("reset the deck")));
}

void TestTableRoll::linksStopAtTheDepthLimit()
{
    // A chain longer than the limit, as another copy of the program might leave it.
    QList<Table> chain;
    // Makes kMaxLinkDepth + 3 tables whose ids are their positions in the list, which lets the
    // lookup below turn an id into an index.
    for (int i = 0; i <= kMaxLinkDepth + 2; ++i)
        chain.append(
            rangedTable(QString::number(i), QStringLiteral("T%1").arg(i), QStringLiteral("1d1"), {{1, 1, "x"}}));
    // Each table links to the next; the last one keeps its plain "x".
    for (int i = 0; i + 1 < chain.size(); ++i)
        chain[i].rows[0].text = QStringLiteral("[[@%1]]").arg(i + 1);
    // Nothing is scripted: the fallback answers each draw, and as a 1d1 has a single face its
    // value doesn't matter.
    ScriptedRandom source;
    source.setFallback(0.5f);
    DrawnRows drawn;
    // The lookup returns pointers into chain, so the list must not change while the roll runs.
    const TableResult result = rollTable(
        chain.at(0), 0,
        [&chain](const QString& id) { return id.toInt() < chain.size() ? &chain.at(id.toInt()) : nullptr; }, drawn,
        source);
    // The error arises at the deepest table but must reach the outermost result. The 10 is written
    // out here, so this text has to change along with kMaxLinkDepth.
    QVERIFY(result.error.contains(QStringLiteral("more than 10 tables deep")));
    // The outermost table counts as 1. Each table has one link, so following the first nested
    // result visits the whole chain.
    int depth = 1;
    for (const TableResult* at = &result; !at->nested.isEmpty(); at = &at->nested.constFirst())
        ++depth;
    QCOMPARE(depth, kMaxLinkDepth);
}

void TestTableRoll::sharesFollowFormulaAndModifier_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QList<double>>("shares");

    QTest::newRow("1d20") << kRoad << 0 << QList<double>{0.5, 0.4, 0.1};
    // Nothing keeps faces 1 to 8, Wolves take 9 to 16, and the troll gets 17 to 20: 8, 8 and 4 of
    // 20.
    QTest::newRow("1d20 +2: the last row takes what falls past the end") << kRoad << 2 << QList<double>{0.4, 0.4, 0.2};
    // Even a 20 becomes 8, so each roll lands on the first row or before it. Rows out of reach
    // keep a share of 0 and are not left out.
    QTest::newRow("1d20 -12") << kRoad << -12 << QList<double>{1.0, 0.0, 0.0};
    // Of the 36 throws of two dice, 15 add up to 2 to 6, 6 to 7, and 15 to 8 to 12.
    QTest::newRow("2d6") << rangedTable(QStringLiteral("w"), QStringLiteral("W"), QStringLiteral("2d6"),
                                        {{2, 6, "low"}, {7, 7, "seven"}, {8, 12, "high"}})
                         << 0 << QList<double>{15.0 / 36, 6.0 / 36, 15.0 / 36};
    QTest::newRow("weights") << kPockets << 0 << QList<double>{0.75, 0.25};
    // Draws 1 and 2 become 2 and 3, still the coin; 3 and 4 become 4 and 5, both the lint. That
    // moves 0.75 and 0.25 to even halves.
    QTest::newRow("weights moved by +1") << kPockets << 1 << QList<double>{0.5, 0.5};
    QTest::newRow("weights moved by -5") << kPockets << -5 << QList<double>{1.0, 0.0};
}

void TestTableRoll::sharesFollowFormulaAndModifier()
{
    QFETCH(Table, table);
    QFETCH(int, modifier);
    QFETCH(QList<double>, shares);
    const RowShares found = rowShares(table, modifier);
    QVERIFY(found.ok());
    // The sizes are compared first, because at() in the loop below must not be asked for a share
    // that isn't there.
    QCOMPARE(found.shares.size(), shares.size());
    // Shares may differ by rounding, depending on how they are added up, so they are compared
    // within 1e-12. A failure names the row's index.
    for (qsizetype i = 0; i < shares.size(); ++i)
        QVERIFY2(std::abs(found.shares.at(i) - shares.at(i)) < 1e-12, qPrintable(QString::number(i)));
}

QTEST_GUILESS_MAIN(TestTableRoll)
#include "tst_tableroll.moc"
