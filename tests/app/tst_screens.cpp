// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AniPushButton.h"
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "app/Messages.h"
#include "app/OwnWindow.h"
#include "app/Placement.h"
#include "app/Settings.h"

#include "WindowTest.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

// Runs on Qt's offscreen platform set up with two screens side by side
// (two-screens.json): "Large", the primary one at 1280x1024, and "Small" at
// 640x480 to its right, too small for the weapon generator.
namespace {
// Opens the program's windows on a large and a small screen and checks on which one they appear,
// where their frame stands and whether they fit. A test typically puts the opener on a screen with
// bringTo(), opens the second window from it, and compares the result with expectedTopLeft(),
// which feeds the real frame and screen to Placement::frameTopLeft(). Modal windows are measured
// in a callback while they are still up. Forms live in the shared FormRegistry and window sizes in
// QSettings, so cleanup() empties both after each test row.
QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// A widget has no window handle until its native window is created; the name is empty until then.
QString screenOf(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->screen()->name() : QString();
}

// Where the window's frame should stand on `screen`.
QPoint expectedTopLeft(const QWidget* window, const QScreen* screen)
{
    // geometry() leaves the window manager's frame out and frameGeometry() includes it, so their
    // differences are the frame's margins. The window must already be shown, or the frame is not
    // known yet.
    const QRect inside = window->geometry();
    const QRect outer = window->frameGeometry();
    // QRect's right() and bottom() lie one pixel inside the true edge, but they do so in both
    // rectangles, so the differences are exact.
    const QMargins frame(inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
                         outer.bottom() - inside.bottom());
    return Placement::frameTopLeft(screen->geometry(), screen->availableGeometry(), inside.size(), frame);
}

// A window of ours with a layout that needs `least` and is built at `size`.
class TestWindow : public OwnWindow
{
public:
    // Every TestWindow has the same name, so a size kept for one of them applies to the next one
    // built. Tests about kept sizes depend on this.
    TestWindow(const QSize& size, const QSize& least, QWidget* parent)
        : OwnWindow(QStringLiteral("frmTestOwn"), QStringLiteral("Own"), parent)
    {
        auto* layout = new QVBoxLayout(this);
        auto* body = new QLabel(QStringLiteral("body"), this);
        body->setMinimumSize(least);
        // Without margins the layout's minimum is the label's, so the window needs `least` and not
        // a few pixels more.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(body);
        resize(size);
    }
};

void forgetSizes()
{
    // Removing a group removes all the keys under it, so this forgets every window's size at once.
    QSettings(Settings::kOrganization, Settings::kApplication).remove(QStringLiteral("windows"));
}

// The user's resizing, as the window system reports it.
void resizeAsUser(QWidget* window, const QSize& size)
{
    // Resizing the QWindow instead of the widget is what makes this count as the user's doing;
    // ownWindowKeepsTheSizeTheUserGaveIt() also calls the widget's own resize(), which must not be
    // kept.
    window->windowHandle()->resize(size);
    QTRY_COMPARE(window->size(), size);
}

// Moves a shown window onto `screen` and makes it the active one.
bool bringTo(QWidget* window, const QString& screen)
{
    // The screen must exist, since the pointer is used unchecked; initTestCase() makes sure of
    // both names.
    const QRect area = screenNamed(screen)->geometry();
    // The offset puts the corner well inside the screen, away from the centred position that the
    // tests expect of newly opened windows.
    window->move(area.topLeft() + QPoint(20, 20));
    window->activateWindow();
    // Activation is asynchronous, so it is waited for. False means that it timed out or that the
    // window ended up on the other screen.
    return QTest::qWaitForWindowActive(window) && screenOf(window) == screen;
}
} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void menuOpensOnThePrimaryScreen();
    void toolsOpenOnTheMenusScreen_data();
    void toolsOpenOnTheMenusScreen();
    void windowOpenedFromAToolFollowsIt();
    void messageBoxOpensOnItsWindowsScreen_data();
    void messageBoxOpensOnItsWindowsScreen();
    void ownWindowOpensOnItsOpenersScreen_data();
    void ownWindowOpensOnItsOpenersScreen();
    void ownWindowFitsItsScreen_data();
    void ownWindowFitsItsScreen();
    void ownWindowKeepsTheSizeTheUserGaveIt();
    void ownWindowMovedToASmallerScreenKeepsInside();
    void guideOpensBesideTheCriticalHitWindow_data();
    void guideOpensBesideTheCriticalHitWindow();
};

