// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/CriticalLogEntry.h"

#include "LogEntryCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestCriticalLogEntry : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data();
    void summaries();
};

void TestCriticalLogEntry::summaries_data()
{
    QTest::addColumn<LogEntry>("entry");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("firstDetail");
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

void TestCriticalLogEntry::summaries()
{
    QFETCH(LogEntry, entry);
    QFETCH(QString, summary);
    QFETCH(QString, firstDetail);
    LogEntryCheck::check(entry, summary, firstDetail);
}

QTEST_GUILESS_MAIN(TestCriticalLogEntry)
#include "tst_criticallogentry.moc"
