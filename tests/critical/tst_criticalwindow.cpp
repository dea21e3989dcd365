// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "critical/CriticalLogEntry.h"
#include "critical/CriticalWindow.h"
#include "critical/EffectTables.h"
#include "critical/EffectTexts.h"
#include "log/LogStore.h"
#include "log/SessionLog.h"

#include "CopyResults.h"
#include "ScriptedRandom.h"
#include "WindowTest.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The same string is the key for loading and for asking whether the form is loaded, and the object
// name that the window itself must carry.
const QString kForm = QStringLiteral("frmCritical");

// The returned pointer is good only until the form is unloaded; cleanup() does that after each
// test, so no test keeps a window for the next.
FormWindow* openWindow()
{
    return FormRegistry::instance().load(kForm);
}

// Reads what the user sees. Label5 holds the location roll, lblAreaHit the area struck, Label6 the
// severity roll and lblEffect the effect text.
QString caption(FormWindow* window, const char* name)
{
    return window->control<CaptionLabel>(name)->caption();
}

// Sends a real left click to the named control, so a test passes through the same signals as a
// user's click instead of calling a handler.
void click(FormWindow* window, const char* name)
{
    QTest::mouseClick(window->control<QWidget>(name), Qt::LeftButton);
}

// The window as it is at every opening.
void verifyDefaults(FormWindow* window)
{
    for (const char* option : {"optML", "optSlashing", "optHuman"})
        QVERIFY2(window->control<QRadioButton>(option)->isChecked(), option);
    for (const char* option : {"optMM", "optLM", "optHM", "optPiercing", "optBlunt", "optAnimal", "optMonster"})
        QVERIFY2(!window->control<QRadioButton>(option)->isChecked(), option);
    // The two roll captions start at 0 and not empty. The lowest roll expected in these tests is
    // 1, so 0 cannot be mistaken for a result.
    QCOMPARE(caption(window, "Label5"), QStringLiteral("0"));
    QCOMPARE(caption(window, "Label6"), QStringLiteral("0"));
    QCOMPARE(caption(window, "lblAreaHit"), QString());
    QCOMPARE(caption(window, "lblEffect"), QString());
}
} // namespace

// Drives the critical hit window through its real controls with scripted random draws, so that
// each roll has a known outcome. Most tests load the form, pick options, click abRoll and read the
// captions; others follow the result into the session log or the clipboard, or open and close the
// window. A ScriptedRandom must exist before the click that draws from it, and takes further
// numbers through append() for a second roll.
class TestCriticalWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void design();
    void roll_data();
    void roll();
    void everyEffectFitsItsBox();
    void houseEffectShownAndLogged();
    void choiceChangeShowsNothing();
    void closeAndReopen();
    void keyboard();
    void openedFromMenu();
    void copyResults_data();
    void copyResults();
    void nothingToCopyBeforeTheFirstRoll();
};

// Runs once before the tests. The C locale keeps number formatting independent of the machine, and
// the forms must be registered before openWindow() can load one by name.
void TestCriticalWindow::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    registerAllForms();
}