// QtTest runs this once, before the other tests, and skips them if it fails. A run without the
// two-screen setup therefore stops here and not on a null screen later.
void TestScreens::initTestCase()
{
    // The C locale keeps number formats the same on every machine.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("Large"));
    QVERIFY(screenNamed(QStringLiteral("Small")));
    registerAllForms();
}

void TestScreens::cleanup()
{
    // Sizes are stored outside the process's windows, so without this a size kept in one test
    // would change how a later one opens.
    forgetSizes();
    WindowTest::unloadAll();
    QTRY_VERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestScreens::menuOpensOnThePrimaryScreen()
{
    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(screenOf(&menu), QStringLiteral("Large"));
    QCOMPARE(menu.frameGeometry().topLeft(), expectedTopLeft(&menu, QGuiApplication::primaryScreen()));
}

void TestScreens::toolsOpenOnTheMenusScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("fits");

    for (const char* screen : {"Large", "Small"}) {
        const bool large = QByteArray(screen) == "Large";
        // `fits` is true for every tool on the large screen and depends on the last argument only
        // on the small one. The form name goes through %s, so its data must end in a null
        // character.
        const auto row = [&](const char* button, QLatin1String form, bool fitsSmall) {
            QTest::addRow("%s from the menu on %s", form.data(), screen)
                << QString::fromLatin1(screen) << QString::fromLatin1(button) << QString(form) << (large || fitsSmall);
        };
        row("abDice", FormNames::kDice, true);
        row("abCritical", FormNames::kCritical, true);
        row("abMorale", FormNames::kMoraleRoll, true);
        row("abInt", FormNames::kWeapon, false);
    }
}

void TestScreens::toolsOpenOnTheMenusScreen()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, form);
    QFETCH(bool, fits);

    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(bringTo(&menu, screen));

    QString shownOn;
    QRect frame;
    QPoint expected;
    // Registered before the click, because a modal window may hold up the code that opens it.
    // Everything is measured inside the callback, since Escape then closes the window and its
    // geometry could no longer be read.
    WindowTest::onNextModal([&](QWidget* modal) {
        shownOn = screenOf(modal);
        frame = modal->frameGeometry();
        expected = expectedTopLeft(modal, screenNamed(screen));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(menu.findChild<AniPushButton*>(button), Qt::LeftButton);
    // A non-empty name shows that the callback has run; the comparisons below would otherwise look
    // at default values.
    QTRY_VERIFY(!shownOn.isEmpty());
    QCOMPARE(shownOn, screen);
    QCOMPARE(frame.topLeft(), expected);
    const QRect available = screenNamed(screen)->availableGeometry();
    QVERIFY(available.contains(frame.topLeft()));
    // Compared both ways: the weapon generator must really stick out of the small screen, or its
    // row would not test a window that is too big. Its top-left corner has to be on screen all the
    // same.
    QCOMPARE(available.contains(frame), fits);
    // Closing a tool must also take it out of the registry.
    QTRY_VERIFY(!FormRegistry::instance().loaded(form));
}

void TestScreens::windowOpenedFromAToolFollowsIt()
{
    // The weapon generator shows "View & Save" from its Generate handler.
    FormRegistry& registry = FormRegistry::instance();
    FormWindow* weapon = registry.load(FormNames::kWeapon);
    weapon->show();
    QVERIFY(QTest::qWaitForWindowExposed(weapon));
    QVERIFY(bringTo(weapon, QStringLiteral("Small")));

    // Nothing here tells the new form about the weapon generator, which is merely the active
    // window on the small screen after bringTo(). The form has to find its screen without being
    // handed an opener.
    FormWindow* print = registry.load(FormNames::kPrint);
    print->show();
    QVERIFY(QTest::qWaitForWindowExposed(print));
    QCOMPARE(screenOf(print), QStringLiteral("Small"));
    QCOMPARE(print->frameGeometry().topLeft(), expectedTopLeft(print, screenNamed(QStringLiteral("Small"))));
}

void TestScreens::messageBoxOpensOnItsWindowsScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("large screen") << QStringLiteral("Large");
    QTest::newRow("small screen") << QStringLiteral("Small");
}

