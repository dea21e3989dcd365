// SPDX-License-Identifier: GPL-3.0-or-later
#include "logview/SessionLogWindow.h"

#include "app/AniPushButton.h"
#include "app/Messages.h"
#include "app/PrintDialogs.h"
#include "app/Settings.h"
#include "log/LogStore.h"
#include "log/LogText.h"
#include "log/LogTools.h"
#include "log/SessionLog.h"
#include "logview/LogModel.h"
#include "logview/LogStatisticsTab.h"
#include "notation/NotationLogEntry.h"
#include "notation/NotationRoll.h"
#include "notation/NotationText.h"
#include "stats/StatisticsView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The spans of time the list can be narrowed to, counted in whole local days
// back from today; 0 is the whole log.
struct SpanChoice
{
    const char* caption;
    // Item data of the span box, which applyFilter() hands to LogFilter::spanStart together with
    // today's date. Today counts as a day itself, so 7 means today and the six days before it.
    int days;
};
constexpr SpanChoice kSpans[] = {
    {"All time", 0},
    {"Today", 1},
    {"Last 7 days", 7},
    {"Last 30 days", 30},
};

// The expressions the roll line remembers, across runs.
const QString kHistoryKey = QStringLiteral("notation/history");
// The cap is applied after each successful roll, when cmdRoll_Click() drops expressions from the
// oldest end until 50 are left.
constexpr qsizetype kHistoryLength = 50;

// A QSettings can be neither copied nor moved. Returning the temporary works because C++17 builds
// it directly at the caller, so it must not be put in a named local first.
QSettings settings()
{
    return QSettings(Settings::kOrganization, Settings::kApplication);
}

// These three strings are both offered in the save dialog and compared with the filter it hands
// back, so cmdExport_Click() finds the format only while both uses share the same constants.
const QString kMarkdownFilter = QStringLiteral("Markdown (*.md)");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
const QString kJsonFilter = QStringLiteral("JSON (*.json)");

// The letter after the ampersand in `caption` becomes an access key that moves the focus to
// `buddy`. The letters used by captions, buttons and tabs in this window are all different; a
// letter used twice would make its shortcut ambiguous, so check them all before adding one.
QLabel* captionFor(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}
} // namespace

namespace {
// The guarded pointer turns null by itself when the window is destroyed, so nothing has to reset
// it on closing.
QPointer<OwnWindow> g_current;
} // namespace

// The cast passes a null g_current through as null, so callers must test the result before using
// it.
SessionLogWindow* SessionLogWindow::current()
{
    return qobject_cast<SessionLogWindow*>(g_current);
}

// The lambda is what makes a window when one is needed: it builds it on the program's store and
// ties it to SessionLog::changed. The constructor makes no such connection, so a window created
// directly on some store learns of new entries only when its owner calls refresh().
void SessionLogWindow::showOver(QWidget* from)
{
    showOnce(g_current, from, [](QWidget* parent) {
        SessionLog& log = SessionLog::instance();
        auto* window = new SessionLogWindow(&log.store(), parent);
        connect(&log, &SessionLog::changed, window, &SessionLogWindow::refresh);
        return window;
    });
}

