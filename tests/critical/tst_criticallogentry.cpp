// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/CriticalLogEntry.h"

#include "LogEntryCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Checks the log entries that CriticalLog::entry builds from a critical hit's texts, both the
// readable lines and the JSON kept beside them. The data-driven test hands ready-made entries to
// LogEntryCheck, while the other builds one hit three ways and compares what the optional
// arguments add.
class TestCriticalLogEntry : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data();
    void summaries();
    void tailHit();
};

void TestCriticalLogEntry::summaries_data()
{
    QTest::addColumn<LogEntry>("entry");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("firstDetail");
    // The effect holds a line break and the expected summary a space in its place: "Ribs
    // cracked;\nwinded" must come out as "Ribs cracked; winded", so the summary stays on one line.
    QTest::newRow("critical") << CriticalLog::entry({.weaponSize = QStringLiteral("Equal to target size"),
                                                     .weaponType = QStringLiteral("Piercing"),
                                                     .target = QStringLiteral("Animals"),
                                                     .locationRoll = QStringLiteral("8"),
                                                     .severityRoll = QStringLiteral("7"),
                                                     .areaHit = QStringLiteral("Torso/chest"),
                                                     .effect = QStringLiteral("Ribs cracked;\nwinded")},
                                                    1)
                              << QStringLiteral("Piercing vs Animals, Torso/chest, severity 7: Ribs cracked; winded")
                              << QStringLiteral("Weapon Size: Equal to target size");
}

// The names and types fetched here must match the columns of summaries_data(), or QFETCH aborts
// the test program.
void TestCriticalLogEntry::summaries()
{
    QFETCH(LogEntry, entry);
    QFETCH(QString, summary);
    QFETCH(QString, firstDetail);
    LogEntryCheck::check(entry, summary, firstDetail);
}

void TestCriticalLogEntry::tailHit()
{
    const CriticalSummary hit{.weaponSize = QStringLiteral("Equal to target size"),
                              .weaponType = QStringLiteral("Blunt"),
                              .target = QStringLiteral("Animals"),
                              .locationRoll = QStringLiteral("2"),
                              .severityRoll = QStringLiteral("4"),
                              .areaHit = QStringLiteral("Left foreleg/wing"),
                              .effect = QStringLiteral("Victim knocked down")};
    const QString line = QStringLiteral("For a snake or fish this is a tail hit: Tail struck");
    const LogEntry withTail = CriticalLog::entry(hit, 1, line);
    // The tail line must close the detail, and the same text must stand in the JSON under its own
    // key.
    QCOMPARE(withTail.detail.last(), line);
    QCOMPARE(QJsonDocument::fromJson(withTail.data.toUtf8()).object().value(CriticalLog::kTailHit).toString(), line);
    const LogEntry plain = CriticalLog::entry(hit, 1);
    QVERIFY(!plain.detail.contains(line));
    // Asks whether the key exists, since value() on a missing key also reads as an empty string
    // and would hide a key written with no text.
    QVERIFY(!QJsonDocument::fromJson(plain.data.toUtf8()).object().contains(CriticalLog::kTailHit));
    QVERIFY(!QJsonDocument::fromJson(plain.data.toUtf8()).object().contains(CriticalLog::kHouse));

    // A house text says so in the detail and the values.
    const LogEntry house = CriticalLog::entry(hit, 1, {}, true);
    // The tail text is passed empty here, so the last detail line is the house one.
    QVERIFY(house.detail.last().contains(QStringLiteral("house rule")));
    QVERIFY(QJsonDocument::fromJson(house.data.toUtf8()).object().value(CriticalLog::kHouse).toBool());
}

// Runs on a QCoreApplication, as these tests need no display.
QTEST_GUILESS_MAIN(TestCriticalLogEntry)
#include "tst_criticallogentry.moc"
