// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlError;

/// The session log: one SQLite file (WAL journal, one transaction per entry,
/// the schema versioned by PRAGMA user_version) that two copies of the
/// program may share. Failures come back as LogResult values; entries that
/// could not be written are kept in memory and written, oldest first, by the
/// next call that finds the file writable. A file that is not a database is
/// moved aside under a new name and a new log begun; a file written by a newer
/// version is neither changed nor written to.
class LogStore
{
public:
    /// The schema version this program writes.
    static constexpr int kSchemaVersion = 2;

    /// The log file in the user's data folder (XDG_DATA_HOME honoured).
    static QString defaultPath();

    explicit LogStore(const QString& path = defaultPath());
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    QString path() const { return m_path; }
    /// The Qt SQL connection the store uses, open once open() succeeded.
    QString connectionName() const { return m_connection; }

    /// Opens the file (making its folder) and brings its schema up to date.
    /// Called by every other function while the file is not open.
    LogResult open();
    bool isOpen() const { return m_open; }
    /// Closes the file; the next call opens it again.
    void close();
    /// The path a corrupt file was moved to by the last open, or empty.
    QString movedAside() const { return m_movedAside; }
    /// True once open() found the trigram text index (SQLite with FTS5).
    bool hasTextIndex() const { return m_textIndex; }

    /// Records `entry` (its time set to now if unset, its session to the
    /// current one) and sets its id. On failure the entry is kept pending
    /// under a provisional id below zero, which addPath accepts until and
    /// after the entry is written.
    LogResult append(LogEntry& entry);
    /// Writes the pending entries; fails as append does.
    LogResult flush();
    qsizetype pendingCount() const { return m_pending.size(); }

    /// Adds `path` to the "paths" of the entry's data, once.
    LogResult addPath(qint64 id, const QString& path);
    LogResult setNote(qint64 id, const QString& note);
    LogResult remove(const QList<qint64>& ids);
    LogResult clear();

    /// Starts a game session named `name`; entries go into it from now on.
    LogResult startSession(const QString& name);
    /// The session the next entry goes into; empty until one is named or the
    /// next entry names it by its date.
    QString currentSession() const { return m_session; }
    /// Every session's name, newest first.
    QList<QString> sessions(LogResult* result = nullptr);

    /// Up to `limit` entries matching `filter` with ids below `beforeId`
    /// (0: from the newest), newest first.
    QList<LogEntry> entries(const LogFilter& filter, qint64 beforeId = 0, int limit = 200, LogResult* result = nullptr);
    /// The entries with the given ids, newest first.
    QList<LogEntry> entriesById(const QList<qint64>& ids, LogResult* result = nullptr);
    /// Calls `visit` with the tool and the data text of every entry matching
    /// `filter`, in no set order; what statistics of the entries shown read.
    LogResult payloads(const LogFilter& filter,
                       const std::function<void(const QString& tool, const QString& data)>& visit);
    /// How many entries match `filter`.
    qint64 count(const LogFilter& filter, LogResult* result = nullptr);

private:
    LogResult openOnce();
    LogResult migrate(QSqlDatabase& db, int from);
    LogResult writeEntry(LogEntry& entry);
    LogResult failed(const QString& what, const QSqlError& error);
    /// Runs `steps` in one write transaction of the open file: committed when
    /// they return no error, rolled back otherwise.
    LogResult inTransaction(const std::function<QSqlError(QSqlDatabase&)>& steps);
    LogResult ensureOpen();
    void loadSession(QSqlDatabase& db);
    void assignSession(LogEntry& entry);

    QString m_path;
    QString m_connection;
    QString m_movedAside;
    bool m_open = false;
    bool m_newer = false;
    bool m_textIndex = false;
    bool m_reopen = false;
    QList<LogEntry> m_pending;
    qint64 m_nextProvisional = -1;
    QHash<qint64, qint64> m_written; // provisional id -> id in the file
    QString m_session;
    bool m_sessionNamed = false;
    QDateTime m_lastTime;
};
