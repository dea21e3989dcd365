// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AniPushButton.h"
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "app/ToolsModule.h"

#include "MessageBoxSpy.h"
#include "WindowTest.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {
QStringList g_unloaded;

// Stands in for a tool window: records when it is discarded.
class StandInWindow : public FormWindow
{
    Q_OBJECT

public:
    // The one name serves as form name and caption. The size is 1440 twips, one inch each way,
    // which is 96 pixels at 96 DPI.
    explicit StandInWindow(const char* name)
        : FormWindow({.name = name, .caption = name, .widthTwips = 1440, .heightTwips = 1440}), m_name(name)
    {
    }
    // Logging in the destructor, not in closeRequested(), catches each way a window can go: closed
    // by a key, unloaded by the menu, or discarded after being prepared.
    ~StandInWindow() override { g_unloaded << QString::fromUtf8(m_name); }

protected:
    // Goes through the registry instead of just hiding, so that after Escape the tests can wait
    // for loaded() to turn null.
    void closeRequested() override { FormRegistry::instance().unload(QString::fromUtf8(m_name)); }

private:
    // Holds the pointer, not a copy, and the destructor still reads it. Pass only text that
    // outlives the window, such as the string literals used here.
    const char* m_name;
};

constexpr const char* kTools[] = {"frmDice",      "frmMorale", "frmMoraleRoll", "frmCritical",
                                  "frmSituation", "frmWeapon", "frmPrint"};

struct Button
{
    const char* name;
    const char* caption;
    QRect twips;
};
} // namespace

class TestMainMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void designedControls_data();
    void designedControls();
    void windowAndBanner();
    void tabOrderAndFocus();
    void toolButtonsOpenTheirWindowModally_data();
    void toolButtonsOpenTheirWindowModally();
    void sessionLogOpensByName();
    void toolsThatCannotLoadAreToldOfAndTheirButtonTurnsOff();
    void activatingTheMenuBringsBackAMinimisedTool();
    void exitAnsweredNoChangesNothing();
    void exitAnsweredYesUnloadsInOrder();
    void exitWithNothingLoadedLoadsNothing();
    void titleBarCloseEndsTheRun();
    void preparingAfterFirstPaintLoadsAndShowsNothing();
    void preparingALoadedWindowLeavesItAlone();
    void preparingAWindowThatLoadsAnotherLeavesNeitherLoaded();

private:
    void loadAll(const QStringList& names);
    // Made in init() and deleted in cleanup(). A test queues an answer with expect() before the
    // step that raises the box, and cleanup() fails if a queued answer was never used.
    MessageBoxSpy* m_messages = nullptr;
    MainMenu* m_menu = nullptr;
    // One entry for each opening of the log, holding the window it was opened from. init() does
    // not clear it, so a test that reads it must do so first.
    QList<QWidget*> m_logOpenedFrom;
};

void TestMainMenu::initTestCase()
{
    // Fixes the locale so that text and numbers do not depend on the settings of the machine
    // running the test.
    QLocale::setDefault(QLocale::c());
    // Each lambda copies the pointer held in name, not a reference to the loop variable, because
    // it is called long after the loop has ended.
    for (const char* name : kTools)
        FormRegistry::instance().add(QString::fromUtf8(name), [name] { return new StandInWindow(name); });
    // The menu knows the Session Log by its name only: a stand-in records where it was opened from.
    FormRegistry::instance().addOpener(
        FormNames::kSessionLog, [this](QWidget* from) { m_logOpenedFrom << from; }, QKeySequence(Qt::CTRL | Qt::Key_L));
}

void TestMainMenu::init()
{
    // Needed although cleanup() has run: unloading there destroys the windows a test left loaded,
    // and their destructors add names to the list.
    g_unloaded.clear();
    m_messages = new MessageBoxSpy;
    m_menu = new MainMenu;
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu));
}

