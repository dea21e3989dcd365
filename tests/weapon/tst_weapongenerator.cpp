// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponContent.h"
#include "weapon/WeaponGenerator.h"
#include "weapon/WeaponReport.h"
#include "weapon/WeaponSheet.h"
#include "weapon/WeaponTables.h"

#include "LocaleChild.h"
#include "ScriptedRandom.h"
#include "app/Conversions.h"

#include "TextLiterals.h"
#include <QLocale>
#include <QSet>

#include <cmath>

#include <QTest>

namespace {
// The raw draw that the generator turns into `roll` when it rolls 1-91. It has a different scale
// from the d100 draws and so needs its own conversion in a script.
float fresh91(int roll)
{
    return drawForFloored(91, 1, roll);
}

// Entries are counted from 1 as in the tables, the array from 0; entry 0 would index far outside
// it.
QString ability(int entry)
{
    return QString::fromUtf8(WeaponContent::kPrimaryAbilities[static_cast<std::size_t>(entry - 1)]);
}

// The same counting from 1 as in ability(): power(8) reads index 7.
QString power(int entry)
{
    return QString::fromUtf8(WeaponContent::kPowers[static_cast<std::size_t>(entry - 1)]);
}

// These two texts are compared whole, so their spelling has to stay that of the generator's own.
const QString kChoosesPower = QStringLiteral("Player may chose one power");
const QString kChoosesAbility = QStringLiteral("Player may chose one ability");

QString intelligence(int value)
{
    return QStringLiteral("Intelligence:  %1").arg(value);
}

// A list can be compared with the expected QStringList directly, and a mismatch then names the
// slot that differs.
QStringList texts(const WeaponSheet::Slots& group)
{
    return QStringList(group.begin(), group.end());
}

// A sheet as step 7 finds it: every slot at its placeholder, every roll 0.
WeaponSheet sheetWithIntelligence(int value)
{
    WeaponSheet sheet;
    WeaponGenerator::resetForGeneration(sheet);
    // Set after the reset, so the value holds whatever the reset does to this field.
    sheet.intelligence = value;
    return sheet;
}

// Spells out the element type: whole numbers in a row become doubles, as the QList<double> column
// needs.
QList<double> rolls(std::initializer_list<double> values)
{
    return QList<double>(values);
}

QList<double> rolls(const WeaponSheet::Rolls& group)
{
    return QList<double>(group.begin(), group.end());
}

// The placeholder of a slot is its number counted from 1. The primary slots use the same ones, so
// the reset test compares both groups with this list.
const QStringList kEmptyPowers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
const QList<double> kNoRolls = rolls({0, 0, 0, 0, 0, 0});

// The purpose rolls keep seven significant digits, written with the locale's
// separator, and the tables read them back with their fractions: read back as
// 55, the power roll would not be above 55 and would give the power below.
void checkPurposeRollReadsBack()
{
    const QString point = QLocale().decimalPoint();
    // The three primary rolls come first; 99 calls for power slot 1, whose 100 then draws the
    // purpose and its power. 0.123456789 * 100 + 1 = 13.3456789 shows as 13.34568, and 0.5449999
    // gives 55.49999.
    ScriptedRandom random(d100({99, 12, 23, 100}) + QList<float>{0.123456789f, 0.5449999f});
    WeaponSheet sheet = sheetWithIntelligence(13);
    WeaponGenerator::runPasses(sheet);
    WeaponGenerator::lookUpPurpose(sheet);
    QCOMPARE(FormatSingle(sheet.lblPurpRoll), QStringLiteral("13") + point + QStringLiteral("34568"));
    QCOMPARE(sheet.lblPurp, QStringLiteral("Defeat priests (of particular type)"));
    QCOMPARE(FormatSingle(sheet.lblPowRoll), QStringLiteral("55") + point + QStringLiteral("49999"));
    // Index 6 is the entry above 55. Index 5, the one for 55 itself, is what a roll that lost its
    // fraction would give.
    QCOMPARE(sheet.lblPow, QString::fromUtf8(WeaponContent::kPurposePowers[6]));
}

} // namespace

// Most tests script the random draws in the exact order the generator takes them: the three
// primary rolls, then the rolls these call for in partner and power slots, then redraws. Checking
// that no draw is left over fixes the number of draws as well as the results. One test uses real
// random numbers, and one runs the locale check in German.
class TestWeaponGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Rolls are written with the locale's decimal separator, and the expected texts such as "13.5"
    // use a point.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void passes_data();
    void passes();
    void rollAgain_data();
    void rollAgain();
    void specialPurpose_data();
    void specialPurpose();
    void purposeRollKeepsSevenSignificantDigits();

    void reseedsOnceAfterTheResetBeforeTheFirstDraw();
    void generateFillsTheSheetInOrder_data();
    void generateFillsTheSheetInOrder();
    void enchantmentIsTestedUnrounded_data();
    void enchantmentIsTestedUnrounded();
    void intelligence17DrawsOneMorePower();
    void resetLeavesPowerSlots5And6ToClose();

    void manyRealGenerationsKeepTheInvariants();
    void inGerman();
};