// Builds the controls first, then the layouts and tab order, and connects the signals last, so
// that filling the tool and span boxes does not start a filter run for each item. The closing
// calls then load the sessions, the list and the notice of waiting entries once.
SessionLogWindow::SessionLogWindow(LogStore* store, QWidget* parent)
    : OwnWindow(QStringLiteral("frmSessionLog"), QStringLiteral("Session Log"), parent), m_store(store),
      m_formula(new QLineEdit(this)), m_rolled(new QLabel(this)), m_model(new LogModel(store, this)),
      m_search(new QLineEdit(this)), m_tool(new QComboBox(this)), m_session(new QComboBox(this)),
      m_span(new QComboBox(this)), m_table(new QTableView(this)), m_detail(new QPlainTextEdit(this)),
      m_note(new QLineEdit(this)), m_keep(new QCheckBox(QStringLiteral("&Keep a session log"), this)),
      m_count(new QLabel(this)), m_tabs(new QTabWidget(this)), m_stats(new LogStatisticsTab(store, this))
{
    m_formula->setObjectName(QStringLiteral("txtFormula"));
    m_formula->setAccessibleName(QStringLiteral("Dice formula"));
    m_formula->setPlaceholderText(QStringLiteral("Dice to roll, such as 2d6+3, 4d6kh3 or 6d10>=7"));
    m_formula->setMaxLength(200);
    m_rolled->setObjectName(QStringLiteral("lblRolled"));
    m_rolled->setTextFormat(Qt::PlainText);
    m_rolled->setWordWrap(true);
    m_rolled->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_history = settings().value(kHistoryKey).toStringList();
    // One past the newest expression stands for the empty line, so the first Up shows the newest
    // one.
    m_historyAt = m_history.size();

    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setPlaceholderText(QStringLiteral("Words in the summary, detail or note"));
    m_search->setClearButtonEnabled(true);
    m_tool->setObjectName(QStringLiteral("cbTool"));
    m_tool->setAccessibleName(QStringLiteral("Tool"));
    m_tool->addItem(QStringLiteral("All tools"), QString());
    for (const LogTools::Tool& tool : LogTools::all())
        m_tool->addItem(tool.name, tool.key);
    m_session->setObjectName(QStringLiteral("cbSession"));
    m_session->setAccessibleName(QStringLiteral("Session"));
    m_session->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_span->setObjectName(QStringLiteral("cbSpan"));
    m_span->setAccessibleName(QStringLiteral("Span"));
    for (const SpanChoice& span : kSpans)
        m_span->addItem(QString::fromUtf8(span.caption), span.days);

    m_table->setObjectName(QStringLiteral("tblEntries"));
    m_table->setAccessibleName(QStringLiteral("Entries"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(LogModel::Time, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(LogModel::Tool, QHeaderView::ResizeToContents);
    // Rows the list takes in one at a time leave the header's own measure as it was.
    connect(m_model, &QAbstractItemModel::rowsInserted, m_table, [this] {
        m_table->resizeColumnToContents(LogModel::Time);
        m_table->resizeColumnToContents(LogModel::Tool);
    });

    m_detail->setObjectName(QStringLiteral("txtDetail"));
    m_detail->setAccessibleName(QStringLiteral("Detail"));
    m_detail->setReadOnly(true);
    m_detail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_note->setObjectName(QStringLiteral("txtNote"));
    m_note->setAccessibleName(QStringLiteral("Note"));
    m_note->setPlaceholderText(QStringLiteral("A note for the chosen entry, such as who rolled it"));
    m_note->setMaxLength(500);
    // There is no entry to hold a note yet; showCurrent() enables the field once a row is current
    // and disables it again when none is.
    m_note->setEnabled(false);
    m_keep->setObjectName(QStringLiteral("chkKeep"));
    m_keep->setAccessibleName(QStringLiteral("Keep a session log"));
    // Set before `toggled` is connected below, so that showing the present state does not write it
    // back to the log.
    m_keep->setChecked(SessionLog::instance().enabled());
    m_count->setObjectName(QStringLiteral("lblCount"));
    // Entries that could not yet be written, told again whenever the log is opened.
    m_waiting = new QLabel(this);
    m_waiting->setObjectName(QStringLiteral("lblWaiting"));
    m_waiting->setTextFormat(Qt::PlainText);
    m_waiting->setWordWrap(true);
    m_waiting->hide();
    for (QWidget* control :
         {static_cast<QWidget*>(m_formula), static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_tool),
          static_cast<QWidget*>(m_session), static_cast<QWidget*>(m_span), static_cast<QWidget*>(m_table),
          static_cast<QWidget*>(m_detail), static_cast<QWidget*>(m_note)})
        plainControl(control);

    auto* roll = redButton(QStringLiteral("cmdRoll"), QStringLiteral("&Roll"), this);
    auto* newSession = redButton(QStringLiteral("cmdNewSession"), QStringLiteral("Ne&w Session…"), this);
    auto* exportLog = redButton(QStringLiteral("cmdExport"), QStringLiteral("&Export…"), this);
    auto* remove = redButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), this);
    // Kept as a member because pageChanged() switches the button off and on with the pages.
    m_delete = remove;
    auto* clear = redButton(QStringLiteral("cmdClear"), QStringLiteral("Clear Lo&g…"), this);
    auto* close = redButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);

    auto* rolling = new QHBoxLayout;
    rolling->addWidget(captionFor(QStringLiteral("Dice &formula:"), m_formula, this));
    rolling->addWidget(m_formula, 1);
    rolling->addWidget(roll);
    auto* filters = new QHBoxLayout;
    filters->addWidget(captionFor(QStringLiteral("&Search:"), m_search, this));
    filters->addWidget(m_search, 1);
    filters->addWidget(captionFor(QStringLiteral("&Tool:"), m_tool, this));
    filters->addWidget(m_tool);
    filters->addWidget(captionFor(QStringLiteral("Sess&ion:"), m_session, this));
    filters->addWidget(m_session);
    filters->addWidget(captionFor(QStringLiteral("S&pan:"), m_span, this));
    filters->addWidget(m_span);

    auto* detailPane = new QWidget(this);
    auto* detailLayout = new QVBoxLayout(detailPane);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(captionFor(QStringLiteral("Detai&l:"), m_detail, detailPane));
    detailLayout->addWidget(m_detail, 1);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(captionFor(QStringLiteral("N&ote:"), m_note, detailPane));
    noteRow->addWidget(m_note, 1);
    detailLayout->addLayout(noteRow);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    // Neither the list nor the detail pane can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_table);
    splitter->addWidget(detailPane);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    // The list and the statistics of the same entries, side by side as tabs
    // under the filters that choose them.
    QWidget* statsPage = m_stats;
    auto* entriesPage = new QWidget(this);
    auto* entriesLayout = new QVBoxLayout(entriesPage);
    entriesLayout->setContentsMargins(6, 6, 6, 6);
    entriesLayout->addWidget(splitter);
    m_tabs->setObjectName(QStringLiteral("tabLog"));
    m_tabs->setAccessibleName(QStringLiteral("Pages"));
    m_tabs->addTab(entriesPage, QStringLiteral("E&ntries"));
    m_tabs->addTab(statsPage, QStringLiteral("St&atistics"));
    m_tabs->tabBar()->setObjectName(QStringLiteral("tabPages"));
    m_tabs->tabBar()->setAccessibleName(QStringLiteral("Pages"));
    // The tabs are a standard control; the pages keep the window's black ground
    // that the style would paint over.
    plainControl(m_tabs->tabBar());
    QPalette tabs = m_tabs->tabBar()->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Window, QPalette::Button})
        tabs.setColor(role, QGuiApplication::palette().color(role));
    m_tabs->tabBar()->setPalette(tabs);
    for (QWidget* page : {entriesPage, statsPage}) {
        page->setPalette(palette());
        page->setAutoFillBackground(true);
    }

    auto* status = new QHBoxLayout;
    status->addWidget(m_keep);
    status->addStretch(1);
    status->addWidget(m_count);

    auto* buttons = new QHBoxLayout;
    for (AniPushButton* button : {newSession, exportLog, remove, clear})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rolling);
    layout->addWidget(m_rolled);
    layout->addLayout(filters);
    layout->addWidget(m_waiting);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);
    resize(820, 600);

    // Each call places its second widget right after its first, so the chain is built from front
    // to back. A control added in the middle has to be linked to both of its neighbours.
    setTabOrder(m_formula, roll);
    setTabOrder(roll, m_search);
    setTabOrder(m_search, m_tool);
    setTabOrder(m_tool, m_session);
    setTabOrder(m_session, m_span);
    setTabOrder(m_span, m_tabs->tabBar());
    setTabOrder(m_tabs->tabBar(), m_table);
    setTabOrder(m_table, m_detail);
    setTabOrder(m_detail, m_note);
    // The Statistics page's own controls, in their order, where the hidden list's were.
    QWidget* previous = m_note;
    for (QWidget* next : m_stats->view()->tabChain()) {
        setTabOrder(previous, next);
        previous = next;
    }
    // `previous` is now the last control of the Statistics page, or still the note field if that
    // page offers none, so the chain carries on without a gap either way.
    setTabOrder(previous, m_keep);
    setTabOrder(m_keep, newSession);
    setTabOrder(newSession, exportLog);
    setTabOrder(exportLog, remove);
    setTabOrder(remove, clear);
    setTabOrder(clear, close);

    // Copy and Delete act on the selected entries while the list has the focus;
    // the list's own Copy would take the current cell only.
    m_table->installEventFilter(this);
    // A tab's access key also takes the keys to its page, as a caption's does.
    m_tabs->tabBar()->installEventFilter(this);

    // Connected once both pages are in, because adding the first page to an empty tab widget makes
    // it current and would already call pageChanged().
    connect(m_tabs, &QTabWidget::currentChanged, this, &SessionLogWindow::pageChanged);

    connect(m_formula, &QLineEdit::returnPressed, this, &SessionLogWindow::cmdRoll_Click);
    connect(roll, &AniPushButton::clicked, this, &SessionLogWindow::cmdRoll_Click);
    // Up and Down step through the expressions rolled before.
    m_formula->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &SessionLogWindow::applyFilter);
    connect(m_tool, &QComboBox::currentIndexChanged, this, &SessionLogWindow::applyFilter);
    connect(m_session, &QComboBox::currentIndexChanged, this, &SessionLogWindow::applyFilter);
    connect(m_span, &QComboBox::currentIndexChanged, this, &SessionLogWindow::applyFilter);
    // Setting a model gives the view a new selection model, so this connection must come after
    // setModel() and has to be made again if the model is ever replaced.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SessionLogWindow::showCurrent);
    // The signal comes on Enter and when the field loses the focus. saveNote() returns early if
    // the text is unchanged, so repeated signals cost no write.
    connect(m_note, &QLineEdit::editingFinished, this, &SessionLogWindow::saveNote);
    connect(m_keep, &QCheckBox::toggled, this, [](bool on) { SessionLog::instance().setEnabled(on); });
    connect(newSession, &AniPushButton::clicked, this, &SessionLogWindow::cmdNewSession_Click);
    connect(exportLog, &AniPushButton::clicked, this, &SessionLogWindow::cmdExport_Click);
    connect(remove, &AniPushButton::clicked, this, &SessionLogWindow::cmdDelete_Click);
    connect(clear, &AniPushButton::clicked, this, &SessionLogWindow::cmdClear_Click);
    connect(close, &AniPushButton::clicked, this, &SessionLogWindow::close);

    // The sessions come first, because applyFilter() reads the chosen one from the box.
    fillSessions();
    applyFilter();
    updateWaiting();
    m_search->setFocus();
}

