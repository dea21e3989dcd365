// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponLogEntry.h"

#include "weapon/WeaponSheet.h"

#include "LogEntryCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Checks the log entry made from a weapon sheet and a report text, and leaves the comparison
// itself to LogEntryCheck. The expected summary joins the name, the intelligence, the alignment
// and a count of extraordinary powers.
class TestWeaponLogEntry : public QObject
{
    Q_OBJECT

private slots:
    void summaries_data();
    void summaries();
};

void TestWeaponLogEntry::summaries_data()
{
    QTest::addColumn<LogEntry>("entry");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("firstDetail");
    WeaponSheet sheet;
    sheet.txtName = QStringLiteral("Frostfang");
    sheet.intelligence = 15;
    sheet.lblAlign = QStringLiteral("Neutral (absolute)");
    // One filled slot gives the singular "1 extraordinary power". The other slots keep their
    // default content and are not counted.
    sheet.lblExt[0] = QStringLiteral("Sees in darkness");
    QTest::newRow("weapon") << WeaponLog::entry(sheet, QStringLiteral("Frostfang\r\nInt 15\r\n\r\n"))
                            << QStringLiteral("Frostfang: Int 15, Neutral (absolute), 1 extraordinary power")
                            << QStringLiteral("Frostfang");
}

void TestWeaponLogEntry::summaries()
{
    QFETCH(LogEntry, entry);
    QFETCH(QString, summary);
    QFETCH(QString, firstDetail);
    LogEntryCheck::check(entry, summary, firstDetail);
}

QTEST_GUILESS_MAIN(TestWeaponLogEntry)
#include "tst_weaponlogentry.moc"
