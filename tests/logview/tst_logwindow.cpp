// SPDX-License-Identifier: GPL-3.0-or-later
#include "logview/SessionLogWindow.h"

#include "DamagedPages.h"
#include "DialogSpy.h"
#include "MessageBoxSpy.h"
#include "SeededRandom.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "app/Settings.h"
#include "log/LogStore.h"
#include "log/SessionLog.h"
#include "logview/LogModel.h"
#include "stats/StatisticsView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Drives the session log window and the tool windows that record into it through clicks and keys,
// then checks what is on screen against what is in the store. Each test gets a new LogStore in a
// temporary folder, handed to the SessionLog singleton, through which the tool windows' rolls
// arrive. Tests fill the store directly or click Roll in a tool window, open the log with
// openWindow, and look controls up by object name. Expected message boxes and file dialogs are
// announced to a spy before the action that raises them. Many checks wait on the event loop,
// because notices, statistics and closing windows follow a little later than the click.
LogEntry entry(const QString& tool, const QString& summary, const QStringList& detail = {})
{
    return {.tool = tool, .summary = summary, .detail = detail};
}

// A dice entry as the dice window records it: `results` of `dice`d`sides`.
LogEntry diceEntry(int dice, int sides, const QList<int>& results)
{
    // The results are kept twice: as numbers for the entry's data and as text for its summary.
    QJsonArray values;
    QStringList shown;
    for (const int r : results) {
        values.append(r);
        shown << QString::number(r);
    }
    // Bonus and penalty are zero, so the listed results are the dice totals with nothing added.
    const QJsonObject data{{QStringLiteral("dice"), dice},
                           {QStringLiteral("sides"), sides},
                           {QStringLiteral("bonus"), QStringLiteral("0")},
                           {QStringLiteral("penalty"), QStringLiteral("0")},
                           {QStringLiteral("bonusTotal"), 0},
                           {QStringLiteral("penaltyTotal"), 0},
                           {QStringLiteral("results"), values}};
    // For three dice of six sides and the results 10 and 11 the summary reads "3d6: 10, 11".
    LogEntry e = entry(QStringLiteral("dice"),
                       QStringLiteral("%1d%2: %3").arg(dice).arg(sides).arg(shown.join(QStringLiteral(", "))));
    e.data = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    return e;
}

// Builds a morale check against a fixed rating of 15. A roll of 15 or less is a success, so 15
// succeeds and 16 fails.
LogEntry moraleEntry(int roll)
{
    LogEntry e = entry(QStringLiteral("morale"), QStringLiteral("Morale 15, +0: rolled %1").arg(roll));
    const QJsonObject data{{QStringLiteral("rating"), 15},
                           {QStringLiteral("adjustments"), 0},
                           {QStringLiteral("roll"), roll},
                           {QStringLiteral("success"), roll <= 15}};
    e.data = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    return e;
}

// The statistics page's roll selector, its items and the figure shown for `figure` ("Results").
QStringList rollsShown(SessionLogWindow* window)
{
    // The list returned is empty when the selector has no items, which is how the statistics test
    // recognises that nothing was found to count.
    auto* selector = window->statistics()->findChild<QComboBox*>(QStringLiteral("cboStatRoll"));
    QStringList items;
    for (int k = 0; k < selector->count(); ++k)
        items << selector->itemText(k);
    return items;
}

// Looks for the line "name: value" in the figures label and returns the value. For "Results: 302"
// the name has seven characters and the colon and blank two more, so the text from position nine
// on is "302". Without such a line the result is empty, which a comparison with an expected figure
// then reports.
QString figure(SessionLogWindow* window, const QString& name)
{
    const QStringList lines =
        window->statistics()->findChild<QLabel*>(QStringLiteral("lblStatFigures"))->text().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(name + QStringLiteral(": ")))
            return line.mid(name.size() + 2);
    return {};
}

void showStatistics(SessionLogWindow* window)
{
    // The tab widget accepts only its own pages here, and the statistics view sits inside one, so
    // its parent is passed.
    window->findChild<QTabWidget*>(QStringLiteral("tabLog"))->setCurrentWidget(window->statistics()->parentWidget());
}

// Finds a control by type and object name at any depth below the window. The result is null when
// the name or the type doesn't match, and callers use it unchecked, so a renamed control has to be
// renamed here too.
template <class T> T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromUtf8(name));
}

// Sends a real left click to the named button, so what runs is what the button itself sets off.
void click(QWidget* window, const char* button)
{
    QTest::mouseClick(child<AniPushButton>(window, button), Qt::LeftButton);
}

// Reduces entries to their ids. Rows shift when an entry is added or removed, while an id stays
// with its entry, so selections are compared by id.
QList<qint64> idsOf(const QList<LogEntry>& entries)
{
    QList<qint64> ids;
    for (const LogEntry& e : entries)
        ids << e.id;
    return ids;
}

// Reads the summary column from top to bottom. It sees the rows the model has fetched so far, so
// for a log longer than one page it returns just the part loaded.
QStringList summaries(SessionLogWindow* window)
{
    auto* table = child<QTableView>(window, "tblEntries");
    QStringList found;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        found << table->model()->index(row, LogModel::Summary).data().toString();
    return found;
}