// Serves three watched widgets: the tab bar, the roll line and the list. Returning true ends the
// event here; whatever is not handled goes on to the base class, which may watch widgets of its
// own.
bool SessionLogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs->tabBar() && event->type() == QEvent::Shortcut) {
        // The tab bar switches pages only after this filter has let the shortcut through. The
        // focus is therefore moved on the next turn of the event loop, when currentWidget() is
        // already the page chosen.
        QTimer::singleShot(0, this, [this] {
            if (m_tabs->currentWidget() == m_stats)
                m_stats->view()->setFocus();
            else
                m_table->setFocus();
        });
        return false;
    }
    if (watched == m_formula && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is used up only if there is a history to step through; with an empty one
        // stepHistory() returns false and the line edit gets the key as usual.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && stepHistory(key == Qt::Key_Up ? -1 : 1))
            return true;
    }
    // Qt asks with ShortcutOverride before it looks for a matching shortcut. Accepting that event
    // makes the key arrive as an ordinary KeyPress, and only then is the command run; acting on
    // both events would copy or ask to delete twice.
    if (watched == m_table && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool copy = key->matches(QKeySequence::Copy);
        if (copy || key->matches(QKeySequence::Delete)) {
            if (event->type() == QEvent::KeyPress) {
                if (copy)
                    copySelected();
                else
                    cmdDelete_Click();
            }
            event->accept();
            return true;
        }
    }
    return OwnWindow::eventFilter(watched, event);
}

