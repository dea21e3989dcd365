// SPDX-License-Identifier: GPL-3.0-or-later
#include "tablesview/TablesWindow.h"

#include "MessageBoxSpy.h"
#include "ScriptedRandom.h"
#include "SeededRandom.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/PrintDialogs.h"
#include "critical/EffectTables.h"
#include "critical/EffectTexts.h"
#include "log/LogStore.h"
#include "log/SessionLog.h"
#include "tables/HouseRules.h"
#include "tables/TableLogEntry.h"
#include "tables/TableStore.h"
#include "tablesview/TableRowsModel.h"
#include "weapon/RtfWriter.h"
#include "weapon/WeaponGenerator.h"
#include "weapon/WeaponLogEntry.h"
#include "weapon/WeaponReport.h"
#include "weapon/WeaponSheet.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Tables;

namespace {
// Drives the tables window as a user would and checks the outcome both on its widgets and in the
// store behind it. Widgets are found by object name, and a wrong name ends the whole run at once.
// Clicks and keys are simulated, file dialogs are replaced by hooks that return a path, and
// MessageBoxSpy answers the boxes a test has announced with expect(). init() hands a new LogStore
// to SessionLog, and the tests read it through m_store. Tests of house versions also connect
// HouseRules to that store, and disconnect it at their end.
template <typename T> T* child(QWidget* window, const char* name)
{
    auto* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Sends a mouse click through the button's own event handling, so a disabled button would not
// react.
void click(QWidget* window, const char* button)
{
    QTest::mouseClick(child<AniPushButton>(window, button), Qt::LeftButton);
}

// Writes through the model as a cell editor does. Rows count from 0 here but from 1 in the
// window's messages, and a refused edit is not reported, so tests that care ask the model itself.
void setCell(QWidget* window, int row, int column, const QString& text)
{
    auto* view = child<QTableView>(window, "tblRows");
    view->model()->setData(view->model()->index(row, column), text);
}

// Gives the random number that makes a die of count faces show face. It aims at the middle of the
// face's share, so rounding cannot slip to a neighbour: face 19 of 20 gives 18.5 / 20 = 0.925, and
// 0.925 * 20 = 18.5 lies well inside the nineteenth share.
float drawFor(int face, int count)
{
    return static_cast<float>((face - 0.5) / count);
}
} // namespace

class TestTablesWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newTableIsCheckedOnSave();
    void rollShowsAndLogsWithModifier();
    void importRefusesABadFileWhole();
    void exportReadsBack();
    void manyTablesAsCsvFiles();
    void houseVersionOfACriticalTable();
    void houseVersionsTravelAsAFile();
    void houseVersionOfAWeaponTable();

private:
    TablesWindow* open();
    std::unique_ptr<QTemporaryDir> m_dir;
    // Not owned: SessionLog holds the store, and the pointer is good until the next init() puts
    // another in its place.
    LogStore* m_store = nullptr;
};

void TestTablesWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    auto store = std::make_unique<LogStore>(m_dir->filePath(QStringLiteral("log.sqlite")));
    // The pointer is taken before the move, which leaves the local unique_ptr empty.
    m_store = store.get();
    SessionLog::instance().setStore(std::move(store));
    SessionLog::instance().setEnabled(true);
}