// Selects exactly the given rows and makes the first one listed the current row. For {300, 0, 2}
// row 300 is current and all three are selected. An empty list makes row 0 current, as value(0)
// then gives zero.
void selectRows(SessionLogWindow* window, const QList<int>& rows)
{
    auto* table = child<QTableView>(window, "tblEntries");
    table->clearSelection();
    for (const int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Setting the current index can replace the selection with that one row, so the rows are
    // selected once more below.
    table->setCurrentIndex(table->model()->index(rows.value(0), 0));
    for (const int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test, and around each data
// row of a test that has them. No test may therefore count on what another one left in the log.
class TestLogWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolsRecordTheirResults();
    void refusedRollRecordsNothing();
    void failureToldOnceAndEntriesKept();
    void damagedLogKeptAsideAndToldOnce();
    void turnedOffRecordsNothing();
    void listsNewestFirstAndFetchesLazily();
    void filtersAsYouType();
    void spanNarrowsListAndCount();
    void detailAndNote();
    void copyDeleteAndClear();
    void sessionFilterFollowsDeleteAndClear_data();
    void sessionFilterFollowsDeleteAndClear();
    void newEntryKeepsSelectionAndPlace();
    void changeElsewhereKeepsWhatItCan();
    void waitingEntriesShownAboveTheList();
    void exports_data();
    void exports();
    void newSession();
    void statisticsOfTheEntriesShown();
    void statisticsFollowTheLogAndCopyTheirOwn();
    void reachedFromMenuKeysAndContextMenu();
    void accessibleNames();
    void rollLine();
    void unexpectedMessageBoxFailsAtOnce();
    void logFailsWithNoBoxExpected();

private:
    SessionLogWindow* openWindow();
    // Holds the folder of the running test. Assigning a new one in init deletes the previous
    // folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Borrowed from the store that init hands to SessionLog. A test that puts another store in its
    // place has to use its own pointer from then on.
    LogStore* m_store = nullptr;
};

void TestLogWindow::initTestCase()
{
    // The plain C locale keeps number formats the same on every machine.
    QLocale::setDefault(QLocale::c());
    // The registry must know the forms before a test can load one by name.
    registerAllForms();
}

void TestLogWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    auto store = std::make_unique<LogStore>(m_dir->filePath(QStringLiteral("log.sqlite")));
    // The pointer is taken before the move, which leaves the local variable empty.
    m_store = store.get();
    SessionLog::instance().setStore(std::move(store));
    // SessionLog is shared by all the tests. One that stopped while recording was off would
    // otherwise leave it off for the next.
    SessionLog::instance().setEnabled(true);
}

// Clears away what the test left open: first the message hook, then the log window, then the
// loaded forms. The last check fails if a top-level window is still visible, so a leftover is
// charged to the test that made it instead of disturbing the next.
void TestLogWindow::cleanup()
{
    Messages::setHook({});
    if (SessionLogWindow* window = SessionLogWindow::current())
        window->close();
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

// Opens the window through the form registry and returns the one now current.
SessionLogWindow* TestLogWindow::openWindow()
{
    FormRegistry::instance().open(FormNames::kSessionLog);
    return SessionLogWindow::current();
}

void TestLogWindow::toolsRecordTheirResults()
{
    FormRegistry& registry = FormRegistry::instance();
    QWidget* dice = registry.load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    QWidget* critical = registry.load(QStringLiteral("frmCritical"));
    click(critical, "abRoll");
    QWidget* morale = registry.load(QStringLiteral("frmMoraleRoll"));
    click(morale, "abRoll");

    // An empty filter asks for everything, newest first. The order is thus the reverse of the
    // clicks: morale at 0, critical at 1, dice at 2.
    const QList<LogEntry> entries = m_store->entries({});
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[2].tool, QStringLiteral("dice"));
    // The results are random, so just the fixed start of the summary can be compared.
    QVERIFY2(entries[2].summary.startsWith(QStringLiteral("1d4: ")), qPrintable(entries[2].summary));
    // value(0) gives empty text when there is no detail, so the comparison fails cleanly instead
    // of reading past the end.
    QCOMPARE(entries[2].detail.value(0), QStringLiteral("Roll: 1d4, +0 to each die, -0 to each die"));
    QCOMPARE(entries[1].tool, QStringLiteral("critical"));
    QCOMPARE(entries[1].detail.size(), 7);
    QCOMPARE(entries[0].tool, QStringLiteral("morale"));
    QVERIFY2(entries[0].summary.startsWith(QStringLiteral("Morale ")), qPrintable(entries[0].summary));
    const QJsonObject data = QJsonDocument::fromJson(entries[0].data.toUtf8()).object();
    QVERIFY(data.contains(QStringLiteral("success")));
}

void TestLogWindow::refusedRollRecordsNothing()
{
    MessageBoxSpy boxes;
    // The box has to be announced before the click that raises it; an unannounced one fails the
    // test.
    boxes.expect();
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    // "x" is no number of dice, so the roll is refused with a message and the log must stay empty.
    child<QLineEdit>(dice, "txtNOD")->setText(QStringLiteral("x"));
    click(dice, "abRoll");
    QVERIFY(boxes.allAnswered());
    QCOMPARE(m_store->count({}), 0);
}

void TestLogWindow::failureToldOnceAndEntriesKept()
{
    // A file where the log's folder should be.
    const QString blocker = m_dir->filePath(QStringLiteral("blocked"));
    // Opening for writing creates the file, and the temporary QFile closes it again at the end of
    // the statement. An empty file is left where a folder is needed.
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    // The path runs through that file, so the folder for the log can't be made and every write
    // fails until the file is removed.
    auto store = std::make_unique<LogStore>(blocker + QStringLiteral("/log.sqlite"));
    // Kept to ask this store for its waiting entries, since m_store still refers to the one from
    // init.
    LogStore* blocked = store.get();
    SessionLog::instance().setStore(std::move(store));

    MessageBoxSpy boxes;
    boxes.expect();
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    // The result is on screen before anything is said.
    QVERIFY(!child<QLineEdit>(dice, "txtResult1")->text().isEmpty());
    // No box has come up by the time the click returns. The notice waits for the event loop, which
    // QTRY_COMPARE then runs until the box arrives.
    QCOMPARE(boxes.requests().size(), 0);
    QTRY_COMPARE(boxes.requests().size(), 1);
    QVERIFY2(boxes.texts().at(0).contains(blocker), qPrintable(boxes.texts().at(0)));
    QVERIFY2(boxes.texts().at(0).contains(QStringLiteral("could not be made")), qPrintable(boxes.texts().at(0)));
    click(dice, "abRoll");
    // Gives a second notice time to appear, so that the unchanged count below means something: the
    // failure is told once, not at each roll.
    QTest::qWait(20);
    QCOMPARE(boxes.requests().size(), 1);
    // Both rolls are held in memory in the order of the clicks, with nothing lost while the file
    // can't be written.
    QCOMPARE(blocked->pendingCount(), 2);

    // With the obstacle gone, the next roll also writes the two that waited. The waiting count
    // falls to zero and the log holds 2 + 1 = 3 entries.
    QVERIFY(QFile::remove(blocker));
    click(dice, "abRoll");
    QCOMPARE(blocked->pendingCount(), 0);
    QCOMPARE(blocked->count({}), 3);
    QVERIFY(boxes.allAnswered());
}

void TestLogWindow::damagedLogKeptAsideAndToldOnce()
{
    // Three hundred entries with 200 characters of detail each spread the table over several
    // database pages, so that damage to one page leaves others readable.
    for (int k = 0; k < 300; ++k) {
        LogEntry e =
            entry(QStringLiteral("dice"), QStringLiteral("roll %1").arg(k), {QStringLiteral("x").repeated(200)});
        QVERIFY(m_store->append(e).ok());
    }
    // The file is closed before its bytes are changed underneath the store.
    m_store->close();
    int pageSize = 0;
    const QList<int> pages = DamagedPages::leaves(m_store->path(), QStringLiteral("entries"), &pageSize);
    // With more than two leaf pages, losing one still leaves most of the entries to be saved.
    QVERIFY(pages.size() > 2);
    // Damages the last leaf page alone, so what the other pages hold can still be recovered.
    QVERIFY(DamagedPages::damage(m_store->path(), pages.constLast(), pageSize));

    MessageBoxSpy boxes;
    boxes.expect();
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    // The roll is in the new log at once; what the damaged one still holds follows.
    QVERIFY(!m_store->movedAside().isEmpty());
    // The roll that met the damage is the newest entry of the new log, already there before the
    // user is told anything.
    QCOMPARE(m_store->entries({}).value(0).tool, QStringLiteral("dice"));
    QCOMPARE(boxes.requests().size(), 0);
    QTRY_COMPARE(boxes.requests().size(), 1);
    const QString text = boxes.texts().at(0);
    QVERIFY2(text.contains(QStringLiteral("is kept as ") + QDir::toNativeSeparators(m_store->movedAside())),
             qPrintable(text));
    const qint64 saved = m_store->salvaged();
    // Some entries are lost with the damaged page, but fewer than a third of them. The exact
    // number depends on how many fit in a page, hence a range.
    QVERIFY2(saved > 200 && saved < 300, qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("the %1 entries that could still be read were saved").arg(saved)),
             qPrintable(text));
    // The entries saved from the damaged file, plus the one roll made since.
    QCOMPARE(m_store->count({}), saved + 1);
    // A further roll goes into the new log quietly. A second box would not have been announced and
    // would fail the test.
    click(dice, "abRoll");
    QTest::qWait(20);
    QVERIFY(boxes.allAnswered());
}