// Runs after each test function and after each data row. Unloading here is what lets a row start
// from the default options and name only the ones it changes.
void TestCriticalWindow::cleanup()
{
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestCriticalWindow::design()
{
    FormWindow* window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->objectName(), kForm);
    QCOMPARE(window->windowTitle(), QStringLiteral("Critical Hits"));
    QVERIFY(window->windowIcon().isNull());
    // With no close button in the title bar, the ways out tested here are apClose, its access key
    // and Escape.
    QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
    verifyDefaults(window);

    // Options stand in their frames, one choice per frame.
    const struct
    {
        const char* frame;
        const char* title;
        QStringList options;
    } frames[] = {
        {"Frame1",
         "Weapon Size",
         {QStringLiteral("optML"), QStringLiteral("optMM"), QStringLiteral("optLM"), QStringLiteral("optHM")}},
        {"Frame2",
         "Weapon Type",
         {QStringLiteral("optSlashing"), QStringLiteral("optPiercing"), QStringLiteral("optBlunt")}},
        {"Frame3", "Target", {QStringLiteral("optHuman"), QStringLiteral("optAnimal"), QStringLiteral("optMonster")}},
    };
    // Radio buttons are exclusive among those with the same parent. The parent check therefore
    // also guards behaviour: an option in the wrong frame would clear a choice in another group.
    for (const auto& frame : frames) {
        auto* box = window->control<QGroupBox>(frame.frame);
        QVERIFY2(box, frame.frame);
        QCOMPARE(box->title(), QString::fromUtf8(frame.title));
        for (const QString& option : frame.options)
            QCOMPARE(window->findChild<QRadioButton*>(option)->parentWidget(), box);
    }
    QCOMPARE(window->control<QRadioButton>("optHM")->text(), QStringLiteral("Two sizes or larger than target"));
    QCOMPARE(caption(window, "Label3"), QStringLiteral("VS"));
    QCOMPARE(caption(window, "Label7"),
             QStringLiteral("For complete instructions on bleeding, areas injured etc.  Refer to the Bloodwork guide"));
    QVERIFY(window->control<CaptionLabel>("lblEffect")->wordWrap());
    QVERIFY(window->control<CaptionLabel>("Label7")->wordWrap());
    // The ampersand makes Alt+R the access key, which keyboard() relies on. The accessible name is
    // checked separately because it must not contain the ampersand.
    QCOMPARE(window->control<AniPushButton>("abRoll")->text(), QStringLiteral("&Roll"));
    QCOMPARE(window->control<AniPushButton>("apClose")->text(), QStringLiteral("&Close"));
    QCOMPARE(window->control<AniPushButton>("abRoll")->accessibleName(), QStringLiteral("Roll"));
}

// Each row gives the options to set, the two draws in the order they are used, and the four
// captions expected. Location follows the whole part of ten times the draw, plus one: 0.45 gives
// 4.5, then 4, then 5.
void TestCriticalWindow::roll_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<float>("locationDraw");
    QTest::addColumn<float>("severityDraw");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("effect");

    QTest::newRow("defaults, lowest of both")
        << QStringList{} << 0.0f << 0.0f << QStringLiteral("1") << QStringLiteral("Right leg") << QStringLiteral("1")
        << QStringLiteral("No unusual effect");
    // Under the default options 0.6 gives severity 4, which agrees with six equal steps: 0.6 times
    // 6 is 3.6, whole part 3, plus 1. Location 2 is still the right leg, as location 1 is in the
    // row above.
    QTest::newRow("defaults, location 2 and severity 4")
        << QStringList{} << 0.1f << 0.6f << QStringLiteral("2") << QStringLiteral("Right leg") << QStringLiteral("4")
        << QStringLiteral("Leg struck, minor bleeding");
    // The expected effect is taken from the table by its number, so this row pins which entry is
    // chosen and not how it is worded.
    QTest::newRow("piercing at animals' tail, equal size")
        << QStringList{QStringLiteral("optMM"), QStringLiteral("optPiercing"), QStringLiteral("optAnimal")} << 0.45f
        << 0.99f << QStringLiteral("5") << QStringLiteral("Tail (for snakes or fish, 1-5 tail is hit")
        << QStringLiteral("8") << effectText(63);
    QTest::newRow("slashing at humanoids' abdomen, one size larger")
        << QStringList{QStringLiteral("optLM")} << 0.45f << 0.99999994f << QStringLiteral("5")
        << QStringLiteral("Abdomen") << QStringLiteral("12") << QStringLiteral("Abdomen destroyed, victim killed");
    // 0.99999994f is the largest float below 1. It must give the top values, 10 and 16, and never
    // run one past the end of either range.
    QTest::newRow("blunt at monsters' head, two sizes larger")
        << QStringList{QStringLiteral("optHM"), QStringLiteral("optBlunt"), QStringLiteral("optMonster")} << 0.99999994f
        << 0.99999994f << QStringLiteral("10") << QStringLiteral("Head") << QStringLiteral("16")
        << QStringLiteral("Skull crushed, immediate death with tripple damage dice");
    // 0.9f is slightly less than 0.9, so ten times it is just under 9 and the location is 9.
    // Rounding that product to float would make it 9.0 and move the hit to location 10.
    QTest::newRow("blunt at animals' torso, location 9")
        << QStringList{QStringLiteral("optBlunt"), QStringLiteral("optAnimal"), QStringLiteral("optHM")} << 0.9f << 0.1f
        << QStringLiteral("9") << QStringLiteral("Torso/chest") << QStringLiteral("3")
        << QStringLiteral("No unusual effect");
    QTest::newRow("left arm keeps its lower case")
        << QStringList{QStringLiteral("optMM"), QStringLiteral("optBlunt")} << 0.9f << 0.25f << QStringLiteral("9")
        << QStringLiteral("left arm") << QStringLiteral("4") << QStringLiteral("Arm struck, weapon or shield dropped");
}

