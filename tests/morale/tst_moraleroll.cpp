// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopyResults.h"
#include "MessageBoxSpy.h"
#include "ScriptedRandom.h"
#include "TextLiterals.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

// Drives the morale roll window through its real buttons and compares captions, loaded windows and
// clipboard text. The rating lives in frmMorale and the modifier total in frmSituation; the roll
// window mirrors both but checks against the kept entries, succeeding when the roll is at most
// rating plus total. Tests first enter a rating and ticks, then script the random draw, then click
// abRoll. init() installs a message spy for each run and cleanup() unloads the windows, which
// later tests need because they count on starting again from a rating of 18 and a total of 0.
class TestMoraleRoll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void designedCaptionsAndTabOrder();
    void rollWithInitialEntries_data();
    void rollWithInitialEntries();
    void rollUsesKeptEntries_data();
    void rollUsesKeptEntries();
    void rollShowsItsRollEvenIfTheRatingCannotBeRead();
    void mirrorsFollowAtOnce();
    void ratingAndModifierWindowsNeverLoadTheRollWindow();
    void reopenedRollWindowShowsKeptEntries();
    void buttonsShowTheOtherWindowsModally_data();
    void buttonsShowTheOtherWindowsModally();
    void closingUnloadsOnlyTheRollWindow_data();
    void closingUnloadsOnlyTheRollWindow();
    void wholeCheckFromTheMainMenu();
    void accessKeyRolls();
    void copyResults_data();
    void copyResults();
    void nothingToCopyWithoutACheck();

private:
    // Loads the form if it is not loaded yet and otherwise hands back the one that holds the
    // entries, so calling it twice keeps ticks and text. Because it loads, a test that asks
    // whether a window is loaded has to use FormRegistry::loaded() instead.
    static FormWindow* window(const char* name) { return FormRegistry::instance().load(QString::fromUtf8(name)); }
    static QString caption(FormWindow* form, const char* label)
    {
        return form->control<CaptionLabel>(label)->caption();
    }

    // Created by init() and deleted by cleanup(), so requests recorded in one data row cannot leak
    // into the next.
    MessageBoxSpy* m_messages = nullptr;
};

// Ratings such as "12.5" are typed with a decimal point, so the locale is fixed to C whatever the
// machine uses. The forms have to be registered before window() can load them by name.
void TestMoraleRoll::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    registerAllForms();
}

void TestMoraleRoll::init()
{
    m_messages = new MessageBoxSpy;
}