// Qt Test runs this after each test function, also after one that failed halfway, so the next test
// does not inherit hooks or windows.
void TestTablesWindow::cleanup()
{
    Messages::setHook({});
    // The file hooks capture local paths of the test by reference, and those are gone by now.
    PrintDialogs::setOpenHook({});
    PrintDialogs::setSaveHook({});
    if (TablesWindow* window = TablesWindow::current())
        window->close();
    WindowTest::unloadAll();
    // A window still showing here would be picked up by the next test, so it fails this one.
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

// Gives null when there is no window or it was not exposed within Qt's time limit, so that the
// caller can stop there.
TablesWindow* TestTablesWindow::open()
{
    TablesWindow::showOver(nullptr);
    TablesWindow* window = TablesWindow::current();
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

void TestTablesWindow::newTableIsCheckedOnSave()
{
    TablesWindow* window = open();
    QVERIFY(window);
    click(window, "cmdNew");
    // The first part is set by code and the rest typed, since only typing makes a line edit report
    // a user's change. The saved name must hold both parts.
    child<QLineEdit>(window, "txtName")->setText(QStringLiteral("Mirewood"));
    QTest::keyClicks(child<QLineEdit>(window, "txtName"), QStringLiteral(" road"));
    // Rows 1-6 of a new table; row 3 made to overlap row 2, row 6's text emptied.
    setCell(window, 2, TableRowsModel::Range, QStringLiteral("2–3"));
    setCell(window, 5, TableRowsModel::Text, QString());
    MessageBoxSpy boxes;
    // The box has to be announced before the click that raises it.
    boxes.expect();
    click(window, "cmdSave");
    QVERIFY(boxes.allAnswered());
    const QString problems = child<QLabel>(window, "lblProblems")->text();
    QVERIFY2(problems.contains(QStringLiteral("Row 3: 2 is also on row 2")), qPrintable(problems));
    QVERIFY2(problems.contains(QStringLiteral("Row 6: the text is empty")), qPrintable(problems));
    // Two bad rows keep the whole table out of the store.
    QCOMPARE(TableStore(*m_store).load().size(), 0);

    // Both faults are mended now: 3 no longer overlaps row 2, and row 6 has a text.
    setCell(window, 2, TableRowsModel::Range, QStringLiteral("3"));
    setCell(window, 5, TableRowsModel::Text, QStringLiteral("<b>x</b>"));
    click(window, "cmdSave");
    // Still the one box from the first attempt, so the second save went through without a message.
    QCOMPARE(boxes.requests().size(), 1);
    const QList<StoredTable> kept = TableStore(*m_store).load();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.at(0).table.name, QStringLiteral("Mirewood road"));
    // Text that looks like markup is kept as the characters typed.
    QCOMPARE(kept.at(0).table.rows.at(5).text, QStringLiteral("<b>x</b>"));
}

void TestTablesWindow::rollShowsAndLogsWithModifier()
{
    QList<StoredTable> tables{
        {.table = {.id = QStringLiteral("w"),
                   .name = QStringLiteral("Weather"),
                   .formula = QStringLiteral("1d2"),
                   .weighted = false,
                   .deck = false,
                   .rows = {{.low = 1, .high = 1, .weight = 1, .text = QStringLiteral("Rain")},
                            {.low = 2, .high = 2, .weight = 1, .text = QStringLiteral("Hail")}}},
         .revision = 0,
         .drawn = {}},
        {.table = {.id = QStringLiteral("r"),
                   .name = QStringLiteral("Road"),
                   .formula = QStringLiteral("1d20"),
                   .weighted = false,
                   .deck = false,
                   .rows = {{.low = 1, .high = 19, .weight = 1, .text = QStringLiteral("Quiet")},
                            {.low = 20, .high = 20, .weight = 1, .text = QStringLiteral("A storm: [[@w]]")}}},
         .revision = 0,
         .drawn = {}}};
    // The tables are stored before the window opens, so that it finds them when it loads.
    TableStore store(*m_store);
    QVERIFY(store.save(tables).ok());
    TablesWindow* window = open();
    QVERIFY(window);
    child<QLineEdit>(window, "txtFind")->setText(QStringLiteral("road"));
    // The filter leaves the matching tables in the list, and Home picks the first of them. The
    // name field then confirms that the right table is open.
    QTest::keyClick(child<QWidget>(window, "lstTables"), Qt::Key_Home);
    QCOMPARE(child<QLineEdit>(window, "txtName")->text(), QStringLiteral("Road"));
    child<QSpinBox>(window, "spnModifier")->setValue(2);
    // The numbers are used in the order of the rolls: the road's d20 shows 19, then the weather's
    // d2 shows 2. With the modifier, 19 + 2 = 21 lies past 20, so the last row applies, and its
    // reference to table w brings in Hail.
    ScriptedRandom source({drawFor(19, 20), drawFor(2, 2)});
    click(window, "cmdRoll");
    const QString shown = child<QPlainTextEdit>(window, "txtResult")->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("Road (1d20): rolled 19 +2 = 21, past the end: the last row")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("A storm: [Weather: Hail]")), qPrintable(shown));
    QCOMPARE(window->results(), shown);

    const QList<LogEntry> logged = m_store->entries({});
    // The weather roll is part of the road's entry and gets none of its own.
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged.at(0).tool, TableLog::kTool);
    QCOMPARE(logged.at(0).summary, QStringLiteral("Road: A storm: [Weather: Hail]"));
    // The entry also keeps the modifier and the overrun as data, so they can be read without
    // taking the summary apart.
    const QJsonObject data = QJsonDocument::fromJson(logged.at(0).data.toUtf8()).object();
    QCOMPARE(data.value(TableKeys::kModifier).toInt(), 2);
    QCOMPARE(data.value(TableKeys::kEdge).toString(), QStringLiteral("past end"));
}

