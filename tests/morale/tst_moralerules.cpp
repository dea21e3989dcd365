// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleChild.h"
#include "ScriptedRandom.h"
#include "morale/MoraleCheck.h"
#include "morale/MoraleRatings.h"
#include "morale/MoraleState.h"
#include "morale/SituationModifiers.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <iterator>
#include <set>
#include <string>

// Tests the morale rules without any window: the roll, the target, the outcome, the verdict on
// typed ratings, the two design tables and the state object that holds rating and total. The
// pieces form one chain, in which rating text and total text become a target and the roll is
// compared with it. This class reads numbers in the C locale. Its last test hands over to
// TestMoraleRulesInGerman, which repeats the locale-dependent parts with a decimal comma, and the
// main macro at the end knows both classes.
class TestMoraleRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows write fractions with a point, so the machine's own locale must not decide how they
    // are read.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void rollReseedsThenDrawsOnce_data();
    void rollReseedsThenDrawsOnce();
    void rollStaysWithinTwoToTwenty();
    void target_data();
    void target();
    void targetOfTextThatIsNoNumberThrows_data();
    void targetOfTextThatIsNoNumberThrows();
    void outcome_data();
    void outcome();
    void ratingVerdict_data();
    void ratingVerdict();
    void categoryRatings_data();
    void categoryRatings();
    void modifierSheetAddsUp();
    void adjustTotal_data();
    void adjustTotal();
    void stateStartsFromTheDesignAndSignalsOnlyChanges();
    void inGerman();
};

// Runs in a child process under LC_ALL=de_DE.UTF-8, as the program started in German.
class TestMoraleRulesInGerman : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ratingVerdict_data();
    void ratingVerdict();
    void fractionalRatingCountsByItsFloor();
};

// The roll is floor(19 * r) + 2, so a result n belongs to r from (n - 2) / 19 up to, but not
// including, (n - 1) / 19. The rows probe both ends of the range and the border between 19 and 20.
void TestMoraleRules::rollReseedsThenDrawsOnce_data()
{
    QTest::addColumn<float>("draw");
    QTest::addColumn<int>("roll");
    QTest::newRow("r = 0 gives 2") << 0.0f << 2;
    QTest::newRow("middle of the 18 slot") << drawForFloored(19, 2, 18) << 18;
    // 19 * r is about 17.99 here; cut to 17 and raised by 2 it gives 19. Rounding instead of
    // cutting would give 20.
    QTest::newRow("just below the 20 slot") << 17.99f / 19.0f << 19;
    // The largest float below 1. Its product with 19 stays just under 19, so the result is 18 + 2
    // = 20 and cannot reach 21.
    QTest::newRow("largest r gives 20") << 0.99999994f << 20;
}

void TestMoraleRules::rollReseedsThenDrawsOnce()
{
    QFETCH(float, draw);
    QFETCH(int, roll);
    ScriptedRandom random({draw});
    QCOMPARE(rollMorale(), roll);
    // One draw per roll matters to the window tests, which script exactly one number for each
    // click.
    QCOMPARE(random.draws(), 1);
    QCOMPARE(random.reseedAtDraw(), QList<int>{0});
}

// Uses the real generator, with no script installed. At even odds each value turns up about 210
// times in 4000 rolls, so a missing value points to a wrong range and not to bad luck.
void TestMoraleRules::rollStaysWithinTwoToTwenty()
{
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        const int roll = rollMorale();
        QVERIFY2(roll >= 2 && roll <= 20, qPrintable(QString::number(roll)));
        seen.insert(roll);
    }
    // 2 to 20 is 19 different values. Together with the range check in the loop, this means both
    // ends and everything between them occurred.
    QCOMPARE(seen.size(), std::size_t{19});
}

