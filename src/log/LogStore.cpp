// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {
// SQLite's primary result codes the store tells apart.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// A dated session goes on while entries follow each other within this time;
// a game night that runs past midnight stays one session.
constexpr qint64 kSessionGapSecs = 8 * 3600;

// How long a write waits for another copy of the program to finish its own
// (a write takes well under a millisecond); the roll is never held longer.
constexpr int kBusyTimeoutMs = 100;

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

bool isCorrupt(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

QString errorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("wyrmhold-log-%1").arg(++counter);
}

// The steps from each version to the next; step k brings a file from version k to k + 1.
const QStringList kVersion1 = {
    QStringLiteral("CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, at INTEGER NOT NULL, "
                   "tool TEXT NOT NULL, summary TEXT NOT NULL, detail TEXT NOT NULL, "
                   "note TEXT NOT NULL DEFAULT '', session TEXT NOT NULL, data TEXT NOT NULL DEFAULT '{}')"),
    QStringLiteral("CREATE INDEX entries_session ON entries (session, id)"),
    QStringLiteral("CREATE INDEX entries_tool ON entries (tool, id)"),
    QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
};

// Version 2: a trigram full-text index over summary, detail and note, so a
// search finds any piece of text of three or more characters without reading
// every entry.
const QStringList kVersion2 = {
    QStringLiteral("CREATE VIRTUAL TABLE entries_text USING fts5(summary, detail, note, content='entries', "
                   "content_rowid='id', tokenize='trigram')"),
    QStringLiteral("CREATE TRIGGER entries_text_insert AFTER INSERT ON entries BEGIN "
                   "INSERT INTO entries_text (rowid, summary, detail, note) "
                   "VALUES (new.id, new.summary, new.detail, new.note); END"),
    QStringLiteral("CREATE TRIGGER entries_text_delete AFTER DELETE ON entries BEGIN "
                   "INSERT INTO entries_text (entries_text, rowid, summary, detail, note) "
                   "VALUES ('delete', old.id, old.summary, old.detail, old.note); END"),
    QStringLiteral("CREATE TRIGGER entries_text_update AFTER UPDATE ON entries BEGIN "
                   "INSERT INTO entries_text (entries_text, rowid, summary, detail, note) "
                   "VALUES ('delete', old.id, old.summary, old.detail, old.note); "
                   "INSERT INTO entries_text (rowid, summary, detail, note) "
                   "VALUES (new.id, new.summary, new.detail, new.note); END"),
    QStringLiteral("INSERT INTO entries_text (entries_text) VALUES ('rebuild')"),
};

// A null text would be stored as NULL; the columns hold empty texts instead.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString likePattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString phrase(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

LogEntry readEntry(const QSqlQuery& query)
{
    LogEntry entry;
    entry.id = query.value(0).toLongLong();
    entry.time = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC);
    entry.tool = query.value(2).toString();
    entry.summary = query.value(3).toString();
    entry.detail = query.value(4).toString().split(QLatin1Char('\n'));
    entry.note = query.value(5).toString();
    entry.session = query.value(6).toString();
    entry.data = query.value(7).toString();
    return entry;
}

const QString kColumns = QStringLiteral("id, at, tool, summary, detail, note, session, data");
// An entry's data with `path` added to its "paths", once.
QString withPath(const QString& data, const QString& path)
{
    QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    QJsonArray paths = object.value(kLogPathsKey).toArray();
    if (!paths.contains(path))
        paths.append(path);
    object.insert(kLogPathsKey, paths);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

QString LogStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/session-log.sqlite");
}

LogStore::LogStore(const QString& path) : m_path(path), m_connection(nextConnectionName()) {}

LogStore::~LogStore()
{
    close();
}

void LogStore::close()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
}

