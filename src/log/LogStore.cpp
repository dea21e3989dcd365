// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogStore.h"

#include "log/LogText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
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

// How long a write waits for another copy of the program to finish its own
// (a write takes well under a millisecond); the roll is never held longer.
constexpr int kBusyTimeoutMs = 100;

// The driver gives SQLite's code as text, and it may be an extended code that holds the primary
// one in its low byte: 267 & 0xff is 11, which is kSqliteCorrupt. Text that is no number gives 0,
// which matches none of the codes compared here.
int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

// This test decides between two kinds of failure. A true answer sets off the damage path
// (keepAside() or a rebuild of the text index); anything else, such as a busy file, is reported
// and leaves the file where it is.
bool isCorrupt(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

// The result must not be empty, because LogResult::ok() reads an empty error as success. That is
// why there is a last fallback after the database's own text and Qt's combined text.
QString errorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

// Qt registers connections by name for the whole process, and adding one under a name in use
// replaces the earlier one. The counter gives each store its own name; salvageConnection() and
// salvageDocuments() derive theirs from it by adding a suffix.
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

// Version 2 brought the text index, which is made apart from the steps
// (textIndex below): an SQLite without it keeps a log all the same.
const QStringList kVersion2 = {};

// Version 3: the searched text (summary, detail and note) case-folded as Qt
// folds it, for searches too short for the text index; filled by migrate().
const QStringList kVersion3 = {
    QStringLiteral("ALTER TABLE entries ADD COLUMN folded TEXT NOT NULL DEFAULT ''"),
};

// Version 4: the game master's own work kept beside the log (StoredDocument).
const QStringList kVersion4 = {
    QStringLiteral("CREATE TABLE documents (id TEXT PRIMARY KEY, kind TEXT NOT NULL, name TEXT NOT NULL, "
                   "body TEXT NOT NULL, state TEXT NOT NULL DEFAULT '', revision INTEGER NOT NULL DEFAULT 1, "
                   "changed INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX documents_kind ON documents (kind, name)"),
};

const QString kDocumentColumns = QStringLiteral("id, kind, name, body, state, revision");

// The positions are those of kDocumentColumns, so a column added or moved there must be changed
// here as well.
StoredDocument readDocument(const QSqlQuery& query)
{
    return {.id = query.value(0).toString(),
            .kind = query.value(1).toString(),
            .name = query.value(2).toString(),
            .body = query.value(3).toString(),
            .state = query.value(4).toString(),
            .revision = query.value(5).toLongLong()};
}

// A trigram full-text index over summary, detail and note, so a search finds
// any piece of text of three or more characters without reading every entry;
// kept by the triggers. Its table first, then the triggers.
const QString kTextIndexTable =
    QStringLiteral("CREATE VIRTUAL TABLE entries_text USING fts5(summary, detail, note, content='entries', "
                   "content_rowid='id', tokenize='trigram')");
const QString kTextIndexInsert = QStringLiteral("CREATE TRIGGER entries_text_insert AFTER INSERT ON entries BEGIN "
                                                "INSERT INTO entries_text (rowid, summary, detail, note) "
                                                "VALUES (new.id, new.summary, new.detail, new.note); END");
// The index keeps no copy of the text, as its content is the entries table. FTS5's 'delete'
// command therefore has to be given the old values exactly as they were indexed, or stale tokens
// would stay behind and match searches.
const QString kTextIndexDelete = QStringLiteral("CREATE TRIGGER entries_text_delete AFTER DELETE ON entries BEGIN "
                                                "INSERT INTO entries_text (entries_text, rowid, summary, detail, note) "
                                                "VALUES ('delete', old.id, old.summary, old.detail, old.note); END");
// An update is a removal of the old text followed by an insertion of the new. It fires for any
// change to a row, so addPath() passes through it too, although the indexed columns stay the same
// there.
const QString kTextIndexUpdate = QStringLiteral("CREATE TRIGGER entries_text_update AFTER UPDATE ON entries BEGIN "
                                                "INSERT INTO entries_text (entries_text, rowid, summary, detail, note) "
                                                "VALUES ('delete', old.id, old.summary, old.detail, old.note); "
                                                "INSERT INTO entries_text (rowid, summary, detail, note) "
                                                "VALUES (new.id, new.summary, new.detail, new.note); END");
// The order matters: ensureTextIndex() pairs each name with the CREATE statement at the same
// position in its own list.
const QStringList kTextIndexTriggers = {QStringLiteral("entries_text_insert"), QStringLiteral("entries_text_delete"),
                                        QStringLiteral("entries_text_update")};

// The text the short searches read: every character folded as QString folds
// case, so that "É" finds "é" as "E" finds "e".
QString folded(const QString& summary, const QString& detail, const QString& note)
{
    // The line feeds keep the three parts apart: a summary ending in "a" before a detail starting
    // with "b" is not found by "ab". insertEntry(), setNote() and migrate() all build the column
    // here, so a change to the form needs a new migration for the rows already stored.
    return (summary + QLatin1Char('\n') + detail + QLatin1Char('\n') + note).toCaseFolded();
}

// Whether this SQLite offers FTS5 with its trigram tokenizer (SQLite 3.34 and
// later): the question is answered by a table in the connection's temporary
// database, which never touches the log file.
bool trigramAvailable(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE VIRTUAL TABLE temp.wyrmhold_probe USING fts5(x, tokenize='trigram')")))
        return false;
    // Dropped so that another probe on the same connection does not fail on a name already in use
    // and report the tokenizer as missing.
    query.exec(QStringLiteral("DROP TABLE temp.wyrmhold_probe"));
    return true;
}

// A null text would be stored as NULL; the columns hold empty texts instead.
QString notNull(const QString& text)
{
    // The DEFAULT in the schema would not help, since it applies to a column left out of the
    // INSERT and not to one bound to NULL. A NULL would then break the NOT NULL rule and the whole
    // write would fail.
    return text.isNull() ? QStringLiteral("") : text;
}

// Builds a "contains" pattern in which the user's own % and _ stand for themselves. The backslash
// is doubled first; done later, it would double the ones just added for % and _. "50%" becomes
// "%50\%%". The query has to name the backslash in its ESCAPE clause, as condition() does.
QString likePattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Wraps the text as one FTS5 string, so that words such as AND or signs such as * are searched for
// and not read as operators. Quotes inside are doubled: 5" gun becomes "5"" gun".
QString phrase(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The positions are those of kColumns, which the SELECT must use in that order.
LogEntry readEntry(const QSqlQuery& query)
{
    LogEntry entry;
    entry.id = query.value(0).toLongLong();
    entry.time = QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC);
    entry.tool = query.value(2).toString();
    entry.summary = query.value(3).toString();
    // The reverse of the join in insertEntry(). An empty text splits into one empty line, so an
    // entry stored with an empty detail list is read back with a list of one empty string.
    entry.detail = query.value(4).toString().split(QLatin1Char('\n'));
    entry.note = query.value(5).toString();
    entry.session = query.value(6).toString();
    entry.data = query.value(7).toString();
    return entry;
}

const QString kColumns = QStringLiteral("id, at, tool, summary, detail, note, session, data");

// Inserts `entry` under `id` (0: the next free id); the id it got, or 0 with `error` set.
qint64 insertEntry(QSqlDatabase& db, const LogEntry& entry, qint64 id, QSqlError* error)
{
    // The id to use is the parameter; entry.id is not read, since it may hold a provisional
    // number. The caller supplies the transaction and looks at `error` to learn of a failure.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO entries (id, at, tool, summary, detail, note, session, data, folded) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString detail = entry.detail.join(QLatin1Char('\n'));
    const QString note = entry.note.trimmed();
    // A NULL id makes SQLite choose. With AUTOINCREMENT that is one more than the largest id the
    // table has had, even if that entry was deleted, so ids are not reused and ordering by id is
    // the order of writing.
    query.addBindValue(id > 0 ? QVariant(id) : QVariant(QMetaType::fromType<qint64>()));
    query.addBindValue(entry.time.toMSecsSinceEpoch());
    query.addBindValue(notNull(entry.tool));
    query.addBindValue(notNull(entry.summary));
    query.addBindValue(notNull(detail));
    query.addBindValue(notNull(note));
    query.addBindValue(notNull(entry.session));
    query.addBindValue(entry.data.isEmpty() ? QStringLiteral("{}") : entry.data);
    // Uses the joined detail and the trimmed note, the same texts bound to their columns, so that
    // a short search and the text index look through the same words.
    query.addBindValue(folded(entry.summary, detail, note));
    if (!query.exec()) {
        *error = query.lastError();
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

// An entry's data with `path` added to its "paths", once.
QString withPath(const QString& data, const QString& path)
{
    // The other values in the object are carried over. A missing "paths" starts as an empty list,
    // and a path already there is not added again, so saving twice to the same file leaves one
    // mention. The comparison is by exact text: two spellings of one path count as two.
    QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    QJsonArray paths = object.value(kLogPathsKey).toArray();
    if (!paths.contains(path))
        paths.append(path);
    object.insert(kLogPathsKey, paths);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The largest id the entries of a file have had, read as far as the file can
// still be read; 0 when it cannot.
qint64 largestId(QSqlDatabase& db)
{
    // The two sources cover for each other. With entries 1 to 40 of which 38 to 40 were deleted,
    // sqlite_sequence still says 40 while max(id) says 37, and 40 is returned. If one query fails
    // on a damaged page, the other may still answer.
    qint64 largest = 0;
    QSqlQuery query(db);
    for (const QString& sql : {QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'entries'"),
                               QStringLiteral("SELECT max(id) FROM entries")}) {
        if (query.exec(sql) && query.next())
            largest = std::max(largest, query.value(0).toLongLong());
    }
    return largest;
}

// A name beside `path` for a file kept aside, not yet taken.
QString asideName(const QString& path, const QString& kind)
{
    // The time is in UTC and goes down to the second. A second name asked for within the same
    // second ends in "-2", the next in "-3".
    const QString base = path + QLatin1Char('.') + kind + QLatin1Char('-') +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int k = 2; QFileInfo::exists(name); ++k)
        name = base + QLatin1Char('-') + QString::number(k);
    return name;
}

// Hexadecimal digits are plain Latin-1, so writeCarried() can keep the hash as text in the meta
// table and compare it with this form later.
QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A file over the size limit counts as not read, just like one that cannot be opened. `ok` is what
// separates those cases from a file that is there but empty, since both give empty bytes.
QByteArray fileBytes(const QString& path, bool* ok = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly) && file.size() <= LogText::kMaxJsonBytes;
    if (ok)
        *ok = opened;
    return opened ? file.readAll() : QByteArray();
}
} // namespace

QString LogStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/session-log.sqlite");
}

