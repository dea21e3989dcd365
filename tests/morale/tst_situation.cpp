// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxSpy.h"
#include "TextLiterals.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"

#include <QCheckBox>
#include <QLocale>
#include <QTest>

namespace {
// The order counts, because tickedBoxesAddUp_data() lists one running total per box. In this order
// the bonuses are 1, 4, 1, 1, 2, 3, 3, 1, 2, 2 and 2, together 22.
const QStringList kPositive = textList("s2|s5|s6|s11|s12|s13|s14|s15|s19|s23|s25");
// In this order the penalties are 6, 4, 1, 2, 2, 2, 1, 1, 1, 4, 4, 2, 4 and 8, together 42. With
// the eleven bonuses these fourteen names make up the 25 boxes of the sheet.
const QStringList kNegative = textList("s1|s3|s4|s7|s8|s9|s10|s16|s17|s18|s20|s21|s22|s24");

} // namespace

// Works on the modifier sheet through its check boxes and follows two captions: the sheet's own
// total in lblMod and its mirror lblAdj in the roll window. Ticking adds a modifier, clearing
// takes it back, and apUncheck clears the ticked boxes one after the other. Ok and Escape only
// hide the sheet, so ticks, total and position must still be there when it is shown again.
class TestSituation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void designedStateAndTabOrder();
    void tickedBoxesAddUp_data();
    void tickedBoxesAddUp();
    void clearingReturnsToThePreviousTotal();
    void uncheckAllClearsBoxByBox_data();
    void uncheckAllClearsBoxByBox();
    void uncheckAllByAccessKey();
    void hideAndShowAgainKeepsTicksTotalAndPlace_data();
    void hideAndShowAgainKeepsTicksTotalAndPlace();

private:
    // Repeated calls reach the same loaded sheet, so the helpers below can look it up afresh each
    // time without losing ticks. The first call in a test loads it.
    static FormWindow* sheet() { return FormRegistry::instance().load(QStringLiteral("frmSituation")); }
    static QCheckBox* box(const QString& name) { return sheet()->findChild<QCheckBox*>(name); }
    static QString total() { return sheet()->control<CaptionLabel>("lblMod")->caption(); }

    MessageBoxSpy* m_messages = nullptr;
};

void TestSituation::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    registerAllForms();
}

void TestSituation::init()
{
    m_messages = new MessageBoxSpy;
}

// Unloading the sheet discards its ticks. Without that, the next data row would start from the
// previous total instead of 0.
void TestSituation::cleanup()
{
    // The sheet raises no message.
    QVERIFY(m_messages->requests().isEmpty());
    delete m_messages;
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestSituation::designedStateAndTabOrder()
{
    QCOMPARE(sheet()->windowTitle(), QStringLiteral("Situational Modifiers"));
    QCOMPARE(total(), QStringLiteral("0"));
    QCOMPARE(box(QStringLiteral("s24"))->accessibleName(), QStringLiteral("Unable to affect oppeonet***"));

    // Tabbing goes from s1 to s6 and on to s25, and only then to s2 up to s5 and the two buttons.
    // The second s1 at the end shows that the order closes into a ring.
    QStringList expected = textList("s1");
    for (int i = 6; i <= 25; ++i)
        expected << QStringLiteral("s%1").arg(i);
    expected << textList("s2|s3|s4|s5|abOk|apUncheck|s1");
    QCOMPARE(WindowTest::tabOrder(box(QStringLiteral("s1")), expected.size()), expected);
    const QList<QCheckBox*> boxes = sheet()->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 25);
    for (const QCheckBox* each : boxes)
        QVERIFY2(!each->isChecked(), qPrintable(each->objectName()));
}

// Each entry in the second column is the total after one more click, not the value of that box: s1
// gives -6, then s5 adds 4 and gives -2. All 25 boxes end at 22 - 42 = -20.
void TestSituation::tickedBoxesAddUp_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("totals");
    QTest::newRow("s2 alone is a bonus") << textList("s2") << textList("1");
    QTest::newRow("s24 alone") << textList("s24") << textList("-8");
    QTest::newRow("s1 and s5") << textList("s1|s5") << textList("-6|-2");
    QTest::newRow("all positive") << kPositive << textList("1|5|6|7|9|12|15|16|18|20|22");
    QTest::newRow("all negative") << kNegative << textList("-6|-10|-11|-13|-15|-17|-18|-19|-20|-24|-28|-30|-34|-42");
    QTest::newRow("all twenty-five") << kPositive + kNegative
                                     << textList("1|5|6|7|9|12|15|16|18|20|22|16|12|"
                                                 "11|9|7|5|4|3|2|-2|-6|-8|-12|-20");
}

void TestSituation::tickedBoxesAddUp()
{
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, totals);
    FormWindow* roll = FormRegistry::instance().load(QStringLiteral("frmMoraleRoll"));
    // The log is attached to the mirror before the first click, so it holds one caption per step.
    // Comparing the whole list also catches a step that is skipped or reported twice.
    WindowTest::CaptionLog mirror(roll->control<CaptionLabel>("lblAdj"));
    for (const QString& name : ticked)
        box(name)->click();
    // The roll window follows each step at once.
    QCOMPARE(mirror.captions, totals);
    QCOMPARE(total(), totals.constLast());
}

