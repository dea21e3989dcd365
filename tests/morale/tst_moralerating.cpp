// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxSpy.h"
#include "TextLiterals.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

// Drives the frmMorale form through its widgets and checks that the rating box, the category radio
// buttons and the lblMorale caption on frmMoraleRoll stay in step, both while the user types and
// when the window closes. The static helpers ask the form registry by name on each call, so no
// test keeps a form pointer past the unloading in cleanup(). Messages a test provokes are
// announced to the spy first, or caught by a hook of the test's own.
class TestMoraleRating : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void designedStateAndTabOrder();
    void categorySetsRatingAndMirrorAtOnce_data();
    void categorySetsRatingAndMirrorAtOnce();
    void typedRating_data();
    void typedRating();
    void refusedRatingIsShownUntilTheMessageIsClosed();
    void categoryAndTypingTogether();
    void closingWithRatingThatIsNoNumber_data();
    void closingWithRatingThatIsNoNumber();
    void hideAndShowAgainKeepsChoiceTextAndPlace();

private:
    static FormWindow* ratingWindow() { return FormRegistry::instance().load(QStringLiteral("frmMorale")); }
    static FormWindow* rollWindow() { return FormRegistry::instance().load(QStringLiteral("frmMoraleRoll")); }
    static QLineEdit* rating() { return ratingWindow()->control<QLineEdit>("txtMoral"); }
    static QString mirror() { return rollWindow()->control<CaptionLabel>("lblMorale")->caption(); }
    // Buttons are found by object name, so 13 looks up "Moral(13)". findChild() gives null when no
    // name matches, so pass only 0 to 13.
    static QRadioButton* category(int index)
    {
        return ratingWindow()->findChild<QRadioButton*>(QStringLiteral("Moral(%1)").arg(index));
    }
    // Replaces the whole text by typing, key by key, as a user retyping it.
    static void retype(const QString& keys)
    {
        // Deleting the selection first takes the box through an empty text, which is why the
        // expected caption lists begin with an empty entry. With no keys the box simply stays
        // empty.
        rating()->selectAll();
        QTest::keyClick(rating(), Qt::Key_Delete);
        QTest::keyClicks(rating(), keys);
    }

    // Owned by the fixture: made in init() and deleted in cleanup(), which Qt Test runs around
    // every data row, so messages never add up across rows.
    MessageBoxSpy* m_messages = nullptr;
};

void TestMoraleRating::initTestCase()
{
    // Fixes the decimal sign as a point, on which the rows with "12.5" and "12,5" depend whatever
    // the machine's locale.
    QLocale::setDefault(QLocale::c());
    registerAllForms();
}

void TestMoraleRating::init()
{
    m_messages = new MessageBoxSpy;
}

void TestMoraleRating::cleanup()
{
    QVERIFY(m_messages->allAnswered());
    delete m_messages;
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestMoraleRating::designedStateAndTabOrder()
{
    FormWindow* window = ratingWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Morale Ratings"));
    QCOMPARE(rating()->text(), QStringLiteral("18"));
    QCOMPARE(rating()->accessibleName(), QStringLiteral("Morale Rating"));
    QCOMPARE(window->control<QLabel>("Label1")->buddy(), rating());

    QStringList expected;
    for (int index = 0; index < 14; ++index) {
        // No category is chosen at first although the box already shows 18.
        QVERIFY(!category(index)->isChecked());
        expected << QStringLiteral("Moral(%1)").arg(index);
    }
    // The second Moral(0) proves that the order wraps: 14 categories, the box and the button make
    // 16 stops, and the 17th is the first again.
    expected << QStringLiteral("txtMoral") << QStringLiteral("abOk") << QStringLiteral("Moral(0)");
    QCOMPARE(WindowTest::tabOrder(category(0), expected.size()), expected);
    QCOMPARE(category(8)->accessibleName(), QStringLiteral("Milita"));
}

void TestMoraleRating::categorySetsRatingAndMirrorAtOnce_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("Henchmen") << 13 << "15";
    QTest::newRow("Animal, normal and peaceful") << 1 << "3";
    QTest::newRow("Mobs") << 7 << "9";
}

