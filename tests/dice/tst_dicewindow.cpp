// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice/DiceWindow.h"

#include "CopyResults.h"
#include "MessageBoxSpy.h"
#include "ScriptedRandom.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/ControlSpec.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "app/Palette.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>

namespace {
// Drives the dice window as a user would, by typing, choosing, clicking and pasting, and checks
// the boxes that result. Small helpers look controls up by name and read the entries and the
// twelve result boxes as values that can be compared. Scripted draws make the rolls predictable,
// while a message spy or hook answers the error box that would otherwise block. Windows come from
// the form registry and are unloaded after each test, so each starts from the design values.
// Further tests cover layout, focus order, closing, opening from the menu and copying results.
const QStringList kResultNames = {
    QStringLiteral("txtResult1"),  QStringLiteral("txtResult2"),  QStringLiteral("txtResult3"),
    QStringLiteral("txtResult4"),  QStringLiteral("txtResult5"),  QStringLiteral("txtResult6"),
    QStringLiteral("txtResult7"),  QStringLiteral("txtResult8"),  QStringLiteral("txtResult9"),
    QStringLiteral("txtResult10"), QStringLiteral("txtResult11"), QStringLiteral("txtResult12")};

// The four entries and the results as one picture of the window's state.
struct Entries
{
    QString dice;
    QString sides;
    QString bonus;
    QString penalty;

    // QCOMPARE needs this to compare the four texts in one step.
    bool operator==(const Entries&) const = default;
};

QDebug operator<<(QDebug debug, const Entries& entries)
{
    return debug << entries.dice << entries.sides << entries.bonus << entries.penalty;
}

// QCOMPARE uses this to print both sides when they differ. It frees the text with delete[], so the
// text must come from qstrdup().
char* toString(const Entries& entries)
{
    // The four texts are inserted in a single arg() call. Chained calls would replace a "%1" that
    // is part of an entry.
    return qstrdup(qPrintable(
        QStringLiteral("[%1, %2, %3, %4]").arg(entries.dice, entries.sides, entries.bonus, entries.penalty)));
}

// Serves both as the state of a new window and as the state a failed roll must return to.
const Entries kDefaults{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0")};

// Loads the window without showing it. Tests that depend on focus or shortcuts show and activate
// it themselves.
DiceWindow* openDice()
{
    return FormRegistry::instance().load<DiceWindow>(QStringLiteral("frmDice"));
}

// Names a missing control in the log before returning null, which explains the crash if a caller
// uses the pointer unchecked.
template <class T> T* child(QWidget* window, const QString& name)
{
    auto* widget = window->findChild<T*>(name);
    if (!widget)
        qWarning("no control %s", qPrintable(name));
    return widget;
}

QLineEdit* edit(QWidget* window, const char* name)
{
    return child<QLineEdit>(window, QString::fromUtf8(name));
}

QComboBox* combo(QWidget* window, const char* name)
{
    return child<QComboBox>(window, QString::fromUtf8(name));
}

Entries entriesOf(QWidget* window)
{
    return {edit(window, "txtNOD")->text(), combo(window, "txtNOS")->currentText(), edit(window, "txtPlus")->text(),
            edit(window, "txtMin")->text()};
}

// The boxes are read in number order, with an empty text for each result that is not shown.
QStringList resultsOf(QWidget* window)
{
    QStringList results;
    for (const QString& name : kResultNames)
        results << child<QLineEdit>(window, name)->text();
    return results;
}

// Types the entries as a user would: select all, type over.
void typeEntries(QWidget* window, const Entries& entries)
{
    const auto typeInto = [](QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // The explicit delete matters when the new text is empty: no key would follow, and the old
        // selection would stay in the box.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    };
    typeInto(edit(window, "txtNOD"), entries.dice);
    // The editable list takes its keys in an inner line edit. Typing there also exercises its
    // completion, which setting the text would bypass.
    typeInto(combo(window, "txtNOS")->lineEdit(), entries.sides);
    typeInto(edit(window, "txtPlus"), entries.bonus);
    typeInto(edit(window, "txtMin"), entries.penalty);
}

void clickRoll(QWidget* window)
{
    QTest::mouseClick(child<AniPushButton>(window, QStringLiteral("abRoll")), Qt::LeftButton);
}

// Pads with empty texts to twelve, the way the window looks when fewer results are shown.
QStringList twelve(const QStringList& shown)
{
    QStringList results = shown;
    while (results.size() < 12)
        results << QString();
    return results;
}

// Repeats the values in order up to the count. The list must not be empty, since its size is the
// divisor.
QStringList cycled(const QStringList& values, int count = 12)
{
    QStringList results;
    while (results.size() < count)
        results << values.at(results.size() % values.size());
    return results;
}
} // namespace

class TestDiceWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void design();
    void labels_data();
    void labels();
    void resultBoxes();
    void lists();
    void tabOrderAndFirstFocus();
    void rolls_data();
    void rolls();
    void oneShownThenTwelve();
    void failure_data();
    void failure();
    void failureResetsAfterTheMessageInOrder();
    void closing_data();
    void closing();
    void menuOpensDiceRoller();
    void hostileEntries_data();
    void hostileEntries();
    void copyResults_data();
    void copyResults();
    void nothingToCopyBeforeTheFirstRoll();
    void copyInATextBoxCopiesItsSelection_data();
    void copyInATextBoxCopiesItsSelection();
};

void TestDiceWindow::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    registerAllForms();
}

