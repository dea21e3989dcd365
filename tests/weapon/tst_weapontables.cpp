// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponContent.h"
#include "weapon/WeaponTables.h"

#include "app/Conversions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace WeaponTables;

// Checks the lookup tables that turn rolls into weapon properties, mostly at the edges where one
// row gives way to the next. A row applies to values strictly above its threshold, up to and
// including the next row's threshold, and a value below every row leaves the caller's present
// content in place. The content texts themselves are checked for form, and replacement texts are
// installed through a function shared by all lookups, so the test that sets them also clears them
// before the others run.
class TestWeaponTables : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first test and fixes the default locale, so the machine's own number format
    // has no influence through default-constructed QLocale objects.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void houseTextsInPlaceOfEntries();

    void rangeTables_data();
    void rangeTables();
    void valueBelowEveryThresholdKeepsTheField_data();
    void valueBelowEveryThresholdKeepsTheField();
    void communication_data();
    void communication();
    void primaryRows_data();
    void primaryRows();
    void partnerAbilities_data();
    void partnerAbilities();
    void powers_data();
    void powers();
    void purposeFromRollText_data();
    void purposeFromRollText();
    void contentTextsAreDistinctSingleLinesWithoutBareDigits();
    void contentUnits();
};

// Each row pairs a table name with a value and the text expected from it. Neighbouring values such
// as 34 and 35 pin the point where the text changes.
void TestWeaponTables::rangeTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Shortens the rows: the plain literals are converted to QString here, so they match the
    // column types declared above. QFETCH needs exactly those types.
    const auto row = [](const char* name, const char* table, double value, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(table) << value << QString::fromUtf8(expected);
    };
    row("intelligence 1", "intelligence", 1, "Intelligence:  12");
    row("intelligence 34", "intelligence", 34, "Intelligence:  12");
    row("intelligence 35", "intelligence", 35, "Intelligence:  13");
    row("intelligence 60/61", "intelligence", 61, "Intelligence:  14");
    row("intelligence 79", "intelligence", 79, "Intelligence:  14");
    row("intelligence 80", "intelligence", 80, "Intelligence:  15");
    row("intelligence 97", "intelligence", 97, "Intelligence:  16");
    row("intelligence 98", "intelligence", 98, "Intelligence:  17");
    row("intelligence 100", "intelligence", 100, "Intelligence:  17");

    // The alignment ranges differ in width: 5 still gives Chaotic Good and 6 already gives Chaotic
    // Neutral, while Lawful Good reaches up to 55.
    row("alignment 5", "alignment", 5, "Alignment Chaotic Good");
    row("alignment 6", "alignment", 6, "Alignment Chaotic Neutral");
    row("alignment 20", "alignment", 20, "Alignment Chaotic Evil");
    row("alignment 25", "alignment", 25, "Alignment Neutral Evil");
    row("alignment 30", "alignment", 30, "Alignment Lawful Evil");
    row("alignment 55", "alignment", 55, "Alignment Lawful Good");
    row("alignment 56", "alignment", 56, "Alignment Lawful Neutral");
    row("alignment 80", "alignment", 80, "Alignment Neutral (absolute)");
    row("alignment 81", "alignment", 81, "Alignment Neutral Good");

    row("languages 40", "languages", 40, "# of languages:  1");
    row("languages 41", "languages", 41, "# of languages:  2");
    row("languages 95", "languages", 95, "# of languages:  4");
    row("languages 99", "languages", 99, "# of languages:  5");
    // The top value has a row of its own: 99 still gives five languages, 100 gives six.
    row("languages 100", "languages", 100, "# of languages:  6");

    row("type 1", "type", 1, "Two-Handed Sword");
    row("type 2", "type", 2, "Bastard Sword");
    row("type 10", "type", 10, "Short Sword");
    row("type 20", "type", 20, "Broad Sword");
    row("type 30", "type", 30, "Scimitar");
    row("type 31", "type", 31, "Long Sword");

    row("enchantment 1", "enchantment", 1, "-1");
    // Values here may have fractions, so the edge is tested from both sides: exactly 2 stays on
    // "-1", and 2.0000002 is already above the threshold and gives "+1".
    row("enchantment exactly 2", "enchantment", 2, "-1");
    row("enchantment just above 2", "enchantment", 2.0000002, "+1");
    row("enchantment 10", "enchantment", 10, "+1");
    row("enchantment 14", "enchantment", 14, "+2");
    row("enchantment 17", "enchantment", 17, "+3");
    row("enchantment exactly 19", "enchantment", 19, "+4");
    row("enchantment just above 19", "enchantment", 19.000002, "+5");
    // Values past 20 stay on the last row, because nothing bounds it from above.
    row("enchantment 20.99", "enchantment", 20.99, "+5");
}