void TestTablesWindow::importRefusesABadFileWhole()
{
    const QString path = m_dir->filePath(QStringLiteral("Mirewood.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The ranges leave 4 uncovered between 1-3 and 5-6.
    file.write("range,text\n1-3,Wolves\n5-6,Bandits\n");
    file.close();
    // The hook returns the same path each time, so the second import reads the file rewritten
    // below.
    PrintDialogs::setOpenHook([&path](const OpenFilesRequest&) { return QStringList{path}; });
    TablesWindow* window = open();
    MessageBoxSpy boxes;
    boxes.expect();
    click(window, "cmdImport");
    QVERIFY(boxes.allAnswered());
    QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("no row holds 4")), qPrintable(boxes.texts().value(0)));
    // The two sound rows were not kept either.
    QCOMPARE(TableStore(*m_store).load().size(), 0);

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // CSV puts a field holding a comma in quotes and doubles the quotes inside it, so this row
    // must read back as Bandits, "armed".
    file.write("range,text\n1-3,Wolves\n4-6,\"Bandits, \"\"armed\"\"\"\n");
    file.close();
    boxes.expect();
    click(window, "cmdImport");
    const QList<StoredTable> kept = TableStore(*m_store).load();
    QCOMPARE(kept.size(), 1);
    // The file has no name for the table in it, so the table takes the file's.
    QCOMPARE(kept.at(0).table.name, QStringLiteral("Mirewood"));
    QCOMPARE(kept.at(0).table.rows.at(1).text, QStringLiteral("Bandits, \"armed\""));
}

void TestTablesWindow::exportReadsBack()
{
    // The texts hold the characters that part cells in the formats tried: a bar for Markdown, and
    // a comma and quotes for CSV.
    QList<StoredTable> tables{
        {.table = {.id = QStringLiteral("w"),
                   .name = QStringLiteral("Weather"),
                   .formula = QStringLiteral("1d2"),
                   .weighted = false,
                   .deck = true,
                   .rows = {{.low = 1, .high = 1, .weight = 1, .text = QStringLiteral("Rain | sleet")},
                            {.low = 2, .high = 2, .weight = 1, .text = QStringLiteral("Hail, \"big\"")}}},
         .revision = 0,
         .drawn = {}}};
    QVERIFY(TableStore(*m_store).save(tables).ok());
    TablesWindow* window = open();
    for (const char* suffix : {"json", "md", "csv"}) {
        const QString path = m_dir->filePath(QStringLiteral("out.") + QString::fromLatin1(suffix));
        PrintDialogs::setSaveHook([&path](const SaveFileRequest&) { return path; });
        click(window, "cmdExport");
        QVERIFY2(QFile::exists(path), suffix);
        // Read back as a second table.
        PrintDialogs::setOpenHook([&path](const OpenFilesRequest&) { return QStringList{path}; });
        // A new spy for each format, so that its first text is the message of this import.
        MessageBoxSpy boxes;
        boxes.expect();
        click(window, "cmdImport");
        QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("1 table imported")),
                 qPrintable(boxes.texts().value(0)));
        QList<StoredTable> kept = TableStore(*m_store).load();
        QCOMPARE(kept.size(), 2);
        // An import adds a table under an id of its own instead of replacing w, so the copy is the
        // one with another id.
        const auto copy = std::find_if(kept.cbegin(), kept.cend(),
                                       [](const StoredTable& t) { return t.table.id != QLatin1String("w"); });
        QCOMPARE(copy->table.rows, tables.at(0).table.rows);
        // The copy is deleted so that the next format again starts from one table and ends with
        // two.
        QList<StoredTable> none;
        QVERIFY(TableStore(*m_store).save(none, {copy->table.id}).ok());
        // The store was changed behind the window's back, so the window has to read it again.
        window->refresh();
    }
}

