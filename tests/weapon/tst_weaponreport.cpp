// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponReport.h"
#include "weapon/WeaponSheet.h"

#include "TextLiterals.h"
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <QTest>

namespace {
// Compares the whole report text built from a weapon sheet, then checks what building it does to
// the sheet and which default path a name gives. The data rows hold slot texts as lists, which are
// turned into the sheet's fixed-size slots here, and each expected text is assembled around one
// constant middle part. A slot that holds its own number, such as "2" in the second slot, counts
// as unfilled and leaves no line in the report.
WeaponSheet::Slots group(const QStringList& texts)
{
    WeaponSheet::Slots slots6;
    // value(k) gives an empty string past the end of the list, so a short list leaves the
    // remaining slots empty instead of reading out of range.
    for (int k = 0; k < WeaponSheet::kSlots; ++k)
        slots6[static_cast<std::size_t>(k)] = texts.value(k);
    return slots6;
}

const QStringList kPlaceholders = {"1"_q, "2"_q, "3"_q, "4"_q, "5"_q, "6"_q};

// The parts of every report below that the rows do not vary.
const QString kMiddle = "\n\nIntelligence:  12\nCommunication Semi - empathy\nAlignment Lawful Good\n"
                        "# of languages:  3\n\nPRIMARY ABILITIES:\n"_q;
} // namespace

class TestWeaponReport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so default-constructed QLocale objects behave
    // alike on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void report_data();
    void report();
    void placeholdersAreEmptiedInTheSheet();
    void defaultPathIsTheDesktopFolder_data();
    void defaultPathIsTheDesktopFolder();
};

void TestWeaponReport::report_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("plus");
    QTest::addColumn<QStringList>("primary");
    QTest::addColumn<QStringList>("powers");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("purposePower");
    QTest::addColumn<QString>("expected");

    // Unfilled slots between filled ones leave no gap: slots 1 and 4 come out as two adjacent
    // lines, "Ability A" and "Ability D".
    QTest::newRow("slots 1 and 4 only")
        << "Brand"
        << "Long Sword"
        << "+2" << QStringList{"Ability A"_q, "2"_q, "3"_q, "Ability D"_q, "5"_q, "6"_q}
        << QStringList{"Power A"_q, "2"_q, "3"_q, "Power D"_q, "5"_q, "6"_q} << "Defeat fighters"
        << "Fear for 1d4 rounds"
        << "Name:  Brand\nType of Weapon:  Long Sword\nEnchantment:  +2"_q + kMiddle +
               "Ability A\nAbility D\n\nEXTRODINARY POWERS:\nPower A\nPower D\n\nSPECIAL PURPOSE:\n"
               "Defeat fighters\nFear for 1d4 rounds"_q;

    // An empty group keeps its heading. The two purpose lines are joined by a line break even when
    // both are empty, which is why the text ends in two breaks after "SPECIAL PURPOSE:".
    QTest::newRow("no powers, no special purpose")
        << "Brand"
        << "Scimitar"
        << "-1" << QStringList{"Ability A"_q, "Ability B"_q, "3"_q, "4"_q, "5"_q, "6"_q} << kPlaceholders << ""
        << ""
        << "Name:  Brand\nType of Weapon:  Scimitar\nEnchantment:  -1"_q + kMiddle +
               "Ability A\nAbility B\n\nEXTRODINARY POWERS:\n\nSPECIAL PURPOSE:\n\n"_q;

    QTest::newRow("unticked boxes and an empty name")
        << ""
        << ""
        << "" << QStringList{"Ability A"_q, "2"_q, "3"_q, "4"_q, "5"_q, "6"_q} << kPlaceholders << ""
        << ""
        << "Name:  \nType of Weapon:  \nEnchantment:  "_q + kMiddle +
               "Ability A\n\nEXTRODINARY POWERS:\n\nSPECIAL PURPOSE:\n\n"_q;

    // With no ability to list, the blank line before the next heading follows "PRIMARY ABILITIES:"
    // directly. The six powers appear in slot order.
    QTest::newRow("no primary abilities, every power slot filled")
        << "X"
        << "Long Sword"
        << "+5" << kPlaceholders << QStringList{"P1"_q, "P2"_q, "P3"_q, "P4"_q, "P5"_q, "P6"_q} << "Other"
        << "Disintigrate"
        << "Name:  X\nType of Weapon:  Long Sword\nEnchantment:  +5"_q + kMiddle +
               "\nEXTRODINARY POWERS:\nP1\nP2\nP3\nP4\nP5\nP6\n\nSPECIAL PURPOSE:\nOther\nDisintigrate"_q;

    // The name is neither trimmed nor escaped: the label's two blanks and the two typed ones add
    // up to four, and the tab stays before the line break.
    QTest::newRow("a name with blanks and markup is copied as typed")
        << "  {\\b x}\t"
        << ""
        << "" << kPlaceholders << kPlaceholders << ""
        << ""
        << "Name:    {\\b x}\t\nType of Weapon:  \nEnchantment:  "_q + kMiddle +
               "\nEXTRODINARY POWERS:\n\nSPECIAL PURPOSE:\n\n"_q;
}