void TestScreens::messageBoxOpensOnItsWindowsScreen()
{
    QFETCH(QString, screen);
    FormWindow* dice = FormRegistry::instance().load(FormNames::kDice);
    dice->show();
    QVERIFY(QTest::qWaitForWindowExposed(dice));
    QVERIFY(bringTo(dice, screen));

    // The real box, as the window manager places it.
    const UnexpectedMessageBoxes::RealBoxes real;
    QString shownOn;
    QPoint topLeft;
    QPoint expected;
    WindowTest::onNextModal([&](QWidget* box) {
        shownOn = screenOf(box);
        topLeft = box->frameGeometry().topLeft();
        expected = expectedTopLeft(box, screenNamed(screen));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The callback answers the box with Return while this call is still running, so the results
    // can be compared right after it without waiting.
    Messages::inform(dice, QStringLiteral("Invalid Character"));
    QCOMPARE(shownOn, screen);
    QCOMPARE(topLeft, expected);
}

void TestScreens::ownWindowOpensOnItsOpenersScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("fits the large screen") << QStringLiteral("Large") << QSize(500, 400);
    QTest::newRow("fits the small screen") << QStringLiteral("Small") << QSize(500, 400);
    QTest::newRow("larger than the small screen") << QStringLiteral("Small") << QSize(800, 600);
}

void TestScreens::ownWindowOpensOnItsOpenersScreen()
{
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(bringTo(&menu, screen));

    OwnWindow window(QStringLiteral("frmOwn"), QStringLiteral("Own"), &menu);
    // The 800x600 row is larger than the 640x480 screen. The expected corner is worked out from
    // the geometry after showing, so it holds whether or not the window was shrunk on opening.
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(screenOf(&window), screen);
    QCOMPARE(window.frameGeometry().topLeft(), expectedTopLeft(&window, screenNamed(screen)));
    QVERIFY(screenNamed(screen)->availableGeometry().contains(window.frameGeometry().topLeft()));
}

void TestScreens::ownWindowFitsItsScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("least");
    // A width or height that is not positive means that this dimension is not compared: QSize() is
    // -1 by -1 and checks neither, QSize(700, 0) checks the width alone.
    QTest::addColumn<QSize>("opened");

    QTest::newRow("fits the large screen: as built")
        << QStringLiteral("Large") << QSize(820, 600) << QSize(500, 300) << QSize(820, 600);
    QTest::newRow("small screen: shrunk to its work area")
        << QStringLiteral("Small") << QSize(820, 600) << QSize(500, 300) << QSize();
    // The width of 820 is cut down, but only to the 700 that the label needs. That is still wider
    // than the 640 pixel screen, so here the frame is expected to stick out, unlike the row above,
    // where 500 leaves room.
    QTest::newRow("small screen, controls need more: no smaller than they need")
        << QStringLiteral("Small") << QSize(820, 600) << QSize(700, 300) << QSize(700, 0);
}

void TestScreens::ownWindowFitsItsScreen()
{
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QFETCH(QSize, least);
    QFETCH(QSize, opened);

    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(bringTo(&menu, screen));

    TestWindow window(size, least, &menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = screenNamed(screen)->availableGeometry();
    const QRect frame = window.frameGeometry();
    QCOMPARE(screenOf(&window), screen);
    QVERIFY(available.contains(frame.topLeft()));
    if (opened.width() > 0)
        QCOMPARE(window.width(), opened.width());
    if (opened.height() > 0)
        QCOMPARE(window.height(), opened.height());
    // Wherever its controls allow it, the whole window with its frame is on screen.
    QCOMPARE(available.contains(frame), least.width() + frame.width() - window.width() <= available.width());
    // The controls' minimum wins over the screen: shrinking must never go below it.
    QVERIFY(window.width() >= least.width() && window.height() >= least.height());
}

void TestScreens::ownWindowKeepsTheSizeTheUserGaveIt()
{
    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QSize built(500, 400);
    // Chosen to fit the 1280x1024 screen but not the 640x480 one, so that the same kept size is
    // used as it is on one and clamped on the other.
    const QSize given(900, 700);
    {
        // Each window has its own block, so it is destroyed before the next is built and only the
        // stored size can carry over.
        TestWindow window(built, QSize(200, 100), &menu);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), built);
        // `given` must come from the user's side here; the windows built below ask for `built`
        // again and would open at 500x400 if nothing had been kept.
        resizeAsUser(&window, given);
        window.close();
    }
    // The next one opens at the size the user gave.
    {
        TestWindow window(built, QSize(200, 100), &menu);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), given);
        window.close();
    }
    // On the small screen it is clamped to the work area, and that size is
    // not kept: on the large screen it opens at the user's size again.
    QVERIFY(bringTo(&menu, QStringLiteral("Small")));
    {
        TestWindow window(built, QSize(200, 100), &menu);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(screenNamed(QStringLiteral("Small"))->availableGeometry().contains(window.frameGeometry()));
        // Shows that the clamping did take place; the block after this one relies on it to prove
        // that the smaller size was not stored.
        QVERIFY(window.width() < given.width());
        window.close();
    }
    QVERIFY(bringTo(&menu, QStringLiteral("Large")));
    {
        TestWindow window(built, QSize(200, 100), &menu);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), given);
    }
    // Sizes the program gives the window are never kept as the user's.
    forgetSizes();
    TestWindow window(built, QSize(200, 100), &menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The same kind of change as in resizeAsUser(), but made through the widget, so it counts as
    // the program's and leaves no key behind.
    window.resize(600, 450);
    window.close();
    QVERIFY(!QSettings(Settings::kOrganization, Settings::kApplication)
                 .contains(Settings::windowSizeKey(QStringLiteral("frmTestOwn"))));
}