void TestTablesWindow::manyTablesAsCsvFiles()
{
    // Two names a file name cannot tell apart.
    QList<StoredTable> tables;
    // Neither the slash nor the colon can stand in a file name on every platform, so both names
    // may end up the same. Each row holds its table's full name, which tells the files apart by
    // content.
    for (const QString& name : {QStringLiteral("Loot/Gold"), QStringLiteral("Loot:Gold")})
        tables.append({.table = {.id = newId(),
                                 .name = name,
                                 .formula = QStringLiteral("1d1"),
                                 .weighted = false,
                                 .deck = false,
                                 .rows = {{.low = 1, .high = 1, .weight = 1, .text = name}}},
                       .revision = 0,
                       .drawn = {}});
    QVERIFY(TableStore(*m_store).save(tables).ok());
    TablesWindow* window = open();
    auto* list = child<QListView>(window, "lstTables");
    list->selectAll();
    // A folder of its own, away from the log's database, so that each file counted in it comes
    // from the export.
    const QString folder = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    // One path is answered for two tables; the export puts a file for each into that folder.
    PrintDialogs::setSaveHook([&folder](const SaveFileRequest&) { return folder + QStringLiteral("/tables.csv"); });
    click(window, "cmdExport");
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    QStringList texts;
    for (const QString& file : files) {
        QFile csv(QDir(folder).filePath(file));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        texts << QString::fromUtf8(csv.readAll());
    }
    // Different contents show that both tables were written, not one of them twice.
    QVERIFY2(texts.at(0).contains(QStringLiteral("Loot")) && texts.at(0) != texts.at(1),
             qPrintable(files.join(QLatin1Char(','))));
}

void TestTablesWindow::houseVersionOfACriticalTable()
{
    // From here the effect look-ups can find house versions in this test's store.
    HouseRules::install([this] { return m_store; });
    // Reads the program's own text without asking the house rules, for comparison with
    // LookUpEffect(), which does ask them.
    const auto builtIn = [](Integer severity) {
        return effectText(effectEntry(WeaponType::Slashing, TargetKind::Humanoid, 2, severity));
    };
    TablesWindow* window = open();
    child<QLineEdit>(window, "txtFind")->setText(QStringLiteral("Slashing vs Humanoid, Leg"));
    // End picks the last table the filter leaves, and the name below confirms it.
    QTest::keyClick(child<QWidget>(window, "lstTables"), Qt::Key_End);
    QCOMPARE(child<QLineEdit>(window, "txtName")->text(), QStringLiteral("Critical hit: Slashing vs Humanoid, Leg"));
    auto* rows = child<QTableView>(window, "tblRows")->model();
    // Built in: nothing takes typing, the bands least of all.
    QCOMPARE(rows->rowCount(), 11);
    // Row 4 is band 5 in the messages, and it holds severity 7 alone. The look-ups with 7 below
    // therefore hit this row, and those with 8 another one.
    QCOMPARE(rows->index(4, TableRowsModel::Range).data().toString(), QStringLiteral("7"));
    QVERIFY(!(rows->flags(rows->index(4, TableRowsModel::Text)) & Qt::ItemIsEditable));

    click(window, "cmdMakeHouse");
    // A house version opens the texts to typing but keeps the bands of the built-in table.
    QVERIFY(rows->flags(rows->index(4, TableRowsModel::Text)) & Qt::ItemIsEditable);
    QVERIFY(!(rows->flags(rows->index(4, TableRowsModel::Range)) & Qt::ItemIsEditable));
    const QString house = QStringLiteral("Leg struck: a save vs. death or retreat, not a loss");
    setCell(window, 4, TableRowsModel::Text, house);
    // The top band made as mild as can be: told, not refused.
    setCell(window, 10, TableRowsModel::Text, QStringLiteral("No unusual effect"));
    click(window, "cmdSave");
    const QString told = child<QLabel>(window, "lblProblems")->text();
    QVERIFY2(told.contains(QStringLiteral("Band 11 now reads milder than band 10 on")), qPrintable(told));
    // The saved text is in use at once, and just where it was changed: severity 8 and the Piercing
    // table still give the built-in texts.
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 7), house);
    QVERIFY(isHouseEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 7));
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 8), builtIn(8));
    QCOMPARE(LookUpEffect(WeaponType::Piercing, TargetKind::Humanoid, 2, 7),
             effectText(effectEntry(WeaponType::Piercing, TargetKind::Humanoid, 2, 7)));

    // A text that would not show whole in the critical-hit window is refused with the reason.
    MessageBoxSpy boxes;
    boxes.expect();
    // Twelve times 51 characters makes 612.
    setCell(window, 4, TableRowsModel::Text, house.repeated(12));
    click(window, "cmdSave");
    QVERIFY(boxes.allAnswered());
    QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("Band 5: the text would not show whole")),
             qPrintable(boxes.texts().value(0)));
    // The refused save leaves the text saved before in use.
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 7), house);
    // Revert Row puts the built-in text back in the editor.
    child<QTableView>(window, "tblRows")->setCurrentIndex(rows->index(4, TableRowsModel::Text));
    click(window, "cmdRevertRow");
    QCOMPARE(rows->index(4, TableRowsModel::Text).data().toString(), builtIn(7));
    // Reverting changed the editor alone; saving brings the built-in text back into use.
    click(window, "cmdSave");
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 7), builtIn(7));
    // Severity 13 falls in the top band, whose house text is not touched by reverting band 5.
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 13), QStringLiteral("No unusual effect"));

    // Off keeps it without using it; Revert Table drops it.
    child<QCheckBox>(window, "chkHouseOn")->setChecked(false);
    QCOMPARE(LookUpEffect(WeaponType::Slashing, TargetKind::Humanoid, 2, 13), builtIn(13));
    QCOMPARE(HouseRules::HouseStore(*m_store).load().size(), 1);
    // Dropping the version asks first, and the spy answers Yes.
    boxes.expect(QMessageBox::Yes);
    click(window, "cmdRevertTable");
    QVERIFY(boxes.allAnswered());
    QCOMPARE(HouseRules::HouseStore(*m_store).load().size(), 0);
    // With the version gone, a new one can be made.
    QVERIFY(child<AniPushButton>(window, "cmdMakeHouse")->isEnabled());
    // Disconnects the store, as the function given above holds on to this test object.
    HouseRules::install({});
}