// Runs in a child process under LC_ALL=de_DE.UTF-8, as the program started in German.
class TestWeaponGeneratorInGerman : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void purposeRollReadsBackWithItsFraction();
};

void TestWeaponGenerator::passes_data()
{
    QTest::addColumn<int>("intelligenceValue");
    // The draws of a row, those of all its passes one after the other. Slot n has slot n + 3 as
    // its partner.
    QTest::addColumn<QList<float>>("script");
    QTest::addColumn<QStringList>("primary");
    QTest::addColumn<QList<double>>("primaryRolls");
    QTest::addColumn<QStringList>("powers");
    QTest::addColumn<QList<double>>("powerRolls");
    QTest::addColumn<int>("passCount");

    QTest::newRow("92 in a primary slot is entry 10")
        << 13 << d100({92, 1, 12}) << QStringList{ability(10), ability(1), ability(2), "4"_q, "5"_q, "6"_q}
        << rolls({92, 1, 12, 0, 0, 0}) << kEmptyPowers << kNoRolls << 1;

    // After the three primary rolls comes 50 for partner slot 4, then the fresh roll. 88 replaces
    // the 93 in slot 1 and is entry 10, so the order of these two draws matters.
    QTest::newRow("93 rolls the partner and a fresh 1-91")
        << 13 << d100({93, 1, 12, 50}) + QList<float>{fresh91(88)}
        << QStringList{ability(10), ability(1), ability(2), ability(5), "5"_q, "6"_q} << rolls({88, 1, 12, 50, 0, 0})
        << kEmptyPowers << kNoRolls << 1;

    QTest::newRow("98 rolls twice, fresh roll 91")
        << 13 << d100({12, 98, 23, 34}) + QList<float>{fresh91(91)}
        << QStringList{ability(2), ability(10), ability(3), "4"_q, ability(4), "6"_q} << rolls({12, 91, 23, 0, 34, 0})
        << kEmptyPowers << kNoRolls << 1;

    // The power goes to the slot with the same number as the primary slot that rolled 99: slot 2
    // here, where 50 is entry 8.
    QTest::newRow("99 leaves the slot and its partner empty and rolls a power")
        << 13 << d100({1, 99, 12, 50}) << QStringList{ability(1), "2"_q, ability(2), "4"_q, "5"_q, "6"_q}
        << rolls({1, 99, 12, 0, 0, 0}) << QStringList{"1"_q, power(8), "3"_q, "4"_q, "5"_q, "6"_q}
        << rolls({0, 50, 0, 0, 0, 0}) << 1;

    QTest::newRow("100 leaves the slot empty and rolls a power")
        << 13 << d100({1, 12, 100, 7}) << QStringList{ability(1), ability(2), "3"_q, "4"_q, "5"_q, "6"_q}
        << rolls({1, 12, 100, 0, 0, 0}) << QStringList{"1"_q, "2"_q, power(1), "4"_q, "5"_q, "6"_q}
        << rolls({0, 0, 7, 0, 0, 0}) << 1;

    // In a partner slot 88 is simply looked up. So is 100 in the next row, though in a primary
    // slot it would have called for a power.
    QTest::newRow("partner roll 88 is entry 10")
        << 13 << d100({93, 12, 23, 88}) + QList<float>{fresh91(5)}
        << QStringList{ability(1), ability(2), ability(3), ability(10), "5"_q, "6"_q} << rolls({5, 12, 23, 88, 0, 0})
        << kEmptyPowers << kNoRolls << 1;

    QTest::newRow("partner roll 100 is entry 10")
        << 13 << d100({93, 12, 23, 100}) + QList<float>{fresh91(5)}
        << QStringList{ability(1), ability(2), ability(3), ability(10), "5"_q, "6"_q} << rolls({5, 12, 23, 100, 0, 0})
        << kEmptyPowers << kNoRolls << 1;

    // Pass 1: slot 1 rolls twice (partner 50, fresh 1) and slot 2 shows entry 1 too.
    // Pass 2: slot 1 rolls 99, but the partner's roll from pass 1 still fills slot 4.
    QTest::newRow("a thrown-away pass keeps its partner roll")
        << 13 << d100({93, 1, 23, 50}) + QList<float>{fresh91(1)} + d100({99, 12, 23, 60})
        << QStringList{"1"_q, ability(2), ability(3), ability(5), "5"_q, "6"_q} << rolls({99, 12, 23, 50, 0, 0})
        << QStringList{power(9), "2"_q, "3"_q, "4"_q, "5"_q, "6"_q} << rolls({60, 0, 0, 0, 0, 0}) << 2;

    // Pass 1 shows entry 2 in slots 2 and 3 and is thrown away, but its 30 stays in power slot 1.
    // Pass 2 rolls no power, so that 30 still shows as entry 5.
    QTest::newRow("a thrown-away pass keeps its power roll")
        << 13 << d100({99, 12, 12, 30}) + d100({1, 12, 23})
        << QStringList{ability(1), ability(2), ability(3), "4"_q, "5"_q, "6"_q} << rolls({1, 12, 23, 0, 0, 0})
        << QStringList{power(5), "2"_q, "3"_q, "4"_q, "5"_q, "6"_q} << rolls({30, 0, 0, 0, 0, 0}) << 2;

    // 98 and 99 give the same text in the first three power slots, which counts as a duplicate.
    // Pass 2 rolls only slot 1 again, so slot 2 keeps its 99 and its choice.
    QTest::newRow("two power slots with the player's choice force another pass")
        << 13 << d100({99, 99, 1, 98, 99}) + d100({99, 12, 23, 50})
        << QStringList{"1"_q, ability(2), ability(3), "4"_q, "5"_q, "6"_q} << rolls({99, 12, 23, 0, 0, 0})
        << QStringList{power(8), kChoosesPower, "3"_q, "4"_q, "5"_q, "6"_q} << rolls({50, 99, 0, 0, 0, 0}) << 2;

    // The 95 is drawn again as 98, and partner slot 4 gets 99, which offers an ability there
    // instead of a power. The two texts differ, so there is no duplicate.
    QTest::newRow("choice in slots 1 and 4 stand together")
        << 13 << d100({99, 12, 23, 95, 98, 99}) << QStringList{"1"_q, ability(2), ability(3), "4"_q, "5"_q, "6"_q}
        << rolls({99, 12, 23, 0, 0, 0}) << QStringList{kChoosesPower, "2"_q, "3"_q, kChoosesAbility, "5"_q, "6"_q}
        << rolls({98, 0, 0, 99, 0, 0}) << 1;

    // Slots 2 and 3 are emptied for intelligence 12 only after the duplicate test, so a clash
    // between them still costs a pass. The power roll 50 stays in the sheet although its text is
    // cleared.
    QTest::newRow("intelligence 12: duplicate in slots cleared later still forces a pass")
        << 12 << d100({1, 12, 12}) + d100({1, 99, 12, 50}) << QStringList{ability(1), "2"_q, "3"_q, "4"_q, "5"_q, "6"_q}
        << rolls({1, 99, 12, 0, 0, 0}) << kEmptyPowers << rolls({0, 50, 0, 0, 0, 0}) << 2;

    QTest::newRow("intelligence 12 keeps primary slots 1 and 4")
        << 12 << d100({93, 12, 23, 40}) + QList<float>{fresh91(1)}
        << QStringList{ability(1), "2"_q, "3"_q, ability(4), "5"_q, "6"_q} << rolls({1, 12, 23, 40, 0, 0})
        << kEmptyPowers << kNoRolls << 1;

    // Clearing touches the texts alone: rolls 50 and 10 are still there for slots that show their
    // placeholders.
    QTest::newRow("intelligence 12 clears power slots 2 and 5 after the passes")
        << 12 << d100({1, 99, 12, 95, 50, 10}) << QStringList{ability(1), "2"_q, "3"_q, "4"_q, "5"_q, "6"_q}
        << rolls({1, 99, 12, 0, 0, 0}) << kEmptyPowers << rolls({0, 50, 0, 0, 10, 0}) << 1;

    QTest::newRow("intelligence 12 keeps power slots 1 and 4")
        << 12 << d100({99, 12, 23, 95, 50, 10}) << QStringList{"1"_q, "2"_q, "3"_q, "4"_q, "5"_q, "6"_q}
        << rolls({99, 12, 23, 0, 0, 0}) << QStringList{power(8), "2"_q, "3"_q, power(2), "5"_q, "6"_q}
        << rolls({50, 0, 0, 10, 0, 0}) << 1;

    QTest::newRow("intelligence 17 rolls power slot 6")
        << 17 << d100({1, 12, 23, 10}) << QStringList{ability(1), ability(2), ability(3), "4"_q, "5"_q, "6"_q}
        << rolls({1, 12, 23, 0, 0, 0}) << QStringList{"1"_q, "2"_q, "3"_q, "4"_q, "5"_q, power(2)}
        << rolls({0, 0, 0, 0, 0, 10}) << 1;

    // The first rolls come before the redraws: 95 for slot 3, then 30 for slot 6 because of the
    // intelligence. The redraw of slot 3 gives 20 and rolls partner slot 6 as well, so 42 replaces
    // the 30.
    QTest::newRow("intelligence 17: a roll-again of slot 3 replaces slot 6's roll")
        << 17 << d100({1, 12, 99, 95, 30, 20, 42}) << QStringList{ability(1), ability(2), "3"_q, "4"_q, "5"_q, "6"_q}
        << rolls({1, 12, 99, 0, 0, 0}) << QStringList{"1"_q, "2"_q, power(3), "4"_q, "5"_q, power(7)}
        << rolls({0, 0, 20, 0, 0, 42}) << 1;

    // Slot 6 takes 10 in the first pass and 60 in the second. Slot 2 is not rolled in pass 2 and
    // keeps its 98.
    QTest::newRow("intelligence 17 rolls slot 6 again in every pass")
        << 17 << d100({99, 99, 1, 98, 98, 10}) + d100({99, 12, 23, 50, 60})
        << QStringList{"1"_q, ability(2), ability(3), "4"_q, "5"_q, "6"_q} << rolls({99, 12, 23, 0, 0, 0})
        << QStringList{power(8), kChoosesPower, "3"_q, "4"_q, "5"_q, power(9)} << rolls({50, 98, 0, 0, 0, 60}) << 2;
}

