// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/CriticalHit.h"
#include "critical/CriticalSummary.h"
#include "critical/EffectGrading.h"
#include "critical/EffectTables.h"
#include "critical/EffectTexts.h"
#include "critical/GuideTerms.h"
#include "critical/TailHit.h"

#include "ScriptedRandom.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>
#include <compare>
#include <map>
#include <set>
#include <vector>

using namespace EffectGrading;

namespace {
// Table numbering depends on this order. wholeTable() meets the cells in the order of this list
// and kTargets and expects each new entry to carry the next free number, so changing either list
// changes the expected numbers.
constexpr std::array kWeapons = {WeaponType::Slashing, WeaponType::Piercing, WeaponType::Blunt};
constexpr std::array kTargets = {TargetKind::Humanoid, TargetKind::Animal, TargetKind::Monster};

// Compared letter for letter with the end of the top-band texts, and wholeTable() and
// guideDefinesEveryTerm() search for the same spelling. The texts, this constant and those
// searches have to change together.
const QString kTriple = QStringLiteral("with tripple damage dice");

// One table of the effect lookup as the players see it: the first location of
// its region and the lowest severity of each of its bands.
struct Table
{
    WeaponType weapon;
    TargetKind target;
    // Only the first location is kept, because the locations of one region share their entries.
    // wholeTable() checks that for locations 2 to 4, 7 and 9, and goldenGrids() for every location
    // in a row's span.
    Integer location;
    QString name;
    // Ascending, and starting at 1. The end of a band is not stored: it follows from the start of
    // the next one, as bandHighest() works out.
    QList<Integer> bandLowest;
};

// The first letter of a table name. The names have to match the first column of grids.tsv, where
// goldenGrids() looks them up. The last enumerator leaves the switch for the final return, so
// every path gives a value without a default case.
QString weaponLetter(WeaponType weapon)
{
    switch (weapon) {
    case WeaponType::Slashing:
        return QStringLiteral("S");
    case WeaponType::Piercing:
        return QStringLiteral("P");
    case WeaponType::Blunt:
        break;
    }
    return QStringLiteral("B");
}

QString targetLetter(TargetKind target)
{
    switch (target) {
    case TargetKind::Humanoid:
        return QStringLiteral("H");
    case TargetKind::Animal:
        return QStringLiteral("A");
    case TargetKind::Monster:
        break;
    }
    return QStringLiteral("M");
}

// Every table in reading order: weapon types, target kinds, regions by location.
std::vector<Table> allTables()
{
    // Lowest severities of the bands. In the standard layout 1 stands for 1 to 3, 4 to 12 are
    // bands of one severity, and 13 runs to 16. A tail has 1 to 5, 6, 7 to 8, 9 to 10, 11, 12 and
    // 13 to 16. Each weapon type thus has 55 humanoid cells and 51 for each of the other two
    // kinds, 157 in all; three weapon types give the 471 that wholeTable() expects.
    const QList<Integer> standard = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const QList<Integer> tail = {1, 6, 7, 9, 11, 12, 13};
    std::vector<Table> tables;
    for (WeaponType weapon : kWeapons) {
        for (TargetKind target : kTargets) {
            const bool humanoid = target == TargetKind::Humanoid;
            // The order follows the locations, so an index into this list also picks the right
            // number from firstLocation. Humanoids have an arm and no tail; the other two kinds
            // have a tail at 5, which moves the abdomen to 6 and the torso to 8.
            const QStringList regions =
                humanoid ? QStringList{QStringLiteral("LEG"), QStringLiteral("ABD"), QStringLiteral("TOR"),
                                       QStringLiteral("ARM"), QStringLiteral("HEAD")}
                         : QStringList{QStringLiteral("LEG"), QStringLiteral("TAIL"), QStringLiteral("ABD"),
                                       QStringLiteral("TOR"), QStringLiteral("HEAD")};
            // One list serves both layouts, since the regions change at the same locations. Index
            // 1, for example, is location 5: the abdomen of a humanoid, the tail of an animal or
            // monster.
            const std::array<Integer, 5> firstLocation = {1, 5, 6, 8, 10};
            for (int i = 0; i < 5; ++i) {
                const bool isTail = regions.at(i) == QStringLiteral("TAIL");
                // The name joins both letters, a hyphen and the region, as in "SH-LEG". Callers
                // append the lowest severity of a band to name a single cell, so "SH-LEG7" is the
                // band that starts at 7.
                tables.push_back({weapon, target, firstLocation[static_cast<std::size_t>(i)],
                                  weaponLetter(weapon) + targetLetter(target) + QLatin1Char('-') + regions.at(i),
                                  isTail ? tail : standard});
            }
        }
    }
    return tables;
}

// The last severity of band `band` in a table (16 for the open top band).
Integer bandHighest(const Table& table, qsizetype band)
{
    // A band ends one below the start of the next. For a tail, band 2 starts at 7 and band 3 at 9,
    // so band 2 ends at 8. The last band has no successor and takes 16, the highest severity a
    // roll can give.
    return band + 1 < table.bandLowest.size() ? static_cast<Integer>(table.bandLowest.at(band + 1) - 1) : Integer{16};
}

// One band of one table, kept under the entry it shows. The tests collect cells by entry to see
// where a text is used, and need the weapon type and group to check which tables may share it.
struct Cell
{
    QString name;
    WeaponType weapon;
    QString group; // weapon and target letters
};

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot once for each row
// that the slot of the same name with _data adds. A test needs its declaration here to run at all.
// House texts are the one setting a test changes for the whole process, so that test must put it
// back before the later slots read the tables.
class TestCriticalRules : public QObject
{
    Q_OBJECT

private slots:
    void summaryKeepsEachItemOnOneLine();
    void bandsOfEveryTable();
    void milderClausesNamed_data();
    void milderClausesNamed();
    void houseTextsInPlaceOfTheirBands();
    void areaHit_data();
    void areaHit();
    void hitLocationRoll_data();
    void hitLocationRoll();
    void severityRoll_data();
    void severityRoll();
    void rollSpread_data();
    void rollSpread();
    void regions_data();
    void regions();
    void quotedEntries_data();
    void quotedEntries();
    void wholeTable();
    void goldenGrids();
    void effectTextStyle();
    void severityNeverEases_data();
    void severityNeverEases();
    void textShape();
    void outsideRange();
    void guideDefinesEveryTerm();
    void guideAnchor_data();
    void guideAnchor();
    void tailHit_data();
    void tailHit();
};

void TestCriticalRules::areaHit_data()
{
    QTest::addColumn<Integer>("location");
    QTest::addColumn<QString>("humanoid");
    QTest::addColumn<QString>("animal");
    QTest::addColumn<QString>("monster");

    struct Row
    {
        Integer location;
        const char* humanoid;
        const char* animal;
        const char* monster;
    };
    // The texts are compared character for character, so capitals, brackets and punctuation count.
    // Animals and monsters differ from each other at locations 1, 2 and 5 only, while humanoids
    // differ from both everywhere except at the head.
    const Row rows[] = {
        {1, "Right leg", "Right foreleg/wing", "Right foreleg/claw/wing"},
        {2, "Right leg", "Left foreleg/wing", "Left foreleg/claw/wing"},
        {3, "Left leg", "Right hind leg", "Right hind leg"},
        {4, "Left leg", "Left hind leg", "Left hind leg"},
        {5, "Abdomen", "Tail (for snakes or fish, 1-5 tail is hit",
         "Tail (for snakelike or fishlike monsters, 1-5 tail is hit"},
        {6, "Torso", "Abdomen", "Abdomen"},
        {7, "Torso", "Abdomen", "Abdomen"},
        {8, "Right arm", "Torso/chest", "Torso/chest"},
        {9, "left arm", "Torso/chest", "Torso/chest"},
        {10, "Head", "Head", "Head"},
    };
    // addRow() formats the row name like printf, so a failure names the location. The plain C
    // strings become QString here because the data columns are declared with that type.
    for (const Row& row : rows)
        QTest::addRow("location %d", row.location) << row.location << QString::fromUtf8(row.humanoid)
                                                   << QString::fromUtf8(row.animal) << QString::fromUtf8(row.monster);
}

void TestCriticalRules::areaHit()
{
    QFETCH(Integer, location);
    QFETCH(QString, humanoid);
    QFETCH(QString, animal);
    QFETCH(QString, monster);
    QCOMPARE(LookUpAreaHit(TargetKind::Humanoid, location), humanoid);
    QCOMPARE(LookUpAreaHit(TargetKind::Animal, location), animal);
    QCOMPARE(LookUpAreaHit(TargetKind::Monster, location), monster);
}

void TestCriticalRules::hitLocationRoll_data()
{
    QTest::addColumn<float>("draw");
    QTest::addColumn<Integer>("location");

    // The expected values fit 1 + 9 * draw rounded to the nearest whole number. A draw of 0.0555
    // gives 1.4995 and stays 1, while 0.0556 gives 1.5004 and becomes 2. The two end values
    // therefore have only half a step each, 1/18 of the range.
    QTest::newRow("draw 0 is location 1") << 0.0f << Integer{1};
    QTest::newRow("just under 1/18 stays 1") << 0.0555f << Integer{1};
    QTest::newRow("just over 1/18 is 2") << 0.0556f << Integer{2};
    // This draw falls exactly on the boundary: 1 + 9 * 0.5 is 5.5. The row fixes the upward
    // choice, so a change in how halves are rounded shows up here.
    QTest::newRow("middle is 5 or 6") << 0.5f << Integer{6};
    QTest::newRow("just under 17/18 is 9") << 0.9444f << Integer{9};
    QTest::newRow("just over 17/18 is 10") << 0.9445f << Integer{10};
    // This is the largest float below 1. It guards the upper end: a draw so close to 1 must still
    // give 10 and not 11.
    QTest::newRow("largest draw is 10") << 0.99999994f << Integer{10};
}

void TestCriticalRules::hitLocationRoll()
{
    QFETCH(float, draw);
    QFETCH(Integer, location);
    // rollHitLocation() takes no generator as an argument, so the scripted one has to exist before
    // the call. The counts afterwards show that the roll used exactly one draw and did not reseed;
    // a second draw would shift every later roll of a scripted sequence.
    ScriptedRandom random({draw});
    QCOMPARE(rollHitLocation(), location);
    QCOMPARE(random.draws(), 1);
    QCOMPARE(random.reseeds(), 0);
}

void TestCriticalRules::severityRoll_data()
{
    QTest::addColumn<WeaponSize>("size");
    QTest::addColumn<float>("draw");
    QTest::addColumn<Integer>("severity");

    // The same rule as for locations, with a range for each weapon size. From 1 to 6 there are
    // five steps, so each end takes half of 1/5, which is 1/10. From 2 to 8 the ends take 1/12,
    // from 2 to 12 they take 1/20, and from 2 to 16 they take 1/28.
    QTest::newRow("smaller, draw 0") << WeaponSize::Smaller << 0.0f << Integer{1};
    QTest::newRow("smaller, under 1/10") << WeaponSize::Smaller << 0.0999f << Integer{1};
    QTest::newRow("smaller, over 1/10") << WeaponSize::Smaller << 0.1001f << Integer{2};
    QTest::newRow("smaller, under 9/10") << WeaponSize::Smaller << 0.8999f << Integer{5};
    QTest::newRow("smaller, over 9/10") << WeaponSize::Smaller << 0.9001f << Integer{6};
    QTest::newRow("smaller, largest") << WeaponSize::Smaller << 0.99999994f << Integer{6};
    QTest::newRow("equal, draw 0") << WeaponSize::Equal << 0.0f << Integer{2};
    QTest::newRow("equal, under 1/12") << WeaponSize::Equal << 0.0833f << Integer{2};
    QTest::newRow("equal, over 1/12") << WeaponSize::Equal << 0.0834f << Integer{3};
    QTest::newRow("equal, over 11/12") << WeaponSize::Equal << 0.9167f << Integer{8};
    QTest::newRow("equal, largest") << WeaponSize::Equal << 0.99999994f << Integer{8};
    QTest::newRow("one larger, draw 0") << WeaponSize::OneLarger << 0.0f << Integer{2};
    QTest::newRow("one larger, under 1/20") << WeaponSize::OneLarger << 0.0499f << Integer{2};
    // The highest severity for a weapon one size larger is 12, so only the next size can reach the
    // top band that starts at 13.
    QTest::newRow("one larger, over 19/20") << WeaponSize::OneLarger << 0.9501f << Integer{12};
    QTest::newRow("one larger, largest") << WeaponSize::OneLarger << 0.99999994f << Integer{12};
    QTest::newRow("two larger, draw 0") << WeaponSize::TwoOrMoreLarger << 0.0f << Integer{2};
    // Severity 13 starts where 2 + 14 * draw reaches 12.5, at a draw of 0.75. A draw of 0.7499
    // gives 12.4986 and stays 12, while 0.7501 gives 12.5014 and becomes 13. A quarter of all
    // draws therefore lands in the top band.
    QTest::newRow("two larger, just below 13") << WeaponSize::TwoOrMoreLarger << 0.7499f << Integer{12};
    QTest::newRow("two larger, just into 13") << WeaponSize::TwoOrMoreLarger << 0.7501f << Integer{13};
    QTest::newRow("two larger, over 27/28") << WeaponSize::TwoOrMoreLarger << 0.9644f << Integer{16};
    QTest::newRow("two larger, largest") << WeaponSize::TwoOrMoreLarger << 0.99999994f << Integer{16};
}

void TestCriticalRules::severityRoll()
{
    QFETCH(WeaponSize, size);
    QFETCH(float, draw);
    QFETCH(Integer, severity);
    ScriptedRandom random({draw});
    QCOMPARE(RollSeverity(size), severity);
    QCOMPARE(random.draws(), 1);
    QCOMPARE(random.reseeds(), 0);
}

void TestCriticalRules::rollSpread_data()
{
    QTest::addColumn<int>("roll"); // -1: the location roll, else the weapon size
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");

    // The location roll has no weapon size, so -1 stands for it. rollSpread() tells the two apart
    // by the sign, which relies on no WeaponSize value being negative.
    QTest::newRow("location") << -1 << 1 << 10;
    QTest::newRow("smaller than target") << int(WeaponSize::Smaller) << 1 << 6;
    QTest::newRow("equal to target") << int(WeaponSize::Equal) << 2 << 8;
    QTest::newRow("one size larger") << int(WeaponSize::OneLarger) << 2 << 12;
    QTest::newRow("two or more sizes larger") << int(WeaponSize::TwoOrMoreLarger) << 2 << 16;
}

// Sweeps the draw evenly over [0, 1): the ends take half the share of the values between.
void TestCriticalRules::rollSpread()
{
    QFETCH(int, roll);
    QFETCH(int, lowest);
    QFETCH(int, highest);

    constexpr int kSteps = 100'000;
    ScriptedRandom random;
    std::map<int, int> counts;
    for (int step = 0; step < kSteps; ++step) {
        // One draw is added just before the roll that uses it. The largest is 99999 / 100000, so
        // the sweep stays below 1 as a real draw does.
        random.append({static_cast<float>(step) / kSteps});
        const int value = roll < 0 ? rollHitLocation() : RollSeverity(static_cast<WeaponSize>(roll));
        ++counts[value];
    }
    // The map is sorted by value, so its first and last keys are the lowest and highest rolls
    // seen. If the number of keys also equals the width of the range, no value in between was
    // missed.
    QCOMPARE(counts.begin()->first, lowest);
    QCOMPARE(counts.rbegin()->first, highest);
    QCOMPARE(int(counts.size()), highest - lowest + 1);
    // The range holds one step fewer than it has values, because both ends count half. For
    // locations that is 100000 / 9, about 11111 hits for each of 2 to 9 and about 5556 for 1 and
    // for 10.
    const double inner = double(kSteps) / (highest - lowest);
    for (const auto& [value, count] : counts) {
        const double expected = (value == lowest || value == highest) ? inner / 2 : inner;
        // A tolerance of two hits covers shares that are not whole numbers and float rounding at
        // the two boundaries of a value. A roll that gave all values the same share would miss by
        // far more: 10000 hits for location 1 instead of about 5556.
        QVERIFY2(qAbs(count - expected) <= 2, qPrintable(QStringLiteral("%1 came %2 times").arg(value).arg(count)));
    }
}

void TestCriticalRules::regions_data()
{
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<QList<int>>("expected"); // region of locations 1 ... 10

    // Regions are held as int so that a failed comparison can print both numbers.
    const int leg = int(BodyRegion::Leg), tail = int(BodyRegion::Tail), abd = int(BodyRegion::Abdomen),
              tor = int(BodyRegion::Torso), arm = int(BodyRegion::Arm), head = int(BodyRegion::Head);
    QTest::newRow("humanoids") << TargetKind::Humanoid << QList<int>{leg, leg, leg, leg, abd, tor, tor, arm, arm, head};
    QTest::newRow("animals") << TargetKind::Animal << QList<int>{leg, leg, leg, leg, tail, abd, abd, tor, tor, head};
    QTest::newRow("monsters") << TargetKind::Monster << QList<int>{leg, leg, leg, leg, tail, abd, abd, tor, tor, head};
}

void TestCriticalRules::regions()
{
    QFETCH(TargetKind, target);
    QFETCH(QList<int>, expected);
    // Locations count from 1 and the list from 0, hence the index one lower.
    for (Integer location = 1; location <= 10; ++location)
        QCOMPARE(int(bodyRegion(target, location)), expected.at(location - 1));
}

void TestCriticalRules::quotedEntries_data()
{
    QTest::addColumn<WeaponType>("weapon");
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<Integer>("location");
    QTest::addColumn<Integer>("severity");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");

    const auto S = WeaponType::Slashing, P = WeaponType::Piercing, B = WeaponType::Blunt;
    const auto H = TargetKind::Humanoid, A = TargetKind::Animal, M = TargetKind::Monster;
    const QString none = QStringLiteral("No unusual effect");
    const QString legStruck = QStringLiteral("Leg struck, minor bleeding");
    const QString legArmor =
        QStringLiteral("Armor damaged; leg injured if target has no leg armor, 1/2 move, major bleeding");
    const QString abdomen = QStringLiteral("Abdomen destroyed, victim killed");
    const QString knockdown = QStringLiteral("Victim knocked down");
    const QString stunned = QStringLiteral("Knockdown, stunned 1d4 rounds");
    // Two entries differ only in the capital letter. Severity 12 shows 223 for humanoids and 256
    // for animals and monsters, while all three share 224 in the top band. Making the spelling
    // uniform would merge two entries and upset the counts and numbering in wholeTable().
    const QString skull = QStringLiteral("Skull crushed, immediate death");
    const QString skullCapital = QStringLiteral("Skull Crushed, immediate death");

    // The number in a row name is the severity looked up, and the location varies within the
    // region. SH-LEG4 asks for location 3, for example, so the rows also check that a lookup works
    // away from the first location.
    QTest::newRow("SH-LEG1") << S << H << Integer{1} << Integer{1} << 1 << none;
    QTest::newRow("BM-TAIL5") << B << M << Integer{5} << Integer{5} << 1 << none;
    QTest::newRow("SH-LEG4") << S << H << Integer{3} << Integer{4} << 2 << legStruck;
    QTest::newRow("PH-LEG5") << P << H << Integer{2} << Integer{5} << 2 << legStruck;
    QTest::newRow("SH-LEG7") << S << H << Integer{4} << Integer{7} << 5 << legArmor;
    QTest::newRow("PH-LEG7") << P << H << Integer{1} << Integer{7} << 5 << legArmor;
    QTest::newRow("SH-ABD12") << S << H << Integer{5} << Integer{12} << 20 << abdomen;
    QTest::newRow("PH-ABD12") << P << H << Integer{5} << Integer{12} << 20 << abdomen;
    // Severities 13 and 16 are the two ends of the top band and must give the same entry, here 21,
    // for both slashing and piercing weapons.
    QTest::newRow("SH-ABD13") << S << H << Integer{5} << Integer{13} << 21 << abdomen + QLatin1Char(' ') + kTriple;
    QTest::newRow("PH-ABD16") << P << H << Integer{5} << Integer{16} << 21 << abdomen + QLatin1Char(' ') + kTriple;
    QTest::newRow("BH-LEG4") << B << H << Integer{1} << Integer{4} << 177 << knockdown;
    QTest::newRow("BA-LEG4") << B << A << Integer{2} << Integer{4} << 177 << knockdown;
    QTest::newRow("BM-LEG4") << B << M << Integer{4} << Integer{4} << 177 << knockdown;
    QTest::newRow("BH-TOR4") << B << H << Integer{6} << Integer{4} << 196 << stunned;
    QTest::newRow("BA-TOR4") << B << A << Integer{8} << Integer{4} << 196 << stunned;
    QTest::newRow("BM-TOR4") << B << M << Integer{9} << Integer{4} << 196 << stunned;
    QTest::newRow("BH-HEAD12") << B << H << Integer{10} << Integer{12} << 223 << skull;
    QTest::newRow("BH-HEAD13") << B << H << Integer{10} << Integer{13} << 224 << skull + QLatin1Char(' ') + kTriple;
    QTest::newRow("BA-HEAD14") << B << A << Integer{10} << Integer{14} << 224 << skull + QLatin1Char(' ') + kTriple;
    QTest::newRow("BM-HEAD15") << B << M << Integer{10} << Integer{15} << 224 << skull + QLatin1Char(' ') + kTriple;
    QTest::newRow("BA-HEAD12") << B << A << Integer{10} << Integer{12} << 256 << skullCapital;
    QTest::newRow("BM-HEAD12") << B << M << Integer{10} << Integer{12} << 256 << skullCapital;
    // These two rows take the expected text from effectText() itself, so they fix the entry number
    // and not the wording. The same entry fills two bands of one table, 8 and 11, with other
    // entries between them.
    QTest::newRow("PM-ABD8") << P << M << Integer{6} << Integer{8} << 98 << effectText(98);
    QTest::newRow("PM-ABD11") << P << M << Integer{7} << Integer{11} << 98 << effectText(98);
}

void TestCriticalRules::quotedEntries()
{
    QFETCH(WeaponType, weapon);
    QFETCH(TargetKind, target);
    QFETCH(Integer, location);
    QFETCH(Integer, severity);
    QFETCH(int, entry);
    QFETCH(QString, text);
    // The number and the text are checked apart. A text moved to another number would still read
    // correctly in the lookup, but the number would no longer match.
    QCOMPARE(effectEntry(weapon, target, location, severity), entry);
    QCOMPARE(LookUpEffect(weapon, target, location, severity), text);
}

// Walks every combination of weapon type, target kind, location and severity,
// and every table by its bands, and checks the rules the effect data follows.
void TestCriticalRules::wholeTable()
{
    // Every combination gives a text; locations of one region and severities of
    // the top band agree.
    QSet<QString> texts;
    int combinations = 0;
    for (WeaponType weapon : kWeapons) {
        for (TargetKind target : kTargets) {
            for (Integer severity = 1; severity <= 16; ++severity) {
                for (Integer location = 1; location <= 10; ++location) {
                    const QString text = LookUpEffect(weapon, target, location, severity);
                    QVERIFY(!text.isEmpty());
                    // The lookup must agree with its two halves, first the entry and then its
                    // text. This holds only while no house text is set.
                    QCOMPARE(text, effectText(effectEntry(weapon, target, location, severity)));
                    texts.insert(text);
                    ++combinations;
                }
                // Locations 1 to 4 are the leg for every target kind. Pairs 6 and 7 as well as 8
                // and 9 also share a region for every kind, though not the same one: 6 is a
                // humanoid's torso and an animal's abdomen. Locations 5 and 10 stand alone and
                // need no comparison.
                for (Integer location : {2, 3, 4})
                    QCOMPARE(LookUpEffect(weapon, target, location, severity),
                             LookUpEffect(weapon, target, 1, severity));
                QCOMPARE(LookUpEffect(weapon, target, 7, severity), LookUpEffect(weapon, target, 6, severity));
                QCOMPARE(LookUpEffect(weapon, target, 9, severity), LookUpEffect(weapon, target, 8, severity));
            }
        }
    }
    // Three weapon types, three target kinds, 16 severities and 10 locations make 1440.
    QCOMPARE(combinations, 1440);
    // textShape() shows that no two entries share a text, so equal counts here mean that every
    // entry can be reached by some roll.
    QCOMPARE(texts.size(), kEffectTextCount);

    // The cells: each band of each table, and the entry it shows.
    std::map<int, std::vector<Cell>> cellsOf;
    // The next number a first-seen entry must have. The walk starts at SH-LEG1, so that cell has
    // to hold entry 1, and no number may be skipped. A new entry placed in the middle therefore
    // moves up all the numbers first used after it, along with grids.tsv and the numbers quoted in
    // these tests.
    int nextNew = 1;
    int cellCount = 0;
    const std::vector<Table> tables = allTables();
    QCOMPARE(int(tables.size()), 45);
    for (const Table& table : tables) {
        // Entries start at 1, so 0 matches none of them and the lowest band of a table has nothing
        // to repeat.
        int previous = 0;
        for (qsizetype band = 0; band < table.bandLowest.size(); ++band) {
            const Integer low = table.bandLowest.at(band);
            const QString cellName = table.name + QString::number(low);
            const int entry = effectEntry(table.weapon, table.target, table.location, low);
            for (Integer severity = low; severity <= bandHighest(table, band); ++severity)
                QVERIFY2(effectEntry(table.weapon, table.target, table.location, severity) == entry,
                         qPrintable(cellName + QStringLiteral(" is not one band")));
            // Only neighbouring bands must differ, since two equal neighbours would really be one
            // band. An entry may come back further up, as 98 does in PM-ABD.
            QVERIFY2(entry != previous, qPrintable(cellName + QStringLiteral(" repeats the band below")));
            previous = entry;
            // Numbered in the order of first use.
            if (!cellsOf.contains(entry)) {
                QVERIFY2(
                    entry == nextNew,
                    qPrintable(cellName + QStringLiteral(" brings entry %1, expected %2").arg(entry).arg(nextNew)));
                ++nextNew;
            }
            cellsOf[entry].push_back({cellName, table.weapon, weaponLetter(table.weapon) + targetLetter(table.target)});
            ++cellCount;
        }
    }
    QCOMPARE(cellCount, 471);
    QCOMPARE(int(cellsOf.size()), kEffectTextCount);

    // Counts the entries shown in several cells and those shown in just one. Together they cover
    // every entry: 90 and 193 make 283, which must also be kEffectTextCount for the checks above
    // to pass.
    int shared = 0;
    int single = 0;
    std::set<int> slashingAndPiercing;
    std::set<int> piercingAndBlunt;
    std::set<int> slashingAndBlunt;
    std::set<std::pair<QString, int>> twiceInOneGroup;
    for (const auto& [entry, cells] : cellsOf) {
        (cells.size() > 1 ? shared : single) += 1;
        // A set, because it only matters whether a weapon type uses the entry. The count for each
        // group is kept apart, since two tables of one group may share an entry.
        std::set<WeaponType> weapons;
        std::map<QString, int> perGroup;
        for (const Cell& cell : cells) {
            weapons.insert(cell.weapon);
            ++perGroup[cell.group];
        }
        if (weapons.contains(WeaponType::Slashing) && weapons.contains(WeaponType::Piercing))
            slashingAndPiercing.insert(entry);
        if (weapons.contains(WeaponType::Piercing) && weapons.contains(WeaponType::Blunt))
            piercingAndBlunt.insert(entry);
        if (weapons.contains(WeaponType::Slashing) && weapons.contains(WeaponType::Blunt))
            slashingAndBlunt.insert(entry);
        // Entry 1 fills the lowest band of all five tables of a group, so the limit of two below
        // cannot apply to it. The skip comes after the weapon sets are filled, which is why entry
        // 1 is part of the expected values for all three of them.
        if (entry == 1)
            continue;
        for (const auto& [group, count] : perGroup) {
            QVERIFY2(count <= 2,
                     qPrintable(QStringLiteral("entry %1 fills %2 cells of %3").arg(entry).arg(count).arg(group)));
            if (count == 2)
                twiceInOneGroup.insert({group, entry});
        }
    }
    QCOMPARE(shared, 90);
    QCOMPARE(single, 193);
    QCOMPARE(int(slashingAndPiercing.size()), 53); // 52 and entry 1
    QCOMPARE(piercingAndBlunt, (std::set<int>{1, 119}));
    QCOMPARE(slashingAndBlunt, std::set<int>{1});
    // The complete list of repeats within one group, so a new repeat fails as surely as a lost
    // one. The pair PM and 98 is the one from PM-ABD8 and PM-ABD11.
    const std::set<std::pair<QString, int>> expectedTwice = {{QStringLiteral("PM"), 98},
                                                             {QStringLiteral("BH"), 187},
                                                             {QStringLiteral("BA"), 187},
                                                             {QStringLiteral("BM"), 269}};
    QCOMPARE(twiceInOneGroup, expectedTwice);

    // Entry 1 is exactly the lowest band of every table.
    QCOMPARE(int(cellsOf[1].size()), 45);
    // The hyphen in each ending keeps higher bands out: "SH-ABD11" does not end in "-ABD1". With
    // 45 cells, all of different names and all lowest bands, each of the 45 tables must be among
    // them.
    for (const Cell& cell : cellsOf[1])
        QVERIFY2(cell.name.endsWith(QStringLiteral("-LEG1")) || cell.name.endsWith(QStringLiteral("-TAIL1")) ||
                     cell.name.endsWith(QStringLiteral("-ABD1")) || cell.name.endsWith(QStringLiteral("-TOR1")) ||
                     cell.name.endsWith(QStringLiteral("-ARM1")) || cell.name.endsWith(QStringLiteral("-HEAD1")),
                 qPrintable(cell.name));

    // The top band: the severity-12 entry with triple damage dice, but for a few tables.
    const QSet<QString> reworded = {QStringLiteral("PA-TAIL"), QStringLiteral("PM-LEG"), QStringLiteral("BA-HEAD"),
                                    QStringLiteral("BM-HEAD")};
    // Gathers the entries of the top bands, so that the loop after this one can check both
    // directions: every top entry speaks of triple damage and no other entry does.
    std::set<int> topEntries;
    for (const Table& table : tables) {
        const QString twelve = LookUpEffect(table.weapon, table.target, table.location, 12);
        const QString top = LookUpEffect(table.weapon, table.target, table.location, 13);
        topEntries.insert(effectEntry(table.weapon, table.target, table.location, 13));
        QVERIFY2(top.endsWith(kTriple), qPrintable(table.name));
        // SH-LEG joins the phrase with a comma, the other regular tables with a space. A reworded
        // table must match neither form, so one whose text becomes regular has to leave the list.
        // BA-HEAD belongs there for a single letter: severity 12 says "Skull Crushed" and the top
        // band "Skull crushed".
        if (table.name == QStringLiteral("SH-LEG"))
            QCOMPARE(top, twelve + QStringLiteral(", ") + kTriple);
        else if (reworded.contains(table.name))
            QVERIFY2(top != twelve + QLatin1Char(' ') + kTriple && top != twelve + QStringLiteral(", ") + kTriple,
                     qPrintable(table.name));
        else
            QCOMPARE(top, twelve + QLatin1Char(' ') + kTriple);
    }
    // Nothing below the top band speaks of triple damage; internal bleeding is blunt's alone.
    for (const auto& [entry, cells] : cellsOf) {
        const QString text = effectText(entry);
        QCOMPARE(text.contains(QStringLiteral("tripple"), Qt::CaseInsensitive), topEntries.contains(entry));
        if (text.contains(QStringLiteral("internal bleeding"), Qt::CaseInsensitive))
            for (const Cell& cell : cells)
                QVERIFY2(cell.weapon == WeaponType::Blunt,
                         qPrintable(QStringLiteral("entry %1 in %2").arg(entry).arg(cell.name)));
    }
}

void TestCriticalRules::goldenGrids()
{
    // The grids as designed, cell by cell: a swap of two cells of one table keeps
    // every count and sharing rule of wholeTable intact, but not this.
    QFile file(QStringLiteral(CRITICAL_TEST_DATA "/grids.tsv"));
    // CRITICAL_TEST_DATA is a macro holding a string literal, joined to the file name at compile
    // time. The build has to define it, or this does not compile.
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    // Every row of the file has these eleven columns, a tail's row too. A tail has fewer bands and
    // so repeats its number: the columns for 1, 4 and 5 hold the same entry, as do those for 7 and
    // 8 and those for 9 and 10.
    const std::array<Integer, 11> columnLowest = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    std::map<QString, Table> byName;
    for (const Table& table : allTables())
        byName.emplace(table.name, table);
    QSet<QString> seen;
    bool header = true;
    while (!file.atEnd()) {
        // Trimming removes the line end, and any tabs at the end with it. An empty last cell
        // therefore shows up as a row with fewer than 13 fields.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first line that is neither blank nor a remark holds the column titles. It is skipped
        // by position, so data in that place would go unread and the final count of 45 would fail.
        if (header) {
            header = false;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The name, the span of locations and the eleven entries.
        QCOMPARE(fields.size(), 13);
        const QString name = fields.at(0);
        QVERIFY2(byName.contains(name), qPrintable(name));
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
        const Table& table = byName.at(name);
        // A span such as "1-4" splits into two parts. A single location such as "5" gives a list
        // of one, where the first and last part are the same, so the loops below need no special
        // case.
        const QStringList span = fields.at(1).split(QLatin1Char('-'));
        const Integer first = static_cast<Integer>(span.first().toInt());
        const Integer last = static_cast<Integer>(span.last().toInt());
        QCOMPARE(first, table.location);
        for (std::size_t column = 0; column < columnLowest.size(); ++column) {
            bool ok = false;
            // The first two fields are the name and the span, hence the offset. Without the check
            // of ok, text that is not a number would silently count as 0.
            const int expected = fields.at(qsizetype(column) + 2).toInt(&ok);
            QVERIFY(ok);
            const Integer highest =
                column + 1 < columnLowest.size() ? Integer(columnLowest[column + 1] - 1) : Integer{16};
            for (Integer location = first; location <= last; ++location)
                for (Integer severity = columnLowest[column]; severity <= highest; ++severity)
                    QVERIFY2(effectEntry(table.weapon, table.target, location, severity) == expected,
                             qPrintable(QStringLiteral("%1 location %2 severity %3: expected entry %4, got %5")
                                            .arg(name)
                                            .arg(location)
                                            .arg(severity)
                                            .arg(expected)
                                            .arg(effectEntry(table.weapon, table.target, location, severity))));
        }
    }
    // Names are unique and known by now, so 45 of them means that no table is missing from the
    // file.
    QCOMPARE(seen.size(), 45);
}

void TestCriticalRules::effectTextStyle()
{
    // The cells each entry is shown in.
    std::map<int, std::vector<Cell>> cellsOf;
    for (const Table& table : allTables())
        for (Integer low : table.bandLowest)
            cellsOf[effectEntry(table.weapon, table.target, table.location, low)].push_back(
                {table.name + QString::number(low), table.weapon,
                 weaponLetter(table.weapon) + targetLetter(table.target)});

    const QRegularExpression bleeding(QStringLiteral("bleeding"));
    // Compared by count with the plain word: each mention of bleeding needs a grade before it,
    // with "internal" allowed in between. A text with "major bleeding" and a bare "bleeding"
    // counts 2 against 1 and fails.
    const QRegularExpression gradedBleeding(QStringLiteral("\\b(minor|major|severe) (internal )?bleeding"));
    // The lookahead makes this match only where no accepted ending follows. "unconscious 1d6
    // rounds" and "unconscious until healed" pass, while "unconscious" at the end of a text is
    // found and fails. openStun works the same way.
    const QRegularExpression openUnconscious(
        QStringLiteral("unconscious(?! (\\dd?\\d? (rounds?|turns?)|until healed|and dies in \\dd\\d rounds))"));
    const QRegularExpression openStun(QStringLiteral("stunned(?! (1 round|\\dd\\d rounds))"));
    const QString duration = QStringLiteral("(for (1 round|\\dd\\d rounds|good)|until healed)");
    // The kind of attack is optional and carries its own trailing space, so both "-2 to attacks"
    // and "-2 to bite attacks" match with single spaces. The penalty and the lost-attack pattern
    // share this part and the duration, so a new kind or duration is added once.
    const QString kind = QStringLiteral("((claw and bite|bite or breath|tail|bite|claw|gaze|breath) )?");
    const QRegularExpression penalty(QStringLiteral("-[24] to ") + kind + QStringLiteral("attacks ") + duration);
    const QRegularExpression lostAttacks(QStringLiteral("\\bno ") + kind + QStringLiteral("attacks ") + duration);
    const QRegularExpression armor(QStringLiteral("armor|armour|barding|helm|gauntlet"),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression flight(QStringLiteral("\\b(land|lands|flight|flying|fly)\\b"));
    const QRegularExpression snakeOrFish(QStringLiteral("snake|fish"));
    const QRegularExpression tailGone(QStringLiteral("^Tail (severed|destroyed|wholly destroyed)\\b"));
    // Wound words that belong to one weapon type only.
    const std::map<WeaponType, QRegularExpression> foreignWords = {
        {WeaponType::Slashing, QRegularExpression(QStringLiteral("pierc|broken|break|shatter|crush|internal"),
                                                  QRegularExpression::CaseInsensitiveOption)},
        {WeaponType::Piercing,
         QRegularExpression(
             QStringLiteral("slash|\\bcut\\b|\\bsever(ed|s)?\\b|split|laid open|opened|shatter|crush|internal"),
             QRegularExpression::CaseInsensitiveOption)},
        {WeaponType::Blunt, QRegularExpression(QStringLiteral("slash|\\bcut\\b|\\bsever(ed|s)?\\b|pierc"),
                                               QRegularExpression::CaseInsensitiveOption)},
    };

    for (const auto& [entry, cells] : cellsOf) {
        const QString text = effectText(entry);
        // Builds the failure message with the entry, the first cell that shows it, the rule and
        // the text. There is always a first cell, since an entry enters the map only together with
        // one. QVERIFY2 wants a C string, and the temporary byte array lasts until the check is
        // done.
        const auto where = [&](const QString& rule) {
            return QStringLiteral("entry %1 (%2): %3: %4").arg(entry).arg(cells.front().name, rule, text).toUtf8();
        };
        QVERIFY2(text.count(bleeding) == text.count(gradedBleeding),
                 where(QStringLiteral("ungraded bleeding")).constData());
        QVERIFY2(!text.contains(openUnconscious), where(QStringLiteral("unconscious for no stated time")).constData());
        QVERIFY2(!text.contains(openStun), where(QStringLiteral("stun with no duration")).constData());
        // Well-formed clauses are cut out of a copy, and whatever still mentions an attack or a
        // negative number is malformed. "-2 to attacks for 1d4 rounds" vanishes completely, while
        // "-2 to attacks" without a duration stays and fails.
        QString rest = text;
        rest.remove(penalty).remove(lostAttacks);
        QVERIFY2(!rest.contains(QStringLiteral("attack")) && !rest.contains(QRegularExpression(QStringLiteral("-\\d"))),
                 where(QStringLiteral("penalty not in the form \"-N to attacks for D rounds\"")).constData());
        QVERIFY2(!text.contains(flight), where(QStringLiteral("a grounded flier is \"fliers grounded\"")).constData());
        if (text.contains(snakeOrFish))
            QVERIFY2(text.contains(QStringLiteral("snakelike or fishlike creatures ")),
                     where(QStringLiteral("snakelike and fishlike creatures go by one name")).constData());
        // What a part did goes with it: a tail that is gone makes no tail attacks for good, and only then.
        QVERIFY2(text.contains(tailGone) == text.contains(QStringLiteral("for good")),
                 where(QStringLiteral("a lost tail's attacks are lost \"for good\"")).constData());
        // The rules above concern the text alone; those here depend on where it is shown. An entry
        // is checked in each of its cells, so a shared one must suit every table that uses it.
        for (const Cell& cell : cells) {
            const auto inCell = [&](const QString& rule) { return where(rule + QStringLiteral(" in ") + cell.name); };
            // The second letter of the group is the target kind. A text that mentions armour can
            // be shared among humanoid tables but not with those of animals or monsters.
            if (!cell.group.endsWith(QLatin1Char('H')))
                QVERIFY2(!text.contains(armor), inCell(QStringLiteral("armour wording for a beast")).constData());
            // Entry 1 is shared by all weapon types and is left out. Entry 119 serves both
            // piercing and blunt weapons, so it has to avoid the words barred for either.
            if (entry != 1)
                QVERIFY2(!text.contains(foreignWords.at(cell.weapon)),
                         inCell(QStringLiteral("wound of another weapon type")).constData());
        }
    }
}

// Each table is a row of its own, so one table with an easing does not hide the others. The name
// also goes in as a column because the test builds the cell names in its messages from it.
void TestCriticalRules::severityNeverEases_data()
{
    QTest::addColumn<WeaponType>("weapon");
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<Integer>("location");
    QTest::addColumn<QList<Integer>>("bandLowest");
    QTest::addColumn<QString>("table");
    for (const Table& table : allTables())
        QTest::newRow(qPrintable(table.name))
            << table.weapon << table.target << table.location << table.bandLowest << table.name;
}

void TestCriticalRules::severityNeverEases()
{
    // Read from the lowest band up, no effect is milder than the one below it in
    // any clause a referee weighs, for an armoured target as for an unarmoured one.
    QFETCH(WeaponType, weapon);
    QFETCH(TargetKind, target);
    QFETCH(Integer, location);
    QFETCH(QList<Integer>, bandLowest);
    QFETCH(QString, table);
    // The grids force no easing at this reading: where they put one entry on both
    // sides of others (PM-ABD8 and PM-ABD11, entry 98), those entries read alike.
    std::array<Reading, 2> previous{};
    // Easings are collected and not checked one by one, so a single run lists every one in the
    // table.
    QStringList problems;
    bool grounded = false;
    for (Integer low : bandLowest) {
        const QString text = LookUpEffect(weapon, target, location, low);
        const std::array<Reading, 2> readings = readingsOf(text);
        const QString cell = table + QString::number(low);
        for (std::size_t armour = 0; armour < readings.size(); ++armour) {
            // The higher band comes first and the one below second; swapped, the check would
            // report each worsening as an easing. Index 0 is the reading for an armoured target,
            // index 1 for an unarmoured one, and each is compared only with its own kind.
            const QStringList eased = easedClauses(readings[armour], previous[armour]);
            if (!eased.isEmpty())
                problems << QStringLiteral("%1 (%2) reads milder than the band below in %3: %4")
                                .arg(cell, armour == 0 ? QStringLiteral("armoured") : QStringLiteral("unarmoured"),
                                     eased.join(QStringLiteral(", ")), text);
        }
        previous = readings;
        // Once a wing hit grounds fliers, higher bands keep them grounded.
        if (grounded && readings[0].outcome < ZeroHitPoints)
            QVERIFY2(text.contains(QStringLiteral("fliers grounded")), qPrintable(text));
        // Updated after the check, so the band that first grounds fliers starts the rule and only
        // the bands above it must repeat the words. Bands whose outcome is ZeroHitPoints or beyond
        // are exempt from repeating them.
        grounded = grounded || text.contains(QStringLiteral("fliers grounded"));
    }
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestCriticalRules::textShape()
{
    QSet<QString> distinct;
    for (int entry = 1; entry <= kEffectTextCount; ++entry) {
        const QString text = effectText(entry);
        // The entry number serves as the message, because a failed check would otherwise show only
        // the condition and not which text broke it.
        const QByteArray where = QByteArray::number(entry);
        QVERIFY2(!text.isEmpty(), where.constData());
        QVERIFY2(text.size() <= 170, where.constData());
        QVERIFY2(text == text.trimmed(), where.constData());
        QVERIFY2(!text.contains(QLatin1Char('\n')), where.constData());
        QVERIFY2(!text.contains(QStringLiteral("  ")), where.constData());
        QVERIFY2(!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char(',')), where.constData());
        distinct.insert(text);
    }
    // As many different texts as entries means no duplicates. wholeTable() relies on this when it
    // counts texts to show that every entry is used.
    QCOMPARE(distinct.size(), kEffectTextCount);
    // Both neighbours of the valid range give an empty text, so 0 can safely mean no entry.
    QVERIFY(effectText(0).isEmpty());
    QVERIFY(effectText(kEffectTextCount + 1).isEmpty());
}

void TestCriticalRules::outsideRange()
{
    // The window never asks for these; the lookups stay defined.
    QCOMPARE(LookUpAreaHit(TargetKind::Humanoid, 0), QString());
    // The two ends behave differently. A value below the range gives an empty text, while one
    // above it reads as the highest: location 11 as the head, and severity 20 as the top band that
    // starts at 13.
    QCOMPARE(LookUpAreaHit(TargetKind::Animal, 11), QStringLiteral("Head"));
    QCOMPARE(LookUpEffect(WeaponType::Blunt, TargetKind::Monster, 0, 5), QString());
    QCOMPARE(LookUpEffect(WeaponType::Blunt, TargetKind::Monster, 5, 0), QString());
    QCOMPARE(LookUpEffect(WeaponType::Blunt, TargetKind::Humanoid, 10, 20),
             LookUpEffect(WeaponType::Blunt, TargetKind::Humanoid, 10, 13));
}

void TestCriticalRules::guideDefinesEveryTerm()
{
    // Each term leads to an entry of the guide under a heading of its own.
    const QString guide = GuideTerms::html();
    QVERIFY(!guide.isEmpty());
    // The anchor must be the id of a heading of level 1 to 3. An id on any other element would not
    // satisfy the pattern.
    for (const QString& anchor : GuideTerms::termAnchors())
        QVERIFY2(guide.contains(QRegularExpression(QStringLiteral("<h[1-3] id=\"%1\">").arg(anchor))),
                 qPrintable(anchor));

    // Every word of an effect text that carries a rule is part of a term, so a
    // new kind of clause cannot reach the tables without its entry in the guide.
    const QRegularExpression ruleWord(
        QStringLiteral("move|bleeding|attack|stun|unconscious|dropped|useless|grounded|speak|spells|save|hit points|"
                       "dies|death|killed|permanent|armor|helm|tripple|knock|sever|lost|cut off|cut away|turns|"
                       "snakelike|fishlike|reels|doubled|healed|-\\d"));
    for (int entry = 1; entry <= kEffectTextCount; ++entry) {
        // The pattern is written in lower case and has no option to ignore case. The terms are
        // looked up in the same lowered string, so their positions and those of the matches can be
        // compared directly.
        const QString text = effectText(entry).toLower();
        const QList<GuideTerms::TermUse> terms = GuideTerms::termsIn(text);
        for (auto match = ruleWord.globalMatch(text); match.hasNext();) {
            const auto word = match.next();
            // A word counts as covered only if it lies entirely within one term. In "leg struck,
            // minor bleeding" the word "bleeding" runs from 18 to 26, so a term at position 12
            // with length 14 covers it, while one that ended at 20 would not.
            const bool covered = std::any_of(terms.begin(), terms.end(), [&word](const GuideTerms::TermUse& term) {
                return term.position <= word.capturedStart() && word.capturedEnd() <= term.position + term.length;
            });
            QVERIFY2(covered, qPrintable(QStringLiteral("entry %1: \"%2\" at %3 is in no term of the guide: %4")
                                             .arg(entry)
                                             .arg(word.captured())
                                             .arg(word.capturedStart())
                                             .arg(effectText(entry))));
        }
    }
}

void TestCriticalRules::guideAnchor_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QString>("anchor");

    // Without an effect there is no anchor, which is also why guideAnchor() skips its second check
    // for an empty one.
    QTest::newRow("nothing rolled yet") << QString() << QString();
    QTest::newRow("no unusual effect") << effectText(1) << QStringLiteral("no-unusual-effect");
    QTest::newRow("bleeding after the wound") << effectText(2) << QStringLiteral("minor-bleeding");
    // Entry 5 also speaks of movement and major bleeding, yet the heading on leg armour has to
    // win. Rows like this fix which term leads when a text holds several.
    QTest::newRow("the leg armour entry") << effectText(5) << QStringLiteral("leg-armour");
    QTest::newRow("knockdown alone") << effectText(177) << QStringLiteral("knockdown");
    // Entry 196 reads "Knockdown, stunned 1d4 rounds", so the knockdown must win over the stun.
    // Entry 177 says "knocked down" instead, and both wordings have to lead to one heading.
    QTest::newRow("knockdown as a noun") << effectText(196) << QStringLiteral("knockdown");
    QTest::newRow("internal before the open grade")
        << QStringLiteral("Ribs broken, minor internal bleeding") << QStringLiteral("internal-bleeding");
    QTest::newRow("a description gives way to the rule") << effectText(119) << QStringLiteral("movement");
    QTest::newRow("severed limb first") << effectText(8) << QStringLiteral("lost-limbs");
    QTest::newRow("tail movement") << effectText(63) << QStringLiteral("tails");
    // The text of entry 224 ends with the triple damage dice, but the death named before them
    // decides the heading.
    QTest::newRow("immediate death") << effectText(224) << QStringLiteral("death");
    QTest::newRow("case does not matter") << QStringLiteral("FLIERS GROUNDED") << QStringLiteral("fliers-grounded");
}

void TestCriticalRules::guideAnchor()
{
    QFETCH(QString, effect);
    QFETCH(QString, anchor);
    QCOMPARE(GuideTerms::anchorFor(effect), anchor);
    // The single anchor must also be in the full list for the same text, so the two functions
    // cannot disagree about which terms it holds.
    if (!anchor.isEmpty())
        QVERIFY(GuideTerms::anchorsIn(effect).contains(anchor));
}

void TestCriticalRules::tailHit_data()
{
    QTest::addColumn<WeaponType>("weapon");
    QTest::addColumn<TargetKind>("target");
    QTest::addColumn<Integer>("location");
    QTest::addColumn<Integer>("severity");
    QTest::addColumn<QString>("line");

    const auto S = WeaponType::Slashing, P = WeaponType::Piercing, B = WeaponType::Blunt;
    const auto H = TargetKind::Humanoid, A = TargetKind::Animal, M = TargetKind::Monster;
    const QString snake = QStringLiteral("For a snake or fish this is a tail hit: ");
    const QString monster = QStringLiteral("For a snakelike or fishlike monster this is a tail hit: ");

    // The tail's entry by the tail grids (SA-TAIL, PA-TAIL, BM-TAIL ...), not the leg's.
    QTest::newRow("animal, first leg location") << S << A << Integer{1} << Integer{6} << snake + effectText(62);
    QTest::newRow("animal, last leg location") << S << A << Integer{4} << Integer{11} << snake + effectText(65);
    // Severity 10 lies inside the tail band of 9 to 10, whereas a leg has a band of its own for
    // it. Looking up the leg's band and using its index for the tail would give a different entry.
    QTest::newRow("monster, a band of two severities")
        << S << M << Integer{2} << Integer{10} << monster + effectText(90);
    QTest::newRow("piercing animal, top band") << P << A << Integer{3} << Integer{16} << snake + effectText(143);
    QTest::newRow("piercing monster, severity 12") << P << M << Integer{1} << Integer{12} << monster + effectText(165);
    QTest::newRow("blunt monster, severity 7") << B << M << Integer{4} << Integer{7} << monster + effectText(265);
    QTest::newRow("blunt animal, severity 8") << B << A << Integer{2} << Integer{8} << snake + effectText(235);
    // Where the leg struck takes a blow, the tail may take none.
    QTest::newRow("severity 5, nothing for the tail")
        << S << A << Integer{1} << Integer{5} << snake + QStringLiteral("No unusual effect");
    // The line appears even when the tail takes no harm. An empty result is kept for hits where
    // the question of a tail does not arise.
    QTest::newRow("lowest severity") << B << M << Integer{3} << Integer{1}
                                     << monster + QStringLiteral("No unusual effect");

    // From here on there is no line: humanoids have no tail, other regions are not leg hits, and a
    // location or severity of 0 means that nothing has been rolled.
    QTest::newRow("humanoid legs") << S << H << Integer{1} << Integer{8} << QString();
    QTest::newRow("the tail itself") << S << A << Integer{5} << Integer{8} << QString();
    QTest::newRow("monster abdomen") << P << M << Integer{6} << Integer{8} << QString();
    QTest::newRow("animal torso") << B << A << Integer{9} << Integer{12} << QString();
    QTest::newRow("monster head") << B << M << Integer{10} << Integer{16} << QString();
    QTest::newRow("nothing rolled: location 0") << S << A << Integer{0} << Integer{8} << QString();
    QTest::newRow("nothing rolled: severity 0") << S << M << Integer{1} << Integer{0} << QString();
}

void TestCriticalRules::tailHit()
{
    QFETCH(WeaponType, weapon);
    QFETCH(TargetKind, target);
    QFETCH(Integer, location);
    QFETCH(Integer, severity);
    QFETCH(QString, line);
    QCOMPARE(tailHitLine(weapon, target, location, severity), line);
    // The guide's entry on tails quotes the line as the program shows it.
    if (!line.isEmpty()) {
        // Only the lead up to and including the colon is looked for, since the effect after it
        // changes with the roll. Rewording a lead therefore means changing the guide as well.
        const QString lead = line.left(line.indexOf(QLatin1Char(':')) + 1);
        QVERIFY2(GuideTerms::html().contains(lead), qPrintable(lead));
    }
}

void TestCriticalRules::summaryKeepsEachItemOnOneLine()
{
    // Designated initialisers must follow the order in which the members are declared, so
    // reordering the struct breaks this line.
    const CriticalSummary hit{.weaponSize = QStringLiteral("Equal to target size"),
                              .weaponType = QStringLiteral("Piercing"),
                              .target = QStringLiteral("Animals"),
                              .locationRoll = QStringLiteral("100"),
                              .severityRoll = QStringLiteral("13"),
                              .areaHit = QStringLiteral("Head"),
                              .effect = QStringLiteral("Blinded\r\nfor  1d4 rounds")};
    // The carriage return and the line feed each become one space, which gives two spaces after
    // "Blinded". The two spaces before "1d4" stay as they are: breaks are replaced, but runs of
    // spaces are not shortened.
    QCOMPARE(criticalSummaryText(hit), QStringLiteral("Weapon Size: Equal to target size\nWeapon Type: Piercing\n"
                                                      "Target: Animals\nLocation Roll: 100\nSeverity Roll: 13\n"
                                                      "Area Hit: Head\nEffect: Blinded  for  1d4 rounds"));
}

void TestCriticalRules::milderClausesNamed_data()
{
    QTest::addColumn<QString>("below");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("eased"); // for an armoured target

    QTest::newRow("heavier: nothing eased") << "Leg struck, minor bleeding"
                                            << "Leg gashed, 2/3 move, major bleeding" << QStringList{};
    // The last column names the clauses in which the second text is milder than the first. Going
    // from major to minor bleeding eases just that one, so the list has one name.
    QTest::newRow("less bleeding") << "Leg gashed, major bleeding"
                                   << "Leg gashed, minor bleeding" << QStringList{QStringLiteral("bleeding")};
    QTest::newRow("a shorter stun") << "Struck, stunned 1d6 rounds"
                                    << "Struck, stunned 1 round" << QStringList{QStringLiteral("stun")};
    QTest::newRow("more move left") << "Leg broken, 1/2 move"
                                    << "Leg bruised, 2/3 move" << QStringList{QStringLiteral("movement or outcome")};
    QTest::newRow("the save gone") << "Struck, save vs. death or retreat"
                                   << "Struck" << QStringList{QStringLiteral("save vs. death or retreat")};
    // The knockdown is gone, but the stun is new. Losing the lesser clause while the stun grows
    // does not count as easing.
    QTest::newRow("a knockdown gone while the stun rises") << "Struck, knocked down"
                                                           << "Struck, stunned 1d3 rounds" << QStringList{};
    // The second text has neither bleeding nor stun, yet nothing is reported, because a killed
    // victim is the worse result whatever the other clauses say.
    QTest::newRow("killed outweighs every clause") << "Severed, severe bleeding, stunned 1d6 rounds"
                                                   << "Head severed, victim killed" << QStringList{};
}

void TestCriticalRules::milderClausesNamed()
{
    QFETCH(QString, below);
    QFETCH(QString, band);
    QFETCH(QStringList, eased);
    // The higher band goes first, as in severityNeverEases(). Index 0 takes the armoured reading
    // of both texts.
    QCOMPARE(easedClauses(readingsOf(band)[0], readingsOf(below)[0]), eased);
}

void TestCriticalRules::bandsOfEveryTable()
{
    const QList<EffectTableBands>& tables = effectTables();
    QCOMPARE(tables.size(), 45);
    for (const EffectTableBands& table : tables) {
        // The bands run from severity 1 to the top without a gap, and each gives the text the lookup gives.
        QCOMPARE(table.bands.constFirst().low, 1);
        QCOMPARE(table.bands.constLast().high, kTopSeverity);
        for (int band = 0; band < table.bands.size(); ++band) {
            const EffectBand& b = table.bands.at(band);
            // Each band starts right after the one before it ends. With the first starting at 1
            // and the last ending at the top severity, every severity belongs to exactly one band.
            if (band > 0)
                QCOMPARE(b.low, table.bands.at(band - 1).high + 1);
            // The tables name a region, but the lookups want a location, so this picks the first
            // location of the region. The abdomen and torso depend on the target: 5 and 6 for
            // humanoids, 6 and 8 for the rest. The comparison after it confirms the choice through
            // bodyRegion().
            const Integer location = table.region == BodyRegion::Leg    ? 1
                                     : table.region == BodyRegion::Head ? 10
                                     : table.region == BodyRegion::Arm  ? 8
                                     : table.region == BodyRegion::Tail ? 5
                                     : table.region == BodyRegion::Abdomen
                                         ? (table.target == TargetKind::Humanoid ? 5 : 6)
                                         : (table.target == TargetKind::Humanoid ? 6 : 8);
            QCOMPARE(bodyRegion(table.target, location), table.region);
            for (Integer severity = b.low; severity <= b.high; ++severity) {
                // effectBand() must return the index in this list, counted from 0. House texts are
                // chosen by that index, so an offset here would put them on the wrong band.
                QCOMPARE(effectBand(table.weapon, table.target, location, severity), band);
                QCOMPARE(LookUpEffect(table.weapon, table.target, location, severity), effectText(b.entry));
            }
        }
    }
    // A tail's first band spans three columns of the design.
    const auto tail = std::find_if(tables.cbegin(), tables.cend(),
                                   [](const EffectTableBands& t) { return t.region == BodyRegion::Tail; });
    // Severities 1 to 5 are the columns that start at 1, 4 and 5 in the standard layout.
    QCOMPARE(tail->bands.constFirst().high, 5);
}

void TestCriticalRules::houseTextsInPlaceOfTheirBands()
{
    // Slashing against a humanoid's leg, the band of severity 7: the game master's words.
    setHouseEffects([](WeaponType weapon, TargetKind target, BodyRegion region, int band) {
        return weapon == WeaponType::Slashing && target == TargetKind::Humanoid && region == BodyRegion::Leg &&
                       band == 4
                   ? QStringLiteral("Leg struck: a save, not a loss")
                   : QString();
    });
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 7),
             QStringLiteral("Leg struck: a save, not a loss"));
    // The location is 2 although the function was written for the region, so the lookup has to
    // turn the location into a region and the severity into a band before it asks.
    QVERIFY(isHouseEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 7));
    // Every other band, table and the rolls themselves as they were.
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 8),
             effectText(effectEntry(WeaponType::Slashing, TargetKind::Humanoid, 2, 8)));
    QVERIFY(!isHouseEffect(WeaponType::Piercing, TargetKind::Humanoid, 2, 7));
    // An empty function removes the house texts. The setting outlives this test, and later slots
    // compare lookups with the plain entries, so it has to be cleared here. The comparison that
    // follows shows that the old text is back.
    setHouseEffects({});
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 7),
             effectText(effectEntry(WeaponType::Slashing, TargetKind::Humanoid, 2, 7)));
}

// Provides main() with a QCoreApplication and no GUI, so the tests run without a display. The moc
// output is included after it because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestCriticalRules)
#include "tst_criticalrules.moc"