void TestTablesWindow::houseVersionsTravelAsAFile()
{
    HouseRules::install([this] { return m_store; });
    const QString id = HouseRules::criticalTableId(WeaponType::Blunt, TargetKind::Monster, BodyRegion::Head);
    // Just one band is given a text, under its row number counted from 0. Row 2 is the band that
    // the look-ups with severity 5 land in.
    HouseRules::HouseVersion version{
        .table = id, .on = true, .texts = {{2, QStringLiteral("Helm rings: stunned 1 round")}}};
    QVERIFY(HouseRules::HouseStore(*m_store).save(version).ok());
    TablesWindow* window = open();
    child<QLineEdit>(window, "txtFind")->setText(QStringLiteral("Blunt vs Monster, Head"));
    QTest::keyClick(child<QWidget>(window, "lstTables"), Qt::Key_End);
    const QString path = m_dir->filePath(QStringLiteral("house.json"));
    PrintDialogs::setSaveHook([&path](const SaveFileRequest&) { return path; });
    click(window, "cmdExport");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are kept because a changed copy of them is imported further down.
    const QByteArray exported = file.readAll();
    file.close();

    // Shared with another game master's copy: here, dropped and read back.
    QVERIFY(HouseRules::HouseStore(*m_store).remove(id).ok());
    // The version was removed directly in the store, so the rules in use and the window each have
    // to read it again.
    HouseRules::reload();
    window->refresh();
    QVERIFY(!isHouseEffect(WeaponType::Blunt, TargetKind::Monster, 10, 5));
    PrintDialogs::setOpenHook([&path](const OpenFilesRequest&) { return QStringList{path}; });
    MessageBoxSpy boxes;
    boxes.expect();
    click(window, "cmdImport");
    QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("1 house versions imported")),
             qPrintable(boxes.texts().value(0)));
    // The texts come back the same and are in use straight after the import, without a Save.
    QCOMPARE(HouseRules::HouseStore(*m_store).load().value(0).texts, version.texts);
    QCOMPARE(LookUpEffect(WeaponType::Blunt, TargetKind::Monster, 10, 5),
             QStringLiteral("Helm rings: stunned 1 round"));

    // A file whose bands are not the program's is refused whole, with the reason.
    QByteArray bent = exported;
    // Moves the start of one band from 5 to 4, where this table has no band beginning.
    bent.replace("\"low\": 5", "\"low\": 4");
    // If the export wrote its JSON with other spacing, nothing would be replaced and a sound file
    // would be imported, so this is checked first.
    QVERIFY(bent != exported);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bent);
    file.close();
    // Emptied again, so that the count at the end shows whether the refused file left anything
    // behind.
    QVERIFY(HouseRules::HouseStore(*m_store).remove(id).ok());
    window->refresh();
    boxes.expect();
    click(window, "cmdImport");
    // The same spy has seen both imports, so the refusal is its second text.
    QVERIFY2(boxes.texts().value(1).contains(QStringLiteral("is no band of")), qPrintable(boxes.texts().value(1)));
    QCOMPARE(HouseRules::HouseStore(*m_store).load().size(), 0);
    HouseRules::install({});
}