void TestLogWindow::turnedOffRecordsNothing()
{
    SessionLogWindow* window = openWindow();
    auto* keep = child<QCheckBox>(window, "chkKeep");
    QVERIFY(keep->isChecked());
    // The checkbox acts at once on the shared SessionLog, not just on this window.
    keep->setChecked(false);
    QVERIFY(!SessionLog::instance().enabled());
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    QCOMPARE(m_store->count({}), 0);
    keep->setChecked(true);
    click(dice, "abRoll");
    // One entry, not two: the roll made while recording was off is not added afterwards.
    QCOMPARE(m_store->count({}), 1);
}

void TestLogWindow::listsNewestFirstAndFetchesLazily()
{
    // Enough entries to need more than one page, numbered so that a row can be matched with its
    // entry: roll 449 is the last one added and belongs in row 0.
    for (int k = 0; k < 450; ++k) {
        LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("roll %1").arg(k));
        QVERIFY(m_store->append(e).ok());
    }
    SessionLogWindow* window = openWindow();
    auto* table = child<QTableView>(window, "tblEntries");
    // Opening the window loads a single page; the rest is fetched on request, as a view does when
    // it is scrolled.
    QCOMPARE(table->model()->rowCount(), LogModel::kPage);
    QCOMPARE(table->model()->index(0, LogModel::Summary).data().toString(), QStringLiteral("roll 449"));
    // The list shows the tool's display name where the entry holds the key "dice".
    QCOMPARE(table->model()->index(0, LogModel::Tool).data().toString(), QStringLiteral("Dice"));
    QVERIFY(table->model()->canFetchMore({}));
    // Asks for page after page until the model has no more to give, standing in for scrolling to
    // the end.
    while (table->model()->canFetchMore({}))
        table->model()->fetchMore({});
    QCOMPARE(table->model()->rowCount(), 450);
    QCOMPARE(child<QLabel>(window, "lblCount")->text(), QStringLiteral("450 entries"));

    // A new result shows at the top of an open list.
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    // The open window has to take up the new entry by itself, as no refresh is called here.
    click(dice, "abRoll");
    QVERIFY(table->model()->index(0, LogModel::Summary).data().toString().startsWith(QStringLiteral("1d4")));
}

void TestLogWindow::filtersAsYouType()
{
    // An entry belongs to the session current when it is appended, so each session is started
    // before its entries.
    QVERIFY(m_store->startSession(QStringLiteral("Night 1")).ok());
    LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("3d6: 11, 14, 9"));
    LogEntry b = entry(QStringLiteral("critical"), QStringLiteral("Piercing vs Animals"));
    // The && keeps the order: b is appended after a, and so is listed above it.
    QVERIFY(m_store->append(a).ok() && m_store->append(b).ok());
    QVERIFY(m_store->startSession(QStringLiteral("Night 2")).ok());
    LogEntry c = entry(QStringLiteral("morale"), QStringLiteral("Morale 15, -7: rolled 9, True"));
    QVERIFY(m_store->append(c).ok());

    SessionLogWindow* window = openWindow();
    auto* search = child<QLineEdit>(window, "txtSearch");
    // Typed key by key, with no Return. "pier" finds "Piercing", so upper and lower case don't
    // matter.
    QTest::keyClicks(search, QStringLiteral("pier"));
    QCOMPARE(summaries(window), QStringList{QStringLiteral("Piercing vs Animals")});
    search->clear();
    QCOMPARE(summaries(window).size(), 3);

    auto* tool = child<QComboBox>(window, "cbTool");
    tool->setCurrentIndex(tool->findText(QStringLiteral("Morale")));
    QCOMPARE(summaries(window), QStringList{QStringLiteral("Morale 15, -7: rolled 9, True")});
    // Index 0 stands for no restriction. Going back to it lets the session filter below be tested
    // on its own.
    tool->setCurrentIndex(0);

    auto* session = child<QComboBox>(window, "cbSession");
    // Sessions are listed newest first below the entry for all of them, so the latest is at index
    // 1.
    QCOMPARE(session->itemText(1), QStringLiteral("Night 2"));
    session->setCurrentIndex(session->findText(QStringLiteral("Night 1")));
    QCOMPARE(summaries(window), (QStringList{QStringLiteral("Piercing vs Animals"), QStringLiteral("3d6: 11, 14, 9")}));
    QCOMPARE(child<QLabel>(window, "lblCount")->text(), QStringLiteral("2 entries"));
}

void TestLogWindow::spanNarrowsListAndCount()
{
    // Local days: a roll from before yesterday's midnight is not "today".
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));
    // The ages lie on both sides of the limits: five days is outside "Today" but within 7 days,
    // and forty days is outside 30. They are added oldest first, and the list turns them round.
    const std::pair<int, const char*> rolls[] = {{-40, "forty days ago"}, {-5, "five days ago"}, {0, "today"}};
    for (const auto& [days, summary] : rolls) {
        LogEntry e = entry(QStringLiteral("dice"), QString::fromUtf8(summary));
        // One minute past local midnight, turned into UTC for the store. This is as early in the
        // day as a roll can easily be, so a span counted from the present hour would miss today's.
        e.time = today.addDays(days).addSecs(60).toUTC();
        QVERIFY(m_store->append(e).ok());
    }
    SessionLogWindow* window = openWindow();
    auto* span = child<QComboBox>(window, "cbSpan");
    auto* count = child<QLabel>(window, "lblCount");
    // The rows expected under each caption, newest first. Nothing is between 7 and 30 days old, so
    // these two spans show the same rows.
    const std::pair<const char*, QStringList> spans[] = {
        {"Today", {QStringLiteral("today")}},
        {"Last 7 days", {QStringLiteral("today"), QStringLiteral("five days ago")}},
        {"Last 30 days", {QStringLiteral("today"), QStringLiteral("five days ago")}},
        {"All time", {QStringLiteral("today"), QStringLiteral("five days ago"), QStringLiteral("forty days ago")}},
    };
    for (const auto& [caption, shown] : spans) {
        span->setCurrentIndex(span->findText(QString::fromUtf8(caption)));
        QCOMPARE(summaries(window), shown);
        // Turns "1 entries" into "1 entry" and leaves the other counts alone. This works for the
        // sizes 1, 2 and 3 used here; 11 or 21 would be changed too.
        QCOMPARE(count->text(), QStringLiteral("%1 entries")
                                    .arg(shown.size())
                                    .replace(QStringLiteral("1 entries"), QStringLiteral("1 entry")));
    }
}

