// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice/DiceLogEntry.h"

#include "LogEntryCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Checks how a dice roll becomes a session log entry. The data rows feed summaries(), which
// compares the short summary and the first detail line through the shared LogEntryCheck helper.
// The payload test parses the entry's JSON text and checks which values are stored as rounded
// numbers and which stay as typed.
class TestDiceLogEntry : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data();
    void summaries();
    void payload();
};

void TestDiceLogEntry::summaries_data()
{
    QTest::addColumn<LogEntry>("entry");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("firstDetail");

    // Just three of the twelve results are filled, matching the shown count of 3. The summary must
    // list those and leave out the empty rest.
    DiceResults dice;
    dice[0] = QStringLiteral("11");
    dice[1] = QStringLiteral("14");
    dice[2] = QStringLiteral("9");
    // The two texts treat a zero differently: the summary drops the "-0" part, while the detail
    // line keeps both adjustments.
    QTest::newRow("dice with a bonus") << DiceLog::entry({.dice = QStringLiteral("3"),
                                                          .sides = QStringLiteral("6"),
                                                          .bonus = QStringLiteral("1"),
                                                          .penalty = QStringLiteral("0"),
                                                          .shown = QStringLiteral("3")},
                                                         dice)
                                       << QStringLiteral("3d6 +1 each: 11, 14, 9")
                                       << QStringLiteral("Roll: 3d6, +1 to each die, -0 to each die");
    QTest::newRow("dice with a penalty") << DiceLog::entry({.dice = QStringLiteral("3"),
                                                            .sides = QStringLiteral("6"),
                                                            .bonus = QStringLiteral("0"),
                                                            .penalty = QStringLiteral("2"),
                                                            .shown = QStringLiteral("3")},
                                                           dice)
                                         << QStringLiteral("3d6 -2 each: 11, 14, 9")
                                         << QStringLiteral("Roll: 3d6, +0 to each die, -2 to each die");
}

void TestDiceLogEntry::summaries()
{
    QFETCH(LogEntry, entry);
    QFETCH(QString, summary);
    QFETCH(QString, firstDetail);
    LogEntryCheck::check(entry, summary, firstDetail);
}

// Uses 2.5 dice to tell the rounded count from the typed one. The count is stored as 2, but the
// penalty total is 2.5 x 2 = 5, where the rounded count would give 4.
void TestDiceLogEntry::payload()
{
    DiceResults results;
    results[0] = QStringLiteral("-3");
    results[1] = QStringLiteral("2.5");
    const LogEntry entry = DiceLog::entry({.dice = QStringLiteral("2.5"),
                                           .sides = QStringLiteral("6"),
                                           .bonus = QStringLiteral("1"),
                                           .penalty = QStringLiteral(" 2 "),
                                           .shown = QStringLiteral("2")},
                                          results);
    const QJsonObject data = QJsonDocument::fromJson(entry.data.toUtf8()).object();
    // toInt() gives 0 for a number that is not whole, so a stored 2.5 would fail here.
    QCOMPARE(data.value(QStringLiteral("dice")).toInt(), 2);
    QCOMPARE(data.value(QStringLiteral("sides")).toInt(), 6);
    QCOMPARE(data.value(QStringLiteral("bonus")).toString(), QStringLiteral("1"));
    // The typed text keeps its blanks, although the total below is computed from the number inside
    // them.
    QCOMPARE(data.value(QStringLiteral("penalty")).toString(), QStringLiteral(" 2 "));
    QCOMPARE(data.value(QStringLiteral("bonusTotal")).toInt(), 2); // 2.5 x 1 rounds to even
    QCOMPARE(data.value(QStringLiteral("penaltyTotal")).toInt(), 5);
    // Results are stored as JSON numbers, and the ten empty ones add no elements.
    QCOMPARE(data.value(QStringLiteral("results")).toArray(), (QJsonArray{-3, 2.5}));
}

QTEST_GUILESS_MAIN(TestDiceLogEntry)
#include "tst_dicelogentry.moc"