void TestDiceWindow::cleanup()
{
    // One test sets a hook that refers to its own local variables. Clearing it here, before the
    // windows are unloaded, keeps it from being called after those are gone.
    Messages::setHook({});
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestDiceWindow::design()
{
    DiceWindow* window = openDice();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("frmDice"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Dice Rolls"));
    QVERIFY(!window->windowIcon().isNull());
    // The design measures are in twips, 1440 to the inch, and the test converts them with the same
    // function that the layout checks use.
    QCOMPARE(window->size(), QSize(twipsToPixels(4488), twipsToPixels(4752)));
    QCOMPARE(entriesOf(window), kDefaults);

    auto* title = child<QLabel>(window, QStringLiteral("Label7"));
    QCOMPARE(title->text(), QStringLiteral("Dice Rolls"));
    QCOMPARE(title->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(title->font().pointSizeF(), 28.2);
    // Masks out the vertical bits, so this checks the horizontal alignment alone.
    QCOMPARE(title->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(title->palette().color(QPalette::WindowText), WyrmholdPalette::red());

    // The ampersand marks the access key: Alt+R rolls and Alt+C closes, the latter being one of
    // the ways tested in closing().
    QCOMPARE(child<AniPushButton>(window, QStringLiteral("abRoll"))->text(), QStringLiteral("&Roll"));
    QCOMPARE(child<AniPushButton>(window, QStringLiteral("apClose"))->text(), QStringLiteral("&Close"));
    for (const char* typed : {"txtNOD", "txtPlus", "txtMin"}) {
        QVERIFY(!edit(window, typed)->isReadOnly());
        QCOMPARE(edit(window, typed)->cursor().shape(), Qt::IBeamCursor);
    }
}

void TestDiceWindow::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("buddy");

    QTest::newRow("Label1") << "Label1"
                            << "# Of dice"
                            << "txtNOD";
    QTest::newRow("Label2") << "Label2"
                            << "Sides on Dice"
                            << "txtNOS";
    QTest::newRow("Label6") << "Label6"
                            << "# Of results"
                            << "cbRes";
    QTest::newRow("Label4") << "Label4"
                            << "+ To each die roll"
                            << "txtPlus";
    QTest::newRow("Label5") << "Label5"
                            << "- To each die roll"
                            << "txtMin";
    // An empty buddy marks the heading above the twelve result boxes, which belongs to no single
    // control.
    QTest::newRow("Label3") << "Label3"
                            << "Results"
                            << "";
}

void TestDiceWindow::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, buddy);

    auto* label = child<QLabel>(openDice(), name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(label->font().pointSizeF(), 10.2);
    QVERIFY(label->font().bold());
    QCOMPARE(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(label->palette().color(QPalette::WindowText), WyrmholdPalette::yellow());
    if (buddy.isEmpty())
        return;
    QVERIFY(label->buddy());
    QCOMPARE(label->buddy()->objectName(), buddy);
    // The entry takes the label's text as its accessible name, so changing a caption means
    // changing that name as well.
    QCOMPARE(label->buddy()->accessibleName(), caption);
}

void TestDiceWindow::resultBoxes()
{
    DiceWindow* window = openDice();
    const int lefts[] = {360, 1320, 2280, 3240};
    const int tops[] = {2880, 3240, 3600};
    for (int k = 0; k < 12; ++k) {
        auto* box = child<QLineEdit>(window, kResultNames.at(k));
        QVERIFY(box);
        // The boxes fill a grid of four columns and three rows, row by row. Box 6 has k = 5, so it
        // takes lefts[1] = 1320 and tops[1] = 3240.
        QCOMPARE(box->pos(), QPoint(twipsToPixels(lefts[k % 4]), twipsToPixels(tops[k / 4])));
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QVERIFY(box->text().isEmpty());
        QCOMPARE(box->accessibleName(), QStringLiteral("Result %1").arg(k + 1));
    }
}

void TestDiceWindow::lists()
{
    DiceWindow* window = openDice();
    const auto items = [](QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };

    QComboBox* sides = combo(window, "txtNOS");
    QVERIFY(sides->isEditable());
    QCOMPARE(items(sides), QString::fromUtf8("4 6 8 10 12 20 100").split(QLatin1Char(' ')));
    QCOMPARE(sides->currentText(), QStringLiteral("4"));

    QComboBox* shown = combo(window, "cbRes");
    QVERIFY(!shown->isEditable());
    QCOMPARE(items(shown), QString::fromUtf8("1 2 3 4 5 6 7 8 9 10 11 12").split(QLatin1Char(' ')));
    // Nothing is chosen at the start, and a roll in that state shows all twelve results.
    QCOMPARE(shown->currentIndex(), -1);
    QCOMPARE(shown->currentText(), QString());
}

void TestDiceWindow::tabOrderAndFirstFocus()
{
    DiceWindow* window = openDice();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), edit(window, "txtNOD"));

    // The order is fixed by the design and does not follow the result numbers: txtResult12 comes
    // second among the results. The list ends with txtNOD, where the focus began, so the 19 steps
    // make a full circle.
    const QStringList expected =
        QString::fromUtf8(
            "cbRes txtPlus txtMin abRoll apClose txtResult1 txtResult12 txtResult2 txtResult3 txtResult5 txtResult6 "
            "txtResult4 txtResult7 txtResult9 txtResult10 txtResult8 txtResult11 txtNOS txtNOD")
            .split(QLatin1Char(' '));
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Each Tab goes to whatever has the focus now, so a wrong step changes all the names after
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The editable combo box takes the focus in its own line edit.
        if (qobject_cast<QComboBox*>(focus->parentWidget()))
            focus = focus->parentWidget();
        visited << focus->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestDiceWindow::rolls_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QStringList>("expected");

    const float top = 1.0f - 1.0f / 16777216.0f;
    // On a four-sided die the draws 0, 0.3, 0.6 and top give 1, 2, 3 and 4. The final top draw
    // makes the last box differ from its neighbours, so a misplaced result would show.
    QTest::newRow("defaults, nothing chosen: all twelve")
        << kDefaults << -1 << QList<float>{0.0f, 0.3f, 0.6f, top, 0, 0, 0, 0, 0, 0, 0, top}
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")};
    // The index counts from 0, so 1 selects "2" and two boxes are filled.
    QTest::newRow("typed 3 sides, 2 shown")
        << Entries{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0")} << 1
        << QList<float>(12, top) << twelve({QStringLiteral("3"), QStringLiteral("3")});
    // Typed sides that begin a listed size are taken as typed, not completed to it.
    QTest::newRow("typed 1 side, a prefix of 10 and 100")
        << Entries{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")} << -1
        << QList<float>(12, top) << cycled({QStringLiteral("3")});
    // Had the text been completed to 20, the top draw would give 20 instead of 2.
    QTest::newRow("typed 2 sides, a prefix of 20")
        << Entries{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")} << 0
        << QList<float>(12, top) << twelve({QStringLiteral("2")});
    // The adjustments count per die: 2 x 1 = 2 and 2 x 0.5 = 1. With the lowest draw each result
    // is 2 + 2 - 1 = 3.
    QTest::newRow("2d6 +1 -0.5 per die, 4 shown")
        << Entries{QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("0.5")} << 3
        << QList<float>(12, 0.0f) << twelve(cycled({QStringLiteral("3")}, 4));
}

void TestDiceWindow::rolls()
{
    QFETCH(Entries, entries);
    QFETCH(int, shownIndex);
    QFETCH(QList<float>, draws);
    QFETCH(QStringList, expected);

    DiceWindow* window = openDice();
    typeEntries(window, entries);
    combo(window, "cbRes")->setCurrentIndex(shownIndex);
    // Installed before the click, so an unexpected message is recorded and not left on screen
    // waiting for an answer.
    MessageBoxSpy spy;
    ScriptedRandom random(draws);
    clickRoll(window);
    QCOMPARE(resultsOf(window), expected);
    QCOMPARE(random.reseedAtDraw(), QList<int>{0});
    QCOMPARE(random.draws(), 12);
    QVERIFY(spy.requests().isEmpty());
    // A successful roll leaves the entries as typed, unlike a failed one, which resets them.
    QCOMPARE(entriesOf(window), entries);
}

void TestDiceWindow::oneShownThenTwelve()
{
    DiceWindow* window = openDice();
    ScriptedRandom random;
    random.setFallback(0.0f);
    QComboBox* shown = combo(window, "cbRes");
    shown->setCurrentIndex(0);
    clickRoll(window);
    QCOMPARE(resultsOf(window), twelve({QStringLiteral("1")}));
    // Changing the count does not redraw the boxes by itself; the new choice counts from the next
    // roll.
    shown->setCurrentIndex(11);
    QCOMPARE(resultsOf(window), twelve({QStringLiteral("1")})); // no handler on the list
    clickRoll(window);
    QCOMPARE(resultsOf(window), cycled({QStringLiteral("1")}));
    // Two rolls of twelve draws each: the first drew all twelve although it showed one.
    QCOMPARE(random.draws(), 24);
}

void TestDiceWindow::failure_data()
{
    QTest::addColumn<Entries>("entries");

    QTest::newRow("sides abc") << Entries{QStringLiteral("1"), QStringLiteral("abc"), QStringLiteral("0"),
                                          QStringLiteral("0")};
    QTest::newRow("empty bonus") << Entries{QStringLiteral("1"), QStringLiteral("4"), QString(), QStringLiteral("0")};
    QTest::newRow("200d200") << Entries{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("0"),
                                        QStringLiteral("0")};
    // With the draw set in failure() the first result is 100 + 32700 = 32800, above the 16-bit
    // limit. The entries themselves are valid, so the failure arises during the roll.
    QTest::newRow("result 1 above 32767")
        << Entries{QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("32700"), QStringLiteral("0")};
}

void TestDiceWindow::failure()
{
    QFETCH(Entries, entries);

    DiceWindow* window = openDice();
    combo(window, "cbRes")->setCurrentIndex(2);
    ScriptedRandom random;
    random.setFallback(0.0f);
    clickRoll(window);
    const QStringList previous = resultsOf(window);
    // A good roll comes first, so that there are results which the failed one could wrongly clear
    // or overwrite.
    QCOMPARE(previous, twelve(cycled({QStringLiteral("1")}, 3)));

    typeEntries(window, entries);
    random.setFallback(0.99f); // 100 on 1d100: result 1 beyond the range
    MessageBoxSpy spy;
    // The answer must be queued before the click, because the click does not return until the
    // message is answered.
    spy.expect(QMessageBox::Ok);
    clickRoll(window);

    QVERIFY(spy.allAnswered());
    QCOMPARE(spy.requests().size(), 1);
    const MessageRequest& box = spy.requests().constFirst();
    QCOMPARE(box.text, QStringLiteral("Invalid Character"));
    QCOMPARE(box.title, QStringLiteral("Wyrmhold"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // A failure resets the four entries but keeps the earlier results and the chosen count.
    QCOMPARE(entriesOf(window), kDefaults);
    QCOMPARE(resultsOf(window), previous);
    QCOMPARE(combo(window, "cbRes")->currentIndex(), 2);
    // One reseed for the good roll and one for the failed roll.
    QCOMPARE(random.reseeds(), 2);
}

void TestDiceWindow::failureResetsAfterTheMessageInOrder()
{
    DiceWindow* window = openDice();
    // Each of the four values differs from its default, so every reset changes a text and sends a
    // signal that can be recorded.
    const Entries bad{QStringLiteral("2"), QStringLiteral("six"), QStringLiteral("3"), QStringLiteral("4")};
    typeEntries(window, bad);

    QStringList events;
    Entries atMessage;
    Messages::setHook([&](const MessageRequest& request) {
        events << request.text;
        // Reads the entries while the message is still open, which shows whether they were reset
        // before it or after it.
        atMessage = entriesOf(window);
        return QMessageBox::Ok;
    });
    // Makes a slot for one control that notes its name and new text, so message and resets land in
    // a single list in the order they happen.
    const auto record = [&events](const char* name) {
        return [&events, name](const QString& text) { events << QString::fromUtf8(name) + QLatin1Char('=') + text; };
    };
    // Connected after the bad entries were typed, so the list holds only what the roll causes.
    connect(edit(window, "txtNOD"), &QLineEdit::textChanged, this, record("txtNOD"));
    connect(combo(window, "txtNOS"), &QComboBox::currentTextChanged, this, record("txtNOS"));
    connect(edit(window, "txtPlus"), &QLineEdit::textChanged, this, record("txtPlus"));
    connect(edit(window, "txtMin"), &QLineEdit::textChanged, this, record("txtMin"));

    ScriptedRandom random;
    clickRoll(window);
    QCOMPARE(atMessage, bad);
    // The message comes first, then one change per entry in this order. A second change to a box
    // would add an item and fail the comparison.
    const QString expected = QStringLiteral("Invalid Character,txtNOD=1,txtNOS=4,txtPlus=0,txtMin=0");
    QCOMPARE(events, expected.split(QLatin1Char(',')));
    QCOMPARE(random.draws(), 0);
}

void TestDiceWindow::closing_data()
{
    using WindowTest::CloseWay;
    QTest::addColumn<CloseWay>("how");
    QTest::newRow("Close button") << CloseWay::Button;
    QTest::newRow("Alt+C") << CloseWay::AccessKey;
    QTest::newRow("Escape") << CloseWay::Escape;
    QTest::newRow("window manager close") << CloseWay::WindowManager;
}

void TestDiceWindow::closing()
{
    QFETCH(WindowTest::CloseWay, how);

    FormRegistry& registry = FormRegistry::instance();
    // Closing may delete the window, and the guarded pointer then turns null, so the check below
    // can test it first.
    QPointer<DiceWindow> window = openDice();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    typeEntries(window, {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("1")});
    combo(window, "cbRes")->setCurrentIndex(4);
    {
        ScriptedRandom random;
        random.setFallback(0.5f);
        clickRoll(window);
    }
    // Makes sure there is something to forget; otherwise the empty boxes after reopening would
    // prove nothing.
    QVERIFY(!resultsOf(window).constFirst().isEmpty());

    QVERIFY(WindowTest::closeBy(window, how, "apClose"));
    // An access key clicks the button after its short press animation.
    QTRY_VERIFY(!registry.loaded(QStringLiteral("frmDice")));
    QVERIFY(!window || !window->isVisible());
    // Runs pending deletions first, so that the window opened next is a new one and not the old
    // one on its way out.
    WindowTest::flushDeletes();

    DiceWindow* again = openDice();
    QCOMPARE(entriesOf(again), kDefaults);
    QCOMPARE(resultsOf(again), twelve({}));
    // The chosen count is forgotten along with entries and results.
    QCOMPARE(combo(again, "cbRes")->currentIndex(), -1);
}

void TestDiceWindow::menuOpensDiceRoller()
{
    MainMenu menu;
    auto* button = child<AniPushButton>(&menu, QStringLiteral("abDice"));
    QVERIFY(button->isEnabled());
    QString shown;
    // Registered before the click, which blocks while the dice window is modal. The callback has
    // to close that window, or the click would never return.
    WindowTest::onNextModal([&shown](QWidget* modal) {
        shown = modal->objectName();
        QTest::mouseClick(modal->findChild<AniPushButton*>(QStringLiteral("apClose")), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, QStringLiteral("frmDice"));
    QVERIFY(!FormRegistry::instance().loaded(QStringLiteral("frmDice")));
}

void TestDiceWindow::hostileEntries_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // Marks the texts that go in through the clipboard. This covers line breaks and very long
    // numbers, which arrive as one change and not key by key.
    QTest::addColumn<bool>("paste");

    QTest::newRow("20000 digits of dice") << "txtNOD" << QString(20000, QLatin1Char('7')) << true;
    QTest::newRow("pasted lines as sides") << "txtNOS" << QStringLiteral("6\n8\n10") << true;
    QTest::newRow("pasted lines as bonus") << "txtPlus" << QStringLiteral("1\r\n2") << true;
    QTest::newRow("symbols as penalty") << "txtMin" << QStringLiteral("%1$s<i>&amp;\\\"") << false;
    QTest::newRow("letters and digits as dice") << "txtNOD" << QStringLiteral("3d6+2") << false;
    QTest::newRow("unicode digits as sides") << "txtNOS" << QString::fromUtf8("\u0663\uff16") << true;
}

void TestDiceWindow::hostileEntries()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, paste);

    DiceWindow* window = openDice();
    QLineEdit* target =
        box == QLatin1String("txtNOS") ? combo(window, "txtNOS")->lineEdit() : child<QLineEdit>(window, box);
    // Emptied first, because paste and typed keys add to the text at the cursor.
    target->clear();
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        target->paste();
    } else {
        QTest::keyClicks(target, text);
    }

    ScriptedRandom random;
    random.setFallback(0.5f);
    MessageBoxSpy spy;
    clickRoll(window);
    // Both outcomes are accepted, but nothing in between: either the roll gives twelve numbers, or
    // there is one message, the entries are reset and the boxes stay empty.
    if (spy.requests().isEmpty()) {
        for (const QString& result : resultsOf(window)) {
            bool number = false;
            result.toDouble(&number);
            // No count is chosen here, so every box must be filled; an empty one is not a number
            // and fails.
            QVERIFY2(number, qPrintable(result));
        }
    } else {
        QCOMPARE(spy.texts(), QStringList{QStringLiteral("Invalid Character")});
        QCOMPARE(entriesOf(window), kDefaults);
        QCOMPARE(resultsOf(window), twelve({}));
    }
}

namespace {
DiceWindow* shownDice()
{
    DiceWindow* window = openDice();
    // Warns because QVERIFY ends in a plain return, which does not suit a function that returns a
    // value.
    if (!CopyResults::showActive(window))
        qWarning("the dice window did not become active");
    return window;
}
} // namespace

void TestDiceWindow::copyResults_data()
{
    CopyResults::addWays();
}

void TestDiceWindow::copyResults()
{
    QFETCH(CopyResults::Way, way);
    DiceWindow* window = shownDice();
    typeEntries(window, {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("0")});
    combo(window, "cbRes")->setCurrentIndex(2);
    // Draws for the three shown results; the other nine take the fallback. For 3d6 with +1 per die
    // the bonus total is 3, so they are 3 + 3 = 6, 11 + 3 = 14 and 18 + 3 = 21.
    ScriptedRandom random({0.0f, 0.5f, 1.0f - 1.0f / 16777216.0f});
    random.setFallback(0.0f);
    clickRoll(window);
    // The roll is copied as it was rolled, not as the boxes read afterwards.
    edit(window, "txtNOD")->setText(QStringLiteral("9"));
    // The focus is in a text box with nothing selected, and the copy must still take the whole
    // roll.
    edit(window, "txtNOD")->setFocus();
    // Known text on the clipboard shows whether the copy really replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));

    CopyResults::copyBy(window, way);

    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Roll: 3d6, +1 to each die, -0 to each die\n"
                                                                  "Result 1: 6\n"
                                                                  "Result 2: 14\n"
                                                                  "Result 3: 21"));
}

void TestDiceWindow::nothingToCopyBeforeTheFirstRoll()
{
    DiceWindow* window = shownDice();
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    // The dice box comes up with its text selected; Ctrl+C would copy that.
    edit(window, "txtNOD")->deselect();
    CopyResults::copyBy(window, CopyResults::Way::CtrlC);
    const ContextMenu::Shown menu = ContextMenu::rightClick(window, QPoint(4, 4), QStringLiteral("Copy Results"));
    QCOMPARE(menu.entries, (QStringList{QStringLiteral("Copy Results"), QStringLiteral("Session Log…")}));
    // The copy entry is listed but disabled until a roll succeeds, while the log entry works from
    // the start.
    QCOMPARE(menu.enabled, (QList<bool>{false, true}));
    // A roll that fails shows nothing new, so there is still nothing to copy.
    MessageBoxSpy spy;
    edit(window, "txtNOD")->setText(QStringLiteral("x"));
    clickRoll(window);
    QCOMPARE(spy.texts(), QStringList{QStringLiteral("Invalid Character")});
    CopyResults::copyBy(window, CopyResults::Way::CtrlC);
    // Covers both attempts, before a roll and after the failed one: neither may touch the
    // clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("earlier"));
}

void TestDiceWindow::copyInATextBoxCopiesItsSelection_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("selected");
    QTest::newRow("number of dice") << QStringLiteral("txtNOD") << QStringLiteral("2");
    QTest::newRow("sides, in the editable list") << QStringLiteral("txtNOS") << QStringLiteral("8");
    // The lowest draw on 2d8 without adjustments gives 2, so that is the text in the first result
    // box.
    QTest::newRow("a result box") << QStringLiteral("txtResult1") << QStringLiteral("2");
}

// The counterpart of copyResults(): a roll is available to copy, but with text selected in the
// focused box Ctrl+C must take the selection and leave the roll alone.
void TestDiceWindow::copyInATextBoxCopiesItsSelection()
{
    QFETCH(QString, box);
    QFETCH(QString, selected);
    DiceWindow* window = shownDice();
    typeEntries(window, {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("0")});
    ScriptedRandom random;
    random.setFallback(0.0f);
    clickRoll(window);
    QLineEdit* target =
        box == QLatin1String("txtNOS") ? combo(window, "txtNOS")->lineEdit() : child<QLineEdit>(window, box);
    // For the sides the focus and the key go to the list itself, although the selection is in its
    // inner line edit. This checks the case where the two are different widgets.
    QWidget* focus = box == QLatin1String("txtNOS") ? static_cast<QWidget*>(combo(window, "txtNOS")) : target;
    focus->setFocus();
    target->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));

    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
}

QTEST_MAIN(TestDiceWindow)
#include "tst_dicewindow.moc"