void TestWeaponGenerator::passes()
{
    QFETCH(int, intelligenceValue);
    QFETCH(QList<float>, script);
    QFETCH(QStringList, primary);
    QFETCH(QList<double>, primaryRolls);
    QFETCH(QStringList, powers);
    QFETCH(QList<double>, powerRolls);
    QFETCH(int, passCount);

    // The script has to be in place before the passes start and stay alive until its counters are
    // read.
    ScriptedRandom random(script);
    WeaponSheet sheet = sheetWithIntelligence(intelligenceValue);
    QCOMPARE(WeaponGenerator::runPasses(sheet), passCount);
    QCOMPARE(texts(sheet.lblPri), primary);
    QCOMPARE(rolls(sheet.lblPriRoll), primaryRolls);
    QCOMPARE(texts(sheet.lblExt), powers);
    QCOMPARE(rolls(sheet.lblExtRoll), powerRolls);
    // A draw left over would mean that a roll was skipped, even where the sheet looks right.
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(random.reseeds(), 0);
}

void TestWeaponGenerator::rollAgain_data()
{
    // The column hides the helper function of the same name inside rollAgain(), which is why that
    // test compares single slots and not whole groups.
    QTest::addColumn<QList<int>>("rolls");
    QTest::addColumn<double>("slot1Roll");
    QTest::addColumn<double>("slot4Roll");
    QTest::addColumn<QString>("slot1");
    QTest::addColumn<QString>("slot4");

    // After the primary rolls 99, 12, 23: power slot 1's roll, then the redraws (slot 1, slot 4).
    QTest::newRow("95 is drawn again and slot 4 rolled")
        << QList<int>{95, 50, 10} << 50.0 << 10.0 << power(8) << power(2);
    // The rows fit tests for 95, 96 and 97 made once each in that order. Here 95 becomes 96 (slot
    // 4: 10), the test for 96 draws 95 (slot 4: 20), and the test for 95 has passed, so 95 stays.
    QTest::newRow("95 then 96 then 95 stays")
        << QList<int>{95, 96, 10, 95, 20} << 95.0 << 20.0 << power(14) << power(3);
    QTest::newRow("96 turned into 95 stays") << QList<int>{96, 95, 10} << 95.0 << 10.0 << power(14) << power(2);
    QTest::newRow("97 turned into 96 stays") << QList<int>{97, 96, 10} << 96.0 << 10.0 << power(14) << power(2);
    // 97 is tested last, so a 95 that turns into 97 is still caught: slot 1 ends at 50, and slot
    // 4's first roll of 10 is replaced by 20.
    QTest::newRow("95 turned into 97 is drawn once more")
        << QList<int>{95, 97, 10, 50, 20} << 50.0 << 20.0 << power(8) << power(3);
    QTest::newRow("95 turned into 95 stays") << QList<int>{95, 95, 10} << 95.0 << 10.0 << power(14) << power(2);
    // Slot 4 is not drawn again; 95 to 97 count there as ordinary rolls of entry 14.
    QTest::newRow("95 in slot 4 is entry 14") << QList<int>{95, 50, 95} << 50.0 << 95.0 << power(8) << power(14);
    QTest::newRow("97 in slot 4 is entry 14") << QList<int>{96, 50, 97} << 50.0 << 97.0 << power(8) << power(14);
    QTest::newRow("94 is entry 14 with no redraw") << QList<int>{94} << 94.0 << 0.0 << power(14) << "4";
}

