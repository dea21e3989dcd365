// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "critical/GuideWindow.h"
#include "critical/TailHit.h"

#include "DialogSpy.h"
#include "ScriptedRandom.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

namespace {
// Drives the critical-hit window and checks the guide that opens from it. Tests load the window
// through the form registry, often force a roll by scripting the random draws, then open the guide
// with a click on Label7 or with F1. The guide is found as a child of that window and checked for
// its heading, its lead line, its search and its printing. The windows belong to the registry, so
// they are unloaded after each test or data row and no state carries over. The last test runs the
// same path inside the main menu's modal loop.
const QString kForm = QStringLiteral("frmCritical");

FormWindow* openCritical()
{
    FormWindow* window = FormRegistry::instance().load(kForm);
    window->show();
    window->activateWindow();
    return window;
}

// Searches the window's children, so it gives null until a guide has been opened and again once a
// closed one has been deleted. Callers test the pointer before using it.
GuideWindow* guideOf(QWidget* window)
{
    return window->findChild<GuideWindow*>();
}

// Rolls Victim knocked down: blunt at humanoids' legs, severity 4.
void rollKnockdown(FormWindow* window)
{
    window->control<QRadioButton>("optMM")->setChecked(true);
    window->control<QRadioButton>("optBlunt")->setChecked(true);
    // The scripted source has to exist before the click, because the roll takes its draws while
    // the click is being handled.
    ScriptedRandom random({0.1f, 0.25f});
    QTest::mouseClick(window->control<QWidget>("abRoll"), Qt::LeftButton);
}

// Reads the heading from the text block under the cursor, independently of what currentHeading()
// reports. Comparing both shows that the document really moved to the place the guide claims.
QString headingAtCursor(GuideWindow* guide)
{
    return guide->findChild<QTextBrowser*>(QStringLiteral("txtGuide"))->textCursor().block().text();
}
} // namespace

class TestGuideWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void label7IsALink();
    void label7OpensTheGuideAtTheEffect();
    void f1OpensTheGuide_data();
    void f1OpensTheGuide();
    void tailHitLeadsTheGuide_data();
    void tailHitLeadsTheGuide();
    void openingAgainReusesTheGuide();
    void findAsYouType();
    void print();
    void usableOverTheModalWindow();
};

void TestGuideWindow::initTestCase()
{
    // Fixes the number format, so the tests behave alike whatever locale the machine uses.
    QLocale::setDefault(QLocale::c());
    registerAllForms();
}

// Qt Test runs this after each test function and data row, also when a check has failed and
// returned early. That is why the tests themselves leave their windows open.
void TestGuideWindow::cleanup()
{
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestGuideWindow::label7IsALink()
{
    FormWindow* window = openCritical();
    auto* label = window->control<CaptionLabel>("Label7");
    const QString text =
        QStringLiteral("For complete instructions on bleeding, areas injured etc.  Refer to the Bloodwork guide");
    QCOMPARE(label->caption(), text);
    // With plain text the label has no markup to make it a link, so its pointing hand, link role
    // and press action are each checked separately.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QCOMPARE(accessible->text(QAccessible::Name), text);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The press may take effect only after events are processed, so the check is retried for a
    // while. The pointer is tested first because no guide exists at the start.
    QTRY_VERIFY(guideOf(window) && guideOf(window)->isVisible());
}

void TestGuideWindow::label7OpensTheGuideAtTheEffect()
{
    FormWindow* window = openCritical();
    // The roll comes before the click because the guide picks its heading from the effect on show
    // when it opens.
    rollKnockdown(window);
    QCOMPARE(window->control<CaptionLabel>("lblEffect")->caption(), QStringLiteral("Victim knocked down"));
    QTest::mouseClick(window->control<QWidget>("Label7"), Qt::LeftButton);
    GuideWindow* guide = guideOf(window);
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->windowTitle(), QStringLiteral("Bloodwork Guide"));
    QVERIFY(!guide->isModal());
    QCOMPARE(guide->currentHeading(), QStringLiteral("Knockdown"));
    QCOMPARE(headingAtCursor(guide), QStringLiteral("Knockdown"));
}

void TestGuideWindow::f1OpensTheGuide_data()
{
    QTest::addColumn<bool>("rolled");
    QTest::addColumn<QString>("heading");
    QTest::newRow("before a roll, at the top") << false << QStringLiteral("The Bloodwork Guide");
    QTest::newRow("after a roll, at its first term") << true << QStringLiteral("Knockdown");
}