// Does not touch the file; it is opened by the first call that needs it. The busy timeout is a
// member because finish() changes it for its last write.
LogStore::LogStore(const QString& path)
    : m_path(path), m_connection(nextConnectionName()), m_textIndexCheck(trigramAvailable),
      m_busyTimeoutMs(kBusyTimeoutMs)
{
}

LogStore::~LogStore()
{
    close();
}

void LogStore::close()
{
    // Also closes the connection to a damaged file being salvaged. m_salvage keeps its position,
    // and salvage() makes the connection again when next called. Entries waiting in memory are
    // left alone.
    for (const QString& name : {m_connection, salvageConnection()}) {
        if (QSqlDatabase::contains(name)) {
            {
                // The inner scope ends the handle's life before removeDatabase(), which needs
                // every handle to that connection gone. The false argument stops database() from
                // opening a closed connection just to close it.
                QSqlDatabase db = QSqlDatabase::database(name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
    m_open = false;
}

// Sits beside the log and takes its base name: "session-log.sqlite" gives
// "session-log.pending.json".
QString LogStore::waitingFile() const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pending.json"));
}

bool LogStore::hasWaitingFile() const
{
    return QFileInfo::exists(waitingFile());
}

// Opens the file, replaces it if damaged, and then brings back what belongs in it. The order
// counts: the old ids are reserved before anything can insert an entry, or a new roll could take
// an id that salvage() needs. Entries from the waiting file are just read here; flush() writes
// them.
LogResult LogStore::open()
{
    if (m_open)
        return {};
    // Nothing in this file sets m_newer back, so once a newer log has been met, later calls get
    // this answer without opening it again.
    if (m_newer)
        return LogResult::failure(QStringLiteral("%1 was written by a newer version of Wyrmhold and is left as it is")
                                      .arg(QDir::toNativeSeparators(m_path)));
    LogResult result = openOnce();
    // A damaged file (or one that is no database) is kept aside, never
    // deleted, and a new log begun in its place.
    if (!result.ok() && m_damagedAtOpen) {
        // A file is moved aside at most once per call. If the new log cannot be opened either,
        // that second error goes to the caller as it is.
        m_damagedAtOpen = false;
        if (keepAside(m_damagedLastId))
            result = openOnce();
        else
            result = LogResult::failure(
                QStringLiteral("%1 is damaged and could not be moved aside").arg(QDir::toNativeSeparators(m_path)));
    }
    if (!result.ok())
        return result;
    if (m_reserveIds > 0) {
        // The ids of the damaged file stay free for its entries, which are
        // copied into the new log under them and so keep their order.
        const qint64 reserve = m_reserveIds;
        // Cleared before the transaction, because inTransaction() goes through ensureOpen(), which
        // can lead back into open(); the same ids are then not reserved a second time.
        m_reserveIds = 0;
        inTransaction([reserve](QSqlDatabase& db) {
            QSqlQuery query(db);
            // SQLite adds the row for a table to sqlite_sequence at its first insert, so in a new
            // log the UPDATE finds no row and the INSERT below makes it. With 40 as the last
            // damaged id, the next roll gets 41 and ids 1 to 40 stay free.
            query.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = 'entries'"));
            query.addBindValue(reserve);
            if (!query.exec())
                return query.lastError();
            if (query.numRowsAffected() > 0)
                return QSqlError();
            query.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('entries', ?)"));
            query.addBindValue(reserve);
            return query.exec() ? QSqlError() : query.lastError();
        });
    }
    loadWaitingFile();
    // Told once per damaged file.
    if (m_damages > 0) {
        // The game master's own work first and whole, before any entry.
        salvageDocuments(m_movedAside);
        // The documents are already back when the callback runs, so a listener that reads them
        // from the store finds those that could be saved. The count is cleared first, which keeps
        // a callback that reopens the store from being told again.
        m_damages = 0;
        if (m_keptAside)
            m_keptAside();
    }
    return result;
}

LogResult LogStore::openOnce()
{
    // Clears away a connection left by an earlier try: a damaged file is deliberately left open,
    // and the connection name can be registered just once.
    close();
    m_damagedAtOpen = false;
    m_damagedLastId = 0;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return LogResult::failure(
            QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(info.absolutePath())));
    if (info.exists() && !info.isFile())
        return LogResult::failure(QStringLiteral("%1 is not a file").arg(QDir::toNativeSeparators(m_path)));

    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!db.open()) {
            const QString text = errorText(db.lastError());
            // Both failure paths here drop their handles before close(), for the same reason as
            // the scope inside close() itself.
            db = QSqlDatabase();
            close();
            return LogResult::failure(text);
        }
        QSqlQuery query(db);
        int version = 0;
        // SQLite opens files lazily, so this is where a file that is no database shows itself. A
        // file just created answers 0, which sends it through all the steps of migrate().
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
            error = query.lastError();
        } else {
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
            if (version < kSchemaVersion)
                error = migrate(db, version);
        }
        // Each stage runs if the one before it went well. Their errors meet in one variable, so
        // damage found while migrating, indexing or loading the session is treated alike.
        if (!error.isValid())
            error = ensureTextIndex(db);
        if (!error.isValid())
            error = loadSession(db);
        if (error.isValid() && isCorrupt(error)) {
            // Left open for open() to move aside.
            m_damagedAtOpen = true;
            // Read while the connection is still up and can see the journal. open() hands the
            // number to keepAside(), where it becomes both the end of the salvage and the range of
            // ids to reserve.
            m_damagedLastId = largestId(db);
        }
    }
    if (error.isValid()) {
        if (!m_damagedAtOpen)
            close();
        return LogResult::failure(errorText(error));
    }
    m_open = true;
    return {};
}