void TestWeaponTables::rangeTables()
{
    QFETCH(QString, table);
    QFETCH(double, value);
    QFETCH(QString, expected);

    // This table yields a number, not a text, so it takes its own path: the number is looked up
    // first and then turned into its label. The early return keeps it away from the text tables
    // below.
    if (table == QLatin1String("intelligence")) {
        QCOMPARE(intelligenceText(intelligenceFor(value, 0)), expected);
        return;
    }
    // A span lets tables of different lengths share one variable without copying their rows.
    std::span<const TextRow> rows;
    // The names must match those in the data rows. Whatever is not named here is looked up in
    // kEnchantment, so a further table needs its own branch.
    if (table == QLatin1String("alignment"))
        rows = kAlignment;
    else if (table == QLatin1String("languages"))
        rows = kLanguages;
    else if (table == QLatin1String("type"))
        rows = kSwordType;
    else
        rows = kEnchantment;
    // The last argument comes back when no row applies. "unchanged" is no table text, so a missed
    // lookup shows up clearly in the failure message.
    QCOMPARE(lookUpText(rows, value, QStringLiteral("unchanged")), expected);
}

void TestWeaponTables::valueBelowEveryThresholdKeepsTheField_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -5.0;
}

// The last argument of each lookup stands for what the field holds now, and must come back
// untouched. Zero belongs to this case as well, because the first row needs a value above its
// threshold: a roll of 0 finds no row, a roll of 1 finds the first.
void TestWeaponTables::valueBelowEveryThresholdKeepsTheField()
{
    QFETCH(double, value);
    const QString kept = QStringLiteral("kept");
    QCOMPARE(intelligenceFor(value, 0), 0);
    // "4" and "1" are the numbers that mark unfilled slots, so a slot without a result stays
    // recognisable as unfilled.
    QCOMPARE(partnerAbilityFor(value, QStringLiteral("4")), QStringLiteral("4"));
    QCOMPARE(powerFor(value, true, QStringLiteral("1")), QStringLiteral("1"));
    QCOMPARE(purposeFor(value, QString()), QString());
    QCOMPARE(purposePowerFor(value, QString()), QString());
}

// Covers each intelligence from 12 to 17, the results the intelligence table gives, and one value
// on either side. Unlike the roll tables, a value beyond the end does not fall into the last row:
// 18 keeps the text passed in, just as 0 does.
void TestWeaponTables::communication_data()
{
    QTest::addColumn<int>("intelligence");
    QTest::addColumn<QString>("expected");
    QTest::newRow("12") << 12 << "Communication Semi - empathy";
    QTest::newRow("13") << 13 << "Communication Empathy";
    QTest::newRow("14") << 14 << "Communication Speech";
    QTest::newRow("15") << 15 << "Communication Speech";
    QTest::newRow("16") << 16 << "Communication Speech";
    QTest::newRow("17") << 17 << "Communication Speech and Telepathy";
    QTest::newRow("not rolled") << 0 << "Communication";
    QTest::newRow("outside the table") << 18 << "Communication";
}

void TestWeaponTables::communication()
{
    QFETCH(int, intelligence);
    QFETCH(QString, expected);
    QCOMPARE(communicationFor(intelligence, QStringLiteral("Communication")), expected);
}