// Rolls the expression and shows its line, whether that is a result or an error. Only a roll that
// worked goes into the history and the log, so a mistyped expression stays in the field to be
// corrected and leaves no other trace.
void SessionLogWindow::cmdRoll_Click()
{
    const QString text = m_formula->text().trimmed();
    if (text.isEmpty())
        return;
    const Notation::Roll roll = Notation::roll(text);
    const QString line = Notation::line(roll);
    m_rolled->setText(line);
    // A screen reader reads a label by its name: the result or the error as shown.
    m_rolled->setAccessibleName(line);
    if (!roll.ok())
        return;
    // A repeated expression moves to the newest place instead of being listed twice: with A, B, C
    // remembered, rolling A again leaves B, C, A.
    m_history.removeAll(text);
    m_history.append(text);
    while (m_history.size() > kHistoryLength)
        m_history.removeFirst();
    // Back to the empty place after the newest, so that the next Up starts from the expression
    // just rolled.
    m_historyAt = m_history.size();
    settings().setValue(kHistoryKey, m_history);
    // The line keeps the expression for the next Enter; the entry shows its breakdown.
    const qint64 id = SessionLog::instance().record(this, NotationLog::entry(roll));
    // The new entry becomes current only if it has an id and a row; under a filter that leaves it
    // out there is no row, and the choice stays as it was. Changing the current row also runs
    // showCurrent(), which fills in the detail.
    if (const int row = id ? m_model->rowOf(id) : -1; row >= 0)
        m_table->setCurrentIndex(m_model->index(row, LogModel::Time));
}