// s3 counts -4 and s5 +4, so ticking s5 passes through 0 and clearing it must lead back to -4 and
// not leave the total at 0.
void TestSituation::clearingReturnsToThePreviousTotal()
{
    box(QStringLiteral("s3"))->click();
    QCOMPARE(total(), QStringLiteral("-4"));
    box(QStringLiteral("s5"))->click();
    box(QStringLiteral("s5"))->click();
    QCOMPARE(total(), QStringLiteral("-4"));
    // Setting a box to the state it has changes nothing.
    box(QStringLiteral("s3"))->setChecked(true);
    QCOMPARE(total(), QStringLiteral("-4"));
    // Clears s3 by keyboard, which has to take the same path to the total as a mouse click.
    QTest::keyClick(box(QStringLiteral("s3")), Qt::Key_Space);
    QCOMPARE(total(), QStringLiteral("0"));
}

// The steps show the order of clearing. For s25, s12 and s2 the total starts at 5 and runs 4, 2,
// 0, so s2 goes first, then s12, then s25, by number and not in the order of ticking.
void TestSituation::uncheckAllClearsBoxByBox_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("s1 and s24 via -8") << textList("s24|s1") << textList("-8|0");
    QTest::newRow("nothing ticked changes nothing") << QStringList{} << QStringList{};
    QTest::newRow("s25, s2 and s12 in name order") << textList("s25|s12|s2") << textList("4|2|0");
}

void TestSituation::uncheckAllClearsBoxByBox()
{
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, steps);
    FormWindow* roll = FormRegistry::instance().load(QStringLiteral("frmMoraleRoll"));
    for (const QString& name : ticked)
        box(name)->click();
    // Both logs start after the boxes are ticked, so they contain nothing but the steps of the
    // clearing.
    WindowTest::CaptionLog mirror(roll->control<CaptionLabel>("lblAdj"));
    WindowTest::CaptionLog sum(sheet()->control<CaptionLabel>("lblMod"));
    sheet()->control<AniPushButton>("apUncheck")->click();
    // The intermediate totals must appear too. Setting the total straight to 0 would leave a
    // single entry, and with nothing ticked there must be none at all.
    QCOMPARE(sum.captions, steps);
    QCOMPARE(mirror.captions, steps);
    QCOMPARE(total(), QStringLiteral("0"));
    for (const QCheckBox* each : sheet()->findChildren<QCheckBox*>())
        QVERIFY2(!each->isChecked(), qPrintable(each->objectName()));
}

void TestSituation::uncheckAllByAccessKey()
{
    sheet()->show();
    sheet()->activateWindow();
    // The access key reaches its button only in an active window, and activation takes a moment.
    QVERIFY(QTest::qWaitForWindowActive(sheet()));
    box(QStringLiteral("s13"))->click();
    QTest::keyClick(sheet(), Qt::Key_U, Qt::AltModifier);
    // Waits for the total to drop from 3, the value of s13, because the key may take effect only
    // when events are processed.
    QTRY_COMPARE(total(), QStringLiteral("0"));
    QVERIFY(!box(QStringLiteral("s13"))->isChecked());
    QVERIFY(sheet()->isVisible());
    sheet()->hide();
}

void TestSituation::hideAndShowAgainKeepsTicksTotalAndPlace_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Ok") << false;
    QTest::newRow("Escape does what Ok does") << true;
}

// Shows the sheet twice. The first handler moves it and ticks two boxes, the second only records
// what it finds, and the comparisons follow after the window has closed.
void TestSituation::hideAndShowAgainKeepsTicksTotalAndPlace()
{
    QFETCH(bool, escape);
    FormRegistry& registry = FormRegistry::instance();
    QPoint movedTo;
    WindowTest::onNextModal([&](QWidget* modal) {
        // The new place is set relative to where the sheet opened, so simply opening at the first
        // position again would not pass.
        movedTo = modal->pos() + QPoint(-25, 35);
        modal->move(movedTo);
        modal->findChild<QCheckBox*>(QStringLiteral("s14"))->click();
        modal->findChild<QCheckBox*>(QStringLiteral("s20"))->click();
        if (escape)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            modal->findChild<AniPushButton*>(QStringLiteral("abOk"))->click();
    });
    // Returns only once the handler has dismissed the sheet, so the handler has to be installed
    // beforehand.
    registry.showModal(QStringLiteral("frmSituation"));
    QVERIFY(!sheet()->isVisible());

    QPoint shownAt;
    QStringList checked;
    QString shownTotal;
    // Values are only collected here. A QCOMPARE that failed inside the handler would return
    // before Ok is clicked, and the modal sheet would stay open.
    WindowTest::onNextModal([&](QWidget* modal) {
        shownAt = modal->pos();
        for (const QCheckBox* each : modal->findChildren<QCheckBox*>())
            if (each->isChecked())
                checked << each->objectName();
        shownTotal = modal->findChild<CaptionLabel*>(QStringLiteral("lblMod"))->caption();
        modal->findChild<AniPushButton*>(QStringLiteral("abOk"))->click();
    });
    registry.showModal(QStringLiteral("frmSituation"));
    QCOMPARE(shownAt, movedTo);
    QCOMPARE(checked, (textList("s14|s20")));
    // s14 adds 3 and s20 takes away 4, which leaves -1. Reopening must neither reset this total
    // nor count the ticks again.
    QCOMPARE(shownTotal, QStringLiteral("-1"));
}

QTEST_MAIN(TestSituation)
#include "tst_situation.moc"