// Runs after each data row as well as after each plain test. A test that provokes a message on
// purpose must clear the spy itself, or the check for an empty request list fails here.
void TestMoraleRoll::cleanup()
{
    // The check and the windows it reads raise no message.
    QVERIFY(m_messages->allAnswered());
    QVERIFY(m_messages->requests().isEmpty());
    delete m_messages;
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

// Pins what the window shows before anything is rolled. Later tests lean on these values: a target
// of 18 + 0, and "True/False" as the sign that no outcome has been written.
void TestMoraleRoll::designedCaptionsAndTabOrder()
{
    FormWindow* roll = window("frmMoraleRoll");
    QCOMPARE(roll->objectName(), QStringLiteral("frmMoraleRoll"));
    QCOMPARE(roll->windowTitle(), QStringLiteral("Morale Rolls"));
    QCOMPARE(caption(roll, "lblRoll"), QStringLiteral("0"));
    QCOMPARE(caption(roll, "lblAdj"), QStringLiteral("0"));
    QCOMPARE(caption(roll, "lblMorale"), QStringLiteral("18"));
    QCOMPARE(caption(roll, "lblSuc"), QStringLiteral("True/False"));
    QCOMPARE(caption(roll, "Label4"), QStringLiteral("Suceeded"));
    // The value label reads its value; the caption beside it labels and describes it.
    auto* succeeded = roll->control<CaptionLabel>("lblSuc");
    QCOMPARE(QAccessible::queryAccessibleInterface(succeeded)->text(QAccessible::Name), QStringLiteral("True/False"));
    QCOMPARE(succeeded->accessibleDescription(), QStringLiteral("Suceeded"));
    QCOMPARE(roll->control<CaptionLabel>("Label4")->buddy(), succeeded);

    // Screen order differs: the roll comes second when tabbing.
    QCOMPARE(WindowTest::tabOrder(roll->control<QWidget>("abMorale"), 5),
             textList("abMorale|abRoll|abSituation|abClose|abMorale"));
}

// With the initial entries the target is 18 + 0 = 18. The rows sit on both sides of that border,
// 18 and 19, and add the lowest and highest possible roll.
void TestMoraleRoll::rollWithInitialEntries_data()
{
    QTest::addColumn<int>("roll");
    QTest::addColumn<QString>("result");
    QTest::newRow("2 succeeds") << 2 << "True";
    QTest::newRow("18 equals the target and succeeds") << 18 << "True";
    QTest::newRow("19 fails") << 19 << "False";
    QTest::newRow("20 fails") << 20 << "False";
}

void TestMoraleRoll::rollWithInitialEntries()
{
    QFETCH(int, roll);
    QFETCH(QString, result);
    // The draw is worked out backwards: drawForFloored(19, 2, roll) yields a random number that
    // the roll, floor(19 * r) + 2, turns into the wanted value. The script has to exist before the
    // click that consumes it.
    ScriptedRandom random({drawForFloored(19, 2, roll)});
    FormWindow* rollWindow = window("frmMoraleRoll");
    rollWindow->control<AniPushButton>("abRoll")->click();

    QCOMPARE(caption(rollWindow, "lblRoll"), QString::number(roll));
    QCOMPARE(caption(rollWindow, "lblSuc"), result);
    // A list holding just 0 means one reseed, made before the first draw.
    QCOMPARE(random.reseedAtDraw(), QList<int>{0});
    // Reading the rating and the total loaded both windows, without showing them.
    for (const char* name : {"frmMorale", "frmSituation"}) {
        // loaded() only looks the window up. Using window() here would load it and make the check
        // pass by itself.
        FormWindow* loaded = FormRegistry::instance().loaded(QString::fromUtf8(name));
        QVERIFY2(loaded, name);
        QVERIFY(!loaded->isVisible());
    }
}

// The target is the rating cut to a whole number plus the modifiers of the ticked boxes. The boxes
// used here count s2 = +1, s5 = +4 and s24 = -8, so 18 with s24 gives 10 and 15 with s5 gives 19.
void TestMoraleRoll::rollUsesKeptEntries_data()
{
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<int>("roll");
    QTest::addColumn<QString>("result");
    QTest::newRow("rating 20, highest roll") << "20" << QStringList{} << 20 << "True";
    QTest::newRow("rating 20 with a bonus") << "20" << textList("s2") << 20 << "True";
    // The target is 0 + 1 = 1, still under the lowest possible roll of 2, so the bonus cannot save
    // the check.
    QTest::newRow("rating 0 with a bonus of 1, lowest roll") << "0" << textList("s2") << 2 << "False";
    QTest::newRow("rating 0, lowest roll") << "0" << QStringList{} << 2 << "False";
    // Rolls 12 and 13 enclose the cut: were 12.5 rounded up to 13, the second of these rows would
    // succeed.
    QTest::newRow("12.5 counts as 12: roll 12") << "12.5" << QStringList{} << 12 << "True";
    QTest::newRow("12.5 counts as 12: roll 13") << "12.5" << QStringList{} << 13 << "False";
    QTest::newRow("penalty lowers the target to 10: roll 10") << "18" << textList("s24") << 10 << "True";
    QTest::newRow("penalty lowers the target to 10: roll 11") << "18" << textList("s24") << 11 << "False";
    QTest::newRow("bonuses raise 15 to 19") << "15" << textList("s5") << 19 << "True";
}

void TestMoraleRoll::rollUsesKeptEntries()
{
    QFETCH(QString, rating);
    QFETCH(QStringList, ticked);
    QFETCH(int, roll);
    QFETCH(QString, result);
    // The entries are made before the roll window is loaded, so the check has to fetch them from
    // the other two forms rather than from changes it was told about.
    window("frmMorale")->control<QLineEdit>("txtMoral")->setText(rating);
    FormWindow* situation = window("frmSituation");
    for (const QString& box : ticked)
        situation->findChild<QCheckBox*>(box)->click();

    FormWindow* rollWindow = window("frmMoraleRoll");
    // The mirrors are not what the check reads.
    rollWindow->control<CaptionLabel>("lblMorale")->setCaption(QStringLiteral("99"));
    // If the check read both mirrors, its target would be 99 - 99 = 0, which no roll of 2 or more
    // can meet, and the rows expecting "True" would fail.
    rollWindow->control<CaptionLabel>("lblAdj")->setCaption(QStringLiteral("-99"));
    ScriptedRandom random({drawForFloored(19, 2, roll)});
    rollWindow->control<AniPushButton>("abRoll")->click();
    QCOMPARE(caption(rollWindow, "lblRoll"), QString::number(roll));
    QCOMPARE(caption(rollWindow, "lblSuc"), result);
}

// The roll is shown even though no target can be formed from "abc": the 7 appears while the
// outcome keeps its initial text. cleanup() adds that the unreadable rating raises no message box
// either.
void TestMoraleRoll::rollShowsItsRollEvenIfTheRatingCannotBeRead()
{
    FormWindow* rollWindow = window("frmMoraleRoll");
    // Not reachable through the rating window, which never hides with such a text.
    window("frmMorale")->control<QLineEdit>("txtMoral")->setText(QStringLiteral("abc"));
    ScriptedRandom random({drawForFloored(19, 2, 7)});
    rollWindow->control<AniPushButton>("abRoll")->click();
    QCOMPARE(caption(rollWindow, "lblRoll"), QStringLiteral("7"));
    QCOMPARE(caption(rollWindow, "lblSuc"), QStringLiteral("True/False"));
}

// The roll window is loaded first, so its captions must change while it exists. The total runs 0 -
// 6 = -6 with s1, -6 + 4 = -2 with s5, and -2 + 6 = 4 once s1 is cleared again.
void TestMoraleRoll::mirrorsFollowAtOnce()
{
    FormWindow* rollWindow = window("frmMoraleRoll");
    window("frmMorale")->control<QRadioButton>("Moral(13)")->click();
    QCOMPARE(caption(rollWindow, "lblMorale"), QStringLiteral("15"));
    FormWindow* situation = window("frmSituation");
    situation->control<QCheckBox>("s1")->click();
    QCOMPARE(caption(rollWindow, "lblAdj"), QStringLiteral("-6"));
    situation->control<QCheckBox>("s5")->click();
    QCOMPARE(caption(rollWindow, "lblAdj"), QStringLiteral("-2"));
    situation->control<QCheckBox>("s1")->click();
    QCOMPARE(caption(rollWindow, "lblAdj"), QStringLiteral("4"));
}

// The dependency runs one way. Rolling loads the rating and modifier windows, but changing an
// entry there must not bring up the roll window just to update its mirrors.
void TestMoraleRoll::ratingAndModifierWindowsNeverLoadTheRollWindow()
{
    window("frmMorale")->control<QRadioButton>("Moral(2)")->click();
    window("frmSituation")->control<QCheckBox>("s3")->click();
    QVERIFY(!FormRegistry::instance().loaded(QStringLiteral("frmMoraleRoll")));
}

// Separates what outlives the roll window from what goes with it: rating and total are kept by the
// other forms, while the last roll and its outcome are gone after a reload.
void TestMoraleRoll::reopenedRollWindowShowsKeptEntries()
{
    FormRegistry& registry = FormRegistry::instance();
    FormWindow* rollWindow = window("frmMoraleRoll");
    window("frmMorale")->control<QRadioButton>("Moral(13)")->click();
    window("frmSituation")->control<QCheckBox>("s24")->click();
    {
        // The inner block ends this script before the second one is built further down, so the two
        // are not alive together and the later roll starts on its own list of draws.
        ScriptedRandom random({drawForFloored(19, 2, 5)});
        rollWindow->control<AniPushButton>("abRoll")->click();
    }
    rollWindow->control<AniPushButton>("abClose")->click();
    // Carries out pending deletions, so that the load below builds a new window. The old pointer
    // must not be used after this, which is why rollWindow is assigned again.
    WindowTest::flushDeletes();
    QVERIFY(!registry.loaded(QStringLiteral("frmMoraleRoll")));

    rollWindow = window("frmMoraleRoll");
    QCOMPARE(caption(rollWindow, "lblMorale"), QStringLiteral("15"));
    QCOMPARE(caption(rollWindow, "lblAdj"), QStringLiteral("-8"));
    QCOMPARE(caption(rollWindow, "lblRoll"), QStringLiteral("0"));
    QCOMPARE(caption(rollWindow, "lblSuc"), QStringLiteral("True/False"));

    // 15 - 8: a roll of 8 fails.
    ScriptedRandom random({drawForFloored(19, 2, 8)});
    rollWindow->control<AniPushButton>("abRoll")->click();
    QCOMPARE(caption(rollWindow, "lblSuc"), QStringLiteral("False"));
}

// Each row names the button, the form it opens, a control to click there, and the mirror that must
// react. Moral(11) stands for a rating of 14 and s12 for a bonus of 2.
void TestMoraleRoll::buttonsShowTheOtherWindowsModally_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("mirror");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Morale Rating") << "abMorale"
                                   << "frmMorale"
                                   << "Moral(11)"
                                   << "lblMorale"
                                   << "14";
    QTest::newRow("Situation Modifiers") << "abSituation"
                                         << "frmSituation"
                                         << "s12"
                                         << "lblAdj"
                                         << "2";
}

