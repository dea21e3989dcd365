// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/GameSession.h"
#include "log/LogEntry.h"

#include <QByteArray>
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
/// next call that finds the file writable, and what still waits when the
/// program ends is kept in a side file beside the log until a later run has
/// written it. A damaged file is moved aside, a new log begun and what can
/// still be read of the damaged one copied into it; a file written by a newer
/// version is neither changed nor written to.
class LogStore
{
public:
    /// The schema version this program writes.
    static constexpr int kSchemaVersion = 4;
    /// How long finish() waits for another copy of the program to let go of the file.
    static constexpr int kFinishWaitMs = 2000;

    /// The log file in the user's data folder (XDG_DATA_HOME honoured).
    static QString defaultPath();

    explicit LogStore(const QString& path = defaultPath());
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    QString path() const { return m_path; }
    /// The Qt SQL connection the store uses, open once open() succeeded.
    QString connectionName() const { return m_connection; }

    /// Opens the file (making its folder), brings its schema up to date and
    /// takes in the entries an earlier run left waiting in the side file.
    /// Called by every other function while the file is not open.
    LogResult open();
    bool isOpen() const { return m_open; }
    /// Closes the file; the next call opens it again.
    void close();
    /// The path the last damaged file was kept under, or empty.
    QString movedAside() const { return m_movedAside; }
    /// True once open() made or found the trigram text index (an SQLite with FTS5's trigram tokenizer).
    bool hasTextIndex() const { return m_textIndex; }

    /// Whether this SQLite offers the trigram text index; by default it tries
    /// to make one in a temporary table. Tests stand in an answer for an
    /// SQLite without it. Takes effect at the next open.
    using TextIndexCheck = std::function<bool(QSqlDatabase& db)>;
    void setTextIndexCheck(TextIndexCheck check) { m_textIndexCheck = std::move(check); }

    /// Records `entry` (its time set to now if unset, its session to the
    /// current one) and sets its id. On failure the entry is kept pending
    /// under a provisional id below zero, which addPath accepts until and
    /// after the entry is written.
    LogResult append(LogEntry& entry);
    /// Writes the pending entries, those of an earlier run first; fails as append does.
    LogResult flush();
    /// How many entries wait to be written, an earlier run's included.
    qsizetype pendingCount() const { return m_carried.size() + m_pending.size(); }
    /// Why they wait: the error of the last attempt to write them.
    QString pendingReason() const { return pendingCount() > 0 ? m_pendingReason : QString(); }

    /// At the program's end: tries once more to write what waits, waiting up
    /// to `waitMs` for the file, then saves whatever still waits to the side
    /// file, atomically, and closes the store. Fails only when entries could
    /// be neither written nor saved.
    LogResult finish(int waitMs = kFinishWaitMs);
    /// The side file beside the log where entries wait from one run to the
    /// next: a JSON array as the export writes it, oldest first.
    QString waitingFile() const;
    bool hasWaitingFile() const;

    /// Called once a damaged file was kept aside and a new log begun, so that
    /// the caller can copy what is left (salvage()) and say so.
    void setKeptAsideHook(std::function<void()> hook) { m_keptAside = std::move(hook); }
    /// True while entries of a damaged file remain to be looked at by salvage().
    bool salvaging() const { return m_salvage.active; }
    /// Copies the entries that can still be read among the next `rows` ids of
    /// the damaged file into the log, under their old ids, skipping what
    /// cannot be read. Fails when the log could not be written; the same
    /// entries are tried again by the next call.
    LogResult salvage(int rows = 500);
    /// How many entries of the last damaged file were copied into the log.
    qint64 salvaged() const { return m_salvage.saved; }

    /// Adds `path` to the "paths" of the entry's data, once.
    LogResult addPath(qint64 id, const QString& path);
    /// Sets the note of entry `id`, without blanks at its ends.
    LogResult setNote(qint64 id, const QString& note);
    LogResult remove(const QList<qint64>& ids);
    LogResult clear();

    /// Starts a game session named `name`; entries go into it from now on.
    LogResult startSession(const QString& name);
    /// The session the next entry goes into; empty until one is named or the
    /// next entry names it by its date.
    QString currentSession() const { return m_game.name(); }
    /// Every session's name, newest first.
    QList<QString> sessions(LogResult* result = nullptr);