void TestWeaponTables::primaryRows_data()
{
    QTest::addColumn<double>("roll");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("entry");
    // Row names count entries from 1, the index counts from 0: "77 is entry 7" expects index 6.
    const auto entry = [](const char* name, double roll, int index) {
        QTest::newRow(name) << roll << int(PrimaryKind::Entry) << index;
    };
    entry("1 is entry 1", 1, 0);
    entry("11 is entry 1", 11, 0);
    entry("12 is entry 2", 12, 1);
    entry("77 is entry 7", 77, 6);
    entry("78 is entry 8", 78, 7);
    entry("87 is entry 9", 87, 8);
    entry("88 is entry 10", 88, 9);
    entry("92 is entry 10", 92, 9);
    // From 93 on, the row names an action instead of an ability. The 0 merely fills the column, as
    // the entry is compared for PrimaryKind::Entry alone.
    QTest::newRow("93 rolls twice") << 93.0 << int(PrimaryKind::RollTwice) << 0;
    QTest::newRow("98 rolls twice") << 98.0 << int(PrimaryKind::RollTwice) << 0;
    QTest::newRow("99 is a power") << 99.0 << int(PrimaryKind::Power) << 0;
    QTest::newRow("100 is a power") << 100.0 << int(PrimaryKind::Power) << 0;
}

void TestWeaponTables::primaryRows()
{
    QFETCH(double, roll);
    QFETCH(int, kind);
    QFETCH(int, entry);
    // Reads the row itself and not a text, because the caller has to tell an ability from a second
    // roll or a power.
    const PrimaryRow* row = lastRowAbove(std::span<const PrimaryRow>(kPrimary), roll);
    // The lookup gives a null pointer when no row applies, so this must come before the first use
    // of row.
    QVERIFY(row);
    QCOMPARE(int(row->kind), kind);
    if (row->kind == PrimaryKind::Entry)
        QCOMPARE(row->entry, entry);
}

// Partner slots have thresholds of their own. Rolls of 93 and 99, which mean "roll twice" and
// "power" in the primary table, stay on the tenth ability here, so a partner roll ends in an
// ability and starts no further roll.
void TestWeaponTables::partnerAbilities_data()
{
    QTest::addColumn<double>("roll");
    QTest::addColumn<int>("entry");
    QTest::newRow("1") << 1.0 << 0;
    QTest::newRow("87") << 87.0 << 8;
    QTest::newRow("88") << 88.0 << 9;
    QTest::newRow("93") << 93.0 << 9;
    QTest::newRow("99") << 99.0 << 9;
    QTest::newRow("100") << 100.0 << 9;
}

void TestWeaponTables::partnerAbilities()
{
    QFETCH(double, roll);
    QFETCH(int, entry);
    // The fallback "4" is no ability text, so a roll that finds no row cannot pass by accident.
    QCOMPARE(partnerAbilityFor(roll, QStringLiteral("4")),
             QString::fromUtf8(WeaponContent::kPrimaryAbilities[static_cast<std::size_t>(entry)]));
}

void TestWeaponTables::powers_data()
{
    QTest::addColumn<double>("roll");
    QTest::addColumn<bool>("firstThree");
    QTest::addColumn<QString>("expected");
    // Rows that use this follow a change of wording in WeaponContent. Rows with a literal text pin
    // the wording as well as the position.
    const auto power = [](int index) {
        return QString::fromUtf8(WeaponContent::kPowers[static_cast<std::size_t>(index)]);
    };
    QTest::newRow("7 is entry 1") << 7.0 << true << power(0);
    QTest::newRow("8 is entry 2") << 8.0 << true << power(1);
    QTest::newRow("34 is entry 5") << 34.0 << true << power(4);
    QTest::newRow("35 is entry 6") << 35.0 << true << QStringLiteral("Fly, 120 feet/turn - 1 hour/day");
    QTest::newRow("42 is entry 7") << 42.0 << false << QStringLiteral("Heal - 1 time/day");
    QTest::newRow("81 is entry 12") << 81.0 << true << QStringLiteral("Telepathy, 60 yards range - 2 times per day");
    QTest::newRow("88 is entry 13") << 88.0 << true << power(12);
    QTest::newRow("89 is entry 14") << 89.0 << true
                                    << QStringLiteral("X-ray vision, 40 yards range - 2 times/day, 1 turn per use");
    QTest::newRow("97 is entry 14") << 97.0 << false << power(13);
    // From 98 on the slot decides: the first three slots offer a choice of power, the other three
    // a choice of ability. Below that, the flag makes no difference to the entries tested, as 97
    // with false still gives entry 14.
    QTest::newRow("98 in slots 1-3") << 98.0 << true << QStringLiteral("Player may chose one power");
    QTest::newRow("100 in slots 1-3") << 100.0 << true << QStringLiteral("Player may chose one power");
    QTest::newRow("98 in slots 4-6") << 98.0 << false << QStringLiteral("Player may chose one ability");
    QTest::newRow("100 in slots 4-6") << 100.0 << false << QStringLiteral("Player may chose one ability");
}

