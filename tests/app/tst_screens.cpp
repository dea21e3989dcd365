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

#include "WindowTest.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

// Runs on Qt's offscreen platform set up with two screens side by side
// (two-screens.json): "Large", the primary one at 1280x1024, and "Small" at
// 640x480 to its right, too small for the weapon generator.
namespace {
QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

QString screenOf(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->screen()->name() : QString();
}

// Where the window's frame should stand on `screen`.
QPoint expectedTopLeft(const QWidget* window, const QScreen* screen)
{
    const QRect inside = window->geometry();
    const QRect outer = window->frameGeometry();
    const QMargins frame(inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
                         outer.bottom() - inside.bottom());
    return Placement::frameTopLeft(screen->geometry(), screen->availableGeometry(), inside.size(), frame);
}

// Moves a shown window onto `screen` and makes it the active one.
bool bringTo(QWidget* window, const QString& screen)
{
    const QRect area = screenNamed(screen)->geometry();
    window->move(area.topLeft() + QPoint(20, 20));
    window->activateWindow();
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
};

void TestScreens::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("Large"));
    QVERIFY(screenNamed(QStringLiteral("Small")));
    registerAllForms();
}

void TestScreens::cleanup()
{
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
    WindowTest::onNextModal([&](QWidget* modal) {
        shownOn = screenOf(modal);
        frame = modal->frameGeometry();
        expected = expectedTopLeft(modal, screenNamed(screen));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(menu.findChild<AniPushButton*>(button), Qt::LeftButton);
    QTRY_VERIFY(!shownOn.isEmpty());
    QCOMPARE(shownOn, screen);
    QCOMPARE(frame.topLeft(), expected);
    const QRect available = screenNamed(screen)->availableGeometry();
    QVERIFY(available.contains(frame.topLeft()));
    QCOMPARE(available.contains(frame), fits);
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
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(screenOf(&window), screen);
    QCOMPARE(window.frameGeometry().topLeft(), expectedTopLeft(&window, screenNamed(screen)));
    QVERIFY(screenNamed(screen)->availableGeometry().contains(window.frameGeometry().topLeft()));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
