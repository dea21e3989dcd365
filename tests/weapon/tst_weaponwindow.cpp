// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/PrintWindow.h"
#include "weapon/RtfWriter.h"
#include "weapon/WeaponContent.h"
#include "weapon/WeaponTables.h"
#include "weapon/WeaponWindow.h"

#include "DialogSpy.h"
#include "MessageBoxSpy.h"
#include "ScriptedRandom.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "app/MainMenu.h"

#include "TextLiterals.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QTest>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace {
// Intelligence 17, Lawful Good, 3 languages; slot 1 rolls twice (partner 50,
// fresh 70), slot 2 gives power slot 2 a 100 with its special purpose, slot 3
// rolls 40; intelligence 17 gives power slot 6 a 42; type 40, enchantment 13.
QList<float> richWeapon()
{
    // The values are used up in the order listed, so their sequence matters as much as their size:
    // seven d100 rolls, the fresh roll for slot 1, two more d100 rolls, two raw fractions, the
    // type roll and the enchantment draw, 14 in all. A change in the order in which the generator
    // draws shifts the meaning of each later value.
    return d100({98, 40, 80, 93, 99, 40, 50}) + QList<float>{drawForFloored(91, 1, 70)} + d100({100, 42}) +
           QList<float>{0.3f, 0.45f} + d100({40}) + QList<float>{0.6f};
}

// Takes the entry number counted from 1, so entry 7 reads index 6. The index is not checked: k
// must lie between 1 and 10, and 0 would wrap to a huge unsigned index.
QString entry(const std::array<const char*, 10>& texts, int k)
{
    return QString::fromUtf8(texts[static_cast<std::size_t>(k - 1)]);
}

// Builds the exact text expected for richWeapon(); only the name, type and enchantment vary
// between callers. The three abilities and two powers follow one another without gaps, because
// slots that were not filled leave no line behind. The comparison is character by character, so
// wording, double spaces and blank lines all count.
QString richReport(const QString& name, const QString& type, const QString& plus)
{
    using namespace WeaponContent;
    return "Name:  "_q + name + "\nType of Weapon:  "_q + type + "\nEnchantment:  "_q + plus +
           "\n\nIntelligence:  17\nCommunication Speech and Telepathy\nAlignment Lawful Good\n# of languages:  3\n\n"
           "PRIMARY ABILITIES:\n"_q +
           entry(kPrimaryAbilities, 7) + "\n"_q + entry(kPrimaryAbilities, 4) + "\n"_q + entry(kPrimaryAbilities, 5) +
           "\n\nEXTRODINARY POWERS:\nPlayer may chose one power\nHeal - 1 time/day\n\nSPECIAL PURPOSE:\n"
           "Defeat wizards\n"_q +
           QString::fromUtf8(kPurposePowers[4]);
}

// The window is found again later through the registry, and cleanup() unloads whatever a test
// leaves open, so callers must not delete the pointer. It is shown at once because the tests send
// it real clicks and keys and look at visibility.
WeaponWindow* openWeapon()
{
    auto* window = FormRegistry::instance().load<WeaponWindow>("frmWeapon"_q);
    window->show();
    return window;
}

/// Clicks Generate; `whileShown` runs on the modal report window, which it must leave.
void generate(WeaponWindow* window, std::function<void(PrintWindow*)> whileShown)
{
    // The handler has to be in place before the click, since the click does not return while the
    // modal window is up. The function is captured by value, so the handler keeps its own copy.
    WindowTest::onNextModal([whileShown](QWidget* modal) {
        auto* print = qobject_cast<PrintWindow*>(modal);
        // The cast gives null when some other modal window appears, and that null is passed on.
        // Each caller therefore tests the pointer before using it.
        whileShown(print);
        // Never leave the modal loop running, whatever the action did.
        if (FormRegistry::instance().loaded("frmPrint"_q))
            FormRegistry::instance().unload("frmPrint"_q);
    });
    // Control comes back here only after the report has been left, so variables that callers
    // capture by reference are filled in by the time generate() returns.
    QTest::mouseClick(window->control<AniPushButton>("cmdGenerate"), Qt::LeftButton);
}

// Turns a fixed group of slots into a list, so that two groups can be joined, counted or compared
// with kPlaceholders in one step.
QStringList slotTexts(const WeaponSheet::Slots& group)
{
    return QStringList(group.begin(), group.end());
}