// The target is the rating cut to a whole number plus the total, both given as text. It is not
// limited to what can be rolled: 20 + 22 = 42 and 0 - 42 = -42 come out as they are.
void TestMoraleRules::target_data()
{
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("target");
    QTest::newRow("initial entries") << "18"
                                     << "0" << 18;
    QTest::newRow("fractional rating counts by its floor") << "12.5"
                                                           << "0" << 12;
    // Even 12.999 counts as 12, which rules out any rounding to the nearest number.
    QTest::newRow("rating just below 13") << "12.999"
                                          << "0" << 12;
    QTest::newRow("blanks around the rating") << " 7 "
                                              << "3" << 10;
    QTest::newRow("highest rating, every bonus") << "20"
                                                 << "22" << 42;
    QTest::newRow("lowest rating, every penalty") << "0"
                                                  << "-42" << -42;
    QTest::newRow("negative total") << "15"
                                    << "-8" << 7;
}

void TestMoraleRules::target()
{
    QFETCH(QString, rating);
    QFETCH(QString, total);
    QFETCH(int, target);
    QCOMPARE(moraleTarget(rating, total), target);
}

// Unreadable text in either argument must raise TypeMismatch and not count as 0, since a silent 0
// would turn a typing error into a valid target.
void TestMoraleRules::targetOfTextThatIsNoNumberThrows_data()
{
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QString>("total");
    QTest::newRow("empty rating") << ""
                                  << "0";
    QTest::newRow("lone minus") << "-"
                                << "0";
    QTest::newRow("letters in the total") << "18"
                                          << "x";
}

void TestMoraleRules::targetOfTextThatIsNoNumberThrows()
{
    QFETCH(QString, rating);
    QFETCH(QString, total);
    QVERIFY_THROWS_EXCEPTION(TypeMismatch, moraleTarget(rating, total));
}

// A check succeeds when the roll is at most the target. Neither end of the dice is special: 20
// succeeds against 20, and 2 fails against 1.
void TestMoraleRules::outcome_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("roll");
    QTest::addColumn<QString>("result");
    QTest::newRow("roll equal to the target succeeds") << 18 << 18 << "True";
    QTest::newRow("roll one above fails") << 18 << 19 << "False";
    QTest::newRow("roll below succeeds") << 18 << 2 << "True";
    QTest::newRow("target 20, highest roll") << 20 << 20 << "True";
    QTest::newRow("target 1, lowest roll") << 1 << 2 << "False";
    QTest::newRow("negative target") << -8 << 2 << "False";
}

void TestMoraleRules::outcome()
{
    QFETCH(int, target);
    QFETCH(int, roll);
    QFETCH(QString, result);
    // Covers the comparison and its wording in one step, so the expected text is the one the roll
    // window shows.
    QCOMPARE(moraleResultText(moraleSucceeds(static_cast<Integer>(target), static_cast<Integer>(roll))), result);
}

// The limits 0 and 20 belong to the accepted range and apply to the value as typed, not to its
// whole part. 20.5 is refused although it would count as 20 in a target.
void TestMoraleRules::ratingVerdict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RatingVerdict>("verdict");
    QTest::newRow("0 is the lowest accepted") << "0" << RatingVerdict::Accepted;
    QTest::newRow("20 is the highest accepted") << "20" << RatingVerdict::Accepted;
    QTest::newRow("fraction inside") << "12.5" << RatingVerdict::Accepted;
    QTest::newRow("blanks around") << " 7 " << RatingVerdict::Accepted;
    QTest::newRow("-1 below") << "-1" << RatingVerdict::OutOfRange;
    QTest::newRow("-0.5 below") << "-0.5" << RatingVerdict::OutOfRange;
    QTest::newRow("20.5 above") << "20.5" << RatingVerdict::OutOfRange;
    QTest::newRow("25 above") << "25" << RatingVerdict::OutOfRange;
    // 400 nines lie far beyond the largest double, about 1.8e308. Such text still is a number, so
    // it must be judged out of range instead of unreadable.
    QTest::newRow("too many digits for a real") << QString(400, QLatin1Char('9')) << RatingVerdict::OutOfRange;
    QTest::newRow("empty") << "" << RatingVerdict::NotANumber;
    QTest::newRow("lone minus") << "-" << RatingVerdict::NotANumber;
    QTest::newRow("letters") << "abc" << RatingVerdict::NotANumber;
    // A leading digit is not enough: the whole text has to be a number, or this would pass as 2.
    QTest::newRow("digit and letter") << "2a" << RatingVerdict::NotANumber;
    // The reset must be accepted, or resetting would refuse itself over and over.
    QTest::newRow("the reset rating") << QString::fromUtf8(kResetRating) << RatingVerdict::Accepted;
    QTest::newRow("the initial rating") << QString::fromUtf8(kInitialRating) << RatingVerdict::Accepted;
}