void TestWeaponReport::report()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, plus);
    QFETCH(QStringList, primary);
    QFETCH(QStringList, powers);
    QFETCH(QString, purpose);
    QFETCH(QString, purposePower);
    QFETCH(QString, expected);

    WeaponSheet sheet;
    sheet.txtName = name;
    sheet.lblType = type;
    sheet.lblPlus = plus;
    // The number is given its "Intelligence:  " label by the report, whereas the three labels set
    // below already hold their full lines. All four must agree with kMiddle.
    sheet.intelligence = 12;
    sheet.lblCom = "Communication Semi - empathy"_q;
    sheet.lblAlign = "Alignment Lawful Good"_q;
    sheet.lblLang = "# of languages:  3"_q;
    sheet.lblPri = group(primary);
    sheet.lblExt = group(powers);
    sheet.lblPurp = purpose;
    sheet.lblPow = purposePower;

    const QString report = WeaponReport::buildReport(sheet);
    QCOMPARE(report, expected);
    // Lines are separated by "\n" alone, on every platform.
    QVERIFY(!report.contains(QLatin1Char('\r')));
}

// Building the report also changes the sheet passed in: slots that hold their own number become
// empty, while real texts stay in their slots.
void TestWeaponReport::placeholdersAreEmptiedInTheSheet()
{
    WeaponSheet sheet;
    sheet.lblPri = group({"1"_q, "Ability"_q, "3"_q, "4"_q, "5"_q, "6"_q});
    sheet.lblExt = group({"1"_q, "2"_q, "3"_q, "4"_q, "Power"_q, "6"_q});
    // A value that differs from zero, so that a reset of the rolls would show in the last check.
    sheet.lblPriRoll.fill(7);
    WeaponReport::buildReport(sheet);
    QCOMPARE(QStringList(sheet.lblPri.begin(), sheet.lblPri.end()),
             (QStringList{QString(), "Ability"_q, QString(), QString(), QString(), QString()}));
    QCOMPARE(QStringList(sheet.lblExt.begin(), sheet.lblExt.end()),
             (QStringList{QString(), QString(), QString(), QString(), "Power"_q, QString()}));
    // The rolls stay as they were while the report is shown.
    QCOMPARE(sheet.lblPriRoll[0], 7.0);
}

void TestWeaponReport::defaultPathIsTheDesktopFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a name") << "Brand";
    QTest::newRow("an empty name") << "";
    QTest::newRow("a name with blanks") << "Frost Bite";
}

// Points the home and configuration folders at a temporary directory while the path is worked out,
// so the result does not depend on the user's own desktop setting.
void TestWeaponReport::defaultPathIsTheDesktopFolder()
{
    QFETCH(QString, name);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Both values are saved because environment variables belong to the whole process and would
    // otherwise stay changed for later tests.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // The "config" folder is not created, so no desktop folder setting can be found there and the
    // plain "Desktop" under the home folder is expected.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config"_q)));

    const QString path = WeaponReport::defaultPath(name);

    // The environment is restored before the comparison, since a failing QCOMPARE returns from the
    // function at once.
    qputenv("HOME", oldHome);
    // qgetenv gives an empty array for an unset variable, so an empty value is restored by
    // removing the variable.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    // The name is appended as it stands, blanks included. An empty name gives the folder with its
    // trailing separator.
    QCOMPARE(path, QDir::toNativeSeparators(home.path() + "/Desktop/"_q) + name);
}

QTEST_GUILESS_MAIN(TestWeaponReport)
#include "tst_weaponreport.moc"