void TestMainMenu::cleanup()
{
    // The menu goes first, then the windows still loaded, and the spy last, so that it is still
    // there for a box raised during either step.
    delete m_menu;
    m_menu = nullptr;
    WindowTest::unloadAll();
    QVERIFY2(m_messages->allAnswered(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    delete m_messages;
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

// Loads without showing, in the order given. A test can therefore choose a load order that differs
// from the unload order it expects.
void TestMainMenu::loadAll(const QStringList& names)
{
    for (const QString& name : names)
        QVERIFY(FormRegistry::instance().load(name));
}

void TestMainMenu::designedControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");

    // Each rectangle is x, y, width and height in twips. At 96 DPI a pixel is 15 twips, so this
    // button's corner at 600, 2040 lies at pixel 40, 136.
    QTest::newRow("abDice") << QStringLiteral("abDice") << QStringLiteral("&Dice Rolls") << QRect(600, 2040, 1452, 372);
    QTest::newRow("abInt") << QStringLiteral("abInt") << QStringLiteral("&Inteligent Weapon Generator")
                           << QRect(2760, 1920, 2292, 612);
    QTest::newRow("abCritical") << QStringLiteral("abCritical") << QStringLiteral("&Critical Hits")
                                << QRect(600, 2640, 1692, 612);
    QTest::newRow("abMorale") << QStringLiteral("abMorale") << QStringLiteral("&Morale")
                              << QRect(2760, 2640, 1212, 612);
    QTest::newRow("abExit") << QStringLiteral("abExit") << QStringLiteral("&Exit") << QRect(600, 3720, 972, 372);
    // Ours: the session log, in the free place to the right of Exit, of Exit's height.
    QTest::newRow("abLog") << QStringLiteral("abLog") << QStringLiteral("Session &Log") << QRect(2760, 3720, 1452, 372);
}

void TestMainMenu::designedControls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);

    auto* button = m_menu->findChild<AniPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    // The four values are converted one by one, so each is rounded by itself. A width of 1452
    // twips is 96.8 pixels, and converting the right edge instead could come out a pixel
    // different.
    QCOMPARE(button->geometry(), QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                                       twipsToPixels(twips.height())));
    QCOMPARE(button->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(button->font().pointSizeF(), 12.0);
    QVERIFY(button->isEnabled()); // every tool is registered here
}

void TestMainMenu::windowAndBanner()
{
    QCOMPARE(m_menu->objectName(), QStringLiteral("frmIndex"));
    QCOMPARE(m_menu->windowTitle(), QStringLiteral("Wyrmhold v1.00"));
    QVERIFY(!m_menu->windowIcon().isNull());
    QCOMPARE(m_menu->size(), QSize(twipsToPixels(5928), twipsToPixels(4656)));
    QVERIFY(m_menu->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!m_menu->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    auto* banner = m_menu->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(banner);
    QVERIFY(banner->hasScaledContents());
    // The picture is 371 by 87 pixels but its label about 353 by 118 (5292 and 1764 twips at 15 to
    // the pixel), so it only fits because the label scales its contents.
    QCOMPARE(banner->pixmap().size(), QSize(371, 87));
    QCOMPARE(banner->size(), QSize(twipsToPixels(5292), twipsToPixels(1764)));
}

void TestMainMenu::tabOrderAndFocus()
{
    // focusWidget() is null while no window of the program is active, and the next line
    // dereferences it.
    QVERIFY(QTest::qWaitForWindowActive(m_menu));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("abDice"));
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        // Noted before Tab is pressed, so the list starts with the button that has the focus at
        // first. The sixth Tab leaves the last button, and where it lands is not checked.
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The order is not that of the places on the window: Exit comes third, ahead of Critical and
    // Morale, which stand above it.
    QCOMPARE(order, QStringList({QStringLiteral("abDice"), QStringLiteral("abInt"), QStringLiteral("abExit"),
                                 QStringLiteral("abCritical"), QStringLiteral("abMorale"), QStringLiteral("abLog")}));
}