// Runs all the missing steps in a single transaction, so that a failure leaves the file at the
// version it had.
QSqlError LogStore::migrate(QSqlDatabase& db, int from)
{
    // The index is the version a file is at: a new file (0) runs all four lists, a file at version
    // 2 runs steps[2] and steps[3]. Raising kSchemaVersion therefore needs one more list here,
    // even an empty one.
    const QList<QStringList> steps = {kVersion1, kVersion2, kVersion3, kVersion4};
    QSqlQuery query(db);
    // BEGIN IMMEDIATE: a second copy starting at the same moment waits, then
    // finds the schema made.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return query.lastError();
    const auto rollBack = [&db](const QSqlError& error) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return error;
    };
    // Read again now that the write lock is held, as another copy may have migrated the file after
    // the caller read its number. If so, there is nothing to do, and the rollback with an empty
    // error ends the transaction and reports success.
    query.exec(QStringLiteral("PRAGMA user_version"));
    if (query.next())
        from = query.value(0).toInt();
    if (from >= kSchemaVersion)
        return rollBack(QSqlError());
    for (int version = from; version < kSchemaVersion; ++version) {
        for (const QString& statement : steps[version]) {
            if (!query.exec(statement))
                return rollBack(query.lastError());
        }
        // Done here and not in an SQL statement because SQLite's own lower() folds ASCII letters
        // alone, while the searches compare with what QString folds.
        if (version + 1 == 3) {
            // The folded copy of the text of every entry so far, a few at a time.
            QSqlQuery update(db);
            update.prepare(QStringLiteral("UPDATE entries SET folded = ? WHERE id = ?"));
            qint64 after = 0;
            for (;;) {
                // Each batch starts after the last id of the one before. 1200 entries take batches
                // of 500, 500 and 200, and a fourth, empty one ends the loop. Gaps between ids do
                // no harm.
                query.prepare(
                    QStringLiteral("SELECT id, summary, detail, note FROM entries WHERE id > ? ORDER BY id LIMIT 500"));
                query.addBindValue(after);
                if (!query.exec())
                    return rollBack(query.lastError());
                // The batch is copied out first, so the SELECT has run to its end before the same
                // rows are updated, and no more than 500 texts are held at once.
                QList<std::pair<qint64, QString>> rows;
                while (query.next())
                    rows.append(
                        {query.value(0).toLongLong(),
                         folded(query.value(1).toString(), query.value(2).toString(), query.value(3).toString())});
                if (query.lastError().isValid())
                    return rollBack(query.lastError());
                if (rows.isEmpty())
                    break;
                for (const auto& [id, text] : rows) {
                    update.addBindValue(text);
                    update.addBindValue(id);
                    if (!update.exec())
                        return rollBack(update.lastError());
                }
                after = rows.constLast().first;
            }
        }
    }
    // The version number is part of the transaction. A crash leaves either the old tables with the
    // old number or the new ones with the new.
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)) ||
        !query.exec(QStringLiteral("COMMIT")))
        return rollBack(query.lastError());
    return {};
}