void TestWeaponGenerator::rollAgain()
{
    QFETCH(QList<int>, rolls);
    QFETCH(double, slot1Roll);
    QFETCH(double, slot4Roll);
    QFETCH(QString, slot1);
    QFETCH(QString, slot4);

    // The 99 calls for power slot 1; 12 and 23 are plain abilities, so all further draws belong to
    // slots 1 and 4.
    ScriptedRandom random(d100({99, 12, 23}));
    for (const int roll : rolls)
        random.append({drawForFloored(100, 1, roll)});
    // At 14 no slots are cleared as at 12, and slot 6 gets no roll of its own as at 17.
    WeaponSheet sheet = sheetWithIntelligence(14);
    QCOMPARE(WeaponGenerator::runPasses(sheet), 1);
    QCOMPARE(sheet.lblExtRoll[0], slot1Roll);
    QCOMPARE(sheet.lblExtRoll[3], slot4Roll);
    QCOMPARE(sheet.lblExt[0], slot1);
    QCOMPARE(sheet.lblExt[3], slot4);
    QCOMPARE(random.remaining(), 0);
}

void TestWeaponGenerator::specialPurpose_data()
{
    QTest::addColumn<int>("intelligenceValue");
    QTest::addColumn<QList<float>>("script");
    QTest::addColumn<QString>("purposeRoll");
    QTest::addColumn<QString>("powerRoll");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("purposePower");

    QTest::newRow("no 100, no purpose") << 13 << d100({99, 12, 23, 50}) << "0"
                                        << "0"
                                        << ""
                                        << "";
    // The two raw draws follow the 100: 0.25 * 100 + 1 = 26 for the purpose and 0.5 * 100 + 1 = 51
    // for its power.
    QTest::newRow("100 draws purpose, then its power")
        << 13 << d100({99, 12, 23, 100}) + QList<float>{0.25f, 0.5f} << "26"
        << "51"
        << "Defeat fighters"
        << "Paralysis for 1d4 rounds";
    // 95 is drawn again as 100 and slot 4 rolls 100 too. Both are drawn before the purposes, so
    // the four raw values follow together, and the second pair, 76 and 13.5, overwrites 26 and 51.
    QTest::newRow("two 100s in one pass: the later draw stands")
        << 13 << d100({99, 12, 23, 95, 100, 100}) + QList<float>{0.25f, 0.5f, 0.75f, 0.125f} << "76"
        << "13.5"
        << "Defeat nonhuman monsters"
        << "Confusion for 2d6 rounds";
    QTest::newRow("a 100 of a thrown-away pass still gives a purpose")
        << 13 << d100({99, 99, 1, 100, 98}) + QList<float>{0.25f, 0.5f} + d100({99, 12, 23, 50}) << "26"
        << "51"
        << "Defeat fighters"
        << "Paralysis for 1d4 rounds";
    // Pass 2 rolls three plain abilities and no power, so the 100 in power slot 1 is still there
    // from pass 1 and draws a new pair, 1 and 1. The unchanged duplicate forces pass 3, where 50
    // replaces the 100.
    QTest::newRow("a 100 met again in the next pass draws again")
        << 13
        << d100({99, 99, 1, 100, 98}) + QList<float>{0.25f, 0.5f} + d100({1, 12, 23}) + QList<float>{0.0f, 0.0f} +
               d100({99, 12, 23, 50})
        << "1"
        << "1"
        << "Defeat/slay diametrically opposed alignment"
        << "Blindness for 2d6 rounds";
    // Power slot 2, where the 100 fell, is emptied for intelligence 12, yet the purpose it drew
    // stays.
    QTest::newRow("intelligence 12 keeps the purpose of a cleared slot")
        << 12 << d100({1, 99, 12, 100}) + QList<float>{0.25f, 0.5f} << "26"
        << "51"
        << "Defeat fighters"
        << "Paralysis for 1d4 rounds";
    // The smallest draw whose roll lies above 55 yet shows as "55", as every draw
    // up to about 55.000004 does: the tables read it as 55, which is not above 55.
    const float justAbove55 = [] {
        // Starts at about 55 and moves up one float at a time. The loop uses single precision like
        // the rolls, so it stops at the first draw whose roll is really above 55.
        float u = 0.54f;
        while (u * 100.0f + 1.0f <= 55.0f)
            u = std::nextafter(u, 1.0f);
        return u;
    }();
    QTest::newRow("a roll just above 55 counts as the 55 it shows")
        << 13 << d100({99, 12, 23, 100}) + QList<float>{justAbove55, justAbove55} << "55"
        << "55" << QString::fromUtf8(WeaponContent::kPurposes[5])
        << QString::fromUtf8(WeaponContent::kPurposePowers[5]);
    // 1 - 2^-24 is the largest float below 1. It gives about 100.99999, which seven significant
    // digits round up to 101, beyond the nominal range of 1 to 100.
    QTest::newRow("the largest draw reads 101")
        << 13 << d100({99, 12, 23, 100}) + QList<float>{1.0f - 1.0f / 16777216.0f, 0.0f} << "101"
        << "1"
        << "Other"
        << "Blindness for 2d6 rounds";
}