void TestWeaponTables::powers()
{
    QFETCH(double, roll);
    QFETCH(bool, firstThree);
    QFETCH(QString, expected);
    QCOMPARE(powerFor(roll, firstThree, QStringLiteral("1")), expected);
}

// The rolls are given as text and parsed in the test, which covers the way from a displayed roll
// to its result. Purpose and power are two separate lookups with different thresholds, so one row
// can test an edge in each.
void TestWeaponTables::purposeFromRollText_data()
{
    QTest::addColumn<QString>("purposeRoll");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("powerRoll");
    QTest::addColumn<QString>("power");
    QTest::newRow("1 and 1") << "1"
                             << "Defeat/slay diametrically opposed alignment"
                             << "1"
                             << "Blindness for 2d6 rounds";
    QTest::newRow("10 and 10") << "10"
                               << "Defeat/slay diametrically opposed alignment"
                               << "10"
                               << "Blindness for 2d6 rounds";
    // The smallest step past a threshold must survive parsing: "10" stays on the first row,
    // "10.00001" moves both lookups to the second.
    QTest::newRow("just above 10") << "10.00001"
                                   << "Defeat priests (of particular type)"
                                   << "10.00001"
                                   << "Confusion for 2d6 rounds";
    QTest::newRow("50 and 40.5") << "50"
                                 << "Defeat thiefs"
                                 << "40.5" << QString::fromUtf8(WeaponContent::kPurposePowers[4]);
    QTest::newRow("55 and 55") << "55"
                               << "Defeat bards"
                               << "55"
                               << "Paralysis for 1d4 rounds";
    QTest::newRow("55.5 and 55.00001") << "55.5"
                                       << "Overthrow law and/or chaos"
                                       << "55.00001" << QString::fromUtf8(WeaponContent::kPurposePowers[6]);
    // 95 is the last value before "Other", and 30 the last before "Fear for 1d4 rounds". The next
    // row steps just over both edges.
    QTest::newRow("95 and 30") << "95"
                               << "Defeat nonhuman monsters"
                               << "30"
                               << "Disintigrate";
    QTest::newRow("95.00001 and 30.1") << "95.00001"
                                       << "Other"
                                       << "30.1"
                                       << "Fear for 1d4 rounds";
    // A roll above 100 still finds the last row of both tables.
    QTest::newRow("101 and 101") << "101"
                                 << "Other"
                                 << "101" << QString::fromUtf8(WeaponContent::kPurposePowers[6]);
    // 0 lies below every row, so both lookups return the empty text they were given.
    QTest::newRow("none drawn") << "0"
                                << ""
                                << "0"
                                << "";
}

void TestWeaponTables::purposeFromRollText()
{
    QFETCH(QString, purposeRoll);
    QFETCH(QString, purpose);
    QFETCH(QString, powerRoll);
    QFETCH(QString, power);
    QCOMPARE(purposeFor(ParseReal(purposeRoll), QString()), purpose);
    QCOMPARE(purposePowerFor(ParseReal(powerRoll), QString()), power);
}