// Sets m_textIndex, by which condition(), clear() and checkDamage() decide whether to use the
// index. Failures other than damage come back as no error, because the log must open without an
// index too; searches then read the folded column.
QSqlError LogStore::ensureTextIndex(QSqlDatabase& db)
{
    m_textIndex = false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'entries_text' OR "
                                   "(type = 'trigger' AND tbl_name = 'entries')")))
        return query.lastError();
    bool table = false;
    QStringList triggers;
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (name == QLatin1String("entries_text"))
            table = true;
        else if (kTextIndexTriggers.contains(name))
            triggers << name;
    }
    // The check is a replaceable member; an empty one counts as an SQLite without the tokenizer.
    const bool available = m_textIndexCheck && m_textIndexCheck(db);
    if (!available) {
        // Writes must not reach an index this SQLite cannot keep; a run with
        // an SQLite that can builds it again from the entries.
        if (triggers.isEmpty() || !query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return {};
        // Just the triggers go; the table stays, out of date from now on. Their absence is the
        // sign a later run reads: with fewer than three found, it takes the path below that
        // rebuilds.
        for (const QString& trigger : triggers) {
            if (!query.exec(QStringLiteral("DROP TRIGGER ") + trigger)) {
                const QSqlError error = query.lastError();
                query.exec(QStringLiteral("ROLLBACK"));
                return isCorrupt(error) ? error : QSqlError();
            }
        }
        query.exec(QStringLiteral("COMMIT"));
        return {};
    }
    // With the table and all three triggers present, no write can have gone past the index, so the
    // cost of a rebuild at each start is spared.
    if (table && triggers.size() == kTextIndexTriggers.size()) {
        m_textIndex = true;
        return {};
    }
    // The index is made, or made whole again, from the entries.
    QStringList steps;
    if (!table)
        steps << kTextIndexTable;
    const QStringList made = {kTextIndexInsert, kTextIndexDelete, kTextIndexUpdate};
    for (qsizetype k = 0; k < kTextIndexTriggers.size(); ++k)
        if (!triggers.contains(kTextIndexTriggers.at(k)))
            steps << made.at(k);
    // Needed even if just one trigger was missing: entries written, changed or deleted meanwhile
    // did not reach the index. The command fills it from the entries table, and it comes last so
    // that the table is there.
    steps << QStringLiteral("INSERT INTO entries_text (entries_text) VALUES ('rebuild')");
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return isCorrupt(query.lastError()) ? query.lastError() : QSqlError();
    for (const QString& step : steps) {
        if (!query.exec(step)) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK"));
            // Without the index the log still works; a later open tries again.
            return isCorrupt(error) ? error : QSqlError();
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return isCorrupt(error) ? error : QSqlError();
    }
    // Set after the commit. Until then a rollback could still take away the table that a search
    // would name.
    m_textIndex = true;
    return {};
}

// Finds out which session the log was in and when its last entry was made. The queries run at each
// open, and so also reveal damage, but the answers are taken over once per run.
QSqlError LogStore::loadSession(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT key, value FROM meta WHERE key IN ('session', 'session_named')")))
        return query.lastError();
    QString session;
    bool named = false;
    while (query.next()) {
        // A new log has neither row, which leaves an empty name and "not named".
        if (query.value(0).toString() == QLatin1String("session"))
            session = query.value(1).toString();
        else
            named = query.value(1).toString() == QLatin1String("1");
    }
    // The last entry is the one written last, whatever the clock said when it was.
    if (!query.exec(QStringLiteral("SELECT at FROM entries ORDER BY id DESC LIMIT 1")))
        return query.lastError();
    QDateTime last;
    if (query.next())
        last = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
    if (query.lastError().isValid())
        return query.lastError();
    // A later open in the same run, such as after a damaged file was replaced, must not put the
    // nearly empty new log's session in place of the one in play.
    if (!m_sessionLoaded) {
        m_sessionLoaded = true;
        // A session named in this run before the file opened stands, and so
        // does the time of an entry this run made meanwhile.
        const bool keepName = m_game.named() || session.isEmpty();
        // Name and named flag travel together, from this run or from the file. If the user named a
        // session before the file opened, that pair stays; if not, and the file holds "A", then
        // "A" and its flag are taken. With an empty name in the file, this run's pair stays as
        // well.
        m_game.restore(keepName ? m_game.name() : session, keepName ? m_game.named() : named,
                       m_game.lastEntry().isValid() ? m_game.lastEntry() : last);
    }
    return {};
}

LogResult LogStore::ensureOpen()
{
    // The check comes first because it may move the file aside and leave the store closed; open()
    // is then tried on the next line. Public calls that read or write go through here, so
    // suspicion raised by one is settled at the start of the next.
    if (m_suspect)
        checkDamage();
    return m_open ? LogResult{} : open();
}

LogResult LogStore::failed(const QString& what, const QSqlError& error)
{
    // Damaged: the next call checks the file (a write at once, and tries again).
    if (isCorrupt(error))
        m_suspect = true;
    return LogResult::failure(what.isEmpty() ? errorText(error) : what + QStringLiteral(": ") + errorText(error));
}

// Settles a suspicion raised by failed(). True means something was repaired or replaced and the
// failed write is worth another try; false means a second try would meet the same state.
bool LogStore::checkDamage()
{
    // Cleared before anything else: open() below can reach ensureOpen() again, which would
    // otherwise come straight back here.
    m_suspect = false;
    if (!m_open)
        return false;
    qint64 lastId = 0;
    {
        // The scope ends the handle and its query before keepAside() closes the connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery query(db);
        bool damaged = false;
        // A sound file answers with the single row "ok"; any other first row names a problem. If
        // the check itself cannot run, just a damage code counts against the file, so a busy or
        // locked one is not moved aside.
        if (query.exec(QStringLiteral("PRAGMA quick_check")))
            damaged = query.next() && query.value(0).toString() != QLatin1String("ok");
        else
            damaged = isCorrupt(query.lastError());
        if (!damaged) {
            // The tables are sound, so the damage is in the text index, which is
            // built again from them, once a run.
            if (!m_textIndex || m_indexRebuilt)
                return false;
            // Set before the rebuild, so one that fails is not tried again at each later error.
            m_indexRebuilt = true;
            return query.exec(QStringLiteral("INSERT INTO entries_text (entries_text) VALUES ('rebuild')"));
        }
        lastId = largestId(db);
    }
    return keepAside(lastId) && open().ok();
}