void TestWeaponGenerator::specialPurpose()
{
    QFETCH(int, intelligenceValue);
    QFETCH(QList<float>, script);
    QFETCH(QString, purposeRoll);
    QFETCH(QString, powerRoll);
    QFETCH(QString, purpose);
    QFETCH(QString, purposePower);

    ScriptedRandom random(script);
    WeaponSheet sheet = sheetWithIntelligence(intelligenceValue);
    WeaponGenerator::runPasses(sheet);
    // runPasses() leaves just the two rolls in the sheet; this separate step turns them into texts
    // and so has to come after it.
    WeaponGenerator::lookUpPurpose(sheet);
    // Compared as the text the user sees, so the rounding to seven digits is part of the check.
    QCOMPARE(FormatSingle(sheet.lblPurpRoll), purposeRoll);
    QCOMPARE(FormatSingle(sheet.lblPowRoll), powerRoll);
    QCOMPARE(sheet.lblPurp, purpose);
    QCOMPARE(sheet.lblPow, purposePower);
    QCOMPARE(random.remaining(), 0);
}

void TestWeaponGenerator::purposeRollKeepsSevenSignificantDigits()
{
    checkPurposeRollReadsBack();
}

void TestWeaponGenerator::reseedsOnceAfterTheResetBeforeTheFirstDraw()
{
    // Three draws for intelligence, alignment and languages, three for the one pass, then type and
    // enchantment.
    ScriptedRandom random(d100({50, 50, 50, 1, 12, 23, 50}) + QList<float>{0.5f});
    WeaponSheet sheet;
    WeaponGenerator::generate(sheet, true, true);
    QCOMPARE(random.reseeds(), 1);
    // The reseed has to come with no draw used yet; later, the first rolls would come from the old
    // sequence.
    QCOMPARE(random.reseedAtDraw(), QList<int>{0});
    QCOMPARE(random.remaining(), 0);
}