void TestGuideWindow::f1OpensTheGuide()
{
    QFETCH(bool, rolled);
    QFETCH(QString, heading);
    FormWindow* window = openCritical();
    // Qt matches window shortcuts only in the active window, so F1 has to wait for the activation
    // to arrive.
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (rolled)
        rollKnockdown(window);
    QTest::keyClick(window, Qt::Key_F1);
    GuideWindow* guide = guideOf(window);
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->currentHeading(), heading);
    QCOMPARE(headingAtCursor(guide), heading);
}

// The expected leads come from tailHitLine() itself, so the rows test that the window passes on
// the right target, location and severity. The two prefix checks pin the wording and keep an empty
// line from matching by accident.
void TestGuideWindow::tailHitLeadsTheGuide_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<float>("locationDraw");
    QTest::addColumn<QString>("lead");
    // Blunt, equal size, severity 4; location 2 is a leg, 8 the torso.
    const QString animal = tailHitLine(WeaponType::Blunt, TargetKind::Animal, 2, 4);
    const QString monster = tailHitLine(WeaponType::Blunt, TargetKind::Monster, 2, 4);
    QVERIFY(animal.startsWith(QStringLiteral("For a snake or fish this is a tail hit: ")));
    QVERIFY(monster.startsWith(QStringLiteral("For a snakelike or fishlike monster this is a tail hit: ")));
    QTest::newRow("animal, leg: the tail's effect") << QStringLiteral("optAnimal") << 0.1f << animal;
    QTest::newRow("monster, leg: the tail's effect") << QStringLiteral("optMonster") << 0.1f << monster;
    QTest::newRow("humanoid, leg: nothing") << QStringLiteral("optHuman") << 0.1f << QString();
    QTest::newRow("animal, torso: nothing") << QStringLiteral("optAnimal") << 0.8f << QString();
}