// An unused slot holds its own number as text, so a reset group reads "1" to "6" in order.
const QStringList kPlaceholders = {"1"_q, "2"_q, "3"_q, "4"_q, "5"_q, "6"_q};
const WeaponSheet::Rolls kNoRolls{};
} // namespace

// Drives the generator and its report window through their real controls, with scripted draws in
// place of chance. Qt Test runs each private slot as a test, feeds it the rows of the slot with
// the same name plus _data, calls initTestCase() once at the start and cleanup() after each test
// or row.
class TestWeaponWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void menuOpensTheGenerator();
    void designAtLoad();
    void generateShowsTheReport_data();
    void generateShowsTheReport();
    void leavingTheReportResetsTheSlots_data();
    void leavingTheReportResetsTheSlots();
    void nextGenerationStartsFromPlaceholders();
    void saveWritesTheFileAndStaysOpen();
    void houseTextsInEveryOutput();
    void saveFailureKeepsTheWindow_data();
    void saveFailureKeepsTheWindow();
    void reportWindowKeyboard();
    void closeUnloadsTheGenerator_data();
    void closeUnloadsTheGenerator();

private:
    // Stands in for the user's home folder throughout the run and is deleted together with the
    // test object.
    QTemporaryDir m_home;
};

void TestWeaponWindow::initTestCase()
{
    // Pins number formatting to the C locale, so the expected texts do not depend on the machine's
    // settings.
    QLocale::setDefault(QLocale::c());
    // The default path is the desktop folder in this home, which has none yet.
    QVERIFY(m_home.isValid());
    // Both variables are set before a form is loaded, so paths worked out from the home or
    // configuration folder land in the temporary directory and not in the real user's files.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config"_q)));
    // Forms are loaded by name, so they must be registered before the first test asks for
    // "frmWeapon".
    registerAllForms();
}

// Runs after failed tests too, when windows may still be open. Removing the desktop folder gives
// the next test the same starting point: a default path whose folder does not exist.
void TestWeaponWindow::cleanup()
{
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
    QDir(m_home.filePath("Desktop"_q)).removeRecursively();
}