void TestWeaponGenerator::generateFillsTheSheetInOrder_data()
{
    QTest::addColumn<bool>("rollType");
    QTest::addColumn<bool>("rollPlus");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("plus");
    QTest::newRow("both boxes ticked") << true << true << "Long Sword"
                                       << "+2";
    QTest::newRow("type only") << true << false << "Long Sword"
                               << "";
    QTest::newRow("enchantment only") << false << true << ""
                                      << "+2";
    QTest::newRow("both unticked") << false << false << ""
                                   << "";
}

void TestWeaponGenerator::generateFillsTheSheetInOrder()
{
    QFETCH(bool, rollType);
    QFETCH(bool, rollPlus);
    QFETCH(QString, type);
    QFETCH(QString, plus);

    // Intelligence, alignment, languages, one pass, type, enchantment (w = 11).
    ScriptedRandom random(d100({35, 56, 100, 1, 12, 23, 31}) + QList<float>{0.5f});
    // The script is the same for all four rows and is used up in each, so type and enchantment are
    // drawn even when their box is unticked. Only the writing of the text depends on the box.
    WeaponSheet sheet;
    // The name belongs to the user; it is set before the generation and must still be there after
    // it.
    sheet.txtName = QStringLiteral("Brand");
    QCOMPARE(WeaponGenerator::generate(sheet, rollType, rollPlus), 1);
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(sheet.lblIntRoll, 35.0);
    QCOMPARE(sheet.intelligence, 13);
    QCOMPARE(sheet.lblInt(), intelligence(13));
    QCOMPARE(sheet.lblCom, QStringLiteral("Communication Empathy"));
    QCOMPARE(sheet.lblAlignRoll, 56.0);
    QCOMPARE(sheet.lblAlign, QStringLiteral("Alignment Lawful Neutral"));
    QCOMPARE(sheet.lblLangRoll, 100.0);
    QCOMPARE(sheet.lblLang, QStringLiteral("# of languages:  6"));
    QCOMPARE(texts(sheet.lblPri), (QStringList{ability(1), ability(2), ability(3), "4"_q, "5"_q, "6"_q}));
    QCOMPARE(texts(sheet.lblExt), kEmptyPowers);
    QCOMPARE(sheet.lblPurpRoll, 0.0f);
    QCOMPARE(sheet.lblPurp, QString());
    QCOMPARE(sheet.lblPow, QString());
    QCOMPARE(sheet.lblType, type);
    QCOMPARE(sheet.lblPlus, plus);
    QCOMPARE(sheet.txtName, QStringLiteral("Brand"));
}

void TestWeaponGenerator::enchantmentIsTestedUnrounded_data()
{
    QTest::addColumn<float>("draw");
    // The roll is w = draw * 20 + 1, which runs from 1 to just below 21. 0.05 gives exactly 2 and
    // "-1", while 0.0500001 gives about 2.000002 and must already be "+1"; rounding w first would
    // lose that step.
    QTest::addColumn<QString>("plus");
    QTest::newRow("w = 1") << 0.0f << "-1";
    QTest::newRow("w exactly 2") << 0.05f << "-1";
    QTest::newRow("w just above 2") << 0.0500001f << "+1";
    QTest::newRow("w = 10") << 0.45f << "+1";
    QTest::newRow("w exactly 19") << 0.9f << "+4";
    QTest::newRow("w just above 19") << 0.9000001f << "+5";
    QTest::newRow("largest w") << 1.0f - 1.0f / 16777216.0f << "+5";
}