bool LogStore::keepAside(qint64 lastId)
{
    // Moved while still open: closing the file first would end its journal
    // (-wal) and shared index (-shm), which go aside with it as they were.
    const QString aside = asideName(m_path, QStringLiteral("damaged"));
    // A file that is gone or cannot be renamed gives false. The connection is closed all the same,
    // but no salvage is set up and no ids are reserved.
    const bool moved = QFileInfo::exists(m_path) && QFile::rename(m_path, aside);
    if (moved) {
        // SQLite finds a journal by the database's name plus the suffix, so both must be renamed
        // to match. Entries committed but still in the -wal can then be read from the file kept
        // aside, and the new log does not meet a foreign journal.
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFile::exists(m_path + suffix))
                QFile::rename(m_path + suffix, aside + suffix);
    }
    close();
    if (!moved)
        return false;
    m_movedAside = aside;
    // Salvage walks the ids from 1 to lastId. With 0, nothing is known to be readable and it stays
    // inactive. The fields set next are picked up by the following open().
    m_salvage = {.from = aside, .next = 1, .last = lastId, .saved = 0, .active = lastId > 0};
    m_reserveIds = lastId;
    ++m_damages;
    return true;
}

// Runs `steps` as one unit: an invalid QSqlError from it means success and leads to COMMIT, a
// valid one undoes everything. Since the steps can be rolled back after they have run, callers
// copy results into their own state once this has returned ok.
LogResult LogStore::inTransaction(const std::function<QSqlError(QSqlDatabase&)>& steps)
{
    if (const LogResult opened = ensureOpen(); !opened.ok())
        return opened;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery begin(db);
    // Taking the write lock at the start puts the wait for another copy here, under the busy
    // timeout. A plain BEGIN would take it at the first write, where a read made earlier in the
    // transaction could already be out of date.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(QString(), begin.lastError());
    QSqlError error = steps(db);
    if (!error.isValid()) {
        QSqlQuery commit(db);
        if (commit.exec(QStringLiteral("COMMIT")))
            return {};
        error = commit.lastError();
    }
    // Also reached when COMMIT fails, which can leave the transaction open and would make the next
    // BEGIN fail.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return failed(QString(), error);
}

void LogStore::assignSession(LogEntry& entry)
{
    // The time is set first because place() chooses the session by it. This runs before the entry
    // is written or queued, so one that waits keeps the time and session of its roll.
    if (!entry.time.isValid())
        entry.time = QDateTime::currentDateTimeUtc();
    if (entry.session.isEmpty())
        entry.session = m_game.place(entry.time);
}

// While anything waits, the reason last met is kept for display; a success clears it once the
// queue is empty.
void LogStore::notePending(const LogResult& result)
{
    if (!result.ok())
        m_pendingReason = result.error;
    else if (pendingCount() == 0)
        m_pendingReason.clear();
}

// An error here does not mean the entry is lost: it waits in memory, and a later append(), flush()
// or finish() tries again. The caller's entry comes back with its stored id, or with a provisional
// one while it waits.
LogResult LogStore::append(LogEntry& entry)
{
    // The file holds the session a previous run left going.
    if (!m_open && !m_newer)
        open();
    assignSession(entry);
    // Older entries first, so the log keeps the order of the rolls.
    LogResult result = flush();
    // Skipped if older entries could not be written; this one would otherwise get a smaller id
    // than they will and stand before them.
    if (result.ok())
        result = writeEntry(entry);
    if (!result.ok()) {
        // Provisional ids count downwards, which keeps them apart from stored ones. addPath()
        // tells the two by the sign.
        entry.id = m_nextProvisional--;
        m_pending.append(entry);
    }
    notePending(result);
    return result;
}

// Writes what waits, oldest first: entries an earlier run left in the waiting file, then this
// run's. It stops at the first failure, and what was written by then stays written.
LogResult LogStore::flush()
{
    if (pendingCount() == 0)
        return {};
    LogResult result = ensureOpen();
    if (result.ok())
        result = writeCarried();
    while (result.ok() && !m_pending.isEmpty()) {
        LogEntry& entry = m_pending.first();
        const qint64 provisional = entry.id;
        result = writeEntry(entry);
        if (!result.ok()) {
            entry.id = provisional;
            break;
        }
        // A window may still hold the provisional id. If the entry known as -3 was stored as 57,
        // this lets addPath(-3, ...) reach row 57. Removing entries one at a time keeps a later
        // failure from writing them twice.
        m_written.insert(provisional, entry.id);
        m_pending.removeFirst();
    }
    notePending(result);
    return result;
}

// Tries twice at most: m_suspect is set by damage alone, and checkDamage() clears it.
LogResult LogStore::writeEntry(LogEntry& entry)
{
    LogResult result = writeEntryOnce(entry);
    // The entry that met a damaged file goes into the new log.
    if (!result.ok() && m_suspect && checkDamage())
        result = writeEntryOnce(entry);
    return result;
}

LogResult LogStore::writeEntryOnce(LogEntry& entry)
{
    qint64 id = 0;
    const LogResult result = inTransaction([&](QSqlDatabase& db) {
        QSqlError error;
        id = insertEntry(db, entry, 0, &error);
        if (error.isValid())
            return error;
        // The session is saved in the same transaction as the entry, so the next run finds the
        // session of the last entry stored. The flag is "1" just when that session is the current
        // one and was named by the user; an entry from another session stores "0".
        QSqlQuery meta(db);
        meta.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('session', ?), "
                                    "('session_named', ?)"));
        meta.addBindValue(notNull(entry.session));
        meta.addBindValue(entry.session == m_game.name() && m_game.named() ? QStringLiteral("1") : QStringLiteral("0"));
        return meta.exec() ? QSqlError() : meta.lastError();
    });
    // Set after the commit, so an entry whose write was rolled back keeps the id it had.
    if (result.ok())
        entry.id = id;
    return result;
}