void TestMoraleRoll::buttonsShowTheOtherWindowsModally()
{
    QFETCH(QString, button);
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QString, mirror);
    QFETCH(QString, shown);
    FormWindow* rollWindow = window("frmMoraleRoll");
    QString modalName;
    QString mirrorWhileOpen;
    // The handler must be in place before the button is clicked, because that click does not
    // return until the modal window is dismissed.
    WindowTest::onNextModal([&](QWidget* modal) {
        modalName = modal->objectName();
        qobject_cast<QAbstractButton*>(modal->findChild<QWidget*>(control))->click();
        // Read before Ok is pressed, so the mirror has to follow the click itself and not the
        // closing of the window.
        mirrorWhileOpen = rollWindow->findChild<CaptionLabel*>(mirror)->caption();
        modal->findChild<AniPushButton*>(QStringLiteral("abOk"))->click();
    });
    rollWindow->findChild<AniPushButton*>(button)->click();

    QCOMPARE(modalName, form);
    QCOMPARE(mirrorWhileOpen, shown);
    FormWindow* other = FormRegistry::instance().loaded(form);
    // Ok hides the window but leaves it loaded. That is how the entries survive for the roll.
    QVERIFY(other);
    QVERIFY(!other->isVisible());
    QCOMPARE(rollWindow->findChild<CaptionLabel*>(mirror)->caption(), shown);
}