void TestLogWindow::detailAndNote()
{
    LogEntry a = entry(QStringLiteral("critical"), QStringLiteral("Piercing vs Animals"),
                       {QStringLiteral("Area Hit: Torso/chest"), QStringLiteral("Effect: winded")});
    QVERIFY(m_store->append(a).ok());
    SessionLogWindow* window = openWindow();
    auto* note = child<QLineEdit>(window, "txtNote");
    // Without a chosen entry there is nothing to attach a note to, so the field starts disabled.
    QVERIFY(!note->isEnabled());
    selectRows(window, {0});
    QVERIFY(child<QPlainTextEdit>(window, "txtDetail")->toPlainText().contains(QStringLiteral("Effect: winded")));
    QVERIFY(note->isEnabled());
    QTest::keyClicks(note, QStringLiteral("Grog against the troll"));
    // Return stores the note without leaving the field.
    QTest::keyClick(note, Qt::Key_Return);
    QCOMPARE(m_store->entries({}).value(0).note, QStringLiteral("Grog against the troll"));
    // The word is in the note and nowhere else in the entry, so the text search must cover notes.
    QCOMPARE(m_store->count({.text = QStringLiteral("troll")}), 1);
    // A note typed and left by closing the window is kept too.
    note->setText(QStringLiteral("Grog, twice"));
    // Closing has to store the pending text, because Return was not pressed after the change.
    window->close();
    QCOMPARE(m_store->entries({}).value(0).note, QStringLiteral("Grog, twice"));
}

void TestLogWindow::copyDeleteAndClear()
{
    // Added in this order, the entries show as third, second, first in rows 0, 1 and 2.
    for (const char* summary : {"first", "second", "third"}) {
        LogEntry e = entry(QStringLiteral("dice"), QString::fromUtf8(summary), {QStringLiteral("Result 1: 3")});
        QVERIFY(m_store->append(e).ok());
    }
    SessionLogWindow* window = openWindow();
    auto* table = child<QTableView>(window, "tblEntries");
    // Ctrl+C and Delete go to whatever has the focus, so the table takes it first.
    table->setFocus();
    selectRows(window, {0, 2});
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.contains(QStringLiteral("Dice: first")) && copied.contains(QStringLiteral("Dice: third")),
             qPrintable(copied));
    QVERIFY(!copied.contains(QStringLiteral("second")));
    // The copy runs oldest first, the reverse of the list: "first" from row 2 comes before "third"
    // from row 0.
    QVERIFY(copied.indexOf(QStringLiteral("first")) < copied.indexOf(QStringLiteral("third")));

    MessageBoxSpy boxes;
    // The first question is answered No, and all three entries must still be there.
    boxes.expect(QMessageBox::No);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(m_store->count({}), 3);
    boxes.expect(QMessageBox::Yes);
    QTest::keyClick(table, Qt::Key_Delete);
    // Index 1 is the second box, the one answered Yes. The text names the number selected, not the
    // number listed.
    QCOMPARE(boxes.texts().at(1), QStringLiteral("Delete the 2 selected entries from the session log?"));
    QCOMPARE(summaries(window), QStringList{QStringLiteral("second")});

    // Clear asks as well, and a No leaves the one remaining entry.
    boxes.expect(QMessageBox::No);
    click(window, "cmdClear");
    QCOMPARE(m_store->count({}), 1);
    boxes.expect(QMessageBox::Yes);
    click(window, "cmdClear");
    QCOMPARE(m_store->count({}), 0);
    QVERIFY(summaries(window).isEmpty());
    QVERIFY(boxes.allAnswered());
}

void TestLogWindow::sessionFilterFollowsDeleteAndClear_data()
{
    QTest::addColumn<bool>("clear");
    // The same steps run twice: once deleting the single entry of the filtered session, once
    // clearing the log.
    QTest::newRow("Delete") << false;
    QTest::newRow("Clear Log") << true;
}

void TestLogWindow::sessionFilterFollowsDeleteAndClear()
{
    QFETCH(bool, clear);
    QVERIFY(m_store->startSession(QStringLiteral("Night 1")).ok());
    LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("first night"));
    QVERIFY(m_store->append(a).ok());
    QVERIFY(m_store->startSession(QStringLiteral("Night 2")).ok());
    LogEntry b = entry(QStringLiteral("dice"), QStringLiteral("second night"));
    QVERIFY(m_store->append(b).ok());
    // Starting a third session makes the two with entries past ones, so the session filtered for
    // isn't the one now running.
    QVERIFY(m_store->startSession(QStringLiteral("Night 3")).ok());

    SessionLogWindow* window = openWindow();
    auto* session = child<QComboBox>(window, "cbSession");
    session->setCurrentIndex(session->findText(QStringLiteral("Night 1")));
    QCOMPARE(summaries(window), QStringList{QStringLiteral("first night")});
    MessageBoxSpy boxes;
    boxes.expect(QMessageBox::Yes);
    if (clear) {
        click(window, "cmdClear");
    } else {
        // The filter leaves one row in the list, the only entry of Night 1. Deleting it empties
        // that session.
        selectRows(window, {0});
        click(window, "cmdDelete");
    }
    QVERIFY(boxes.allAnswered());
    // The session is gone: the filter says "All sessions" and lists them all.
    QCOMPARE(session->currentText(), QStringLiteral("All sessions"));
    // Deleting takes Night 1's entry and leaves Night 2's. Clearing removes both, including the
    // one the filter was hiding.
    QCOMPARE(summaries(window), clear ? QStringList{} : QStringList{QStringLiteral("second night")});
    QCOMPARE(child<QLabel>(window, "lblCount")->text(),
             clear ? QStringLiteral("0 entries") : QStringLiteral("1 entry"));
    // And a new roll shows at once.
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    // The roll is recorded under Night 3 and shows only because the filter has gone back to all
    // sessions.
    click(dice, "abRoll");
    QVERIFY(summaries(window).value(0).startsWith(QStringLiteral("1d4: ")));
}