void TestWeaponGenerator::enchantmentIsTestedUnrounded()
{
    QFETCH(float, draw);
    QFETCH(QString, plus);
    // The first seven draws take the generation up to the type, which is drawn although its box is
    // unticked here. The value under test is the eighth.
    ScriptedRandom random(d100({50, 50, 50, 1, 12, 23, 50}) + QList<float>{draw});
    WeaponSheet sheet;
    WeaponGenerator::generate(sheet, false, true);
    QCOMPARE(sheet.lblPlus, plus);
}

void TestWeaponGenerator::intelligence17DrawsOneMorePower()
{
    // The first 98 gives intelligence 17, so after the primary rolls 1, 12 and 23 comes one more
    // roll, 10, for power slot 6. The last 1 is the type, and 0.0 gives w = 1.
    ScriptedRandom random(d100({98, 1, 1, 1, 12, 23, 10, 1}) + QList<float>{0.0f});
    WeaponSheet sheet;
    WeaponGenerator::generate(sheet, true, true);
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(sheet.intelligence, 17);
    QCOMPARE(sheet.lblCom, QStringLiteral("Communication Speech and Telepathy"));
    QCOMPARE(sheet.lblAlign, QStringLiteral("Alignment Chaotic Good"));
    QCOMPARE(sheet.lblLang, QStringLiteral("# of languages:  1"));
    QCOMPARE(sheet.lblExt[5], power(2));
    QCOMPARE(sheet.lblType, QStringLiteral("Two-Handed Sword"));
    QCOMPARE(sheet.lblPlus, QStringLiteral("-1"));
}

void TestWeaponGenerator::resetLeavesPowerSlots5And6ToClose()
{
    WeaponSheet sheet;
    // Each slot gets its own letter, so a slot that the reset leaves alone can be told from one it
    // fills.
    sheet.lblPri = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                    QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    sheet.lblPriRoll.fill(7);
    sheet.lblExt = sheet.lblPri;
    sheet.lblExtRoll.fill(8);
    sheet.lblPurp = QStringLiteral("Other");
    sheet.lblPurpRoll = 99;
    sheet.lblType = QStringLiteral("Scimitar");

    // Two copies of the same sheet show how the resets differ. The one before a generation clears
    // the purpose but keeps power slots 5 and 6; resetSlots() clears all slots and keeps the
    // purpose.
    WeaponSheet reset = sheet;
    WeaponGenerator::resetForGeneration(reset);
    QCOMPARE(texts(reset.lblPri), kEmptyPowers);
    QCOMPARE(rolls(reset.lblPriRoll), kNoRolls);
    QCOMPARE(texts(reset.lblExt), (QStringList{"1"_q, "2"_q, "3"_q, "4"_q, "e"_q, "f"_q}));
    QCOMPARE(rolls(reset.lblExtRoll), rolls({0, 0, 0, 0, 8, 8}));
    QCOMPARE(reset.lblPurp, QString());
    QCOMPARE(reset.lblPurpRoll, 0.0f);
    QCOMPARE(reset.lblType, QStringLiteral("Scimitar"));

    WeaponSheet closed = sheet;
    WeaponGenerator::resetSlots(closed);
    QCOMPARE(texts(closed.lblPri), kEmptyPowers);
    QCOMPARE(rolls(closed.lblPriRoll), kNoRolls);
    QCOMPARE(texts(closed.lblExt), kEmptyPowers);
    QCOMPARE(rolls(closed.lblExtRoll), kNoRolls);
    QCOMPARE(closed.lblPurp, QStringLiteral("Other"));
    QCOMPARE(closed.lblPurpRoll, 99.0f);
}