void TestMoraleRoll::closingUnloadsOnlyTheRollWindow_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Escape") << true;
}

// Close and Escape must have the same effect: the roll window leaves the registry, while the two
// windows holding the entries stay. No deferred deletion is flushed first, so the registry has to
// forget the window at once.
void TestMoraleRoll::closingUnloadsOnlyTheRollWindow()
{
    QFETCH(bool, escape);
    FormRegistry& registry = FormRegistry::instance();
    FormWindow* rollWindow = window("frmMoraleRoll");
    window("frmMorale");
    window("frmSituation");
    if (escape)
        QTest::keyClick(rollWindow, Qt::Key_Escape);
    else
        rollWindow->control<AniPushButton>("abClose")->click();
    QVERIFY(!registry.loaded(QStringLiteral("frmMoraleRoll")));
    QVERIFY(registry.loaded(QStringLiteral("frmMorale")));
    QVERIFY(registry.loaded(QStringLiteral("frmSituation")));
}

// Plays a complete session: menu, roll window, rating, modifiers, two rolls, close, exit. The
// modal windows are nested, so the handler for the roll window installs a new handler just before
// each click that opens a further one.
void TestMoraleRoll::wholeCheckFromTheMainMenu()
{
    MainMenu menu;
    menu.show();
    ScriptedRandom random({drawForFloored(19, 2, 7), drawForFloored(19, 2, 8)});
    QStringList results;
    // Gathers the form name checks made inside the handlers. A failing QVERIFY there would leave
    // only the lambda, before Ok is clicked, and the modal window would stay open.
    bool nested = true;
    WindowTest::onNextModal([&](QWidget* roll) {
        auto click = [roll](const char* name) { roll->findChild<AniPushButton*>(QString::fromUtf8(name))->click(); };
        // Each of these shows its window modally over the roll window and waits for its Ok.
        WindowTest::onNextModal([&](QWidget* rating) {
            nested = nested && rating->objectName() == QLatin1String("frmMorale");
            rating->findChild<QRadioButton*>(QStringLiteral("Moral(13)"))->click();
            rating->findChild<AniPushButton*>(QStringLiteral("abOk"))->click();
        });
        click("abMorale");
        WindowTest::onNextModal([&](QWidget* situation) {
            nested = nested && situation->objectName() == QLatin1String("frmSituation");
            situation->findChild<QCheckBox*>(QStringLiteral("s24"))->click();
            situation->findChild<AniPushButton*>(QStringLiteral("abOk"))->click();
        });
        click("abSituation");
        // Both rolls meet the same target and use up the two scripted draws in order. The outcomes
        // are copied out now because the window is unloaded after abClose.
        for (int i = 0; i < 2; ++i) {
            click("abRoll");
            results << roll->findChild<CaptionLabel*>(QStringLiteral("lblSuc"))->caption();
        }
        click("abClose");
    });
    menu.findChild<AniPushButton*>(QStringLiteral("abMorale"))->click();
    WindowTest::flushDeletes();

    QVERIFY(nested);
    // 15 - 8: a 7 succeeds, an 8 fails.
    QCOMPARE(results, textList("True|False"));
    FormRegistry& registry = FormRegistry::instance();
    QVERIFY(!registry.loaded(QStringLiteral("frmMoraleRoll")));
    QVERIFY(registry.loaded(QStringLiteral("frmMorale")));
    QVERIFY(registry.loaded(QStringLiteral("frmSituation")));

    // The exit unloads the windows that kept the entries.
    m_messages->expect(QMessageBox::Yes);
    menu.abExit_Click();
    QCOMPARE(m_messages->texts(), textList("Are you sure?"));
    // The exit question was expected, but cleanup() demands an empty request list, so it is
    // dropped here after its text has been compared.
    m_messages->clear();
    QVERIFY(registry.loadedNames().isEmpty());
}