LogResult LogStore::open()
{
    if (m_open)
        return {};
    if (m_newer)
        return LogResult::failure(QStringLiteral("%1 was written by a newer version of Wyrmhold and is left as it is")
                                      .arg(QDir::toNativeSeparators(m_path)));
    const QString asideBefore = m_movedAside;
    m_movedAside.clear();
    LogResult result = openOnce();
    // A file that is not a database (or a damaged one) is kept aside, never
    // deleted, and a new log begun in its place.
    if (!result.ok() && !m_newer && !m_movedAside.isEmpty())
        result = openOnce();
    if (m_movedAside.isEmpty())
        m_movedAside = asideBefore;
    return result;
}

LogResult LogStore::openOnce()
{
    close();
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return LogResult::failure(
            QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(info.absolutePath())));
    if (info.exists() && !info.isFile())
        return LogResult::failure(QStringLiteral("%1 is not a file").arg(QDir::toNativeSeparators(m_path)));

    int version = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            const QString text = errorText(db.lastError());
            db = QSqlDatabase();
            close();
            return LogResult::failure(text);
        }
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
            const QSqlError error = query.lastError();
            query = QSqlQuery();
            db = QSqlDatabase();
            close();
            if (isCorrupt(error) && m_movedAside.isEmpty() && QFileInfo::exists(m_path)) {
                const QString aside = m_path + QStringLiteral(".damaged-") +
                                      QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
                if (!QFile::rename(m_path, aside))
                    return LogResult::failure(QStringLiteral("%1 is damaged and could not be moved aside")
                                                  .arg(QDir::toNativeSeparators(m_path)));
                for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
                    if (QFile::exists(m_path + suffix))
                        QFile::rename(m_path + suffix, aside + suffix);
                m_movedAside = aside;
            }
            return LogResult::failure(errorText(error));
        }
        version = query.value(0).toInt();
        if (version > kSchemaVersion) {
            m_newer = true;
            query = QSqlQuery();
            db = QSqlDatabase();
            close();
            return LogResult::failure(
                QStringLiteral("%1 was written by a newer version of Wyrmhold and is left as it is")
                    .arg(QDir::toNativeSeparators(m_path)));
        }
        // WAL lets a second copy of the program read while this one writes;
        // NORMAL syncing keeps every committed entry through a crash of the program.
        query.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // A small page cache: the program lives for a whole game night, and the
        // operating system keeps the file's pages at hand anyway.
        query.exec(QStringLiteral("PRAGMA cache_size = -64"));
        if (version < kSchemaVersion) {
            const LogResult migrated = migrate(db, version);
            if (!migrated.ok()) {
                query = QSqlQuery();
                db = QSqlDatabase();
                close();
                return migrated;
            }
        }
        query.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'entries_text'"));
        m_textIndex = query.next();
        loadSession(db);
    }
    m_open = true;
    return {};
}

LogResult LogStore::migrate(QSqlDatabase& db, int from)
{
    const QList<QStringList> steps = {kVersion1, kVersion2};
    QSqlQuery query(db);
    // BEGIN IMMEDIATE: a second copy starting at the same moment waits, then
    // finds the schema made.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return LogResult::failure(errorText(query.lastError()));
    query.exec(QStringLiteral("PRAGMA user_version"));
    if (query.next())
        from = query.value(0).toInt();
    for (int version = from; version < kSchemaVersion; ++version) {
        for (const QString& statement : steps[version]) {
            if (!query.exec(statement)) {
                const QString text = errorText(query.lastError());
                query.exec(QStringLiteral("ROLLBACK"));
                return LogResult::failure(text);
            }
        }
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)) ||
        !query.exec(QStringLiteral("COMMIT"))) {
        const QString text = errorText(query.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        return LogResult::failure(text);
    }
    return {};
}