void TestWeaponGenerator::manyRealGenerationsKeepTheInvariants()
{
    // Placeholders differ from slot to slot, so a group without repeats has as many distinct texts
    // as slots, filled or not.
    const auto noDuplicates = [](const WeaponSheet::Slots& group) {
        return QSet<QString>(group.begin(), group.end()).size() == qsizetype(group.size());
    };
    // 0 stands for a slot that was not rolled; a real roll is a whole number from 1 to 100.
    const auto isRoll = [](double value) {
        return value == 0 || (value >= 1 && value <= 100 && value == static_cast<int>(value));
    };

    // One sheet is used for all rounds, so anything a generation fails to clear shows up in a
    // later one. No script is set, and the draws are real random numbers.
    WeaponSheet sheet;
    int withPurpose = 0;
    int intelligence12 = 0;
    for (int i = 0; i < 20000; ++i) {
        sheet.txtName = QStringLiteral("Blade %1").arg(i);
        const int passes = WeaponGenerator::generate(sheet, true, true);
        QVERIFY(passes >= 1);
        QVERIFY2(noDuplicates(sheet.lblPri), qPrintable(texts(sheet.lblPri).join(QLatin1Char('|'))));
        QVERIFY2(noDuplicates(sheet.lblExt), qPrintable(texts(sheet.lblExt).join(QLatin1Char('|'))));
        QVERIFY(sheet.intelligence >= 12 && sheet.intelligence <= 17);
        for (int k = 0; k < WeaponSheet::kSlots; ++k) {
            QVERIFY(isRoll(sheet.lblPriRoll[static_cast<std::size_t>(k)]));
            QVERIFY(isRoll(sheet.lblExtRoll[static_cast<std::size_t>(k)]));
        }
        if (sheet.intelligence == 12) {
            ++intelligence12;
            // The indexes count from 0, so these are slots 2, 3, 5 and 6; slots 1 and 4 may stay
            // filled.
            for (const int k : {1, 2, 4, 5}) {
                QCOMPARE(sheet.lblPri[static_cast<std::size_t>(k)], WeaponSheet::placeholder(k));
                QCOMPARE(sheet.lblExt[static_cast<std::size_t>(k)], WeaponSheet::placeholder(k));
            }
        }
        // Purpose, power and both rolls are there together or not at all. A drawn roll is at least
        // 1, so 0 can mean that none was drawn.
        QCOMPARE(sheet.lblPurp.isEmpty(), sheet.lblPow.isEmpty());
        QCOMPARE(sheet.lblPurpRoll == 0, sheet.lblPowRoll == 0);
        QCOMPARE(sheet.lblPurp.isEmpty(), sheet.lblPurpRoll == 0);
        if (!sheet.lblPurp.isEmpty())
            ++withPurpose;
        QVERIFY(!sheet.lblType.isEmpty());
        QVERIFY(!sheet.lblPlus.isEmpty());

        int filled = 0;
        for (int k = 0; k < WeaponSheet::kSlots; ++k) {
            // Each comparison adds 1 for a filled slot and 0 for a placeholder.
            filled += sheet.lblPri[static_cast<std::size_t>(k)] != WeaponSheet::placeholder(k);
            filled += sheet.lblExt[static_cast<std::size_t>(k)] != WeaponSheet::placeholder(k);
        }
        const QString report = WeaponReport::buildReport(sheet);
        QVERIFY(!report.contains(QLatin1Char('\r')));
        const QStringList lines = report.split(QLatin1Char('\n'));
        // Sixteen lines are fixed: ten up to the primary heading, a blank, the powers heading, a
        // blank, the purpose heading and its two lines, which stay even when empty. Each filled
        // slot adds one line.
        QCOMPARE(lines.size(), 16 + filled);
        QCOMPARE(lines[0], QStringLiteral("Name:  Blade %1").arg(i));
        QCOMPARE(lines[4], intelligence(sheet.intelligence));
        QCOMPARE(lines[9], QStringLiteral("PRIMARY ABILITIES:"));
        QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("SPECIAL PURPOSE:"));
        QCOMPARE(lines.at(lines.size() - 2), sheet.lblPurp);
        QCOMPARE(lines.last(), sheet.lblPow);
        QVERIFY(lines.contains(QStringLiteral("EXTRODINARY POWERS:")));
        // Covers the lines between the primary heading and the purpose heading. One that is only a
        // number would be the placeholder of an empty slot that got into the report.
        for (qsizetype l = 10; l < lines.size() - 3; ++l) {
            bool digitOnly = false;
            lines[l].toInt(&digitOnly);
            QVERIFY2(!digitOnly, qPrintable(lines[l]));
        }
        // Empties power slots 5 and 6, which the reset inside generate() leaves alone. Without
        // this call a power of one blade could turn up on the next.
        WeaponGenerator::resetSlots(sheet);
    }
    // Both rare branches were reached, so the checks above were exercised on them.
    QVERIFY(withPurpose > 0);
    QVERIFY(intelligence12 > 0);
}

void TestWeaponGenerator::inGerman()
{
    // The work happens in a child process, since the locale has to be set before the program
    // starts; this test takes over its result.
    LocaleChild::verifyPassesInGerman();
}

void TestWeaponGeneratorInGerman::initTestCase()
{
    // Stops early if the child did not get the German locale, for instance because the system has
    // none installed.
    LocaleChild::verifyGermanLocale();
}

void TestWeaponGeneratorInGerman::purposeRollReadsBackWithItsFraction()
{
    // Makes sure the comma is in use; with a point, the check below would just repeat the run in
    // the C locale.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    checkPurposeRollReadsBack();
}

// Both classes share one program, which serves as the parent and, under the German locale, as the
// child.
WYRMHOLD_TEST_LOCALE_CHILD_MAIN(TestWeaponGenerator, TestWeaponGeneratorInGerman)
#include "tst_weapongenerator.moc"