// Pairs each button with its access key and window. The key is the letter after the ampersand in
// the caption, and abMorale leads to frmMoraleRoll, not to frmMorale.
void TestMainMenu::toolButtonsOpenTheirWindowModally_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("accessKey");
    QTest::addColumn<QString>("form");

    QTest::newRow("dice") << QStringLiteral("abDice") << int(Qt::Key_D) << QStringLiteral("frmDice");
    QTest::newRow("critical") << QStringLiteral("abCritical") << int(Qt::Key_C) << QStringLiteral("frmCritical");
    QTest::newRow("weapon") << QStringLiteral("abInt") << int(Qt::Key_I) << QStringLiteral("frmWeapon");
    QTest::newRow("morale") << QStringLiteral("abMorale") << int(Qt::Key_M) << QStringLiteral("frmMoraleRoll");
}

void TestMainMenu::sessionLogOpensByName()
{
    m_logOpenedFrom.clear();
    m_menu->control<AniPushButton>("abLog")->click();
    QCOMPARE(m_logOpenedFrom, QList<QWidget*>{m_menu});
    // The registry's key opens it from the menu as from any window.
    QTest::keyClick(m_menu->control<AniPushButton>("abDice"), Qt::Key_L, Qt::ControlModifier);
    // The extra parentheses keep the comma inside the braces from being read as one between macro
    // arguments.
    QCOMPARE(m_logOpenedFrom, (QList<QWidget*>{m_menu, m_menu}));
}

void TestMainMenu::toolButtonsOpenTheirWindowModally()
{
    QFETCH(QString, button);
    QFETCH(int, accessKey);
    QFETCH(QString, form);
    QVERIFY(QTest::qWaitForWindowActive(m_menu));

    // The first round clicks with the mouse, the second presses Alt and the access key. Both must
    // open the same window, and the first window must be gone before the second round starts.
    for (bool byKey : {false, true}) {
        QString shown;
        // Set before the click, because the window opens as a result of it. The handler writes to
        // shown by reference, so the wait below has to stay inside this loop body.
        WindowTest::onNextModal([&](QWidget* modal) {
            shown = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape); // closes it as its closing button would
        });
        // In the second round the active window was the tool just closed, and an access key only
        // works in the active window.
        m_menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_menu));
        if (byKey)
            QTest::keyClick(m_menu, Qt::Key(accessKey), Qt::AltModifier);
        else
            QTest::mouseClick(m_menu->findChild<AniPushButton*>(button), Qt::LeftButton);
        QTRY_COMPARE(shown, form);
        QTRY_VERIFY(!FormRegistry::instance().loaded(form));
    }
}