LogResult LogStore::writeCarried()
{
    if (m_carried.isEmpty())
        return {};
    const auto write = [this] {
        return inTransaction([this](QSqlDatabase& db) {
            QSqlQuery query(db);
            // The side file's hash goes into the log with its entries: a second
            // copy of the program that read the same file writes them no more.
            if (!query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'carried'")))
                return query.lastError();
            // Equal hashes mean these entries are in the log already. That counts as success, so
            // the code below still removes the file and empties the list.
            if (query.next() && query.value(0).toString().toLatin1() == m_carriedHash)
                return QSqlError();
            for (const LogEntry& entry : std::as_const(m_carried)) {
                QSqlError error;
                // The 0 gives them new ids; those they had in the waiting file are not used.
                insertEntry(db, entry, 0, &error);
                if (error.isValid())
                    return error;
            }
            query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('carried', ?)"));
            query.addBindValue(QString::fromLatin1(m_carriedHash));
            return query.exec() ? QSqlError() : query.lastError();
        });
    };
    LogResult result = write();
    if (!result.ok() && m_suspect && checkDamage())
        result = write();
    if (!result.ok())
        return result;
    // Removed after the commit. If the program ends in between, the next run reads the file again,
    // finds its hash in meta and adds nothing twice.
    dropWaitingFile();
    m_carried.clear();
    return {};
}

void LogStore::loadWaitingFile()
{
    // Entries read earlier but not yet written must stay matched to their hash, so the file is not
    // read again over them.
    if (!m_carried.isEmpty() || !hasWaitingFile())
        return;
    const QString path = waitingFile();
    QLockFile lock(path + QStringLiteral(".lock"));
    // Held by a copy of the program that is saving its own: read at the next open.
    if (!lock.tryLock(kBusyTimeoutMs))
        return;
    QByteArray bytes;
    {
        // The scope closes the file before it is renamed or removed below, which Windows refuses
        // for an open file.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // A larger file is left unread, and readJson() below is given empty bytes.
        if (file.size() <= LogText::kMaxJsonBytes)
            bytes = file.readAll();
    }
    const std::optional<QList<LogEntry>> entries = LogText::readJson(bytes);
    if (!entries) {
        // Kept for the user to look at, never deleted.
        QFile::rename(path, asideName(path, QStringLiteral("unreadable")));
        return;
    }
    if (entries->isEmpty()) {
        QFile::remove(path);
        return;
    }
    // The file stays on disk until writeCarried() has stored its entries, so a crash before that
    // loses none of them. The hash of the very bytes read is what later identifies it.
    m_carried = *entries;
    m_carriedHash = hashOf(bytes);
}

// Compares against m_carriedHash, so callers must not clear that first. A file already gone is
// simply left at that.
void LogStore::dropWaitingFile()
{
    const QString path = waitingFile();
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(kFinishWaitMs);
    // Only the file whose entries were written: one saved since by another copy stays.
    bool read = false;
    const QByteArray bytes = fileBytes(path, &read);
    if (read && hashOf(bytes) == m_carriedHash)
        QFile::remove(path);
}

// The last chance to keep waiting entries: a patient try at the log, then the waiting file. The
// store is closed at the end whatever the outcome, and an error means entries were saved in
// neither place.
LogResult LogStore::finish(int waitMs)
{
    if (pendingCount() > 0 && !m_newer) {
        m_busyTimeoutMs = waitMs;
        if (m_open)
            QSqlQuery(QSqlDatabase::database(m_connection, false))
                .exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs));
        flush();
        m_busyTimeoutMs = kBusyTimeoutMs;
    }
    LogResult result;
    if (pendingCount() > 0) {
        const QString path = waitingFile();
        QLockFile lock(path + QStringLiteral(".lock"));
        // Saved all the same when the lock is not had: better twice than lost.
        lock.tryLock(waitMs);
        QList<LogEntry> waiting;
        // What another copy of the program left there stays, before ours.
        bool read = false;
        const QByteArray bytes = fileBytes(path, &read);
        // A file with the known hash holds the same entries as m_carried, which are added below;
        // reading it in as well would save them twice.
        if (read && hashOf(bytes) != m_carriedHash) {
            if (const std::optional<QList<LogEntry>> earlier = LogText::readJson(bytes))
                waiting += *earlier;
            else
                QFile::rename(path, asideName(path, QStringLiteral("unreadable")));
        }
        waiting += m_carried;
        waiting += m_pending;
        const QByteArray json = LogText::jsonInOrder(waiting);
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a full disk or
        // a crash leaves the earlier waiting file whole. The lists are emptied just after that has
        // worked.
        QSaveFile file(path);
        if (QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
            file.write(json) == json.size() && file.commit()) {
            m_carried.clear();
            m_carriedHash.clear();
            m_pending.clear();
        } else {
            result = LogResult::failure(QStringLiteral("%1 entries could not be saved to %2: %3")
                                            .arg(pendingCount())
                                            .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
    }
    close();
    return result;
}

// Copies one batch of entries from the damaged file into the new log and returns, so a caller can
// spread the work over many short calls. It has nothing more to do once m_salvage.active is false.
LogResult LogStore::salvage(int rows)
{
    if (!m_salvage.active)
        return {};
    const QString name = salvageConnection();
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_salvage.from);
        // Read only: the damaged file stays as it was found.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A file that cannot be opened at all ends the salvage without an error, as later calls
        // would fare no better.
        if (!db.open()) {
            db = QSqlDatabase();
            stopSalvage();
            return {};
        }
    }
    const qint64 first = m_salvage.next;
    // The batch is a range of ids, not a number of entries. With rows 200 and last 450, the calls
    // take 1 to 200, 201 to 400 and 401 to 450. A `rows` below 1 counts as 1, so each successful
    // call moves on.
    const qint64 last = std::min(m_salvage.last, first + std::max(rows, 1) - 1);
    QList<LogEntry> found;
    {
        // The scope ends the query before stopSalvage() may remove its connection.
        QSqlQuery query(QSqlDatabase::database(name, false));
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM entries WHERE id BETWEEN ? AND ?"));
        query.addBindValue(first);
        query.addBindValue(last);
        bool whole = query.exec();
        while (whole && query.next())
            found << readEntry(query);
        if (!whole || query.lastError().isValid()) {
            // A damaged page among them: each entry on its own, skipping what cannot be read.
            found.clear();
            query.prepare(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM entries WHERE id = ?"));
            for (qint64 id = first; id <= last; ++id) {
                query.addBindValue(id);
                if (query.exec() && query.next())
                    found << readEntry(query);
            }
        }
    }
    qint64 saved = 0;
    const LogResult result = inTransaction([&](QSqlDatabase& db) {
        saved = 0;
        for (const LogEntry& entry : std::as_const(found)) {
            QSqlError error;
            // Entries keep their old ids, for which open() reserved the range. An id already taken
            // is passed over and the batch goes on, since SQLite undoes just the failed statement
            // and not the transaction.
            if (insertEntry(db, entry, entry.id, &error) > 0)
                ++saved;
            else if (!error.isValid() || primaryCode(error) != 19) // SQLITE_CONSTRAINT: the id is taken
                return error;
        }
        return QSqlError();
    });
    // The position has not moved yet, so the next call reads and writes the same batch again.
    if (!result.ok())
        return result;
    m_salvage.saved += saved;
    // Moves past the whole range even if few or none of its entries were found, so deleted or
    // unreadable ids cannot hold the salvage up.
    m_salvage.next = last + 1;
    if (m_salvage.next > m_salvage.last)
        stopSalvage();
    return {};
}

QString LogStore::salvageConnection() const
{
    return m_connection + QStringLiteral("-salvage");
}