// Moves by `step`, -1 for older and 1 for newer, and stops at both ends. With three expressions
// the position runs from 0 to 3: from 3 Up gives 2, the newest, and Down returns to 3, the empty
// line. Text typed but not rolled is replaced and cannot be stepped back to.
bool SessionLogWindow::stepHistory(int step)
{
    if (m_history.isEmpty())
        return false;
    m_historyAt = std::clamp<qsizetype>(m_historyAt + step, 0, m_history.size());
    m_formula->setText(m_historyAt < m_history.size() ? m_history.at(m_historyAt) : QString());
    return true;
}

// The window can be closed while the note field still has the focus, before it has reported the
// end of editing, so the note is saved here first.
void SessionLogWindow::done(int result)
{
    saveNote();
    OwnWindow::done(result);
}

// Rebuilds the box from the store and chooses the same session again by its item data, since its
// position may have changed. No signal goes out even when the choice falls back to the first item,
// so a caller that gets true must run applyFilter() itself to bring the list into line.
bool SessionLogWindow::fillSessions()
{
    const QString chosen = m_session->currentData().toString();
    // Clearing and refilling the box changes its current index, and each change would otherwise
    // run applyFilter() on a half-filled list.
    const QSignalBlocker blocker(m_session);
    m_session->clear();
    m_session->addItem(QStringLiteral("All sessions"), QString());
    for (const QString& name : m_store->sessions())
        m_session->addItem(name, name);
    const int index = m_session->findData(chosen);
    m_session->setCurrentIndex(index < 0 ? 0 : index);
    return index < 0 && !chosen.isEmpty();
}

// Saves the note before the model gets its new filter, because saveNote() looks up the entry's row
// and would drop the text once the entry is filtered out. The detail, count and statistics follow
// afterwards, as they read the current row and filter from the model.
void SessionLogWindow::applyFilter()
{
    saveNote();
    m_model->setFilter({.tool = m_tool->currentData().toString(),
                        .session = m_session->currentData().toString(),
                        .text = m_search->text(),
                        .from = LogFilter::spanStart(m_span->currentData().toInt(), QDate::currentDate())});
    showCurrent();
    updateCount();
    statisticsOutOfDate();
}

// Runs after any change to the log, also after a delete or clear that failed. The note being typed
// is saved before the rows change, for the same reason as in applyFilter().
void SessionLogWindow::refresh()
{
    saveNote();
    updateWaiting();
    // A session deleted or cleared away is no longer chosen, in the list either.
    if (fillSessions()) {
        // applyFilter() already does everything that follows here, so the row by row path is
        // skipped.
        applyFilter();
        return;
    }
    // Row by row, so that the selection, the current entry and the rows
    // fetched stay as they were.
    const qint64 shown = m_noteId;
    m_model->refresh();
    const QModelIndex current = m_table->currentIndex();
    // The fields are filled anew only if another entry is now current, there is none, or nothing
    // was shown, as after a delete that reset m_noteId. If it is still the same entry, the detail
    // keeps its scroll position and just a note changed elsewhere is taken over. The comparison
    // ignores blanks at the ends, so a space just typed after a word is not taken away, nor the
    // cursor moved.
    if (!current.isValid() || m_model->entry(current.row()).id != shown || shown == 0)
        showCurrent();
    else if (const LogEntry& entry = m_model->entry(current.row()); entry.note != m_note->text().trimmed()) {
        const QSignalBlocker blocker(m_note);
        m_note->setText(entry.note);
    }
    updateCount();
    statisticsOutOfDate();
}

// Shows how many entries wait and why, and hides the label when there are none, so that it takes
// no room in the layout.
void SessionLogWindow::updateWaiting()
{
    const qsizetype waiting = m_store->pendingCount();
    QString text;
    if (waiting > 0) {
        // The last arg() belongs to the second literal alone, so its %1 is the reason, while the
        // number was already put into the first part. Joining the two literals would mix up the
        // placeholders.
        text = (waiting == 1 ? QStringLiteral("1 entry is") : QStringLiteral("%1 entries are").arg(waiting)) +
               QStringLiteral(" waiting to be written to the log: %1. They are written as soon as the file can be "
                              "written, or kept for the next start.")
                   .arg(m_store->pendingReason());
    }
    m_waiting->setText(text);
    m_waiting->setAccessibleName(text);
    m_waiting->setVisible(waiting > 0);
}