void TestCriticalWindow::roll()
{
    QFETCH(QStringList, options);
    QFETCH(float, locationDraw);
    QFETCH(float, severityDraw);
    QFETCH(QString, location);
    QFETCH(QString, area);
    QFETCH(QString, severity);
    QFETCH(QString, effect);

    FormWindow* window = openWindow();
    // Setting an option clears the others in its frame, so the order within the list does not
    // matter. Frames the row leaves out keep their defaults.
    for (const QString& option : options)
        window->findChild<QRadioButton*>(option)->setChecked(true);
    ScriptedRandom random({locationDraw, severityDraw});
    click(window, "abRoll");

    // One roll reseeds once, before its first draw, and then takes exactly two numbers: location
    // first, severity second. Swapping them would change nearly every row's result.
    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(random.reseedAtDraw(), QList<int>{0});
    QCOMPARE(random.draws(), 2);
    QCOMPARE(caption(window, "Label5"), location);
    QCOMPARE(caption(window, "lblAreaHit"), area);
    QCOMPARE(caption(window, "Label6"), severity);
    QCOMPARE(caption(window, "lblEffect"), effect);
}

void TestCriticalWindow::houseEffectShownAndLogged()
{
    // The game master's words for slashing at a humanoid's leg, severity 4 (band 2).
    setHouseEffects([](WeaponType weapon, TargetKind target, BodyRegion region, int band) {
        return weapon == WeaponType::Slashing && target == TargetKind::Humanoid && region == BodyRegion::Leg &&
                       band == 1
                   ? QStringLiteral("Leg struck: a save at our table")
                   : QString();
    });
    QTemporaryDir dir;
    auto store = std::make_unique<LogStore>(dir.filePath(QStringLiteral("log.sqlite")));
    // Ownership of the store moves to SessionLog below. This plain pointer stays usable for
    // reading entries only until another store is set.
    LogStore* log = store.get();
    SessionLog::instance().setStore(std::move(store));
    SessionLog::instance().setEnabled(true);
    FormWindow* window = openWindow();
    ScriptedRandom random({0.1f, 0.6f});
    click(window, "abRoll");
    // The window as designed; only the effect's words are the game master's.
    QCOMPARE(caption(window, "Label6"), QStringLiteral("4"));
    QCOMPARE(caption(window, "lblEffect"), QStringLiteral("Leg struck: a save at our table"));
    const QList<LogEntry> entries = log->entries({});
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.at(0).summary.endsWith(QStringLiteral("Leg struck: a save at our table")));
    // A missing key reads as false, so this passes only if the entry really carries the house
    // mark.
    QVERIFY(QJsonDocument::fromJson(entries.at(0).data.toUtf8()).object().value(CriticalLog::kHouse).toBool());
    // With the callback cleared, the same two draws must bring back the built-in wording.
    setHouseEffects({});
    random.append({0.1f, 0.6f});
    click(window, "abRoll");
    QCOMPARE(caption(window, "lblEffect"), QStringLiteral("Leg struck, minor bleeding"));
    // There are two entries now and index 0 must be the later one, since the earlier one has the
    // house mark. A built-in effect leaves the key out altogether instead of storing false.
    QVERIFY(!QJsonDocument::fromJson(log->entries({}).at(0).data.toUtf8()).object().contains(CriticalLog::kHouse));
    // The program's own log again, before this one's folder goes.
    SessionLog::instance().setStore(std::make_unique<LogStore>());
}