// May be called at any time, as clear() does, with or without a connection. Neither the damaged
// file nor the entries already copied are touched.
void LogStore::stopSalvage()
{
    m_salvage.active = false;
    const QString name = salvageConnection();
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

LogResult LogStore::addPath(qint64 id, const QString& path)
{
    // A waiting entry is changed in memory and is written later with the path in it. If it has
    // been stored meanwhile, m_written gives its real id; an unknown one gives 0, which matches no
    // row and ends in the error below.
    if (id < 0) {
        for (LogEntry& entry : m_pending) {
            if (entry.id == id) {
                entry.data = withPath(entry.data, path);
                return {};
            }
        }
        id = m_written.value(id);
    }
    // Reading and writing back happen under one write lock, so two copies of the program adding
    // paths to the same entry do not overwrite each other's.
    return inTransaction([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT data FROM entries WHERE id = ?"));
        query.addBindValue(id);
        if (!query.exec())
            return query.lastError();
        // An error made by hand: its type makes it valid, so the transaction is rolled back, and
        // without a native code it is not taken for damage.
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
    const QString trimmed = note.trimmed();
    return inTransaction([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT summary, detail FROM entries WHERE id = ?"));
        query.addBindValue(id);
        if (!query.exec())
            return query.lastError();
        // An entry deleted meanwhile counts as success, unlike in addPath().
        if (!query.next())
            return QSqlError();
        // The folded column covers all three texts, so summary and detail are read back to build
        // it anew with the new note. The text index is brought up to date by its update trigger.
        const QString text = folded(query.value(0).toString(), query.value(1).toString(), trimmed);
        query.prepare(QStringLiteral("UPDATE entries SET note = ?, folded = ? WHERE id = ?"));
        query.addBindValue(notNull(trimmed));
        query.addBindValue(text);
        query.addBindValue(id);
        return query.exec() ? QSqlError() : query.lastError();
    });
}

// All or none are deleted. An id that is not in the log removes nothing and is no error.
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
    // The delete trigger is dropped first, because after 'delete-all' it would remove each entry
    // from an index that no longer holds it. It is made again in the same transaction, so a
    // failure brings it back too. The && chain stops at the first failure, which leaves that
    // statement's error in the query.
    const LogResult result = inTransaction([this](QSqlDatabase& db) {
        QSqlQuery query(db);
        // Emptying the text index at once is far quicker than a delete per entry.
        const bool ok = (!m_textIndex || (query.exec(QStringLiteral("DROP TRIGGER entries_text_delete")) &&
                                          query.exec(QStringLiteral("INSERT INTO entries_text (entries_text) "
                                                                    "VALUES ('delete-all')")))) &&
                        query.exec(QStringLiteral("DELETE FROM entries")) &&
                        (!m_textIndex || query.exec(kTextIndexDelete));
        return ok ? QSqlError() : query.lastError();
    });
    if (result.ok()) {
        // What waited, from this run or an earlier one, and what a damaged file
        // still held were the log's too.
        m_pending.clear();
        // The file goes before the list is emptied, as the list is the sign that there is a file
        // to drop.
        if (!m_carried.isEmpty())
            dropWaitingFile();
        m_carried.clear();
        stopSalvage();
        notePending(result);
    }
    return result;
}

LogResult LogStore::startSession(const QString& name)
{
    // Set in memory before the file is tried. If that fails, the new session still holds for this
    // run, and writeEntryOnce() stores it with the next entry.
    m_game.start(name);
    if (const LogResult opened = ensureOpen(); !opened.ok())
        return opened;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('session', ?), "
                                 "('session_named', ?)"));
    query.addBindValue(notNull(m_game.name()));
    query.addBindValue(m_game.named() ? QStringLiteral("1") : QStringLiteral("0"));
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
        // The session with the newest entry comes first, judged by id and not by the clock.
        if (query.exec(QStringLiteral("SELECT session FROM entries GROUP BY session ORDER BY max(id) DESC"))) {
            while (query.next())
                names << query.value(0).toString();
        } else {
            status = failed(QString(), query.lastError());
        }
    }
    // A session just started has no entries yet and would be missing, so it is put at the front.
    // This also runs after a failure, and the list may then hold that one name.
    const QString current = m_game.name();
    if (!current.isEmpty() && !names.contains(current))
        names.prepend(current);
    if (result)
        *result = status;
    return names;
}

namespace {
// The WHERE clause for `filter` and the values it binds, in order.
struct Condition
{
    // Either empty or beginning with " WHERE ", so it can be appended to a statement as it is.
    QString sql;
    QVariantList values;
};

// Each test adds its placeholder and its value together, because callers bind by position. Ids of
// 0 set no limit, and both id bounds are exclusive. A caller's own placeholders must come after
// this clause, like LIMIT in entriesBetween().
Condition condition(const LogFilter& filter, bool textIndex, qint64 afterId = 0, qint64 beforeId = 0)
{
    QStringList parts;
    QVariantList values;
    if (afterId > 0) {
        parts << QStringLiteral("id > ?");
        values << afterId;
    }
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
        // The trigram index answers pieces of three characters or more (counted
        // as characters, not as UTF-16 units); shorter ones, and every search
        // where there is no index, read the folded text entry by entry.
        if (textIndex && text.toUcs4().size() >= 3) {
            parts << QStringLiteral("id IN (SELECT rowid FROM entries_text WHERE entries_text MATCH ?)");
            values << phrase(text);
        } else {
            // The text is folded here to match the column, whereas the trigram index ignores case
            // by itself and is given the text as typed.
            parts << QStringLiteral("folded LIKE ? ESCAPE '\\'");
            values << likePattern(text.toCaseFolded());
        }
    }
    return {parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")), values};
}
} // namespace

QList<LogEntry> LogStore::entries(const LogFilter& filter, qint64 beforeId, int limit, LogResult* result)
{
    return entriesBetween(filter, 0, beforeId, limit, result);
}

// Gives the newest entries first, so a limit cuts off the oldest. To page backwards, pass the last
// id received as the next `beforeId`; entries added meanwhile do not shift the pages. If reading
// stops halfway, the entries read so far are returned along with the error.
QList<LogEntry> LogStore::entriesBetween(const LogFilter& filter, qint64 afterId, qint64 beforeId, int limit,
                                         LogResult* result)
{
    QList<LogEntry> found;
    LogResult status = ensureOpen();
    if (status.ok()) {
        const Condition where = condition(filter, m_textIndex, afterId, beforeId);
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
            if (query.lastError().isValid())
                status = failed(QString(), query.lastError());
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
        // One prepared statement is run again for each id. Ids not found are left out, and one
        // given twice is returned twice.
        for (const qint64 id : ids) {
            query.addBindValue(id);
            if (!query.exec()) {
                status = failed(QString(), query.lastError());
                break;
            }
            if (query.next())
                found << readEntry(query);
        }
        // The sort puts the result newest first, as in entriesBetween(), whatever the order of
        // `ids`.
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
    const Condition where = condition(filter, m_textIndex);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT tool, data FROM entries") + where.sql);
    for (const QVariant& value : where.values)
        query.addBindValue(value);
    if (!query.exec())
        return failed(QString(), query.lastError());
    // Rows are handed over one by one and not collected, so a long log needs little memory. The
    // query is still running during `visit`, and after an error the visitor has already seen the
    // rows before it. No order is promised.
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
        const Condition where = condition(filter, m_textIndex);
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("SELECT count(*) FROM entries") + where.sql);
        for (const QVariant& value : where.values)
            query.addBindValue(value);
        // A failure also returns 0, so a caller that must tell it from an empty log has to pass
        // `result`.
        if (query.exec() && query.next())
            total = query.value(0).toLongLong();
        else
            status = failed(QString(), query.lastError());
    }
    if (result)
        *result = status;
    return total;
}