// The initial target is 18, so a 19 gives "False", a text that differs from the untouched
// "True/False" and proves that the roll took place.
void TestMoraleRoll::accessKeyRolls()
{
    FormWindow* rollWindow = window("frmMoraleRoll");
    rollWindow->show();
    rollWindow->activateWindow();
    // Key presses for an access key need the window to be active. Activation is asynchronous,
    // hence the wait.
    QVERIFY(QTest::qWaitForWindowActive(rollWindow));
    ScriptedRandom random({drawForFloored(19, 2, 19)});
    QTest::keyClick(rollWindow, Qt::Key_R, Qt::AltModifier);
    // Polls because the effect of the access key may arrive through the event loop. Once the
    // outcome is there, the roll can be compared directly.
    QTRY_COMPARE(caption(rollWindow, "lblSuc"), QStringLiteral("False"));
    QCOMPARE(caption(rollWindow, "lblRoll"), QStringLiteral("19"));
}

// The rows come from the shared helper, which must supply the column "way" that copyResults()
// fetches.
void TestMoraleRoll::copyResults_data()
{
    CopyResults::addWays();
}

void TestMoraleRoll::copyResults()
{
    QFETCH(CopyResults::Way, way);
    window("frmMorale")->control<QRadioButton>("Moral(13)")->click();
    window("frmSituation")->control<QCheckBox>("s1")->click();
    FormWindow* rollWindow = window("frmMoraleRoll");
    QVERIFY(CopyResults::showActive(rollWindow));
    ScriptedRandom random({drawForFloored(19, 2, 9)});
    rollWindow->control<AniPushButton>("abRoll")->click();
    // The check is copied as it was made, though the rating changes afterwards.
    window("frmMorale")->control<QRadioButton>("Moral(0)")->click();
    // Known text is put on the clipboard first, so that leftovers from an earlier row cannot pass
    // for a successful copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));

    CopyResults::copyBy(rollWindow, way);

    // The target is 15 - 6 = 9, so the roll of 9 just succeeds.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Morale: 15\nAdjustments: -6\nRoll: 9\nSuceeded: True"));
}

// Without an outcome the clipboard must stay as it was, neither emptied nor overwritten. This
// covers a window that has not rolled yet and one whose latest roll had no readable rating.
void TestMoraleRoll::nothingToCopyWithoutACheck()
{
    FormWindow* rollWindow = window("frmMoraleRoll");
    QVERIFY(CopyResults::showActive(rollWindow));
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    CopyResults::copyBy(rollWindow, CopyResults::Way::CtrlC);
    CopyResults::copyBy(rollWindow, CopyResults::Way::ContextMenu);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("earlier"));

    // A roll whose rating cannot be read shows no outcome: nothing to copy either.
    ScriptedRandom random({drawForFloored(19, 2, 5), drawForFloored(19, 2, 7)});
    // This first roll, 5 against 18, is a valid check that could be copied. The unreadable one
    // after it must withdraw it, or the copy below would replace "earlier" with stale results.
    rollWindow->control<AniPushButton>("abRoll")->click();
    window("frmMorale")->control<QLineEdit>("txtMoral")->setText(QStringLiteral("abc"));
    rollWindow->control<AniPushButton>("abRoll")->click();
    CopyResults::copyBy(rollWindow, CopyResults::Way::CtrlC);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("earlier"));
}

QTEST_MAIN(TestMoraleRoll)
#include "tst_moraleroll.moc"