void TestScreens::ownWindowMovedToASmallerScreenKeepsInside()
{
    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // The minimum of 300x200 fits the small screen easily, so nothing stops the window from
    // shrinking to it.
    TestWindow window(QSize(900, 700), QSize(300, 200), &menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(900, 700));

    // Dragged by its title bar so that most of it lies on the small screen.
    const QRect small = screenNamed(QStringLiteral("Small"))->availableGeometry();
    // From this corner the 900x700 window reaches far past the 640x480 screen, and it is too large
    // for it at any position, so moving it back would not be enough.
    window.move(small.left() + 200, small.top() + 100);
    // The change of screen and the resizing that follows arrive through events, so both are waited
    // for, in that order.
    QTRY_COMPARE(screenOf(&window), QStringLiteral("Small"));
    QTRY_VERIFY(small.contains(window.frameGeometry()));
    QVERIFY(window.width() >= 300 && window.height() >= 200);
}

void TestScreens::guideOpensBesideTheCriticalHitWindow_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("besideIt");
    QTest::newRow("large screen: beside it, covering none of it") << QStringLiteral("Large") << true;
    QTest::newRow("small screen: over it, clear of the effect, Roll and the title bar")
        << QStringLiteral("Small") << false;
}

void TestScreens::guideOpensBesideTheCriticalHitWindow()
{
    QFETCH(QString, screen);
    QFETCH(bool, besideIt);
    FormWindow* critical = FormRegistry::instance().load(FormNames::kCritical);
    critical->show();
    QVERIFY(QTest::qWaitForWindowExposed(critical));
    QVERIFY(bringTo(critical, screen));
    // Centred on that screen, as the menu on it would have opened it.
    const QPoint centred = expectedTopLeft(critical, screenNamed(screen));
    // bringTo() leaves the window near the screen's corner. The guide is placed in relation to its
    // opener, so the room beside it must be what a user would have.
    critical->move(centred);
    QTRY_COMPARE(critical->frameGeometry().topLeft(), centred);

    QTest::mouseClick(critical->findChild<QWidget*>(QStringLiteral("Label7")), Qt::LeftButton);
    // The guide is looked up among the critical hit window's children, so it has to be created
    // with that window as its parent.
    auto* guide = critical->findChild<OwnWindow*>();
    QVERIFY(guide);
    QVERIFY(QTest::qWaitForWindowExposed(guide));
    QCOMPARE(screenOf(guide), screen);
    const QRect frame = guide->frameGeometry();
    QVERIFY(screenNamed(screen)->availableGeometry().contains(frame));
    const QRect opener = critical->frameGeometry();
    // The strip between the top of the frame and the top of the contents, across the full width.
    const QRect titleBar(opener.left(), opener.top(), opener.width(), critical->geometry().top() - opener.top());
    // On a platform that draws no frame the strip would have no height, and the check after this
    // one would prove nothing.
    QVERIFY(!titleBar.isEmpty());
    QVERIFY(!frame.intersects(titleBar));
    for (const char* name : {"lblEffect", "abRoll"}) {
        const QWidget* part = critical->findChild<QWidget*>(QString::fromLatin1(name));
        // The guide's frame is in global coordinates, so each part's corner is mapped to them
        // before the two are compared.
        QVERIFY2(!frame.intersects(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())), name);
    }
    // On the small screen an overlap is required, not just allowed: if the guide fitted beside its
    // opener there, the checks above would not be put to use.
    QCOMPARE(!frame.intersects(opener), besideIt);
    // Its every control shows.
    for (const char* name : {"txtFind", "txtGuide", "cmdPrint", "cmdClose"}) {
        // A control's own position is relative to its direct parent, so it is mapped to the guide
        // before being compared with the guide's contents area.
        const QWidget* control = guide->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(guide->rect().contains(QRect(control->mapTo(guide, QPoint(0, 0)), control->size())), name);
    }
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