// Hands over the model's filter and not its rows, so that the statistics also cover entries the
// list has not fetched yet.
void SessionLogWindow::statisticsOutOfDate()
{
    m_stats->outOfDate(m_model->filter());
}

// Back on the Entries page the button is enabled even if no row is selected; cmdDelete_Click()
// returns at once in that case.
void SessionLogWindow::pageChanged()
{
    const bool statistics = m_tabs->currentWidget() == m_stats;
    // Delete acts on the list's selection, which the Statistics page hides.
    m_delete->setEnabled(!statistics);
    if (statistics)
        m_stats->brought();
}

// The number comes from the store, since the model may hold only the rows fetched so far. Call
// this after the model has been filtered or refreshed, because both the error and the filter are
// read from it.
void SessionLogWindow::updateCount()
{
    QString text;
    if (!m_model->error().isEmpty()) {
        text = QStringLiteral("The log cannot be read: %1").arg(m_model->error());
    } else {
        const qint64 count = m_store->count(m_model->filter());
        text = count == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(count);
    }
    m_count->setText(text);
    m_count->setAccessibleName(text);
}

// Fills the detail and note for the current row and makes m_noteId follow it. With no current row
// the fields are emptied without saving, so a caller that is about to change the rows has to call
// saveNote() beforehand, as applyFilter() and refresh() do.
void SessionLogWindow::showCurrent()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) {
        m_noteId = 0;
        m_detail->clear();
        m_note->clear();
        m_note->setEnabled(false);
        return;
    }
    // The field still holds the text of the entry shown before and m_noteId still names it, so
    // this must happen before either changes. It also comes before the reference below is taken,
    // because saving may alter an entry in the model.
    saveNote();
    const LogEntry& entry = m_model->entry(current.row());
    m_noteId = entry.id;
    // The detail opens with the local time, the tool's name and the session in brackets, then an
    // empty line, then the entry's own text.
    QStringList lines{entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") +
                          LogTools::name(entry.tool) + QStringLiteral("  (") + entry.session + QLatin1Char(')'),
                      QString()};
    lines += entry.detail;
    m_detail->setPlainText(lines.join(QLatin1Char('\n')));
    const QSignalBlocker blocker(m_note);
    m_note->setText(entry.note);
    m_note->setEnabled(true);
}

// Writes the field's text to the entry m_noteId names, which need not be the current row any more.
// It can be called at any time: without an entry, without a row for it or without a change it does
// nothing. Setting m_noteId to 0 is how the delete and clear commands keep it from writing.
void SessionLogWindow::saveNote()
{
    if (m_noteId <= 0)
        return;
    const int row = m_model->rowOf(m_noteId);
    // Kept without blanks at its ends, as the log keeps it.
    const QString note = m_note->text().trimmed();
    if (row < 0 || m_model->entry(row).note == note)
        return;
    // The store comes first and the model only follows on success. After a failure the model still
    // has the old note, so the text counts as changed and the next call tries again.
    const LogResult result = m_store->setNote(m_noteId, note);
    if (!result.ok()) {
        Messages::inform(this, QStringLiteral("The note could not be kept: %1.").arg(result.error));
        return;
    }
    m_model->setNote(row, note);
}

// The selection model gives rows in no promised order, so the entries are sorted here by falling
// id. The list holds copies, which stay valid when the model changes afterwards.
QList<LogEntry> SessionLogWindow::selectedEntries() const
{
    QList<LogEntry> entries;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    for (const QModelIndex& index : rows)
        entries << m_model->entry(index.row());
    std::sort(entries.begin(), entries.end(), [](const LogEntry& a, const LogEntry& b) { return a.id > b.id; });
    return entries;
}

// Reads every entry the filter selects straight from the store, newest first, in pages of 1000.
// Each page continues before the last id of the one above it, and a page that is not full ends the
// loop: 2500 entries take pages of 1000, 1000 and 500, while exactly 2000 take a third, empty
// page.
QList<LogEntry> SessionLogWindow::shownEntries()
{
    QList<LogEntry> entries;
    qint64 before = 0;
    for (;;) {
        const QList<LogEntry> page = m_store->entries(m_model->filter(), before, 1000);
        entries += page;
        if (page.size() < 1000)
            return entries;
        before = page.constLast().id;
    }
}