// Puts every effect text into the label without rolling, numbered from 1 up to and including
// kEffectTextCount. A text fits if its wrapped height at the label's inner width is no more than
// the inner height.
void TestCriticalWindow::everyEffectFitsItsBox()
{
    FormWindow* window = openWindow();
    auto* effect = window->control<CaptionLabel>("lblEffect");
    const QRect box = effect->contentsRect();
    for (int entry = 1; entry <= kEffectTextCount; ++entry) {
        effect->setCaption(effectText(entry));
        QVERIFY2(effect->heightForWidth(box.width()) <= box.height(), qPrintable(effectText(entry)));
        // The check a house text passes agrees.
        QVERIFY2(effectFits(effectText(entry)), qPrintable(effectText(entry)));
    }
    // An overlong text must be refused; otherwise a check that accepts everything would pass the
    // loop above.
    QVERIFY(!effectFits(effectText(kEffectTextCount).repeated(3)));
}

void TestCriticalWindow::choiceChangeShowsNothing()
{
    FormWindow* window = openWindow();
    ScriptedRandom random({0.45f, 0.6f});
    click(window, "abRoll");
    const QStringList shown = {caption(window, "Label5"), caption(window, "lblAreaHit"), caption(window, "Label6"),
                               caption(window, "lblEffect")};
    QCOMPARE(shown.at(1), QStringLiteral("Abdomen"));

    // All three groups are changed after the roll, yet the captions must stay and no number may be
    // drawn. The shown result belongs to the choices it was rolled with.
    for (const char* option : {"optHM", "optBlunt", "optMonster"})
        click(window, option);
    QVERIFY(window->control<QRadioButton>("optMonster")->isChecked());
    QCOMPARE(random.draws(), 2);
    QCOMPARE(random.reseeds(), 1);
    const QStringList after = {caption(window, "Label5"), caption(window, "lblAreaHit"), caption(window, "Label6"),
                               caption(window, "lblEffect")};
    QCOMPARE(after, shown);

    // The next roll uses the new choices: location 5 is now the tail.
    random.append({0.45f, 0.0f});
    click(window, "abRoll");
    QCOMPARE(caption(window, "lblAreaHit"),
             QStringLiteral("Tail (for snakelike or fishlike monsters, 1-5 tail is hit"));
    QCOMPARE(caption(window, "Label6"), QStringLiteral("2"));
    QCOMPARE(caption(window, "lblEffect"), QStringLiteral("No unusual effect"));
}

// Options are changed and a roll made first, so that the reopened window would show any state left
// over from the closed one.
void TestCriticalWindow::closeAndReopen()
{
    FormWindow* window = openWindow();
    window->show();
    click(window, "optAnimal");
    click(window, "optLM");
    ScriptedRandom random({0.5f, 0.5f});
    click(window, "abRoll");
    QCOMPARE(caption(window, "Label5"), QStringLiteral("6"));

    // The registry must forget the form at once, while the object itself goes only when pending
    // deletes are run. QPointer turns null at that moment; the plain window pointer must not be
    // used afterwards.
    QPointer<FormWindow> closed = window;
    click(window, "apClose");
    QVERIFY(!FormRegistry::instance().loaded(kForm));
    WindowTest::flushDeletes();
    QVERIFY(closed.isNull());

    FormWindow* reopened = openWindow();
    verifyDefaults(reopened);

    // Escape does what Close does.
    reopened->show();
    QTest::keyClick(reopened, Qt::Key_Escape);
    QVERIFY(!FormRegistry::instance().loaded(kForm));
}