void TestWeaponTables::contentTextsAreDistinctSingleLinesWithoutBareDigits()
{
    // The parameter is generic so that the content arrays and the vector built below can share the
    // checks. QVERIFY2 returns from the lambda alone, so after a failure in one group the
    // following groups are still checked.
    const auto check = [](const char* group, auto texts) {
        QSet<QString> seen;
        for (const char* raw : texts) {
            const QString text = QString::fromUtf8(raw);
            QVERIFY2(!text.isEmpty(), group);
            // The report gives each text one line, so a break inside a text would look like two
            // entries.
            QVERIFY2(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')), qPrintable(text));
            bool bareNumber = false;
            text.toInt(&bareNumber);
            // A text that reads as a whole number could be mistaken for the number of an unfilled
            // slot, such as "3", and would then vanish from the report.
            QVERIFY2(!bareNumber, qPrintable(text));
            QVERIFY2(!seen.contains(text), qPrintable(text));
            seen.insert(text);
        }
    };
    check("primary abilities", WeaponContent::kPrimaryAbilities);
    // The two choice texts are stored apart from the powers but can land in the same slots, so
    // they join the list and must differ from the powers and from each other.
    std::vector<const char*> powers(WeaponContent::kPowers.begin(), WeaponContent::kPowers.end());
    powers.push_back(WeaponContent::kPlayerChoosesPower);
    powers.push_back(WeaponContent::kPlayerChoosesAbility);
    check("powers", powers);
    check("purposes", WeaponContent::kPurposes);
    check("purpose powers", WeaponContent::kPurposePowers);
}

void TestWeaponTables::contentUnits()
{
    // Abilities measure in feet, powers in yards, and every power states its uses per day.
    const QRegularExpression radius(QStringLiteral("^(Detect|Locate) .+ in a \\d+-foot radius$"));
    for (const char* raw : WeaponContent::kPrimaryAbilities)
        QVERIFY2(QString::fromUtf8(raw).contains(radius), raw);
    const QRegularExpression feet(QStringLiteral("\\b(foot|feet)\\b"));
    // Accepts both spellings in use, " - 1 hour/day" and " - 2 times per day". It is not anchored,
    // so a text may go on after it, as in "2 times/day, 1 turn per use".
    const QRegularExpression perDay(QStringLiteral(" - \\d+ (times?|hours?)( per |/)day"));
    for (const char* raw : WeaponContent::kPowers) {
        const QString text = QString::fromUtf8(raw);
        // This one text gives a speed in feet per turn, so it is exempt from the ban on feet. It
        // must still state its use per day.
        if (text != QStringLiteral("Fly, 120 feet/turn - 1 hour/day"))
            QVERIFY2(!text.contains(feet), raw);
        QVERIFY2(text.contains(perDay), raw);
    }
}

void TestWeaponTables::houseTextsInPlaceOfEntries()
{
    // The third primary ability and the second purpose in the game master's words.
    setHouseTexts([](TextTable table, int entry) {
        if (table == TextTable::PrimaryAbilities && entry == 2)
            return QStringLiteral("Smell a troll at fifty paces");
        if (table == TextTable::Purposes && entry == 1)
            return QStringLiteral("Defeat tax collectors");
        if (table == TextTable::Alignments && entry == 5)
            return QStringLiteral("Alignment Lawful Good, and says so");
        return QString();
    });
    QCOMPARE(primaryAbility(2), QStringLiteral("Smell a troll at fifty paces"));
    // The partner slots read the same texts by their own thresholds.
    QCOMPARE(partnerAbilityFor(25, QString()), QStringLiteral("Smell a troll at fifty paces"));
    // 15 lies above the first purpose's limit of 10 and so reaches entry 1, the replaced one.
    QCOMPARE(purposeFor(15, QString()), QStringLiteral("Defeat tax collectors"));
    // 40 lies between Lawful Evil, which still holds at 30, and the upper end of Lawful Good at
    // 55, so it reaches entry 5.
    QCOMPARE(lookUpText(kAlignment, 40, QString()), QStringLiteral("Alignment Lawful Good, and says so"));
    // The other tables read by thresholds keep their texts.
    QCOMPARE(lookUpText(kLanguages, 50, QString()), QStringLiteral("# of languages:  2"));
    // The neighbour of a replaced entry shows that the replacement goes by entry and not by table.
    QCOMPARE(primaryAbility(3), QString::fromUtf8(WeaponContent::kPrimaryAbilities[3]));
    QCOMPARE(powerFor(99, true, QString()), QString::fromUtf8(WeaponContent::kPlayerChoosesPower));
    // A text counts as a house text by its present wording. The built-in text it replaces does
    // not, even though it belongs to the same entry.
    QVERIFY(isHouseText(QStringLiteral("Defeat tax collectors")));
    QVERIFY(!isHouseText(QString::fromUtf8(WeaponContent::kPurposes[1])));
    // The function is shared state that outlives this test. Without the reset, the tests that
    // follow would read the replaced texts.
    setHouseTexts({});
    // After the reset both the lookup and isHouseText are back to the built-in state, so no
    // replaced text is remembered.
    QCOMPARE(primaryAbility(2), QString::fromUtf8(WeaponContent::kPrimaryAbilities[2]));
    QVERIFY(!isHouseText(QStringLiteral("Defeat tax collectors")));
}

QTEST_GUILESS_MAIN(TestWeaponTables)
#include "tst_weapontables.moc"