void TestLogWindow::newEntryKeepsSelectionAndPlace()
{
    for (int k = 0; k < 450; ++k) {
        LogEntry e =
            entry(QStringLiteral("dice"), QStringLiteral("roll %1").arg(k), {QStringLiteral("Result 1: %1").arg(k)});
        QVERIFY(m_store->append(e).ok());
    }
    SessionLogWindow* window = openWindow();
    auto* table = child<QTableView>(window, "tblEntries");
    // Loads every page first, so that row 300 exists and can be chosen.
    while (table->model()->canFetchMore({}))
        table->model()->fetchMore({});
    // Three entries chosen, the current one beyond the first page.
    selectRows(window, {300, 0, 2});
    // Ids are noted before the change, as each of these rows is about to move down by one.
    const QList<qint64> selected = idsOf(window->selectedEntries());
    QCOMPARE(selected.size(), 3);
    auto* detail = child<QPlainTextEdit>(window, "txtDetail");
    // Row 300 of 450, newest first, is roll 449 - 300 = 149, so the detail pane follows the
    // current row and not the topmost selected one.
    QVERIFY(detail->toPlainText().contains(QStringLiteral("Result 1: 149")));
    table->scrollTo(table->model()->index(300, 0));
    const int scrolled = table->verticalScrollBar()->value();

    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    // All 450 rows stay loaded and one is added. Falling back to the first page would lose the row
    // the user is looking at.
    QCOMPARE(table->model()->rowCount(), 451);
    QVERIFY(table->model()->index(0, LogModel::Summary).data().toString().startsWith(QStringLiteral("1d4: ")));
    QCOMPARE(idsOf(window->selectedEntries()), selected);
    // The current entry is the same, one row further down: 300 becomes 301.
    QCOMPARE(table->currentIndex().row(), 301);
    QCOMPARE(table->model()->index(301, LogModel::Summary).data().toString(), QStringLiteral("roll 149"));
    QVERIFY(detail->toPlainText().contains(QStringLiteral("Result 1: 149")));
    // The new row goes in above, so the scroll position may grow with it but must not jump back
    // up.
    QVERIFY(table->verticalScrollBar()->value() >= scrolled);

    // Export writes the three chosen entries.
    DialogSpy dialogs;
    const QString path = m_dir->filePath(QStringLiteral("chosen.json"));
    // Sets the answer of the save dialog before the click that opens it.
    dialogs.saveAs(path);
    click(window, "cmdExport");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Exactly the selected entries are written, not all 451.
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).array().size(), 3);
}

void TestLogWindow::changeElsewhereKeepsWhatItCan()
{
    QList<qint64> ids;
    for (int k = 0; k < 10; ++k) {
        LogEntry e = entry(QStringLiteral("morale"), QStringLiteral("check %1").arg(k));
        QVERIFY(m_store->append(e).ok());
        // append has filled in the entry's id. Putting each one in front keeps ids in list order,
        // so ids.at(row) belongs to that row.
        ids.prepend(e.id);
    }
    SessionLogWindow* window = openWindow();
    auto* table = child<QTableView>(window, "tblEntries");
    // Rows 3, 1 and 5 are checks 6, 8 and 4, with check 6 as the current one.
    selectRows(window, {3, 1, 5});

    // Another copy of the program deletes one of them and notes another.
    {
        // A second store on the same file stands in for the other program. It goes away with this
        // block, before the window reads again.
        LogStore other(m_store->path());
        QVERIFY(other.remove({ids.at(1)}).ok());
        QVERIFY(other.setNote(ids.at(5), QStringLiteral("Grog")).ok());
        LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("theirs"));
        QVERIFY(other.append(e).ok());
    }
    // The changes went into the file without passing through this program's SessionLog, so the
    // window is told to read again.
    window->refresh();
    // Ten entries, less the one deleted, plus the one added.
    QCOMPARE(table->model()->rowCount(), 10);
    QCOMPARE(summaries(window).value(0), QStringLiteral("theirs"));
    // The deleted entry drops out of the selection and the other two stay, in the order of the
    // list.
    QCOMPARE(idsOf(window->selectedEntries()), (QList<qint64>{ids.at(3), ids.at(5)}));
    QCOMPARE(window->selectedEntries().value(1).note, QStringLiteral("Grog"));
    // The current entry is still check 6. It is in row 3 again, since the entry added above it
    // makes up for the one removed.
    QCOMPARE(table->model()->index(table->currentIndex().row(), LogModel::Summary).data().toString(),
             QStringLiteral("check 6"));
    QVERIFY(summaries(window).contains(QStringLiteral("check 4 (Grog)")));
}

void TestLogWindow::waitingEntriesShownAboveTheList()
{
    LogEntry first = entry(QStringLiteral("dice"), QStringLiteral("before"));
    QVERIFY(m_store->append(first).ok());
    const QString holderName = QStringLiteral("holder");
    {
        // A separate connection to the same file. The handle ends with the block, but the
        // connection stays open under its name and keeps its transaction.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
        holder.setDatabaseName(m_store->path());
        QVERIFY(holder.open());
        // An exclusive transaction locks the file, so the store can't write until it is committed.
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    MessageBoxSpy boxes;
    boxes.expect();
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    // The failure is told first. The window is opened after that, so the label has to show what
    // happened before the window existed.
    QTRY_COMPARE(boxes.requests().size(), 1);

    // Opened later, the log says what waits and why, above the list.
    SessionLogWindow* window = openWindow();
    // The label's visibility and position can be relied on once the window has been laid out and
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* waiting = child<QLabel>(window, "lblWaiting");
    QVERIFY(waiting->isVisible());
    QVERIFY2(
        waiting->text().startsWith(QStringLiteral("1 entry is waiting to be written to the log: database is locked.")),
        qPrintable(waiting->text()));
    // A screen reader is given the same words as the screen shows.
    QCOMPARE(waiting->accessibleName(), waiting->text());
    // The table lies deeper in the window than the label, so its top edge is mapped into window
    // coordinates before the two are compared.
    QVERIFY(waiting->geometry().bottom() < child<QTableView>(window, "tblEntries")->mapTo(window, QPoint(0, 0)).y());
    // Each failed roll updates the open window: the count and the plural both change.
    click(dice, "abRoll");
    QVERIFY2(waiting->text().startsWith(QStringLiteral("2 entries are waiting")), qPrintable(waiting->text()));

    {
        // Fetches the open connection by name; false keeps Qt from trying to open it again.
        QSqlDatabase holder = QSqlDatabase::database(holderName, false);
        // Ends the transaction and with it the lock.
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("COMMIT")));
        holder.close();
    }
    // A connection may be removed only when no handle to it is left, which is why the handle above
    // has a block of its own.
    QSqlDatabase::removeDatabase(holderName);
    // This roll gets through and takes the two waiting ones with it, so the label disappears. The
    // list then has the first entry and three rolls.
    click(dice, "abRoll");
    QVERIFY(!waiting->isVisible());
    QCOMPARE(summaries(window).size(), 4);
    QVERIFY(boxes.allAnswered());
}