void TestWeaponWindow::menuOpensTheGenerator()
{
    MainMenu menu;
    auto* button = menu.control<AniPushButton>("abInt");
    QVERIFY(button->isEnabled());
    QString opened;
    // The menu opens the generator modally, so the handler must close it from within or the click
    // below would not return. Recording the name first lets the test report which window came up
    // if it was the wrong one.
    WindowTest::onNextModal([&opened](QWidget* modal) {
        opened = modal->objectName();
        if (auto* weapon = qobject_cast<WeaponWindow*>(modal))
            QTest::mouseClick(weapon->control<AniPushButton>("cmdClose"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(opened, "frmWeapon"_q);
    QVERIFY(!FormRegistry::instance().loaded("frmWeapon"_q));
}

void TestWeaponWindow::designAtLoad()
{
    WeaponWindow* window = openWeapon();
    QCOMPARE(window->objectName(), "frmWeapon"_q);
    QCOMPARE(window->windowTitle(), "Intelligent Weapon Generator"_q);
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->control<QLabel>("Label7")->text(), "Intelligent Weapon Generator"_q);
    QCOMPARE(window->control<QLabel>("Label3")->text(), "Weapons Name:"_q);
    auto* name = window->control<QLineEdit>("txtName");
    QVERIFY(name->text().isEmpty());
    QCOMPARE(window->control<QLabel>("Label3")->buddy(), name);
    QCOMPARE(name->accessibleName(), "Weapons Name:"_q);
    // A window's focusWidget() names the child that holds or would receive focus, so this works
    // even if the window was never activated on the desktop.
    QCOMPARE(window->focusWidget(), name);
    for (const char* box : {"chkType", "chkPlus"}) {
        auto* check = window->control<QCheckBox>(box);
        QVERIFY(check);
        QVERIFY(!check->isChecked());
        // Right-to-left layout puts the caption on the left and the box on the right.
        QCOMPARE(check->layoutDirection(), Qt::RightToLeft);
    }
    QCOMPARE(window->control<QCheckBox>("chkType")->text(), "Roll type of sword"_q);
    QCOMPARE(window->control<QCheckBox>("chkPlus")->text(), "Roll enchantment of weapon"_q);
    QCOMPARE(window->control<AniPushButton>("cmdGenerate")->text(), "&Generate"_q);
    QCOMPARE(window->control<AniPushButton>("cmdClose")->text(), "C&lose"_q);
    // The window itself is shown, so a false result here means that the button is hidden, not
    // merely that its parent is.
    QVERIFY(!window->control<QPushButton>("cmdView")->isVisible());
    // Loading alone must not roll anything: the sheet still equals a freshly constructed one.
    QCOMPARE(window->sheet(), WeaponSheet());
}

void TestWeaponWindow::generateShowsTheReport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("plus");
    QTest::newRow("both boxes ticked") << "Frostfang" << true << "Long Sword"
                                       << "+2";
    // The same script is used with the boxes unticked and must still be used up, so the type and
    // enchantment draws are made even when their results stay blank in the report.
    QTest::newRow("unticked boxes, empty name") << "" << false << ""
                                                << "";
    QTest::newRow("markup in the name is text") << "<b>x</b> {\\par}" << true << "Long Sword"
                                                << "+2";
}

void TestWeaponWindow::generateShowsTheReport()
{
    QFETCH(QString, name);
    QFETCH(bool, ticked);
    QFETCH(QString, type);
    QFETCH(QString, plus);

    ScriptedRandom random(richWeapon());
    WeaponWindow* window = openWeapon();
    QTest::keyClicks(window->control<QLineEdit>("txtName"), name);
    window->control<QCheckBox>("chkType")->setChecked(ticked);
    window->control<QCheckBox>("chkPlus")->setChecked(ticked);

    // An empty optional means that the report never appeared, which a plain empty string could not
    // tell from a report without text.
    std::optional<QString> shown;
    QString path;
    QString title;
    QStringList slotsWhileShown;
    QFont font;
    QColor textColour;
    // Values are only collected here and compared later, because the report window is gone by then
    // and a failed check inside the lambda would leave the lambda, not the test.
    generate(window, [&](PrintWindow* print) {
        if (!print)
            return;
        title = print->windowTitle();
        shown = print->control<QTextEdit>("lblPrint")->toPlainText();
        font = print->control<QTextEdit>("lblPrint")->font();
        textColour = print->control<QTextEdit>("lblPrint")->palette().color(QPalette::Text);
        path = print->control<QLineEdit>("txtDir")->text();
        // Six primary and six power slots give 12 texts. The script fills primary 1, 3, 4 and
        // powers 2 and 6, so 12 - 5 = 7 must be empty.
        slotsWhileShown = slotTexts(window->sheet().lblPri) + slotTexts(window->sheet().lblExt);
        QTest::mouseClick(print->control<AniPushButton>("cmdClose"), Qt::LeftButton);
    });

    QVERIFY2(shown.has_value(), "the report window was not shown");
    QCOMPARE(title, "View & Save"_q);
    QCOMPARE(*shown, richReport(name, type, plus));
    QCOMPARE(font.family(), "Times New Roman"_q);
    QCOMPARE(font.pointSize(), 10);
    QCOMPARE(textColour, QColor(Qt::black));
    // The name is appended unchanged, even when it contains a slash or markup. With an empty name
    // the path ends in the separator after Desktop.
    QCOMPARE(path, QDir::toNativeSeparators(m_home.path() + "/Desktop/"_q) + name);
    // While the report is up, placeholder slots read as empty: primary 2, 5, 6 and powers 1, 3, 4, 5.
    QCOMPARE(slotsWhileShown.count(QString()), 7);
    // No value left over shows that the click took exactly the 14 scripted draws; the single
    // reseed belongs to that one click.
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(random.reseeds(), 1);
}

void TestWeaponWindow::leavingTheReportResetsTheSlots_data()
{
    using WindowTest::CloseWay;
    QTest::addColumn<CloseWay>("how");
    QTest::newRow("Close button") << CloseWay::Button;
    QTest::newRow("Alt+L") << CloseWay::AccessKey;
    QTest::newRow("Escape") << CloseWay::Escape;
    QTest::newRow("window manager") << CloseWay::WindowManager;
}

void TestWeaponWindow::leavingTheReportResetsTheSlots()
{
    QFETCH(WindowTest::CloseWay, how);
    ScriptedRandom random(richWeapon());
    WeaponWindow* window = openWeapon();

    // Starts as true so that the test fails if the handler never reaches the report window.
    bool stillLoaded = true;
    generate(window, [&](PrintWindow* print) {
        if (!print)
            return;
        WindowTest::closeBy(print, how, "cmdClose");
        // An access key clicks its button after the button's short press animation.
        const bool unloaded = QTest::qWaitFor([] { return !FormRegistry::instance().loaded("frmPrint"_q); }, 2000);
        Q_UNUSED(unloaded); // checked below through stillLoaded
        // Asks the registry instead of the print pointer, which may no longer be valid once the
        // window has been unloaded.
        stillLoaded = FormRegistry::instance().loaded("frmPrint"_q) != nullptr;
    });

    QVERIFY(!stillLoaded);
    // While the report was up the unused slots read as empty; after it is left, all twelve must
    // hold their numbers again and both groups of rolls must be cleared.
    const WeaponSheet& sheet = window->sheet();
    QCOMPARE(slotTexts(sheet.lblPri), kPlaceholders);
    QCOMPARE(sheet.lblPriRoll, kNoRolls);
    QCOMPARE(slotTexts(sheet.lblExt), kPlaceholders);
    QCOMPARE(sheet.lblExtRoll, kNoRolls);
    // The rest of the weapon stays until the next click.
    QCOMPARE(sheet.intelligence, 17);
    QCOMPARE(sheet.lblPurp, "Defeat wizards"_q);
    QCOMPARE(sheet.lblPurpRoll, 31.0f);
    QVERIFY(window->isVisible());
}

void TestWeaponWindow::nextGenerationStartsFromPlaceholders()
{
    // The first weapon fills power slot 6; the second, of intelligence 13, draws nothing for it.
    ScriptedRandom random(richWeapon() + d100({50, 1, 1, 1, 12, 23, 1}) + QList<float>{0.0f});
    WeaponWindow* window = openWeapon();
    // The first report only has to be dismissed. Its click uses up the 14 values of richWeapon(),
    // so the second one starts at the 50 that gives intelligence 13.
    generate(window, [](PrintWindow* print) {
        if (print)
            print->cmdClose_Click();
    });
    QString secondReport;
    generate(window, [&](PrintWindow* print) {
        if (!print)
            return;
        secondReport = print->report();
        print->cmdClose_Click();
    });
    // Both headings must be followed by nothing. A power kept from the first weapon, such as its
    // "Heal - 1 time/day", would stand between them and break the match.
    QVERIFY(secondReport.contains("EXTRODINARY POWERS:\n\nSPECIAL PURPOSE:\n\n"_q));
    QCOMPARE(random.reseeds(), 2);
    QCOMPARE(random.remaining(), 0);
}

void TestWeaponWindow::saveWritesTheFileAndStaysOpen()
{
    // No answer is prepared, because neither save may bring up a message box; the empty request
    // list at the end confirms it.
    MessageBoxSpy messages;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedRandom random(richWeapon());
    WeaponWindow* window = openWeapon();
    QTest::keyClicks(window->control<QLineEdit>("txtName"), "Frost {\\b fang}"_q);

    QString report;
    bool visibleAfterSaves = false;
    QString pathAfterSaves;
    // The program adds ".rtf" to the typed path, while the path box keeps the text as typed.
    // Braces and backslash have a meaning in RTF but are ordinary characters in the name.
    const QString path = dir.filePath("Frost {\\b fang}.rtf"_q);
    generate(window, [&](PrintWindow* print) {
        if (!print)
            return;
        report = print->report();
        auto* pathBox = print->control<QLineEdit>("txtDir");
        // Typing inserts into the existing text, so the default path has to go first.
        pathBox->clear();
        QTest::keyClicks(pathBox, dir.filePath("Frost {\\b fang}"_q));
        QTest::mouseClick(print->control<AniPushButton>("cmdToFile"), Qt::LeftButton);
        // A second save replaces the first without a question.
        QTest::mouseClick(print->control<AniPushButton>("cmdToFile"), Qt::LeftButton);
        visibleAfterSaves = print->isVisible();
        pathAfterSaves = pathBox->text();
        print->cmdClose_Click();
    });

    QVERIFY(visibleAfterSaves);
    QCOMPARE(pathAfterSaves, dir.filePath("Frost {\\b fang}"_q));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the raw bytes on disk with the writer's output for the report that was on screen,
    // so both saves must have left one complete document.
    QCOMPARE(file.readAll(), RtfWriter::document(report));
    QVERIFY(messages.requests().isEmpty());
}

void TestWeaponWindow::houseTextsInEveryOutput()
{
    // Every primary ability and the alignments in the game master's words.
    WeaponTables::setHouseTexts([](WeaponTables::TextTable table, int entry) {
        // The entry number passed in counts from 0, so the first ability becomes "Our own sense
        // 1".
        if (table == WeaponTables::TextTable::PrimaryAbilities)
            return QStringLiteral("Our own sense %1").arg(entry + 1);
        if (table == WeaponTables::TextTable::Alignments)
            return QStringLiteral("Alignment of our own %1").arg(entry + 1);
        return QString();
    });
    MessageBoxSpy messages;
    DialogSpy dialogs;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath("sword.pdf"_q);
    // The answer is queued before the export is triggered, because the action asks for the file
    // name while trigger() is still running.
    dialogs.saveAs(pdf);
    ScriptedRandom random(richWeapon());
    WeaponWindow* window = openWeapon();
    QString report;
    QString shown;
    const QString rtf = dir.filePath("sword"_q);
    generate(window, [&](PrintWindow* print) {
        if (!print)
            return;
        report = print->report();
        shown = print->control<QTextEdit>("lblPrint")->toPlainText();
        print->findChild<QAction*>("actExportPdf"_q)->trigger();
        auto* pathBox = print->control<QLineEdit>("txtDir");
        pathBox->clear();
        QTest::keyClicks(pathBox, rtf);
        QTest::mouseClick(print->control<AniPushButton>("cmdToFile"), Qt::LeftButton);
        print->cmdClose_Click();
    });
    // The house texts are global and would leak into later tests. They are removed before the
    // first check on the report, since a failing check returns from the function at once.
    WeaponTables::setHouseTexts({});

    // The same report as without them, the house texts in place of the built-in ones.
    QVERIFY2(report.contains("Our own sense "_q) && report.contains("Alignment of our own "_q), qPrintable(report));
    QCOMPARE(shown, report);
    QFile saved(rtf + ".rtf"_q);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), RtfWriter::document(report));
    // The PDF text is examined only where pdftotext is installed; elsewhere this part is skipped
    // and the test can still pass. The "-" argument sends the text to standard output.
    const QString program = QStandardPaths::findExecutable("pdftotext"_q);
    if (!program.isEmpty()) {
        QProcess text;
        text.start(program, {"-enc"_q, "UTF-8"_q, pdf, "-"_q});
        QVERIFY(text.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("Our own sense "_q));
    }
    QVERIFY(messages.requests().isEmpty());
}