void TestGuideWindow::tailHitLeadsTheGuide()
{
    QFETCH(QString, target);
    QFETCH(float, locationDraw);
    QFETCH(QString, lead);
    FormWindow* window = openCritical();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->control<QRadioButton>("optMM")->setChecked(true);
    window->control<QRadioButton>("optBlunt")->setChecked(true);
    // The target button is named by the data row at run time, hence findChild() with a string in
    // place of control() with a literal.
    window->findChild<QRadioButton*>(target)->setChecked(true);
    {
        ScriptedRandom random({locationDraw, 0.25f});
        QTest::mouseClick(window->control<QWidget>("abRoll"), Qt::LeftButton);
    }
    QTest::keyClick(window, Qt::Key_F1);
    GuideWindow* guide = guideOf(window);
    QVERIFY(guide);
    QCOMPARE(guide->lead(), lead);
    auto* label = guide->findChild<QLabel*>(QStringLiteral("lblLead"));
    // isVisible() is true only if the parents are visible too, so the rows with a lead also prove
    // that the guide is on screen. An empty lead must hide the label.
    QCOMPARE(label->isVisible(), !lead.isEmpty());
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestGuideWindow::openingAgainReusesTheGuide()
{
    FormWindow* window = openCritical();
    QTest::mouseClick(window->control<QWidget>("Label7"), Qt::LeftButton);
    GuideWindow* first = guideOf(window);
    QVERIFY(first);
    rollKnockdown(window);
    QTest::mouseClick(window->control<QWidget>("Label7"), Qt::LeftButton);
    // A second click with the guide still open must move the existing guide to the new heading.
    // The count and the pointer comparison together rule out a second window or a replacement.
    QCOMPARE(window->findChildren<GuideWindow*>().size(), 1);
    QCOMPARE(guideOf(window), first);
    QCOMPARE(first->currentHeading(), QStringLiteral("Knockdown"));

    // Closed, the guide goes; the next click opens a fresh one.
    QPointer<GuideWindow> closed(first);
    first->close();
    // The closed guide is deleted through the event queue, so pending deletions are run before the
    // QPointer is expected to be null.
    WindowTest::flushDeletes();
    QVERIFY(!closed);
    QTest::mouseClick(window->control<QWidget>("Label7"), Qt::LeftButton);
    QVERIFY(guideOf(window) && guideOf(window)->isVisible());
}

void TestGuideWindow::findAsYouType()
{
    FormWindow* window = openCritical();
    QTest::mouseClick(window->control<QWidget>("Label7"), Qt::LeftButton);
    GuideWindow* guide = guideOf(window);
    auto* find = guide->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* text = guide->findChild<QTextBrowser*>(QStringLiteral("txtGuide"));
    auto* found = guide->findChild<QLabel*>(QStringLiteral("lblFound"));
    QVERIFY(find && text && found);

    QTest::keyClicks(find, QStringLiteral("fliers"));
    // The search may match a different case in the text, so the selection is lowered before it is
    // compared.
    QCOMPARE(text->textCursor().selectedText().toLower(), QStringLiteral("fliers"));
    const int first = text->textCursor().selectionStart();
    QCOMPARE(found->text(), QString());

    // Enter and F3 go on to the next match; Shift+F3 comes back.
    QTest::keyClick(find, Qt::Key_Return);
    const int second = text->textCursor().selectionStart();
    QVERIFY(second > first);
    // The shortcuts below need the guide, and not the critical-hit window behind it, to be active.
    QVERIFY(QTest::qWaitForWindowActive(guide));
    QTest::keyClick(find, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(text->textCursor().selectionStart(), first);
    QTest::keyClick(find, Qt::Key_F3);
    QCOMPARE(text->textCursor().selectionStart(), second);

    // Past the last match the search starts again at the top.
    int last = second;
    // Steps forward while each match starts later than the one before. With matches at 10, 50 and
    // 90 and last at 50, it accepts 90, then stops when the search wraps to 10, which must be the
    // first match. A search that ended without wrapping would leave the cursor elsewhere.
    while (guide->findNext() && text->textCursor().selectionStart() > last)
        last = text->textCursor().selectionStart();
    QCOMPARE(text->textCursor().selectionStart(), first);

    // These keys are added to the text already in the box, so the search is for "flierszzq".
    QTest::keyClicks(find, QStringLiteral("zzq"));
    QCOMPARE(found->text(), QStringLiteral("Not found"));
    // Without an accessible name of its own, a QLabel is announced by its text, so assistive tools
    // get "Not found" as well.
    QCOMPARE(found->accessibleName(), QString());
    find->clear();
    QCOMPARE(found->text(), QString());
}

void TestGuideWindow::print()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DialogSpy dialogs;
    FormWindow* window = openCritical();
    QTest::mouseClick(window->control<QWidget>("Label7"), Qt::LeftButton);
    GuideWindow* guide = guideOf(window);
    QVERIFY(QTest::qWaitForWindowActive(guide));

    // Cancelled, nothing is printed.
    QTest::keyClick(guide, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(dialogs.printRequests(), 1);

    const QString pdf = dir.filePath(QStringLiteral("guide.pdf"));
    dialogs.printTo(pdf);
    QTest::mouseClick(guide->findChild<QWidget*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    // The spy counts both requests, the cancelled one and this one.
    QCOMPARE(dialogs.printRequests(), 2);
    QCOMPARE(dialogs.printerDocName(), QStringLiteral("Bloodwork Guide"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The size limit catches a PDF that has a valid header but hardly any content.
    QVERIFY(bytes.size() > 10'000);
}

void TestGuideWindow::usableOverTheModalWindow()
{
    // The menu shows the critical-hit window modally; the guide opened from it
    // still takes the user's keys.
    MainMenu menu;
    QString typed;
    // Starts as true so that the check at the end fails if no guide was found and the value was
    // never replaced.
    bool guideModal = true;
    // The callback must be registered before the menu click, since that click does not return
    // until the modal window closes. For the same reason it can capture the locals by reference.
    WindowTest::onNextModal([&typed, &guideModal](QWidget* modal) {
        QTest::mouseClick(modal->findChild<QWidget*>(QStringLiteral("Label7")), Qt::LeftButton);
        GuideWindow* guide = guideOf(modal);
        if (guide) {
            guideModal = guide->isModal();
            auto* find = guide->findChild<QLineEdit*>(QStringLiteral("txtFind"));
            guide->activateWindow();
            // Warns instead of using QVERIFY, which would return from the lambda before the close
            // click and leave the modal window open.
            if (!QTest::qWaitForWindowActive(guide))
                qWarning("the guide did not become active");
            find->setFocus();
            // The keys go to the native window handle, not straight to the line edit. They
            // therefore pass through Qt's modal blocking and focus handling, which is the
            // behaviour under test.
            for (char key : {'s', 't', 'u', 'n'})
                QTest::keyClick(guide->windowHandle(), key);
            typed = find->text();
        }
        QTest::mouseClick(modal->findChild<QWidget*>(QStringLiteral("apClose")), Qt::LeftButton);
    });
    QTest::mouseClick(menu.control<AniPushButton>("abCritical"), Qt::LeftButton);
    QVERIFY(!guideModal);
    QCOMPARE(typed, QStringLiteral("stun"));
    QVERIFY(!FormRegistry::instance().loaded(kForm));
}

QTEST_MAIN(TestGuideWindow)
#include "tst_guidewindow.moc"