void LogStore::loadSession(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT key, value FROM meta WHERE key IN ('session', 'session_named')"));
    if (query.exec()) {
        QString session;
        bool named = false;
        while (query.next()) {
            if (query.value(0).toString() == QLatin1String("session"))
                session = query.value(1).toString();
            else
                named = query.value(1).toString() == QLatin1String("1");
        }
        // A session named in this run before the file opened stands.
        if (m_session.isEmpty() || !m_sessionNamed) {
            if (!session.isEmpty() || m_session.isEmpty()) {
                m_session = session;
                m_sessionNamed = named;
            }
        }
    }
    if (query.exec(QStringLiteral("SELECT max(at) FROM entries")) && query.next() && !query.value(0).isNull()) {
        const QDateTime last = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
        if (!m_lastTime.isValid() || last > m_lastTime)
            m_lastTime = last;
    }
}

LogResult LogStore::ensureOpen()
{
    if (m_reopen) {
        m_reopen = false;
        close();
    }
    return m_open ? LogResult{} : open();
}

LogResult LogStore::failed(const QString& what, const QSqlError& error)
{
    // Damaged while open: the next call reopens it, which moves it aside and begins a new log.
    if (isCorrupt(error))
        m_reopen = true;
    return LogResult::failure(what.isEmpty() ? errorText(error) : what + QStringLiteral(": ") + errorText(error));
}

LogResult LogStore::inTransaction(const std::function<QSqlError(QSqlDatabase&)>& steps)
{
    if (const LogResult opened = ensureOpen(); !opened.ok())
        return opened;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(QString(), begin.lastError());
    QSqlError error = steps(db);
    if (!error.isValid()) {
        QSqlQuery commit(db);
        if (commit.exec(QStringLiteral("COMMIT")))
            return {};
        error = commit.lastError();
    }
    const LogResult result = failed(QString(), error);
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return result;
}

void LogStore::assignSession(LogEntry& entry)
{
    if (!entry.time.isValid())
        entry.time = QDateTime::currentDateTimeUtc();
    if (!entry.session.isEmpty())
        return;
    const bool gap = !m_lastTime.isValid() || m_lastTime.secsTo(entry.time) > kSessionGapSecs;
    if (m_session.isEmpty() || (!m_sessionNamed && gap)) {
        m_session = entry.time.toLocalTime().date().toString(Qt::ISODate);
        m_sessionNamed = false;
    }
    entry.session = m_session;
    if (!m_lastTime.isValid() || entry.time > m_lastTime)
        m_lastTime = entry.time;
}

LogResult LogStore::append(LogEntry& entry)
{
    // The file holds the session a previous run left going.
    if (!m_open && !m_newer)
        open();
    assignSession(entry);
    // Older entries first, so the log keeps the order of the rolls.
    LogResult result = flush();
    if (result.ok())
        result = writeEntry(entry);
    if (!result.ok()) {
        entry.id = m_nextProvisional--;
        m_pending.append(entry);
    }
    return result;
}

LogResult LogStore::flush()
{
    if (m_pending.isEmpty())
        return {};
    if (const LogResult opened = ensureOpen(); !opened.ok())
        return opened;
    while (!m_pending.isEmpty()) {
        LogEntry& entry = m_pending.first();
        const qint64 provisional = entry.id;
        if (const LogResult written = writeEntry(entry); !written.ok()) {
            entry.id = provisional;
            return written;
        }
        m_written.insert(provisional, entry.id);
        m_pending.removeFirst();
    }
    return {};
}

LogResult LogStore::writeEntry(LogEntry& entry)
{
    qint64 id = 0;
    const LogResult result = inTransaction([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO entries (at, tool, summary, detail, note, session, data) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        query.addBindValue(entry.time.toMSecsSinceEpoch());
        query.addBindValue(notNull(entry.tool));
        query.addBindValue(notNull(entry.summary));
        query.addBindValue(notNull(entry.detail.join(QLatin1Char('\n'))));
        query.addBindValue(notNull(entry.note));
        query.addBindValue(notNull(entry.session));
        query.addBindValue(entry.data.isEmpty() ? QStringLiteral("{}") : entry.data);
        if (!query.exec())
            return query.lastError();
        id = query.lastInsertId().toLongLong();
        QSqlQuery meta(db);
        meta.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('session', ?), "
                                    "('session_named', ?)"));
        meta.addBindValue(notNull(entry.session));
        meta.addBindValue(entry.session == m_session && m_sessionNamed ? QStringLiteral("1") : QStringLiteral("0"));
        return meta.exec() ? QSqlError() : meta.lastError();
    });
    if (result.ok())
        entry.id = id;
    return result;
}