void TestMainMenu::exitAnsweredNoChangesNothing()
{
    loadAll({QStringLiteral("frmMorale"), QStringLiteral("frmSituation")});
    QSignalSpy ended(m_menu, &MainMenu::runEnded);
    m_messages->expect(QMessageBox::No);
    QTest::mouseClick(m_menu->findChild<AniPushButton*>(QStringLiteral("abExit")), Qt::LeftButton);

    // Read right after the click, so the question must have been asked and answered by the time
    // mouseClick() returns.
    const MessageRequest& request = m_messages->requests().constFirst();
    QCOMPARE(request.text, QStringLiteral("Are you sure?"));
    QCOMPARE(request.title, QStringLiteral("Exit Program"));
    QCOMPARE(request.icon, QMessageBox::Question);
    QCOMPARE(request.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(request.defaultButton, QMessageBox::Yes);

    QCOMPARE(ended.count(), 0);
    QVERIFY(m_menu->isVisible());
    // Both windows loaded at the start are still loaded: answering No must not have begun the
    // unloading.
    QCOMPARE(FormRegistry::instance().loadedNames().size(), 2);
}

void TestMainMenu::exitAnsweredYesUnloadsInOrder()
{
    // Loaded out of order, with the morale windows hidden as after use.
    loadAll({QStringLiteral("frmWeapon"), QStringLiteral("frmSituation"), QStringLiteral("frmMorale"),
             QStringLiteral("frmDice"), QStringLiteral("frmCritical"), QStringLiteral("frmMoraleRoll")});
    QSignalSpy ended(m_menu, &MainMenu::runEnded);
    m_messages->expect(QMessageBox::Yes);
    m_menu->abExit_Click();
    // The names are logged by destructors, so pending deletions have to run before g_unloaded is
    // compared.
    WindowTest::flushDeletes();

    QCOMPARE(ended.count(), 1);
    QVERIFY(!m_menu->isVisible());
    // The load began with frmWeapon, which is unloaded last here. The order is thus the menu's own
    // and not the order of loading or its reverse.
    QCOMPARE(g_unloaded,
             QStringList({QStringLiteral("frmDice"), QStringLiteral("frmMorale"), QStringLiteral("frmMoraleRoll"),
                          QStringLiteral("frmCritical"), QStringLiteral("frmSituation"), QStringLiteral("frmWeapon")}));
    QVERIFY(FormRegistry::instance().loadedNames().isEmpty());
}

void TestMainMenu::exitWithNothingLoadedLoadsNothing()
{
    QSignalSpy ended(m_menu, &MainMenu::runEnded);
    m_messages->expect(QMessageBox::Yes);
    m_menu->abExit_Click();
    WindowTest::flushDeletes();
    QCOMPARE(ended.count(), 1);
    // An empty list shows that no window was built and thrown away on the way out. The next check
    // shows that none was left loaded.
    QVERIFY(g_unloaded.isEmpty());
    QVERIFY(FormRegistry::instance().loadedNames().isEmpty());
}

void TestMainMenu::titleBarCloseEndsTheRun()
{
    loadAll({QStringLiteral("frmMorale"), QStringLiteral("frmSituation")});
    QSignalSpy ended(m_menu, &MainMenu::runEnded);
    m_menu->close();
    WindowTest::flushDeletes();
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_messages->requests().isEmpty()); // asks nothing
    QVERIFY(!m_menu->isVisible());
    QVERIFY(FormRegistry::instance().loadedNames().isEmpty());
    // Only the number is compared here; the order of unloading is covered by the Exit test.
    QCOMPARE(g_unloaded.size(), 2);
}

void TestMainMenu::preparingAfterFirstPaintLoadsAndShowsNothing()
{
    // A local widget, destroyed when the test returns and so before cleanup() checks that no
    // top-level window is visible.
    QWidget first;
    // Called while the widget is still hidden, so that its first paint is yet to come and can
    // start the work.
    prepareFormsAfterFirstPaint(&first);
    QVERIFY(g_unloaded.isEmpty()); // nothing before the first paint
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    // Built, drawn and discarded one by one, the menu's windows first.
    const QStringList prepared = {QStringLiteral("frmDice"),       QStringLiteral("frmCritical"),
                                  QStringLiteral("frmMoraleRoll"), QStringLiteral("frmWeapon"),
                                  QStringLiteral("frmMorale"),     QStringLiteral("frmSituation"),
                                  QStringLiteral("frmPrint")};
    // Waits, as the preparation runs from the event loop after the paint. Each name appears when
    // its window is destroyed, so a full list means that all seven were built and discarded.
    QTRY_COMPARE(g_unloaded, prepared);
    QVERIFY(FormRegistry::instance().loadedNames().isEmpty());
    const QList<QWidget*> shown = WindowTest::visibleTopLevels();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.contains(&first) && shown.contains(m_menu));
    // A later paint prepares nothing again.
    first.update();
    // Gives the repaint time to happen. A second preparation would add names to the list and fail
    // the comparison below.
    QTest::qWait(50);
    QCOMPARE(g_unloaded, prepared);
}

void TestMainMenu::preparingALoadedWindowLeavesItAlone()
{
    FormWindow* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    FormRegistry::instance().prepare(QStringLiteral("frmDice"));
    // A name that was never registered must be passed over without loading or discarding anything.
    FormRegistry::instance().prepare(QStringLiteral("frmNoSuchWindow"));
    WindowTest::flushDeletes();
    QVERIFY(g_unloaded.isEmpty());
    // Compares the pointer, so a window discarded and built anew under the same name would not
    // pass.
    QCOMPARE(FormRegistry::instance().loaded(QStringLiteral("frmDice")), dice);
    QVERIFY(!dice->isVisible());
}