void TestWeaponWindow::saveFailureKeepsTheWindow_data()
{
    QTest::addColumn<QString>("path");
    // An empty path tells the test to leave the default in place, which fails because the
    // temporary home has no Desktop folder.
    QTest::newRow("default path, no desktop folder") << QString();
    QTest::newRow("missing folder") << "/nonexistent folder/weapon";
    // The kernel refuses new files in /proc even to root, so this row also holds when the tests
    // run with full rights.
    QTest::newRow("a folder nobody may write") << "/proc/weapon";
}

void TestWeaponWindow::saveFailureKeepsTheWindow()
{
    QFETCH(QString, path);
    MessageBoxSpy messages;
    // Exactly one box is expected and answered with OK; the answer must be ready before the save,
    // as the box appears during the click.
    messages.expect(QMessageBox::Ok);
    ScriptedRandom random(richWeapon());
    WeaponWindow* window = openWeapon();
    QTest::keyClicks(window->control<QLineEdit>("txtName"), "Frostfang"_q);

    QString pathBefore;
    QString pathAfter;
    QString reportBefore;
    QString reportAfter;
    bool visibleAfter = false;
    generate(window, [&](PrintWindow* print) {
        if (!print)
            return;
        auto* pathBox = print->control<QLineEdit>("txtDir");
        if (!path.isEmpty())
            pathBox->setText(path);
        // The state is read just before and just after the failed save, so the later comparisons
        // show that neither the path nor the report was touched.
        pathBefore = pathBox->text();
        reportBefore = print->control<QTextEdit>("lblPrint")->toPlainText();
        QTest::mouseClick(print->control<AniPushButton>("cmdToFile"), Qt::LeftButton);
        pathAfter = pathBox->text();
        reportAfter = print->control<QTextEdit>("lblPrint")->toPlainText();
        visibleAfter = print->isVisible();
        print->cmdClose_Click();
    });

    QVERIFY(messages.allAnswered());
    QCOMPARE(messages.texts(), QStringList{"Invalid Path name"_q});
    const MessageRequest& box = messages.requests().constFirst();
    QCOMPARE(box.title, "Wyrmhold"_q);
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(visibleAfter);
    QCOMPARE(pathAfter, pathBefore);
    QCOMPARE(reportAfter, reportBefore);
    QVERIFY(!QFileInfo::exists(pathBefore + ".rtf"_q));
    // Nothing was written in the working folder under a path-like name either.
    QVERIFY(QDir::current().entryList({"*Frostfang*"_q}).isEmpty());
}

