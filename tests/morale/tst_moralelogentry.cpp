// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleLogEntry.h"

#include "LogEntryCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Checks the log entry that MoraleLog builds from four strings: the data function supplies the
// entry with its expected summary and first detail, and the test passes all three to the shared
// LogEntryCheck.
class TestMoraleLogEntry : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data();
    void summaries();
};

void TestMoraleLogEntry::summaries_data()
{
    QTest::addColumn<LogEntry>("entry");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("firstDetail");
    // The strings reach the summary in the order given, and as all four differ, a swapped pair
    // would show up.
    QTest::newRow("morale") << MoraleLog::entry({QStringLiteral("15"), QStringLiteral("-7"), QStringLiteral("9"),
                                                 QStringLiteral("True")})
                            << QStringLiteral("Morale 15, -7: rolled 9, True") << QStringLiteral("Morale: 15");
}

void TestMoraleLogEntry::summaries()
{
    QFETCH(LogEntry, entry);
    QFETCH(QString, summary);
    QFETCH(QString, firstDetail);
    LogEntryCheck::check(entry, summary, firstDetail);
}

QTEST_GUILESS_MAIN(TestMoraleLogEntry)
#include "tst_moralelogentry.moc"