void TestMoraleRules::ratingVerdict()
{
    QFETCH(QString, text);
    QFETCH(RatingVerdict, verdict);
    QCOMPARE(judgeRating(text), verdict);
}

void TestMoraleRules::categoryRatings_data()
{
    // All fourteen categories as the rating window's design lists them: a
    // rating changed anywhere in the table changes what the check rolls against.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("rating");
    struct Designed
    {
        const char* caption;
        const char* rating;
    };
    // The order matters as much as the numbers, because categories are looked up by index. Index
    // 13 is "Henchmen" with 15, the rating the roll window tests get from Moral(13).
    static constexpr Designed designed[] = {
        {"Non-Intelligent monster", "18"},
        {"Animal, normal and peaceful", "3"},
        {"Animal, normal predator", "7"},
        {"Animal intelligence monster", "12"},
        {"Semi-intelligence monster", "11"},
        {"Low intelligence", "10"},
        {"Average 0-level human", "7"},
        {"Mobs", "9"},
        {"Milita", "10"},
        {"Green or disorganized troops", "11"},
        {"Regular soldiers", "12"},
        {"Elite soldiers", "14"},
        {"Hirelings", "12"},
        {"Henchmen", "15"},
    };
    // Adding or removing a category stops the build until this list is brought into line, so no
    // category can go untested.
    static_assert(std::size(designed) == kMoraleCategories.size());
    int index = 0;
    for (const auto& category : designed) {
        // The index in the row name keeps the names distinct and shows at once which entry of the
        // table failed.
        QTest::addRow("%d %s rates %s", index, category.caption, category.rating)
            << index << QString::fromUtf8(category.caption) << QString::fromUtf8(category.rating);
        ++index;
    }
}

void TestMoraleRules::categoryRatings()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, rating);
    QCOMPARE(QString::fromUtf8(kMoraleCategories.at(static_cast<std::size_t>(index)).caption), caption);
    QCOMPARE(categoryRatingText(index), rating);
}

// Guards the modifier table by its sums: all bonuses give 22 and all penalties -42, the extremes
// that target_data() uses. A modifier of 0 is refused because ticking its box would change
// nothing.
void TestMoraleRules::modifierSheetAddsUp()
{
    int positive = 0;
    int negative = 0;
    int positiveBoxes = 0;
    std::set<std::string> names;
    for (const SituationModifier& situation : kSituationModifiers) {
        QVERIFY(situation.modifier != 0);
        if (situation.modifier > 0) {
            positive += situation.modifier;
            ++positiveBoxes;
        } else {
            negative += situation.modifier;
        }
        names.insert(situation.name);
    }
    QCOMPARE(positive, 22);
    QCOMPARE(negative, -42);
    QCOMPARE(positiveBoxes, 11);
    // A set drops duplicates, so equal sizes mean that no box name occurs twice. A repeated name
    // would make two entries refer to the same check box.
    QCOMPARE(names.size(), kSituationModifiers.size());
    QCOMPARE(QString::fromUtf8(kSituationModifiers.front().name), QStringLiteral("s1"));
    QCOMPARE(QString::fromUtf8(kSituationModifiers.back().name), QStringLiteral("s25"));
}

// Ticking adds the modifier and clearing subtracts it, whatever its sign. Clearing a penalty
// therefore raises the total, -14 - (-6) = -8, and clearing a bonus lowers it, -2 - 4 = -6.
void TestMoraleRules::adjustTotal_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("result");
    QTest::newRow("bonus ticked from 0") << 0 << 1 << true << "1";
    QTest::newRow("penalty ticked from 0") << 0 << -8 << true << "-8";
    QTest::newRow("penalty cleared from -14") << -14 << -6 << false << "-8";
    QTest::newRow("last penalty cleared") << -8 << -8 << false << "0";
    QTest::newRow("penalty crosses zero") << 5 << -6 << true << "-1";
    QTest::newRow("bonus cleared below zero") << -2 << 4 << false << "-6";
}