void TestMoraleRating::categorySetsRatingAndMirrorAtOnce()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    // Loaded before the click so that the caption is there to follow it; otherwise mirror() would
    // load the form only afterwards.
    rollWindow();
    ratingWindow()->show();
    // Clicks near the left edge, at the indicator, because a radio button ignores clicks on the
    // blank space beyond its text.
    QTest::mouseClick(category(index), Qt::LeftButton, {}, QPoint(8, category(index)->height() / 2));
    QVERIFY(category(index)->isChecked());
    QCOMPARE(rating()->text(), text);
    // Before "&Ok": the window is still up.
    QVERIFY(ratingWindow()->isVisible());
    QCOMPARE(mirror(), text);
    ratingWindow()->hide();
}

void TestMoraleRating::typedRating_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("mirrored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    // The list holds each caption in turn: empty after the delete, "2", "25", then "10" from the
    // reset that follows the refusal.
    QTest::newRow("2 then 5 is refused at 25") << "25" << textList("|2|25|10") << "10" << true;
    QTest::newRow("20 accepted") << "20" << textList("|2|20") << "20" << false;
    QTest::newRow("0 accepted") << "0" << textList("|0") << "0" << false;
    // A lone minus is not yet a number and passes; the refusal comes with the 1.
    QTest::newRow("-1 refused") << "-1" << textList("|-|-1|10") << "10" << true;
    // "20." still counts as 20 and passes, so only the final 5 goes over the limit.
    QTest::newRow("20.5 refused") << "20.5" << textList("|2|20|20.|20.5|10") << "10" << true;
    QTest::newRow("12.5 accepted") << "12.5" << textList("|1|12|12.|12.5") << "12.5" << false;
    // Text that is no number escapes the range check while typing; closing the window is what
    // rejects it.
    QTest::newRow("letters left alone") << "ab" << textList("|a|ab") << "ab" << false;
}

void TestMoraleRating::typedRating()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, mirrored);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    // Created before the typing so that it records the intermediate captions as well as the last
    // one.
    WindowTest::CaptionLog log(rollWindow()->control<CaptionLabel>("lblMorale"));
    // Must be queued before the typing, as the message comes up while a key is still being
    // handled.
    if (refused)
        m_messages->expect(QMessageBox::Ok);
    retype(keys);
    QCOMPARE(log.captions, mirrored);
    QCOMPARE(rating()->text(), text);
    QCOMPARE(mirror(), text);
    QCOMPARE(m_messages->texts(), refused ? textList("Must be between 0 - 20") : QStringList{});
    if (refused) {
        const MessageRequest& request = m_messages->requests().constFirst();
        QCOMPARE(request.title, QStringLiteral("Wyrmhold"));
        QCOMPARE(request.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(request.icon, QMessageBox::NoIcon);
    }
}

void TestMoraleRating::refusedRatingIsShownUntilTheMessageIsClosed()
{
    rollWindow();
    QString textAtMessage;
    QString mirrorAtMessage;
    // Runs while the message is up, inside setText() below, and so sees the box and caption before
    // the reset to 10.
    Messages::setHook([&](const MessageRequest&) {
        textAtMessage = rating()->text();
        mirrorAtMessage = mirror();
        return QMessageBox::Ok;
    });
    rating()->setText(QStringLiteral("21"));
    // The hook refers to locals of this function, so it has to go before they do.
    Messages::setHook({});
    QCOMPARE(textAtMessage, QStringLiteral("21"));
    QCOMPARE(mirrorAtMessage, QStringLiteral("21"));
    QCOMPARE(rating()->text(), QStringLiteral("10"));
    QCOMPARE(mirror(), QStringLiteral("10"));
}

void TestMoraleRating::categoryAndTypingTogether()
{
    retype(QStringLiteral("4"));
    category(13)->click();
    QCOMPARE(rating()->text(), QStringLiteral("15"));

    // Typing leaves the category selected.
    retype(QStringLiteral("9"));
    QVERIFY(category(13)->isChecked());
    QCOMPARE(rating()->text(), QStringLiteral("9"));

    // Picking the selected category again puts its rating back.
    category(13)->click();
    QCOMPARE(rating()->text(), QStringLiteral("15"));

    // Two categories with the same rating.
    category(2)->click();
    category(6)->click();
    // The text cannot tell the two apart, so the checked states below prove that the choice moved
    // from 2 to 6.
    QCOMPARE(rating()->text(), QStringLiteral("7"));
    QVERIFY(category(6)->isChecked());
    QVERIFY(!category(2)->isChecked());
    QVERIFY(!category(13)->isChecked());
}