void TestMainMenu::preparingAWindowThatLoadsAnotherLeavesNeitherLoaded()
{
    FormRegistry& registry = FormRegistry::instance();
    // This factory loads a second window while the first is being built. The entry stays in the
    // registry after the test, as nothing here removes it.
    registry.add(QStringLiteral("frmLoadsDice"), [] {
        FormRegistry::instance().load(QStringLiteral("frmDice"));
        return new StandInWindow("frmLoadsDice");
    });
    // Loaded beforehand to show that prepare() discards only what it brought in itself: frmMorale
    // must survive as the same object.
    FormWindow* morale = registry.load(QStringLiteral("frmMorale"));
    registry.prepare(QStringLiteral("frmLoadsDice"));
    WindowTest::flushDeletes();
    QCOMPARE(registry.loadedNames(), QStringList{QStringLiteral("frmMorale")});
    QCOMPARE(registry.loaded(QStringLiteral("frmMorale")), morale);
    // The prepared window goes first, then frmDice, which its factory had loaded.
    QCOMPARE(g_unloaded, (QStringList{QStringLiteral("frmLoadsDice"), QStringLiteral("frmDice")}));
}

void TestMainMenu::toolsThatCannotLoadAreToldOfAndTheirButtonTurnsOff()
{
    // As the program starts: the tools' windows are promised before the module
    // that holds them loads. None is beside this test, as in a broken installation.
    ToolsModule::supplyTo(FormRegistry::instance());
    // A second menu is needed because init() built m_menu before the tools were promised to the
    // registry.
    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto* tables = menu.findChild<AniPushButton*>(QStringLiteral("abTables"));
    QVERIFY(tables);
    // The button starts out enabled, since the window is promised and the failure only shows when
    // it is first asked for.
    QVERIFY(tables->isEnabled());

    m_messages->expect();
    tables->click();
    QCOMPARE(m_messages->texts().size(), 1);
    const QString text = m_messages->texts().constFirst();
    // Only the start is compared, because the places searched are listed after it and depend on
    // where the test runs.
    QVERIFY2(text.startsWith(QStringLiteral("The tools could not be loaded, so only the menu works:\n"
                                            "wyrmhold-tools.so is in none of: ")),
             qPrintable(text));
    QCOMPARE(m_messages->requests().constFirst().icon, QMessageBox::Critical);
    QVERIFY(!tables->isEnabled());
    // What the program has without the module still works.
    QVERIFY(menu.findChild<AniPushButton*>(QStringLiteral("abDice"))->isEnabled());
    QVERIFY(menu.findChild<AniPushButton*>(QStringLiteral("abLog"))->isEnabled());
}

void TestMainMenu::activatingTheMenuBringsBackAMinimisedTool()
{
    // A window manager that offers minimise on a modal tool window must not
    // lock the user out: the menu, activated, puts the tool back in front.
    QVERIFY(QTest::qWaitForWindowActive(m_menu));
    bool minimised = false;
    bool restored = false;
    // The handler does the whole scene while the tool is open, and writes its findings to the two
    // flags, which are checked once the click has returned.
    WindowTest::onNextModal([&](QWidget* modal) {
        modal->setWindowState(Qt::WindowMinimized);
        // Noted separately, because restored would also come out true for a window that had never
        // been minimised.
        minimised = modal->isMinimized();
        QApplication::setActiveWindow(m_menu);
        // Handles events while it waits, which lets the menu react to being activated. It gives
        // false if the tool does not come back in time.
        restored = QTest::qWaitFor([modal] { return !modal->isMinimized() && modal->isVisible(); });
        // Closes the tool whether or not it came back, so that a failure shows up in the checks
        // below and not as a window left open.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(m_menu->control<AniPushButton>("abDice"), Qt::LeftButton);
    QVERIFY(minimised);
    QVERIFY(restored);
    QTRY_VERIFY(!FormRegistry::instance().loaded(QStringLiteral("frmDice")));
}

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
