// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OwnWindow.h"
#include "log/LogEntry.h"
#include "logview/LogStatisticsTab.h"

#include <QList>

class AniPushButton;
class LogModel;
class LogStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTabWidget;
class StatisticsView;

/// The Session Log window: a roll line for dice notation on top, the log's entries newest first, filtered by tool,
/// game session and text as it is typed, the chosen entry's detail and note,
/// the commands that start a session, export, delete and clear, and on a tab
/// of its own the statistics of every entry the filters select.
class SessionLogWindow : public OwnWindow
{
    Q_OBJECT

public:
    explicit SessionLogWindow(LogStore* store, QWidget* parent = nullptr);

    /// Opens the window over `from` on the program's log (or brings the open
    /// one forward): modal when a modal window is up, so that it takes input.
    static void showOver(QWidget* from);
    /// The window open on the program's log; nullptr when there is none.
    static SessionLogWindow* current();

    /// Reads the log again (after a new entry or a change), keeping the filter,
    /// the selection, the chosen entry and the rows fetched.
    void refresh();

    /// The selected entries, newest first.
    QList<LogEntry> selectedEntries() const;

    /// The statistics of the entries shown, on the window's Statistics tab.
    StatisticsView* statistics() const { return m_stats->view(); }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter();
    /// Lists the sessions again; true when the one chosen is gone, and "All sessions" chosen instead.
    bool fillSessions();
    void updateWaiting();
    void showCurrent();
    void saveNote();
    void updateCount();
    void statisticsOutOfDate();
    void pageChanged();

    void cmdRoll_Click();
    bool stepHistory(int step);
    void cmdNewSession_Click();
    void cmdExport_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void copySelected();
    QList<LogEntry> shownEntries();

    LogStore* m_store;
    QLineEdit* m_formula;
    QLabel* m_rolled;
    QStringList m_history; // the expressions rolled here, oldest first
    qsizetype m_historyAt = 0;
    LogModel* m_model;
    QLineEdit* m_search;
    QComboBox* m_tool;
    QComboBox* m_session;
    QComboBox* m_span;
    QTableView* m_table;
    QPlainTextEdit* m_detail;
    QLineEdit* m_note;
    QCheckBox* m_keep;
    QLabel* m_count;
    QLabel* m_waiting = nullptr;
    QTabWidget* m_tabs;
    LogStatisticsTab* m_stats;
    AniPushButton* m_delete = nullptr;
    qint64 m_noteId = 0;
};