QList<StoredDocument> LogStore::documents(const QString& kind, LogResult* result)
{
    QList<StoredDocument> found;
    LogResult status = ensureOpen();
    if (status.ok()) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT ") + kDocumentColumns +
                      QStringLiteral(" FROM documents WHERE kind = ? ORDER BY name, id"));
        query.addBindValue(kind);
        if (query.exec()) {
            while (query.next())
                found << readDocument(query);
        }
        // Covers both a query that did not start and one that broke off. Unlike in
        // entriesBetween(), what was read is thrown away, so a caller does not take part of the
        // list for the whole.
        if (query.lastError().isValid()) {
            found.clear();
            status = failed(QString(), query.lastError());
        }
    }
    if (result)
        *result = status;
    return found;
}

// Saves and deletes in one transaction, so a conflict over one document leaves them all as they
// were.
LogResult LogStore::saveDocuments(QList<StoredDocument>& documents, const QStringList& removed)
{
    QList<qint64> revisions;
    const LogResult result = inTransaction([&](QSqlDatabase& db) {
        revisions.clear();
        QSqlQuery query(db);
        for (const StoredDocument& document : std::as_const(documents)) {
            query.prepare(QStringLiteral("SELECT revision FROM documents WHERE id = ?"));
            query.addBindValue(document.id);
            if (!query.exec())
                return query.lastError();
            const bool stored = query.next();
            const qint64 revision = stored ? query.value(0).toLongLong() : 0;
            // A document read at revision 4 and saved elsewhere since is now at 5, and 5 != 4
            // stops the save; a deleted one counts as 0 and stops it too. A document with revision
            // 0 skips the test and is inserted, or replaces the one stored under its id.
            if (document.revision > 0 && revision != document.revision) {
                const QString conflict =
                    stored ? QStringLiteral("\"%1\" was changed in another copy of Wyrmhold since it was read")
                           : QStringLiteral("\"%1\" was deleted in another copy of Wyrmhold since it was read");
                // The message is passed as the database's text, which errorText() shows by itself.
                // With no native code, the conflict is not mistaken for damage.
                return QSqlError(QString(), conflict.arg(document.name), QSqlError::TransactionError);
            }
            if (stored) {
                query.prepare(QStringLiteral("UPDATE documents SET kind = ?, name = ?, body = ?, state = ?, "
                                             "revision = ?, changed = ? WHERE id = ?"));
            } else {
                query.prepare(QStringLiteral("INSERT INTO documents (kind, name, body, state, revision, changed, id) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            }
            // Both statements name their columns in the same order with the id last, so one run of
            // bindings serves either.
            query.addBindValue(document.kind);
            query.addBindValue(notNull(document.name));
            query.addBindValue(notNull(document.body));
            query.addBindValue(notNull(document.state));
            query.addBindValue(revision + 1);
            query.addBindValue(QDateTime::currentMSecsSinceEpoch());
            query.addBindValue(document.id);
            if (!query.exec())
                return query.lastError();
            revisions << revision + 1;
        }
        query.prepare(QStringLiteral("DELETE FROM documents WHERE id = ?"));
        for (const QString& id : removed) {
            query.addBindValue(id);
            if (!query.exec())
                return query.lastError();
        }
        return QSqlError();
    });
    // The caller's copies get their new revisions after the commit. Raised earlier, they would
    // meet a false conflict at the next try after a rollback.
    if (result.ok()) {
        for (qsizetype i = 0; i < documents.size(); ++i)
            documents[i].revision = revisions.at(i);
    }
    return result;
}

// Leaves the revision alone, so a document read before this still passes the check in
// saveDocuments(). An id that is not stored changes nothing and is no error.
LogResult LogStore::setDocumentState(const QString& id, const QString& state)
{
    return inTransaction([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE documents SET state = ? WHERE id = ?"));
        query.addBindValue(notNull(state));
        query.addBindValue(id);
        return query.exec() ? QSqlError() : query.lastError();
    });
}

// Copies all readable documents at one go, while entries come back in batches through salvage().
// open() calls this with the store already marked open, so the save at the end does not lead back
// into opening.
void LogStore::salvageDocuments(const QString& from)
{
    if (from.isEmpty())
        return;
    const QString name = m_connection + QStringLiteral("-documents");
    QList<StoredDocument> found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(from);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            bool whole = query.exec(QStringLiteral("SELECT ") + kDocumentColumns + QStringLiteral(" FROM documents"));
            while (whole && query.next())
                found << readDocument(query);
            if (!whole || query.lastError().isValid()) {
                // A damaged page among them: each document on its own, skipping what cannot be read.
                found.clear();
                QStringList ids;
                // Takes the ids from the primary key's own index, which holds them all, so the
                // list can be had even if pages of the table are damaged. Each document is then
                // looked up by id, and one bad page costs just the documents on it.
                if (query.exec(QStringLiteral("SELECT id FROM documents INDEXED BY sqlite_autoindex_documents_1"))) {
                    while (query.next())
                        ids << query.value(0).toString();
                }
                for (const QString& id : std::as_const(ids)) {
                    query.prepare(QStringLiteral("SELECT ") + kDocumentColumns +
                                  QStringLiteral(" FROM documents WHERE id = ?"));
                    query.addBindValue(id);
                    if (query.exec() && query.next())
                        found << readDocument(query);
                }
            }
        }
        // The query ended with its block; clearing the handle as well leaves the connection free
        // to be removed.
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(name);
    // The revisions belong to the old file. At 0 they skip the conflict check, which would
    // otherwise find each document missing from the new log and refuse them all.
    for (StoredDocument& document : found)
        document.revision = 0;
    if (!found.isEmpty())
        saveDocuments(found);
}