LogResult LogStore::addPath(qint64 id, const QString& path)
{
    if (id < 0) {
        for (LogEntry& entry : m_pending) {
            if (entry.id == id) {
                entry.data = withPath(entry.data, path);
                return {};
            }
        }
        id = m_written.value(id);
    }
    return inTransaction([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT data FROM entries WHERE id = ?"));
        query.addBindValue(id);
        if (!query.exec())
            return query.lastError();
        if (!query.next())
            return QSqlError(QStringLiteral("the entry is no longer in the log"), QString(), QSqlError::UnknownError);
        const QString data = withPath(query.value(0).toString(), path);
        query.prepare(QStringLiteral("UPDATE entries SET data = ? WHERE id = ?"));
        query.addBindValue(data);
        query.addBindValue(id);
        return query.exec() ? QSqlError() : query.lastError();
    });
}

LogResult LogStore::setNote(qint64 id, const QString& note)
{
    if (const LogResult opened = ensureOpen(); !opened.ok())
        return opened;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE entries SET note = ? WHERE id = ?"));
    query.addBindValue(notNull(note));
    query.addBindValue(id);
    if (!query.exec())
        return failed(QString(), query.lastError());
    return {};
}

LogResult LogStore::remove(const QList<qint64>& ids)
{
    return inTransaction([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM entries WHERE id = ?"));
        for (const qint64 id : ids) {
            query.addBindValue(id);
            if (!query.exec())
                return query.lastError();
        }
        return QSqlError();
    });
}

LogResult LogStore::clear()
{
    m_pending.clear();
    return inTransaction([this](QSqlDatabase& db) {
        QSqlQuery query(db);
        // Emptying the text index at once is far quicker than a delete per entry.
        const bool ok = (!m_textIndex || (query.exec(QStringLiteral("DROP TRIGGER entries_text_delete")) &&
                                          query.exec(QStringLiteral("INSERT INTO entries_text (entries_text) "
                                                                    "VALUES ('delete-all')")))) &&
                        query.exec(QStringLiteral("DELETE FROM entries")) &&
                        (!m_textIndex || query.exec(kVersion2.at(2)));
        return ok ? QSqlError() : query.lastError();
    });
}

LogResult LogStore::startSession(const QString& name)
{
    m_session = name.trimmed();
    m_sessionNamed = !m_session.isEmpty();
    if (const LogResult opened = ensureOpen(); !opened.ok())
        return opened;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('session', ?), "
                                 "('session_named', ?)"));
    query.addBindValue(notNull(m_session));
    query.addBindValue(m_sessionNamed ? QStringLiteral("1") : QStringLiteral("0"));
    if (!query.exec())
        return failed(QString(), query.lastError());
    return {};
}

QList<QString> LogStore::sessions(LogResult* result)
{
    QList<QString> names;
    LogResult status = ensureOpen();
    if (status.ok()) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (query.exec(QStringLiteral("SELECT session FROM entries GROUP BY session ORDER BY max(id) DESC"))) {
            while (query.next())
                names << query.value(0).toString();
        } else {
            status = failed(QString(), query.lastError());
        }
    }
    if (!m_session.isEmpty() && !names.contains(m_session))
        names.prepend(m_session);
    if (result)
        *result = status;
    return names;
}