void TestWeaponWindow::reportWindowKeyboard()
{
    ScriptedRandom random(richWeapon());
    WeaponWindow* window = openWeapon();
    QStringList chain;
    QString focusAtLoad;
    QString pathName;
    generate(window, [&](PrintWindow* print) {
        if (!print)
            return;
        auto* first = print->control<AniPushButton>("cmdToFile");
        focusAtLoad = print->focusWidget() ? print->focusWidget()->objectName() : QString();
        QWidget* widget = first;
        // Walks four stops along the focus chain, starting with cmdToFile itself, to record the
        // order in which Tab moves.
        for (int i = 0; i < 4; ++i) {
            chain << widget->objectName();
            widget = widget->nextInFocusChain();
            // The chain also contains widgets that Tab does not stop at, such as hidden ones or
            // the unnamed inner parts of a text box. They are passed over so that only named,
            // reachable controls are recorded.
            while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(print) ||
                   widget->objectName().isEmpty())
                widget = widget->nextInFocusChain();
        }
        pathName = print->control<QLineEdit>("txtDir")->accessibleName();
        print->cmdClose_Click();
    });
    QCOMPARE(focusAtLoad, "cmdToFile"_q);
    QCOMPARE(chain, (QStringList{"cmdToFile"_q, "cmdClose"_q, "lblPrint"_q, "txtDir"_q}));
    QVERIFY(!pathName.isEmpty());
}