void TestCriticalWindow::keyboard()
{
    FormWindow* window = openWindow();
    window->show();
    // Access keys reach only the active window, so the test waits for activation before sending
    // any.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    ScriptedRandom random({0.0f, 0.0f});
    // An access key animates the click, which lands a moment later.
    QTest::keyClick(window, Qt::Key_R, Qt::AltModifier);
    // Polls while events are processed, because the click has not happened yet when keyClick
    // returns. Checking the caption straight away would still find the old value.
    QTRY_COMPARE(random.draws(), 2);
    QCOMPARE(caption(window, "Label5"), QStringLiteral("1"));

    QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!FormRegistry::instance().loaded(kForm));
}

void TestCriticalWindow::openedFromMenu()
{
    MainMenu menu;
    auto* button = menu.control<AniPushButton>("abCritical");
    QVERIFY(button->isEnabled());

    QString shown;
    QString area;
    // The callback must be in place before the menu button is clicked. It does all its work on the
    // open window and ends by closing it, which lets that click return with the captured strings
    // filled in.
    WindowTest::onNextModal([&shown, &area](QWidget* modal) {
        shown = modal->objectName();
        // 0.99 gives location 10 (9.9, whole part 9, plus 1), which is the head for the default
        // human target.
        ScriptedRandom random({0.99f, 0.5f});
        QTest::mouseClick(modal->findChild<QWidget*>(QStringLiteral("abRoll")), Qt::LeftButton);
        area = modal->findChild<CaptionLabel*>(QStringLiteral("lblAreaHit"))->caption();
        QTest::mouseClick(modal->findChild<QWidget*>(QStringLiteral("apClose")), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, kForm);
    QCOMPARE(area, QStringLiteral("Head"));
    QVERIFY(!FormRegistry::instance().loaded(kForm));
}

void TestCriticalWindow::copyResults_data()
{
    CopyResults::addWays();
}

void TestCriticalWindow::copyResults()
{
    QFETCH(CopyResults::Way, way);
    FormWindow* window = openWindow();
    QVERIFY(CopyResults::showActive(window));
    for (const char* option : {"optHM", "optBlunt", "optMonster"})
        click(window, option);
    ScriptedRandom random({0.45f, 0.0f});
    click(window, "abRoll");
    // The hit is copied with the choices it was rolled with.
    click(window, "optML");
    // A known text is put on the clipboard first, so a copy that does nothing cannot pass on
    // something left there by the previous way.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));

    CopyResults::copyBy(window, way);

    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Weapon Size: Two sizes or larger than target\n"
                            "Weapon Type: Blunt\n"
                            "Target: Monsters\n"
                            "Location Roll: 5\n"
                            "Severity Roll: 2\n"
                            "Area Hit: Tail (for snakelike or fishlike monsters, 1-5 tail is hit\n"
                            "Effect: No unusual effect"));
}

// Before a roll there is no result, so Ctrl+C must leave the clipboard as it was and not replace
// it with empty or default captions.
void TestCriticalWindow::nothingToCopyBeforeTheFirstRoll()
{
    FormWindow* window = openWindow();
    QVERIFY(CopyResults::showActive(window));
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    CopyResults::copyBy(window, CopyResults::Way::CtrlC);
    const ContextMenu::Shown menu = ContextMenu::rightClick(window, QPoint(4, 4), QStringLiteral("Copy Results"));
    QCOMPARE(menu.entries, (QStringList{QStringLiteral("Copy Results"), QStringLiteral("Session Log…")}));
    // The flags match the entries by position: Copy Results is shown but disabled, while the
    // session log can be opened at any time.
    QCOMPARE(menu.enabled, (QList<bool>{false, true}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("earlier"));
}

// Supplies main() with an application object and runs the private slots in order of declaration.
// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestCriticalWindow)
#include "tst_criticalwindow.moc"