namespace {
// The WHERE clause for `filter` and the values it binds, in order.
struct Condition
{
    QString sql;
    QVariantList values;
};

Condition condition(const LogFilter& filter, bool textIndex, qint64 beforeId)
{
    QStringList parts;
    QVariantList values;
    if (beforeId > 0) {
        parts << QStringLiteral("id < ?");
        values << beforeId;
    }
    if (!filter.tool.isEmpty()) {
        parts << QStringLiteral("tool = ?");
        values << filter.tool;
    }
    if (!filter.session.isEmpty()) {
        parts << QStringLiteral("session = ?");
        values << filter.session;
    }
    if (filter.from.isValid()) {
        parts << QStringLiteral("at >= ?");
        values << filter.from.toMSecsSinceEpoch();
    }
    if (filter.to.isValid()) {
        parts << QStringLiteral("at < ?");
        values << filter.to.toMSecsSinceEpoch();
    }
    const QString text = filter.text.trimmed();
    if (!text.isEmpty()) {
        // The trigram index answers pieces of three characters or more; shorter
        // ones are looked for entry by entry.
        if (textIndex && text.size() >= 3) {
            parts << QStringLiteral("id IN (SELECT rowid FROM entries_text WHERE entries_text MATCH ?)");
            values << phrase(text);
        } else {
            parts << QStringLiteral("(summary LIKE ? ESCAPE '\\' OR detail LIKE ? ESCAPE '\\' OR note LIKE ? "
                                    "ESCAPE '\\')");
            const QString pattern = likePattern(text);
            values << pattern << pattern << pattern;
        }
    }
    return {parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")), values};
}
} // namespace

QList<LogEntry> LogStore::entries(const LogFilter& filter, qint64 beforeId, int limit, LogResult* result)
{
    QList<LogEntry> found;
    LogResult status = ensureOpen();
    if (status.ok()) {
        const Condition where = condition(filter, m_textIndex, beforeId);
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM entries") + where.sql +
                      QStringLiteral(" ORDER BY id DESC LIMIT ?"));
        for (const QVariant& value : where.values)
            query.addBindValue(value);
        query.addBindValue(limit);
        if (query.exec()) {
            while (query.next())
                found << readEntry(query);
        } else {
            status = failed(QString(), query.lastError());
        }
    }
    if (result)
        *result = status;
    return found;
}

QList<LogEntry> LogStore::entriesById(const QList<qint64>& ids, LogResult* result)
{
    QList<LogEntry> found;
    LogResult status = ensureOpen();
    if (status.ok()) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM entries WHERE id = ?"));
        for (const qint64 id : ids) {
            query.addBindValue(id);
            if (!query.exec()) {
                status = failed(QString(), query.lastError());
                break;
            }
            if (query.next())
                found << readEntry(query);
        }
        std::sort(found.begin(), found.end(), [](const LogEntry& a, const LogEntry& b) { return a.id > b.id; });
    }
    if (result)
        *result = status;
    return found;
}

LogResult LogStore::payloads(const LogFilter& filter,
                             const std::function<void(const QString& tool, const QString& data)>& visit)
{
    if (const LogResult opened = ensureOpen(); !opened.ok())
        return opened;
    const Condition where = condition(filter, m_textIndex, 0);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT tool, data FROM entries") + where.sql);
    for (const QVariant& value : where.values)
        query.addBindValue(value);
    if (!query.exec())
        return failed(QString(), query.lastError());
    while (query.next())
        visit(query.value(0).toString(), query.value(1).toString());
    if (query.lastError().isValid())
        return failed(QString(), query.lastError());
    return {};
}

qint64 LogStore::count(const LogFilter& filter, LogResult* result)
{
    qint64 total = 0;
    LogResult status = ensureOpen();
    if (status.ok()) {
        const Condition where = condition(filter, m_textIndex, 0);
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("SELECT count(*) FROM entries") + where.sql);
        for (const QVariant& value : where.values)
            query.addBindValue(value);
        if (query.exec() && query.next())
            total = query.value(0).toLongLong();
        else
            status = failed(QString(), query.lastError());
    }
    if (result)
        *result = status;
    return total;
}