void TestMoraleRating::closingWithRatingThatIsNoNumber_data()
{
    using WindowTest::CloseWay;
    QTest::addColumn<CloseWay>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ok with an empty box") << CloseWay::Button << "" << textList("Must be an Integer") << "10";
    QTest::newRow("Ok with a lone minus") << CloseWay::Button << "-" << textList("Must be an Integer") << "10";
    QTest::newRow("Ok with a comma in the C locale")
        << CloseWay::Button << "12,5" << textList("Must be an Integer") << "10";
    QTest::newRow("Escape with letters") << CloseWay::Escape << "x" << textList("Must be an Integer") << "10";
    QTest::newRow("window close with letters")
        << CloseWay::WindowManager << "x" << textList("Must be an Integer") << "10";
    QTest::newRow("Ok with a rating") << CloseWay::Button << "7" << QStringList{} << "7";
    // A fraction counts as a number here, so 12.5 closes without a message and is not rounded.
    QTest::newRow("Ok with a fraction keeps it") << CloseWay::Button << "12.5" << QStringList{} << "12.5";
    QTest::newRow("Escape with a rating") << CloseWay::Escape << "12.5" << QStringList{} << "12.5";
}

void TestMoraleRating::closingWithRatingThatIsNoNumber()
{
    QFETCH(WindowTest::CloseWay, how);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QString, text);
    FormWindow* window = ratingWindow();
    rollWindow();
    window->show();
    retype(typed);
    // One answer for each expected message, queued before closing because the message appears
    // during it.
    for (qsizetype i = 0; i < messages.size(); ++i)
        m_messages->expect(QMessageBox::Ok);
    // Started after the typing, so it holds only what closing changes: a single "10" after a
    // reset, nothing for a valid rating.
    WindowTest::CaptionLog log(rollWindow()->control<CaptionLabel>("lblMorale"));
    QVERIFY(WindowTest::closeBy(window, how, "abOk"));
    QCOMPARE(m_messages->texts(), messages);
    for (const MessageRequest& request : m_messages->requests()) {
        QCOMPARE(request.title, QStringLiteral("Wyrmhold"));
        QCOMPARE(request.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(request.icon, QMessageBox::NoIcon);
    }
    // The reset runs the change handling, which mirrors it.
    QCOMPARE(log.captions, messages.isEmpty() ? QStringList{} : QStringList{text});
    QCOMPARE(rating()->text(), text);
    QCOMPARE(mirror(), text);
    // A rejected rating does not keep the window open: it is reset and the window closes all the
    // same.
    QVERIFY(!window->isVisible());
    // Closing only hides the form; the registry still holds the same object, with its state.
    QCOMPARE(FormRegistry::instance().loaded(QStringLiteral("frmMorale")), window);
}

void TestMoraleRating::hideAndShowAgainKeepsChoiceTextAndPlace()
{
    FormRegistry& registry = FormRegistry::instance();
    QPoint movedTo;
    // Set up before showModal(), which does not return until the window has closed, so the
    // callback has to do the user's part and press abOk.
    WindowTest::onNextModal([&](QWidget* modal) {
        // The offset makes the place differ from the one the form chose itself, so a form that was
        // merely placed afresh would fail the check.
        movedTo = modal->pos() + QPoint(40, 30);
        modal->move(movedTo);
        modal->findChild<QRadioButton*>(QStringLiteral("Moral(3)"))->click();
        modal->findChild<AniPushButton*>(QStringLiteral("abOk"))->click();
    });
    registry.showModal(QStringLiteral("frmMorale"));
    QVERIFY(!ratingWindow()->isVisible());

    // Filled in the callback but compared after showModal() returns: a failing QCOMPARE inside the
    // lambda would leave only the lambda, before abOk is clicked.
    QPoint shownAt;
    bool checked = false;
    QString text;
    WindowTest::onNextModal([&](QWidget* modal) {
        shownAt = modal->pos();
        checked = modal->findChild<QRadioButton*>(QStringLiteral("Moral(3)"))->isChecked();
        text = modal->findChild<QLineEdit*>(QStringLiteral("txtMoral"))->text();
        modal->findChild<AniPushButton*>(QStringLiteral("abOk"))->click();
    });
    registry.showModal(QStringLiteral("frmMorale"));
    QCOMPARE(shownAt, movedTo);
    QVERIFY(checked);
    // The 12 was never typed; it came from choosing Moral(3) in the first showing.
    QCOMPARE(text, QStringLiteral("12"));
}

// Widgets need a QApplication, which the guiless main does not create.
QTEST_MAIN(TestMoraleRating)
#include "tst_moralerating.moc"