void TestWeaponWindow::closeUnloadsTheGenerator_data()
{
    using WindowTest::CloseWay;
    QTest::addColumn<CloseWay>("how");
    QTest::newRow("Close button") << CloseWay::Button;
    QTest::newRow("Alt+L") << CloseWay::AccessKey;
    QTest::newRow("Escape") << CloseWay::Escape;
}

void TestWeaponWindow::closeUnloadsTheGenerator()
{
    QFETCH(WindowTest::CloseWay, how);
    WeaponWindow* window = openWeapon();
    // The name and the tick differ from the defaults on purpose, so that a window keeping its old
    // state would be noticed below.
    QTest::keyClicks(window->control<QLineEdit>("txtName"), "Brand"_q);
    window->control<QCheckBox>("chkType")->setChecked(true);
    QVERIFY(WindowTest::closeBy(window, how, "cmdClose"));
    // An access key clicks its button after the button's short press animation.
    QTRY_VERIFY(!FormRegistry::instance().loaded("frmWeapon"_q));
    // Carries out pending deletions, so the old window is really gone before the form is loaded
    // again.
    WindowTest::flushDeletes();

    // Loading after an unload must give a fresh window: neither "Brand" nor the ticked box may
    // come back.
    WeaponWindow* again = openWeapon();
    QVERIFY(again->control<QLineEdit>("txtName")->text().isEmpty());
    QVERIFY(!again->control<QCheckBox>("chkType")->isChecked());
}

// Supplies main() with an application object for the widgets. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestWeaponWindow)
#include "tst_weaponwindow.moc"