void TestMoraleRules::adjustTotal()
{
    QFETCH(int, total);
    QFETCH(int, modifier);
    QFETCH(bool, ticked);
    QFETCH(QString, result);
    MoraleState state;
    state.setTotal(total);
    // The spy is attached after the starting total is set, so that only the signal from adjust()
    // is counted.
    QSignalSpy changed(&state, &MoraleState::totalChanged);
    state.adjust(modifier, ticked);
    QCOMPARE(state.totalText(), result);
    QCOMPARE(state.total(), result.toInt());
    QCOMPARE(changed.count(), 1);
    // The signal carries the new total as text, the same text that totalText() returns, so a
    // listener can show it without asking back.
    QCOMPARE(changed.at(0).at(0).toString(), result);
}

// Setting a value that is already held must stay silent, so listeners hear only of real changes.
// The spies count from the first repeated assignment onwards.
void TestMoraleRules::stateStartsFromTheDesignAndSignalsOnlyChanges()
{
    MoraleState state;
    QCOMPARE(state.rating(), QString::fromUtf8(kInitialRating));
    QCOMPARE(state.totalText(), QString::fromUtf8(kInitialTotal));
    QSignalSpy rating(&state, &MoraleState::ratingChanged);
    QSignalSpy total(&state, &MoraleState::totalChanged);
    state.setRating(QString::fromUtf8(kInitialRating));
    state.setTotal(0);
    QCOMPARE(rating.count(), 0);
    QCOMPARE(total.count(), 0);
    // Typed text is kept as typed, not as the number it reads as.
    state.setRating(QStringLiteral("12.50"));
    QCOMPARE(state.rating(), QStringLiteral("12.50"));
    QCOMPARE(rating.count(), 1);
    // A tick and its clearing: two changes, back where it was.
    state.adjust(4, true);
    state.adjust(4, false);
    QCOMPARE(total.count(), 2);
    QCOMPARE(state.totalText(), QStringLiteral("0"));
}

// Makes the German run part of this test program's result. It needs a process of its own because
// the locale is taken from the environment at start.
void TestMoraleRules::inGerman()
{
    LocaleChild::verifyPassesInGerman();
}

// The comma rows prove something only if the German locale really took effect. If this check
// fails, Qt Test runs none of the other tests in the class.
void TestMoraleRulesInGerman::initTestCase()
{
    LocaleChild::verifyGermanLocale();
}

// Repeats the borders from the C locale with a decimal comma. "12.5", accepted there, is no number
// here, so the verdict follows the locale and does not fall back to the point.
void TestMoraleRulesInGerman::ratingVerdict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RatingVerdict>("verdict");
    QTest::newRow("20,5 above") << "20,5" << RatingVerdict::OutOfRange;
    QTest::newRow("-0,5 below") << "-0,5" << RatingVerdict::OutOfRange;
    QTest::newRow("12,5 inside") << "12,5" << RatingVerdict::Accepted;
    QTest::newRow("20,0 is the highest") << "20,0" << RatingVerdict::Accepted;
    QTest::newRow("12.5 is no number here") << "12.5" << RatingVerdict::NotANumber;
}

void TestMoraleRulesInGerman::ratingVerdict()
{
    QFETCH(QString, text);
    QFETCH(RatingVerdict, verdict);
    QCOMPARE(judgeRating(text), verdict);
}

// 19,9 is cut to 19 before the total is added, which gives 19 - 3 = 16; rounding would give 17.
// The cut must work the same way with a comma.
void TestMoraleRulesInGerman::fractionalRatingCountsByItsFloor()
{
    QCOMPARE(moraleTarget(QStringLiteral("12,5"), QStringLiteral("0")), 12);
    QCOMPARE(moraleTarget(QStringLiteral("19,9"), QStringLiteral("-3")), 16);
}

// Takes the place of QTEST_MAIN because the program has two test classes, one for the normal run
// and one for the German child process.
WYRMHOLD_TEST_LOCALE_CHILD_MAIN(TestMoraleRules, TestMoraleRulesInGerman)
#include "tst_moralerules.moc"