void TestLogWindow::exports_data()
{
    QTest::addColumn<QString>("suffix");
    // The suffix goes into the file name the test chooses, and that decides the format written.
    QTest::newRow("Markdown") << QStringLiteral("md");
    QTest::newRow("CSV") << QStringLiteral("csv");
    QTest::newRow("JSON") << QStringLiteral("json");
}

void TestLogWindow::exports()
{
    QFETCH(QString, suffix);
    LogEntry e = entry(QStringLiteral("weapon"), QStringLiteral("Grog, \"the\" {Bane}: Int 15"),
                       {QStringLiteral("Déjà vu, naïve"), QStringLiteral("line two")});
    QVERIFY(m_store->append(e).ok());
    // setNote needs the id that append has just filled in. The line break in the note is there to
    // be checked in the JSON.
    QVERIFY(m_store->setNote(e.id, QStringLiteral("kept\nfor later")).ok());
    SessionLogWindow* window = openWindow();

    DialogSpy dialogs;
    const QString path = m_dir->filePath(QStringLiteral("export.") + suffix);
    dialogs.saveAs(path);
    click(window, "cmdExport");
    QCOMPARE(dialogs.saveRequests().size(), 1);
    const SaveFileRequest request = dialogs.saveRequests().at(0);
    // The proposed name ends in .md whichever suffix the row then chooses, so the format follows
    // the chosen name and not the proposal.
    QVERIFY2(request.proposedPath.endsWith(QStringLiteral("/wyrmhold-log-") +
                                           QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".md")),
             qPrintable(request.proposedPath));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (suffix == QLatin1String("json")) {
        const QJsonArray array = QJsonDocument::fromJson(bytes).array();
        QCOMPARE(array.size(), 1);
        QCOMPARE(array[0].toObject().value(QStringLiteral("summary")).toString(), e.summary);
        QCOMPARE(array[0].toObject().value(QStringLiteral("note")).toString(), QStringLiteral("kept\nfor later"));
    } else if (suffix == QLatin1String("csv")) {
        QVERIFY(bytes.startsWith("time,session,tool,summary,detail,note\r\n"));
        // Read as raw bytes: the whole field is in quotes and the quotes inside it are doubled.
        QVERIFY(bytes.contains("\"Grog, \"\"the\"\" {Bane}: Int 15\""));
        // The detail lines share one quoted cell, with a plain line feed between them.
        QVERIFY(bytes.contains("\"Déjà vu, naïve\nline two\""));
    } else {
        QVERIFY(bytes.startsWith("# Session log\n"));
        // The braces are escaped for Markdown while the quotes and the comma are left alone.
        QVERIFY(bytes.contains("Weapon: Grog, \"the\" \\{Bane\\}: Int 15"));
    }
}