void TestTablesWindow::houseVersionOfAWeaponTable()
{
    HouseRules::install([this] { return m_store; });
    TablesWindow* window = open();
    child<QLineEdit>(window, "txtFind")->setText(QStringLiteral("Weapon: primary abilities"));
    QTest::keyClick(child<QWidget>(window, "lstTables"), Qt::Key_End);
    click(window, "cmdMakeHouse");
    auto* rows = child<QTableView>(window, "tblRows")->model();
    QCOMPARE(rows->rowCount(), 12);
    // Roll twice and an extraordinary power are rules: shown, never typed over.
    for (const int rule : {10, 11})
        QVERIFY(!(rows->flags(rows->index(rule, TableRowsModel::Text)) & Qt::ItemIsEditable));
    QCOMPARE(rows->index(10, TableRowsModel::Range).data().toString(), QStringLiteral("93–98"));
    // All ten texts are replaced, so whichever ability is rolled can be recognised in the report.
    for (int entry = 0; entry < 10; ++entry)
        setCell(window, entry, TableRowsModel::Text, QStringLiteral("Smell trolls, kind %1").arg(entry + 1));
    // The model itself turns the edit down, so the rule holds even for code that does not look at
    // the flags.
    QVERIFY(!rows->setData(rows->index(10, TableRowsModel::Text), QStringLiteral("Roll once")));
    click(window, "cmdSave");
    // The version holds the ten texts and nothing for the two rule rows.
    QCOMPARE(HouseRules::HouseStore(*m_store).load().value(0).texts.size(), 10);

    // A weapon made now carries them: on screen, saved as RTF, and in the log.
    SeededRandom random(29);
    WeaponSheet sheet;
    // A sheet is reset before it is generated, here and for the second weapon below.
    WeaponGenerator::resetForGeneration(sheet);
    WeaponGenerator::generate(sheet, true, true);
    const QString report = WeaponReport::buildReport(sheet);
    QVERIFY2(report.contains(QStringLiteral("Smell trolls, kind ")), qPrintable(report));
    const QString rtf = m_dir->filePath(QStringLiteral("weapon.rtf"));
    QVERIFY(saveRtfFile(rtf, report));
    QFile saved(rtf);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The words are plain ASCII, which RTF stores as they are, so the raw bytes can be searched.
    QVERIFY(saved.readAll().contains("Smell trolls, kind "));
    const LogEntry entry = WeaponLog::entry(sheet, report);
    // The log entry marks the use of house rules twice: as a flag in its data and in the last line
    // of its detail.
    QVERIFY(QJsonDocument::fromJson(entry.data.toUtf8()).object().value(WeaponLog::kHouse).toBool());
    QVERIFY(entry.detail.last().contains(QStringLiteral("house rules")));

    // Off: the built-in texts again.
    child<QCheckBox>(window, "chkHouseOn")->setChecked(false);
    // The random numbers run on, so this is another weapon; the test asks just that no house text
    // appears in it.
    WeaponSheet plain;
    WeaponGenerator::resetForGeneration(plain);
    WeaponGenerator::generate(plain, true, true);
    QVERIFY(!WeaponReport::buildReport(plain).contains(QStringLiteral("Smell trolls")));
    HouseRules::install({});
}

// The window needs a full GUI application, unlike the tests of the store alone.
QTEST_MAIN(TestTablesWindow)
#include "tst_tableswindow.moc"