    /// Up to `limit` entries matching `filter` with ids below `beforeId`
    /// (0: from the newest), newest first.
    QList<LogEntry> entries(const LogFilter& filter, qint64 beforeId = 0, int limit = 200, LogResult* result = nullptr);
    /// Up to `limit` entries matching `filter` with ids above `afterId` and
    /// below `beforeId` (0: no upper bound), newest first.
    QList<LogEntry> entriesBetween(const LogFilter& filter, qint64 afterId, qint64 beforeId, int limit,
                                   LogResult* result = nullptr);
    /// The entries with the given ids, newest first.
    QList<LogEntry> entriesById(const QList<qint64>& ids, LogResult* result = nullptr);
    /// Calls `visit` with the tool and the data text of every entry matching
    /// `filter`, in no set order; what statistics of the entries shown read.
    LogResult payloads(const LogFilter& filter,
                       const std::function<void(const QString& tool, const QString& data)>& visit);
    /// How many entries match `filter`.
    qint64 count(const LogFilter& filter, LogResult* result = nullptr);

    /// The stored documents of `kind`, by name.
    QList<StoredDocument> documents(const QString& kind, LogResult* result = nullptr);
    /// Saves `documents` and removes the documents `removed`, all in one
    /// transaction or nothing. A document whose revision is above 0 must still
    /// be at that revision in the file (no other copy of the program changed
    /// it since it was read), or nothing is saved. Sets each saved document's
    /// new revision.
    LogResult saveDocuments(QList<StoredDocument>& documents, const QStringList& removed = {});
    /// Sets the state of document `id`, whatever its revision.
    LogResult setDocumentState(const QString& id, const QString& state);

private:
    struct Salvage
    {
        QString from;     // the damaged file
        qint64 next = 1;  // the next id to look for
        qint64 last = 0;  // the largest id the damaged file gave
        qint64 saved = 0; // entries copied so far
        bool active = false;
    };

    LogResult openOnce();
    QSqlError migrate(QSqlDatabase& db, int from);
    QSqlError ensureTextIndex(QSqlDatabase& db);
    LogResult writeEntry(LogEntry& entry);
    LogResult writeEntryOnce(LogEntry& entry);
    LogResult writeCarried();
    LogResult failed(const QString& what, const QSqlError& error);
    /// Runs `steps` in one write transaction of the open file: committed when
    /// they return no error, rolled back otherwise.
    LogResult inTransaction(const std::function<QSqlError(QSqlDatabase&)>& steps);
    LogResult ensureOpen();
    QSqlError loadSession(QSqlDatabase& db);
    void assignSession(LogEntry& entry);
    void notePending(const LogResult& result);

    /// After an error that says the file is damaged: checks it, and keeps a
    /// damaged file aside and begins a new log. True when the call that met
    /// the error may try again.
    bool checkDamage();
    /// Moves the closed, damaged file aside; `lastId` is its largest id, 0 when unknown.
    bool keepAside(qint64 lastId);
    void loadWaitingFile();
    void dropWaitingFile();
    QString salvageConnection() const;
    void stopSalvage();
    /// Copies every document that can be read from the damaged file `from` into the log.
    void salvageDocuments(const QString& from);

    QString m_path;
    QString m_connection;
    QString m_movedAside;
    bool m_open = false;
    bool m_newer = false;
    bool m_textIndex = false;
    TextIndexCheck m_textIndexCheck;
    int m_busyTimeoutMs;

    QList<LogEntry> m_pending;
    qint64 m_nextProvisional = -1;
    QHash<qint64, qint64> m_written; // provisional id -> id in the file
    QString m_pendingReason;
    // Entries an earlier run left in the side file, and the side file's hash
    // as read, which the log records with them so that they are written once.
    QList<LogEntry> m_carried;
    QByteArray m_carriedHash;

    // Set when an error said the file is damaged; the next call checks it.
    bool m_suspect = false;
    bool m_indexRebuilt = false;
    // Set by openOnce when the file it opened is damaged, with its largest id.
    bool m_damagedAtOpen = false;
    qint64 m_damagedLastId = 0;
    int m_damages = 0;
    qint64 m_reserveIds = 0;
    Salvage m_salvage;
    std::function<void()> m_keptAside;

    GameSession m_game;
    bool m_sessionLoaded = false;
};