void TestLogWindow::newSession()
{
    SessionLogWindow* window = openWindow();
    // The handler has to be in place before the click, because the dialog holds the click until it
    // is closed.
    WindowTest::onNextModal([](QWidget* modal) {
        auto* name = modal->findChild<QLineEdit*>();
        name->setText(QStringLiteral("The Sunken Keep"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(window, "cmdNewSession");
    QCOMPARE(m_store->currentSession(), QStringLiteral("The Sunken Keep"));
    // The new session can be chosen at once, before it has an entry.
    QCOMPARE(child<QComboBox>(window, "cbSession")->itemText(1), QStringLiteral("The Sunken Keep"));
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    // Rolls made from now on carry the new session's name.
    QCOMPARE(m_store->entries({}).value(0).session, QStringLiteral("The Sunken Keep"));
}

void TestLogWindow::statisticsOfTheEntriesShown()
{
    // Night 1: 300 results of 1d6 (40 entries of 1d6 x 5 plus), night 2: 3d6 rolls and morale checks.
    QVERIFY(m_store->startSession(QStringLiteral("Night 1")).ok());
    for (int k = 0; k < 60; ++k) {
        // Five successive faces starting at k, wrapping after six: k = 4 gives 5, 6, 1, 2, 3. Over
        // 60 entries that makes 300 results, with each face coming up 50 times.
        LogEntry e = diceEntry(1, 6, {1 + k % 6, 1 + (k + 1) % 6, 1 + (k + 2) % 6, 1 + (k + 3) % 6, 1 + (k + 4) % 6});
        QVERIFY(m_store->append(e).ok());
    }
    QVERIFY(m_store->startSession(QStringLiteral("Night 2")).ok());
    for (int k = 0; k < 7; ++k) {
        // Two results of 3d6 in each of seven entries, 14 altogether.
        LogEntry e = diceEntry(3, 6, {10, 11});
        QVERIFY(m_store->append(e).ok());
        // The rolls run from 2 to 8, all below the rating, so every check succeeds.
        LogEntry m = moraleEntry(2 + k);
        QVERIFY(m_store->append(m).ok());
    }
    // Two more results of 1d6 in the second session, which makes the total of 1d6 differ between
    // one night and both.
    LogEntry more = diceEntry(1, 6, {6, 6});
    QVERIFY(m_store->append(more).ok());

    SessionLogWindow* window = openWindow();
    showStatistics(window);
    QVERIFY(window->statistics()->isVisible());
    QCOMPARE(rollsShown(window), (QStringList{QStringLiteral("Dice: 1d6"), QStringLiteral("Dice: 3d6"),
                                              QStringLiteral("Morale: roll"), QStringLiteral("Morale: successes")}));
    // The first group, 1d6, is the one shown: 300 results from Night 1 and 2 from Night 2.
    QCOMPARE(figure(window, QStringLiteral("Results")), QStringLiteral("302"));
    QCOMPARE(figure(window, QStringLiteral("Verdict")), QStringLiteral("nothing unusual in these 302 results"));
    // Delete would act on a selection this page hides.
    QVERIFY(!child<AniPushButton>(window, "cmdDelete")->isEnabled());

    // Each filter of the list chooses the entries counted.
    auto* session = child<QComboBox>(window, "cbSession");
    session->setCurrentIndex(session->findText(QStringLiteral("Night 2")));
    // The list of rolls is the same before and after this change of filter, so it can't show that
    // the figures were counted again. The result count is waited for as well.
    QTRY_COMPARE(rollsShown(window),
                 (QStringList{QStringLiteral("Dice: 1d6"), QStringLiteral("Dice: 3d6"), QStringLiteral("Morale: roll"),
                              QStringLiteral("Morale: successes")}));
    QTRY_COMPARE(figure(window, QStringLiteral("Results")), QStringLiteral("2"));
    QCOMPARE(figure(window, QStringLiteral("Verdict")), QStringLiteral("too few results to judge"));
    session->setCurrentIndex(session->findText(QStringLiteral("Night 1")));
    // Night 1 has neither 3d6 nor morale entries, so their groups disappear from the selector.
    QTRY_COMPARE(rollsShown(window), QStringList{QStringLiteral("Dice: 1d6")});
    QCOMPARE(figure(window, QStringLiteral("Results")), QStringLiteral("300"));
    const ResultGroup* group = window->statistics()->currentGroup();
    // One count for each face from 1 to 6, as the even spread of the entries demands.
    QCOMPARE(group->observed, (QList<long long>{50, 50, 50, 50, 50, 50}));
    session->setCurrentIndex(0);

    auto* tool = child<QComboBox>(window, "cbTool");
    tool->setCurrentIndex(tool->findText(QStringLiteral("Morale")));
    QTRY_COMPARE(rollsShown(window),
                 (QStringList{QStringLiteral("Morale: roll"), QStringLiteral("Morale: successes")}));
    QCOMPARE(figure(window, QStringLiteral("Results")), QStringLiteral("7"));
    // No critical hit was recorded, so there is nothing to choose and the label says so in place
    // of figures.
    tool->setCurrentIndex(tool->findText(QStringLiteral("Critical hit")));
    QTRY_VERIFY(rollsShown(window).isEmpty());
    QCOMPARE(window->statistics()->findChild<QLabel*>(QStringLiteral("lblStatFigures"))->text(),
             QStringLiteral("No results to show"));
    // Lifts the tool filter, which would otherwise still hide the dice entries searched for next.
    tool->setCurrentIndex(0);

    // The text typed in Search counts too: every entry found, not only the rows fetched.
    child<QLineEdit>(window, "txtSearch")->setText(QStringLiteral("3d6"));
    QTRY_COMPARE(rollsShown(window), QStringList{QStringLiteral("Dice: 3d6")});
    // Seven entries with two results each: the figures count results, not entries.
    QCOMPARE(figure(window, QStringLiteral("Results")), QStringLiteral("14"));

    // Back on the list, Delete is there again.
    window->findChild<QTabWidget*>(QStringLiteral("tabLog"))->setCurrentIndex(0);
    QVERIFY(child<AniPushButton>(window, "cmdDelete")->isEnabled());
}

void TestLogWindow::statisticsFollowTheLogAndCopyTheirOwn()
{
    // Three entries with four results each give twelve results to begin with.
    for (int k = 0; k < 3; ++k) {
        LogEntry e = diceEntry(1, 4, {1, 2, 3, 4});
        QVERIFY(m_store->append(e).ok());
    }
    SessionLogWindow* window = openWindow();
    // Focus and access keys work only in a window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* list = child<QTableView>(window, "tblEntries");
    selectRows(window, {0});

    // A change while the list shows is read once the Statistics page opens;
    // the dice window rolls twelve results of 1d4.
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    showStatistics(window);
    // Twelve results from the store and twelve from the roll made while the list was showing.
    QCOMPARE(figure(window, QStringLiteral("Results")), QStringLiteral("24"));
    // A roll made while it shows is counted at once.
    click(dice, "abRoll");
    QTRY_COMPARE(figure(window, QStringLiteral("Results")), QStringLiteral("36"));

    // Ctrl+C copies what has the focus: the figures on the Statistics page, the entries on the list.
    auto* values = window->statistics()->findChild<QTableView*>(QStringLiteral("tblStatValues"));
    values->setFocus();
    // Emptied first, so that text left by an earlier copy can't pass for this one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(values, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), window->statistics()->figuresText());
    // The figures begin with the group's name on a line of its own. A copied entry has the tool
    // and its summary on one line, so the two can be told apart.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Dice: 1d4\n")));
    window->findChild<QTabWidget*>(QStringLiteral("tabLog"))->setCurrentIndex(0);
    list->setFocus();
    selectRows(window, {0});
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QVERIFY2(QGuiApplication::clipboard()->text().contains(QStringLiteral("Dice: 1d4: ")),
             qPrintable(QGuiApplication::clipboard()->text()));

    // The tabs' access keys take the keys to their pages.
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    // The focus may move after the key press has returned, so it is waited for.
    QTRY_VERIFY(window->statistics()->findChild<QComboBox*>(QStringLiteral("cboStatRoll"))->hasFocus());
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(list->hasFocus());
}

void TestLogWindow::reachedFromMenuKeysAndContextMenu()
{
    MainMenu menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto* button = child<AniPushButton>(&menu, "abLog");
    // The ampersand marks L as the button's access key.
    QCOMPARE(button->text(), QStringLiteral("Session &Log"));
    QCOMPARE(button->height(), child<AniPushButton>(&menu, "abExit")->height());
    click(&menu, "abLog");
    QVERIFY(SessionLogWindow::current());
    QVERIFY(SessionLogWindow::current()->isVisible());
    SessionLogWindow::current()->close();
    // The window is gone some time after close() returns. Waiting for that makes sure the next
    // opening is checked with a new window.
    QVERIFY(QTest::qWaitFor([] { return !SessionLogWindow::current(); }));

    // Ctrl+L in a tool window, which is modal over the menu in use.
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    dice->show();
    QVERIFY(QTest::qWaitForWindowExposed(dice));
    // The key goes to a text field inside the window, so the shortcut has to work while the user
    // is typing there.
    QTest::keyClick(child<QLineEdit>(dice, "txtNOD"), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(SessionLogWindow::current());
    SessionLogWindow::current()->close();
    QVERIFY(QTest::qWaitFor([] { return !SessionLogWindow::current(); }));

    QStringList entries;
    for (QAction* action : dice->actions())
        entries << action->text();
    // These actions are what the context menu offers, in this order. The second one is triggered
    // below by its index.
    QCOMPARE(entries, (QStringList{QStringLiteral("Copy Results"), QStringLiteral("Session Log…")}));
    dice->actions().at(1)->trigger();
    QVERIFY(SessionLogWindow::current());
    SessionLogWindow::current()->close();
    QVERIFY(QTest::qWaitFor([] { return !SessionLogWindow::current(); }));
    menu.hide();
}

void TestLogWindow::accessibleNames()
{
    SessionLogWindow* window = openWindow();
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        // Leaves out what the Tab key doesn't reach, what is hidden, and the inner parts of Qt's
        // own controls, which have no name or one beginning with qt_.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window) ||
            control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    // Follows the Tab key for 17 steps, the number of names listed below. A control added to the
    // window changes both.
    QStringList order = WindowTest::tabOrder(child<QLineEdit>(window, "txtSearch"), 17);
    QCOMPARE(order,
             (QStringList{QStringLiteral("txtSearch"), QStringLiteral("cbTool"), QStringLiteral("cbSession"),
                          QStringLiteral("cbSpan"), QStringLiteral("tabPages"), QStringLiteral("tblEntries"),
                          QStringLiteral("txtDetail"), QStringLiteral("txtNote"), QStringLiteral("cboStatRoll"),
                          QStringLiteral("cmdSaveChart"), QStringLiteral("tblStatValues"), QStringLiteral("chkKeep"),
                          QStringLiteral("cmdNewSession"), QStringLiteral("cmdExport"), QStringLiteral("cmdDelete"),
                          QStringLiteral("cmdClear"), QStringLiteral("cmdClose")}));
    // The count is read aloud exactly as it is shown.
    QCOMPARE(child<QLabel>(window, "lblCount")->accessibleName(), child<QLabel>(window, "lblCount")->text());
}

void TestLogWindow::rollLine()
{
    // The history of rolls outlives the program, so entries of an earlier run would upset the
    // steps with Up and Down further on.
    QSettings(Settings::kOrganization, Settings::kApplication).remove(QStringLiteral("notation/history"));
    // Fixes the random numbers for as long as this object lives, so each run of the test rolls the
    // same.
    SeededRandom random(7);
    SessionLogWindow* window = openWindow();
    auto* formula = child<QLineEdit>(window, "txtFormula");
    auto* rolled = child<QLabel>(window, "lblRolled");
    // The label repeats what the user typed, and plain text keeps signs such as < from being read
    // as markup.
    QCOMPARE(rolled->textFormat(), Qt::PlainText);

    // A roll: its line shown and read, the newest entry, chosen, with its breakdown.
    formula->setFocus();
    QTest::keyClicks(formula, QStringLiteral("2d6+3"));
    QTest::keyClick(formula, Qt::Key_Return);
    QVERIFY2(rolled->text().startsWith(QStringLiteral("2d6+3: ")), qPrintable(rolled->text()));
    QCOMPARE(rolled->accessibleName(), rolled->text());
    // The expression stays in the field after the roll, ready to be rolled again.
    QCOMPARE(formula->text(), QStringLiteral("2d6+3"));
    const QList<LogEntry> entries = m_store->entries({});
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().tool, QStringLiteral("notation"));
    // The line on screen and the entry's summary are the same text.
    QCOMPARE(entries.first().summary, rolled->text());
    const qint64 total =
        QJsonDocument::fromJson(entries.first().data.toUtf8()).object().value(QStringLiteral("total")).toInteger();
    // Two dice give 2 to 12, and with 3 added the total lies between 5 and 15.
    QVERIFY(total >= 5 && total <= 15);
    auto* table = child<QTableView>(window, "tblEntries");
    QCOMPARE(table->currentIndex().row(), 0);
    QCOMPARE(table->model()->index(0, LogModel::Tool).data().toString(), QStringLiteral("Notation"));

    // An expression in error: said where the result goes, nothing rolled or logged.
    formula->selectAll();
    QTest::keyClicks(formula, QStringLiteral("4d6kh7"));
    // Uses the button this time, where the roll above used Return; both have to lead to the same
    // place.
    click(window, "cmdRoll");
    QCOMPARE(rolled->text(), QStringLiteral("4d6kh7: keeps 7 of 4 dice"));
    // Still the one entry from before: the faulty expression has left nothing in the log.
    QCOMPARE(m_store->entries({}).size(), 1);

    // Up and Down step through what was rolled, kept across windows.
    formula->selectAll();
    QTest::keyClicks(formula, QStringLiteral("d20"));
    QTest::keyClick(formula, Qt::Key_Return);
    window->close();
    // The old window must be gone before another is opened, or openWindow could return the one
    // being closed.
    QTRY_VERIFY(!SessionLogWindow::current());
    window = openWindow();
    // The field belonged to the closed window, so it has to be looked up again in the new one.
    formula = child<QLineEdit>(window, "txtFormula");
    formula->setFocus();
    // The first Up brings the latest roll and the second the one before it. The faulty expression
    // is not among them, since it was never rolled.
    QTest::keyClick(formula, Qt::Key_Up);
    QCOMPARE(formula->text(), QStringLiteral("d20"));
    QTest::keyClick(formula, Qt::Key_Up);
    QCOMPARE(formula->text(), QStringLiteral("2d6+3"));
    QTest::keyClick(formula, Qt::Key_Down);
    QCOMPARE(formula->text(), QStringLiteral("d20"));
    // Going down past the latest roll brings back an empty field.
    QTest::keyClick(formula, Qt::Key_Down);
    QCOMPARE(formula->text(), QString());

    // The roll line and its button come before the filters in the window's tab order.
    QCOMPARE(WindowTest::tabOrder(child<QLineEdit>(window, "txtFormula"), 3),
             (QStringList{QStringLiteral("txtFormula"), QStringLiteral("cmdRoll"), QStringLiteral("txtSearch")}));
    QVERIFY(!child<QLineEdit>(window, "txtFormula")->accessibleName().isEmpty());
}

void TestLogWindow::unexpectedMessageBoxFailsAtOnce()
{
    // The scenario below, run on its own as a window test that expects no box.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child process sees this variable and runs the scenario, which skips itself in an
    // ordinary run.
    environment.insert(QStringLiteral("WYRMHOLD_UNEXPECTED_BOX"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Puts both output channels into one text, so the failure report is found wherever it is
    // written.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test program again, with the name of the one slot it should run.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("logFailsWithNoBoxExpected")});
    QVERIFY(child.waitForStarted());
    // A box left unanswered would hold it until this gives up.
    const bool finished = child.waitForFinished(60000);
    if (!finished)
        child.kill();
    // Read after a possible kill too, so that the messages below can show how far the child got.
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(finished, qPrintable(output));
    // The child has to fail, but in an orderly way: it ends normally with a non-zero code, which a
    // crash or a kill would not do.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("FAIL!  : TestLogWindow::logFailsWithNoBoxExpected() a message box came "
                                            "up that the test did not expect: \"Results are not being logged to")),
             qPrintable(output));
}

void TestLogWindow::logFailsWithNoBoxExpected()
{
    // The failure below is intended, so the test runs only when the parent process asks for it.
    if (!qEnvironmentVariableIsSet("WYRMHOLD_UNEXPECTED_BOX"))
        QSKIP("run by unexpectedMessageBoxFailsAtOnce");
    // The same obstacle as in failureToldOnceAndEntriesKept, but with no spy in place to expect
    // the message.
    const QString blocker = m_dir->filePath(QStringLiteral("blocked"));
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    SessionLog::instance().setStore(std::make_unique<LogStore>(blocker + QStringLiteral("/log.sqlite")));
    QWidget* dice = FormRegistry::instance().load(QStringLiteral("frmDice"));
    click(dice, "abRoll");
    // Runs the event loop, because the message comes after the click has returned. Without the
    // wait the test would end before it appeared.
    QTest::qWait(100);
}

// Starts a full application with widgets, which the windows and the clipboard need.
QTEST_MAIN(TestLogWindow)
#include "tst_logwindow.moc"