// With nothing selected the clipboard keeps what it had.
void SessionLogWindow::copySelected()
{
    const QList<LogEntry> entries = selectedEntries();
    if (entries.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(LogText::plainText(entries));
}

// Offers today's date as the name. Cancelling and a name of blanks alone both leave the running
// session as it is.
void SessionLogWindow::cmdNewSession_Click()
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("New Session"), QStringLiteral("Name of the game session:"),
                              QLineEdit::Normal, QDate::currentDate().toString(Qt::ISODate), &ok)
            .trimmed();
    if (!ok || name.isEmpty())
        return;
    const LogResult result = m_store->startSession(name);
    if (!result.ok())
        Messages::inform(this, QStringLiteral("The session could not be started: %1.").arg(result.error));
    // Takes up any change in the sessions but keeps the one chosen in the box, so starting a
    // session does not by itself change what the list shows.
    fillSessions();
}

void SessionLogWindow::cmdExport_Click()
{
    // A note still being typed is saved first, so that the export contains it.
    saveNote();
    const QList<LogEntry> selected = selectedEntries();
    // Selected entries take precedence; without a selection the export covers all that the filters
    // choose, including rows the list has not fetched.
    const QList<LogEntry> entries = selected.isEmpty() ? shownEntries() : selected;
    if (entries.isEmpty()) {
        Messages::inform(this, QStringLiteral("There are no entries to export."));
        return;
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const SaveFileRequest request{.title = QStringLiteral("Export Session Log"),
                                  .proposedPath = desktop + QStringLiteral("/wyrmhold-log-") +
                                                  QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".md"),
                                  .filter = kMarkdownFilter + QStringLiteral(";;") + kCsvFilter + QStringLiteral(";;") +
                                            kJsonFilter,
                                  .suffix = QStringLiteral("md")};
    QString filter;
    const QString path = PrintDialogs::saveFileName(this, request, &filter);
    if (path.isEmpty())
        return;
    // The format follows the filter chosen in the dialog and not the ending of the file name.
    // Anything other than the CSV or JSON filter gives Markdown.
    const QByteArray bytes = filter == kCsvFilter    ? LogText::csv(entries)
                             : filter == kJsonFilter ? LogText::json(entries)
                                                     : LogText::markdown(entries);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). The checks
    // run from left to right, so a failed open or a short write never reaches commit(), and a file
    // already there under that name keeps its contents.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Messages::inform(this, QStringLiteral("The log could not be exported to %1: %2.")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

// The entries are gathered before the question is asked, and the ids come from that list, so what
// is deleted is what the question counted, even if the log changes while it is open.
void SessionLogWindow::cmdDelete_Click()
{
    const QList<LogEntry> entries = selectedEntries();
    if (entries.isEmpty())
        return;
    const QString question =
        entries.size() == 1
            ? QStringLiteral("Delete the selected entry from the session log?")
            : QStringLiteral("Delete the %1 selected entries from the session log?").arg(entries.size());
    if (!Messages::confirm(this, question, QStringLiteral("Delete Entries")))
        return;
    QList<qint64> ids;
    for (const LogEntry& entry : entries)
        ids << entry.id;
    // Forgotten before the store changes, so that the saveNote() in refresh() does not write a
    // note for an entry just deleted. It also makes refresh() fill the detail and note anew from
    // whatever row is then current.
    m_noteId = 0;
    const LogResult result = m_store->remove(ids);
    if (!result.ok())
        Messages::inform(this, QStringLiteral("The entries could not be deleted: %1.").arg(result.error));
    refresh();
}

// Empties the whole log whatever the filters show, which is why the question speaks of every
// entry.
void SessionLogWindow::cmdClear_Click()
{
    if (!Messages::confirm(this, QStringLiteral("Remove every entry from the session log?"),
                           QStringLiteral("Clear Log")))
        return;
    // As in cmdDelete_Click(), the note field must not be saved to an entry that is about to go.
    m_noteId = 0;
    const LogResult result = m_store->clear();
    if (!result.ok())
        Messages::inform(this, QStringLiteral("The log could not be cleared: %1.").arg(result.error));
    refresh();
}
