// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogStore.h"

#include "DamagedPages.h"
#include "log/LogText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <ctime>

// Checks a store call succeeded, naming its error when not.
#define VERIFY_OK(call)                                                                                                \
    do {                                                                                                               \
        const LogResult result_ = (call);                                                                              \
        QVERIFY2(result_.ok(), qPrintable(result_.error));                                                             \
    } while (false)

namespace {
// Leaves id, time and session unset, since append() takes the entry by reference and fills them
// in. Tests that need a certain time or session set it before they append.
LogEntry entry(const QString& tool, const QString& summary, const QStringList& detail = {})
{
    return {.tool = tool, .summary = summary, .detail = detail, .data = QStringLiteral("{}")};
}

// A second connection of our own to the same file, as another program would hold it.
class OtherConnection
{
public:
    // Qt keeps connections in a registry by name, and adding a second one under the same name
    // replaces the first. The counter gives each object its own name, so several can be open at
    // once.
    explicit OtherConnection(const QString& path) : m_name(QStringLiteral("other-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~OtherConnection()
    {
        // The handle here is a temporary that is gone at the end of the statement.
        // removeDatabase() must find no handle or query still using the connection, which is why
        // the class keeps the name as its member and not a QSqlDatabase.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString& sql)
    {
        // The false argument fetches the connection without opening it again. The query is local,
        // so its statement ends with the call, while a transaction begun by BEGIN stays open on
        // the connection until a later exec() commits it.
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql);
    }
    // Gives the first column of the first row, or an invalid QVariant when the statement fails or
    // finds no row. Converted, that reads as 0 or an empty string.
    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }
    QVariantList values(const QString& sql)
    {
        QVariantList found;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (query.exec(sql))
            while (query.next())
                found << query.value(0);
        return found;
    }

private:
    QString m_name;
    static inline int s_count = 0;
};

// An unreadable file and an empty one both give an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList summariesOf(const QList<LogEntry>& entries)
{
    QStringList summaries;
    for (const LogEntry& e : entries)
        summaries << e.summary;
    return summaries;
}

// Another copy of the program in the middle of a write: it holds the file's
// write lock from start() until release() and `holdMs` more.
class LockHolder : public QThread
{
public:
    LockHolder(const QString& path, int holdMs) : m_path(path), m_holdMs(holdMs) {}
    // Hides QThread::start() so that the caller goes on only after run() has issued its BEGIN
    // EXCLUSIVE. Without the wait on m_locked, a test could append before the lock is taken and
    // find the file free.
    void start()
    {
        QThread::start();
        m_locked.acquire();
    }
    void release() { m_go.release(); }

protected:
    void run() override
    {
        const QString name = QStringLiteral("holder");
        {
            // Opened inside run() because a Qt SQL connection may be used only in the thread that
            // made it. The inner block ends the query and the handle before removeDatabase() is
            // called below.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            db.open();
            QSqlQuery query(db);
            query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            m_locked.release();
            // Holds the transaction open until the test calls release(), then for m_holdMs more.
            // The lock thus ends at a known moment after the test has moved on, without the test
            // having to act again.
            m_go.acquire();
            msleep(static_cast<unsigned long>(m_holdMs));
            query.exec(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_path;
    int m_holdMs;
    QSemaphore m_locked;
    QSemaphore m_go;
};
} // namespace

// Each test works on a database in a temporary folder of its own and drives LogStore through its
// public calls. Results are checked through the same store, through a second store on the same
// path, or through an OtherConnection that reads the SQLite file directly. Faults are made from
// outside: a held lock, a page limit, damaged bytes, a blocked folder or a killed process.
class TestLogStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void appendsAndReadsBack();
    void pagesNewestFirst();
    void filters_data();
    void filters();
    void spanStart_data();
    void spanStart();
    void notesPathsDeleteAndClear();
    void sessions();
    void wrongClockStartsANewSession();
    void textSearch_data();
    void textSearch();
    void textIndexOptional();
    void migratesFromFirstVersion();
    void refusesNewerFile_data();
    void refusesNewerFile();
    void folderCannotBeMade();
    void fullDatabaseKeepsEntriesPending();
    void lockedFileKeepsEntriesPending();
    void waitingEntriesKeptAcrossRuns();
    void finishWaitsForTheLock();
    void waitingFileWrittenOnce();
    void corruptFileMovedAside();
    void damagedPagesKeptAside_data();
    void damagedPagesKeptAside();
    void twoStoresShareTheFile();
    void secondCopyWritingCostsNoEntry();
    void killedWriterLeavesSoundFile();

private:
    // The log folder does not exist in a fresh temporary folder, so a store has to make it before
    // it can write. Tests that put a file there themselves call mkpath() first.
    QString path() const { return m_dir->filePath(QStringLiteral("log/session-log.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLogStore::init()
{
    // Qt Test calls init() before each test function and each data row, so no row sees the entries
    // of another. Assigning the new folder destroys the old QTemporaryDir, which removes its
    // files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLogStore::appendsAndReadsBack()
{
    LogStore store(path());
    LogEntry written = entry(QStringLiteral("dice"), QStringLiteral("3d6: 11"),
                             {QStringLiteral("Roll: 3d6"), QStringLiteral("Result 1: 11")});
    written.data = QStringLiteral("{\"dice\":3}");
    VERIFY_OK(store.append(written));
    // append() has written the id, the time and the session back into the caller's entry, which
    // the comparisons with the second store below rely on.
    QVERIFY(written.id > 0);
    QVERIFY(written.time.isValid());
    QVERIFY(!written.session.isEmpty());
    QCOMPARE(store.pendingCount(), 0);
    QVERIFY(store.hasTextIndex());

    // A second store on the same path, opened while the first is still open, shows that the entry
    // is in the file and not just in the first store's memory.
    LogStore reader(path());
    const QList<LogEntry> read = reader.entries({});
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].id, written.id);
    QCOMPARE(read[0].tool, written.tool);
    QCOMPARE(read[0].summary, written.summary);
    QCOMPARE(read[0].detail, written.detail);
    QCOMPARE(read[0].session, written.session);
    QCOMPARE(read[0].data, written.data);
    // QDateTime compares equal for the same instant whatever its time spec, so the instant and the
    // UTC spec are checked one by one.
    QCOMPARE(read[0].time.toMSecsSinceEpoch(), written.time.toMSecsSinceEpoch());
    QCOMPARE(read[0].time.timeSpec(), Qt::UTC);

    QSqlDatabase::database(store.connectionName(), false);
    OtherConnection other(path());
    // Write-ahead logging is recorded in the database file, so another connection sees the mode
    // the store chose.
    QCOMPARE(other.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(other.value(QStringLiteral("PRAGMA user_version")).toInt(), LogStore::kSchemaVersion);
}

void TestLogStore::pagesNewestFirst()
{
    LogStore store(path());
    for (int k = 0; k < 25; ++k) {
        LogEntry e = entry(QStringLiteral("morale"), QStringLiteral("check %1").arg(k));
        VERIFY_OK(store.append(e));
    }
    QList<LogEntry> all;
    qint64 before = 0;
    // Each page asks for entries older than the last id of the page before, with 0 for the first
    // page. The 25 checks come as 24 to 15, 14 to 5 and 4 to 0, and the empty fourth page ends the
    // loop. A limit that included the id itself would repeat entries and break the total.
    for (;;) {
        const QList<LogEntry> page = store.entries({}, before, 10);
        if (page.isEmpty())
            break;
        all += page;
        before = page.last().id;
    }
    QCOMPARE(all.size(), 25);
    QCOMPARE(all.first().summary, QStringLiteral("check 24"));
    QCOMPARE(all.last().summary, QStringLiteral("check 0"));
    QCOMPARE(store.count({}), 25);
}

// The expected lists are newest first, against the order in which filters() adds the entries:
// dice, critical, morale, weapon.
void TestLogStore::filters_data()
{
    QTest::addColumn<LogFilter>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no filter") << LogFilter{}
                               << QStringList{QStringLiteral("Frostfang"), QStringLiteral("Morale 15"),
                                              QStringLiteral("Piercing vs Animals"), QStringLiteral("3d6: 11, 14")};
    QTest::newRow("by tool") << LogFilter{.tool = QStringLiteral("critical")}
                             << QStringList{QStringLiteral("Piercing vs Animals")};
    QTest::newRow("by session") << LogFilter{.session = QStringLiteral("Night 2")}
                                << QStringList{QStringLiteral("Frostfang"), QStringLiteral("Morale 15")};
    QTest::newRow("text in summary, any case")
        << LogFilter{.text = QStringLiteral("piercing")} << QStringList{QStringLiteral("Piercing vs Animals")};
    QTest::newRow("text in detail") << LogFilter{.text = QStringLiteral("Torso/chest")}
                                    << QStringList{QStringLiteral("Piercing vs Animals")};
    QTest::newRow("text in note") << LogFilter{.text = QStringLiteral("troll")}
                                  << QStringList{QStringLiteral("Piercing vs Animals")};
    // Two characters are fewer than the three a trigram index needs to match, so this row has to
    // be answered in some other way than by the index.
    QTest::newRow("short text") << LogFilter{.text = QStringLiteral("14")}
                                << QStringList{QStringLiteral("3d6: 11, 14")};
    QTest::newRow("accented text") << LogFilter{.text = QStringLiteral("Érdő")}
                                   << QStringList{QStringLiteral("Frostfang")};
    // A double quote, % and _, and OR have meaning in an FTS query or a LIKE pattern. Read as such
    // they could match entries or fail; read as plain text they occur in none.
    QTest::newRow("quotes and wildcards are text") << LogFilter{.text = QStringLiteral("\"%_ OR 1")} << QStringList{};
    // Frost occurs in the weapon entry only, so the tool and the text must both hold for an entry
    // to be found.
    QTest::newRow("tool and text") << LogFilter{.tool = QStringLiteral("dice"), .text = QStringLiteral("Frost")}
                                   << QStringList{};
    // The span covers 2 January in UTC. The critical entry at 20:00 that day is inside it, while
    // those at 20:00 on 1 January and from 20:00 on 3 January are outside.
    QTest::newRow("span") << LogFilter{.from = QDateTime(QDate(2026, 1, 2), QTime(0, 0), Qt::UTC),
                                       .to = QDateTime(QDate(2026, 1, 3), QTime(0, 0), Qt::UTC)}
                          << QStringList{QStringLiteral("Piercing vs Animals")};
}

void TestLogStore::filters()
{
    QFETCH(LogFilter, filter);
    QFETCH(QStringList, expected);
    LogStore store(path());
    // Adds an entry with a time of its own, which the span row depends on. Returns the new id, or
    // -1 when it was not stored; only the critical entry's id is needed, for its note.
    auto add = [&](const QString& tool, const QString& summary, const QStringList& detail, const QDateTime& at) {
        LogEntry e = entry(tool, summary, detail);
        e.time = at;
        return store.append(e).ok() ? e.id : qint64(-1);
    };
    VERIFY_OK(store.startSession(QStringLiteral("Night 1")));
    add(QStringLiteral("dice"), QStringLiteral("3d6: 11, 14"), {}, QDateTime(QDate(2026, 1, 1), QTime(20, 0), Qt::UTC));
    const qint64 crit =
        add(QStringLiteral("critical"), QStringLiteral("Piercing vs Animals"),
            {QStringLiteral("Area Hit: Torso/chest")}, QDateTime(QDate(2026, 1, 2), QTime(20, 0), Qt::UTC));
    // The note is set after the entry was stored, so the troll row passes only if a changed note
    // is searched too.
    VERIFY_OK(store.setNote(crit, QStringLiteral("Grog against the troll")));
    VERIFY_OK(store.startSession(QStringLiteral("Night 2")));
    add(QStringLiteral("morale"), QStringLiteral("Morale 15"), {}, QDateTime(QDate(2026, 1, 3), QTime(20, 0), Qt::UTC));
    add(QStringLiteral("weapon"), QStringLiteral("Frostfang"), {QStringLiteral("Forged in Érdőháza")},
        QDateTime(QDate(2026, 1, 3), QTime(21, 0), Qt::UTC));

    QStringList found;
    for (const LogEntry& e : store.entries(filter))
        found << e.summary;
    QCOMPARE(found, expected);
    // The count has to follow the same conditions as the list.
    QCOMPARE(store.count(filter), expected.size());
}

// A span counts today as its first day: 7 days up to 7 March begin on 1 March, and 3 days up to 10
// September begin on 8 September. 0 days stands for the whole log and gives an invalid QDateTime.
// Where midnight is skipped, the day begins at 01:00.
void TestLogStore::spanStart_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDateTime>("start"); // as the clock in `zone` reads
    const QDate skipped(2024, 9, 8);      // Chile's clocks go from 00:00 to 01:00
    QTest::newRow("today") << QByteArray("Europe/Berlin") << 1 << QDate(2026, 3, 7)
                           << QDateTime(QDate(2026, 3, 7), QTime(0, 0));
    QTest::newRow("the last 7 days") << QByteArray("Europe/Berlin") << 7 << QDate(2026, 3, 7)
                                     << QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    QTest::newRow("today without a midnight")
        << QByteArray("America/Santiago") << 1 << skipped << QDateTime(skipped, QTime(1, 0));
    QTest::newRow("a span from a day without a midnight")
        << QByteArray("America/Santiago") << 3 << skipped.addDays(2) << QDateTime(skipped, QTime(1, 0));
    QTest::newRow("the whole log") << QByteArray("America/Santiago") << 0 << skipped << QDateTime();
}

void TestLogStore::spanStart()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, days);
    QFETCH(QDate, today);
    QFETCH(QDateTime, start);
    // With an unknown zone name in TZ the C library falls back to UTC without an error, and the
    // rows would then be compared in the wrong zone.
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
        QSKIP("the time zone database lacks this zone");
    // A null array means TZ was not set at all, which differs from set but empty. The restore
    // below tells the two apart and either unsets the variable or puts the old value back.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    ::tzset();
    const QDateTime found = LogFilter::spanStart(days, today);
    // Compared as the local clock reads, in the zone.
    const bool sameStart = found.isValid() == start.isValid() &&
                           (!start.isValid() || (found.date() == start.date() && found.time() == start.time()));
    const QString shown = found.toString(Qt::ISODate);
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    ::tzset();
    // Checked only once TZ is restored, since a failing QVERIFY2 returns from the function at once
    // and would leave the changed zone to the tests that follow.
    QVERIFY2(sameStart, qPrintable(shown));
}

void TestLogStore::notesPathsDeleteAndClear()
{
    LogStore store(path());
    LogEntry a = entry(QStringLiteral("weapon"), QStringLiteral("Frostfang"));
    a.data = QStringLiteral("{\"name\":\"Frostfang\",\"paths\":[]}");
    LogEntry b = entry(QStringLiteral("dice"), QStringLiteral("1d4: 2"));
    LogEntry c = entry(QStringLiteral("dice"), QStringLiteral("1d4: 3"));
    VERIFY_OK(store.append(a));
    VERIFY_OK(store.append(b));
    VERIFY_OK(store.append(c));

    // White space at both ends is dropped from a note, while the quotes and the apostrophe inside
    // must come through unchanged.
    VERIFY_OK(store.setNote(b.id, QStringLiteral("  Grog, \"the\" troll's bane \n")));
    // Each call adds to the paths array inside the entry's JSON data, in the order of the calls,
    // and must leave the other keys, such as name, as they were.
    VERIFY_OK(store.addPath(a.id, QStringLiteral("/home/gm/Frost fang.rtf")));
    VERIFY_OK(store.addPath(a.id, QStringLiteral("/home/gm/Frostfang.pdf")));
    const QList<LogEntry> read = store.entriesById({a.id, b.id});
    QCOMPARE(read.size(), 2);
    // The ids were asked for as a, b but come back newest first, so the first result is b with its
    // note and the second is a with its paths.
    QCOMPARE(read[0].note, QStringLiteral("Grog, \"the\" troll's bane"));
    const QJsonObject data = QJsonDocument::fromJson(read[1].data.toUtf8()).object();
    QCOMPARE(data.value(QStringLiteral("name")).toString(), QStringLiteral("Frostfang"));
    QCOMPARE(data.value(QStringLiteral("paths")).toVariant().toStringList(),
             (QStringList{QStringLiteral("/home/gm/Frost fang.rtf"), QStringLiteral("/home/gm/Frostfang.pdf")}));

    VERIFY_OK(store.remove({a.id, c.id}));
    QCOMPARE(store.count({}), 1);
    // The text search must forget removed entries and keep the others: Frostfang went with a, and
    // troll is still found in the note of b.
    QCOMPARE(store.count({.text = QStringLiteral("Frostfang")}), 0);
    QCOMPARE(store.count({.text = QStringLiteral("troll")}), 1);
    VERIFY_OK(store.clear());
    QCOMPARE(store.count({}), 0);
    QCOMPARE(store.count({.text = QStringLiteral("troll")}), 0);
    // Appending after clear() shows that the text search still takes in new entries once
    // everything was emptied.
    LogEntry d = entry(QStringLiteral("dice"), QStringLiteral("after the clear"));
    VERIFY_OK(store.append(d));
    QCOMPARE(store.count({.text = QStringLiteral("after the")}), 1);
}

void TestLogStore::sessions()
{
    LogEntry first = entry(QStringLiteral("dice"), QStringLiteral("a"));
    // 19:00 local time on 7 March. The second entry, six hours later, falls at 01:00 on 8 March
    // and keeps the date of the first; without the session rule it would get a new name.
    first.time = QDateTime(QDate(2026, 3, 7), QTime(19, 0), Qt::LocalTime).toUTC();
    {
        LogStore store(path());
        QVERIFY(store.currentSession().isEmpty());
        VERIFY_OK(store.append(first));
        // Until one is named, the session is named by the date of its first entry,
        // and a night past midnight stays one session.
        QCOMPARE(first.session, QStringLiteral("2026-03-07"));
        LogEntry late = entry(QStringLiteral("dice"), QStringLiteral("b"));
        late.time = first.time.addSecs(6 * 3600);
        VERIFY_OK(store.append(late));
        QCOMPARE(late.session, QStringLiteral("2026-03-07"));
        VERIFY_OK(store.startSession(QStringLiteral("The Sunken Keep")));
        LogEntry named = entry(QStringLiteral("dice"), QStringLiteral("c"));
        named.time = late.time.addSecs(60);
        VERIFY_OK(store.append(named));
        QCOMPARE(named.session, QStringLiteral("The Sunken Keep"));
    }
    // A named session goes on in the next run, days later too.
    LogStore again(path());
    // The first store was destroyed at the end of the block above, so this one can know the
    // session's name only from the file.
    LogEntry next = entry(QStringLiteral("dice"), QStringLiteral("d"));
    next.time = first.time.addDays(3);
    VERIFY_OK(again.append(next));
    QCOMPARE(next.session, QStringLiteral("The Sunken Keep"));
    // Each session is listed once, newest first, though both of them hold two entries.
    QCOMPARE(again.sessions(), (QList<QString>{QStringLiteral("The Sunken Keep"), QStringLiteral("2026-03-07")}));
}

void TestLogStore::wrongClockStartsANewSession()
{
    const auto at = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::LocalTime).toUTC();
    };
    // One entry made while the clock stood weeks ahead.
    const auto run = [&](const QDateTime& time) {
        LogStore store(path());
        LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("roll"));
        e.time = time;
        return store.append(e).ok() ? e.session : QStringLiteral("(not stored)");
    };
    QCOMPARE(run(at(4, 20, 20, 0)), QStringLiteral("2026-04-20"));
    // The clock put right: the next run's entry begins a session of its own
    // date, and the session goes on from the entry written last.
    QCOMPARE(run(at(3, 7, 23, 30)), QStringLiteral("2026-03-07"));
    // One hour after the entry at 23:30, so it belongs to the same session. Measured from the
    // entry with the latest time, the one in April, it would have begun a new one.
    QCOMPARE(run(at(3, 8, 0, 30)), QStringLiteral("2026-03-07"));
}

void TestLogStore::textSearch_data()
{
    QTest::addColumn<bool>("textIndex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    struct Row
    {
        const char* name;
        QString text;
        QStringList expected;
    };
    // The dragon row is two characters but three UTF-16 units in a QString. A length test by
    // size() would count 3 and ask a trigram index, which has no match for two characters. The
    // rows of one and two letters beyond ASCII need case folding that SQLite's own LIKE does not
    // do, since it folds ASCII only.
    const Row rows[] = {
        {"% is a character", QStringLiteral("%"), {QStringLiteral("50% off")}},
        {"_ is a character", QStringLiteral("_"), {QStringLiteral("a_b")}},
        {"\\ is a character", QStringLiteral("\\"), {QStringLiteral("c\\d")}},
        {"\\% is two characters", QStringLiteral("\\%"), {}},
        {"one letter beyond ASCII in any case", QStringLiteral("ω"), {QStringLiteral("ΩMEGA")}},
        {"two letters beyond ASCII in any case", QStringLiteral("éc"), {QStringLiteral("ÉCU d'or")}},
        {"two capitals beyond ASCII in any case", QStringLiteral("JÀ"), {QStringLiteral("déjà vu")}},
        {"ASCII in any case", QStringLiteral("ME"), {QStringLiteral("ΩMEGA")}},
        {"two characters, one beyond the BMP",
         QString::fromUcs4(U"\U0001F409x"),
         {QString::fromUcs4(U"\U0001F409x hoard")}},
        {"three letters beyond ASCII in any case", QStringLiteral("écu"), {QStringLiteral("ÉCU d'or")}},
        {"wildcards in a long search are text", QStringLiteral("0% o"), {QStringLiteral("50% off")}},
    };
    // Every row runs with and without the text index and must find the same entries either way.
    // The row name is passed as an argument and not as the format, because names such as "% is a
    // character" hold percent signs.
    for (const bool textIndex : {true, false}) {
        for (const Row& row : rows)
            QTest::addRow("%s%s", row.name, textIndex ? "" : ", no text index")
                << textIndex << row.text << row.expected;
    }
}

void TestLogStore::textSearch()
{
    QFETCH(bool, textIndex);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    LogStore store(path());
    // Set before the first append, because that call is what opens the file here and decides
    // whether there is an index.
    if (!textIndex)
        store.setTextIndexCheck([](QSqlDatabase&) { return false; });
    for (const QString& summary : {QStringLiteral("50% off"), QStringLiteral("a_b"), QStringLiteral("c\\d"),
                                   QStringLiteral("plain"), QStringLiteral("ÉCU d'or"), QStringLiteral("déjà vu"),
                                   QStringLiteral("ΩMEGA"), QString::fromUcs4(U"\U0001F409x hoard")}) {
        LogEntry e = entry(QStringLiteral("dice"), summary);
        VERIFY_OK(store.append(e));
    }
    // Makes sure the row ran in the mode it names, since the expected results are the same in both
    // and would not show it.
    QCOMPARE(store.hasTextIndex(), textIndex);
    QCOMPARE(summariesOf(store.entries({.text = text})), expected);
    QCOMPARE(store.count({.text = text}), expected.size());
}

void TestLogStore::textIndexOptional()
{
    // An SQLite without the trigram tokenizer, as the store's check finds it.
    const auto without = [](QSqlDatabase&) { return false; };
    {
        LogStore store(path());
        store.setTextIndexCheck(without);
        LogEntry a = entry(QStringLiteral("weapon"), QStringLiteral("Frostfang of Érdőháza"));
        VERIFY_OK(store.append(a));
        QVERIFY(!store.hasTextIndex());
        // The capitals must match the small letters of Érdőháza without an index, and the accented
        // ones lie beyond what LIKE folds by itself.
        QCOMPARE(store.count({.text = QStringLiteral("ÉRDŐ")}), 1);
        OtherConnection check(path());
        // An FTS table brings further tables whose names begin with its own, so the pattern covers
        // them all; none may be made when the tokenizer is absent.
        QCOMPARE(
            check.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'entries_text%'")).toInt(),
            0);
    }
    // A later run with the tokenizer makes the index from the entries.
    {
        LogStore store(path());
        // Opened without appending, so the index can hold the entry found below only if opening
        // the file built it from what was already stored.
        VERIFY_OK(store.open());
        QVERIFY(store.hasTextIndex());
        QCOMPARE(store.count({.text = QStringLiteral("érdő")}), 1);
    }
    // A file with the index, written without the tokenizer: the entry is
    // written, and the index takes it in when the tokenizer is back.
    {
        LogStore store(path());
        store.setTextIndexCheck(without);
        LogEntry b = entry(QStringLiteral("dice"), QStringLiteral("written without the index"));
        VERIFY_OK(store.append(b));
        QVERIFY(!store.hasTextIndex());
        // The file has an index by now but this run may not use it, and an entry missing from it
        // must still be found.
        QCOMPARE(store.count({.text = QStringLiteral("without the")}), 1);
    }
    LogStore store(path());
    VERIFY_OK(store.open());
    QVERIFY(store.hasTextIndex());
    QCOMPARE(store.count({.text = QStringLiteral("without the")}), 1);
    LogEntry c = entry(QStringLiteral("dice"), QStringLiteral("with the index again"));
    VERIFY_OK(store.append(c));
    // One match is the entry written while the index was out of use and the other is the new one,
    // so the index covers both old and new entries.
    QCOMPARE(store.count({.text = QStringLiteral("the index")}), 2);
}

void TestLogStore::migratesFromFirstVersion()
{
    // An empty file is version 0.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // SQLite takes a file of zero length as an empty database, whose user_version reads 0.
    QFile(path()).open(QIODevice::WriteOnly);
    {
        LogStore store(path());
        VERIFY_OK(store.open());
        LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("fresh"));
        VERIFY_OK(store.append(e));
    }
    // A version 1 file (no text index) with an entry in it.
    const QString v1 = m_dir->filePath(QStringLiteral("v1.sqlite"));
    {
        // The block closes this connection before the store opens the file, so the migration meets
        // no other user of it.
        OtherConnection old(v1);
        QVERIFY(old.exec(QStringLiteral(
            "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, at INTEGER NOT NULL, tool TEXT NOT NULL, "
            "summary TEXT NOT NULL, detail TEXT NOT NULL, note TEXT NOT NULL DEFAULT '', session TEXT NOT NULL, "
            "data TEXT NOT NULL DEFAULT '{}')")));
        QVERIFY(old.exec(QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)")));
        QVERIFY(old.exec(QStringLiteral("INSERT INTO entries (at, tool, summary, detail, session) "
                                        "VALUES (0, 'morale', 'Morale 15, -7: rolled 9, True', '', 'Old night')")));
        QVERIFY(old.exec(QStringLiteral("INSERT INTO entries (at, tool, summary, detail, session) "
                                        "VALUES (0, 'weapon', 'ÆSIR: Int 12', '', 'Old night')")));
        // The version is what the store goes by to pick the migration steps, so the hand-made
        // tables are marked as version 1.
        QVERIFY(old.exec(QStringLiteral("PRAGMA user_version = 1")));
    }
    LogStore store(v1);
    VERIFY_OK(store.open());
    QVERIFY(store.hasTextIndex());
    // Both rows were stored before any index existed. The longer text and the two-letter one,
    // which must also match the capital Æ, show that old entries are found after the migration.
    QCOMPARE(store.count({.text = QStringLiteral("rolled 9")}), 1);
    QCOMPARE(store.count({.text = QStringLiteral("æs")}), 1);
    OtherConnection check(v1);
    QCOMPARE(check.value(QStringLiteral("PRAGMA user_version")).toInt(), LogStore::kSchemaVersion);
}

// The rows stand on both sides of the limit: the store's own version is accepted and the next one
// up is refused.
void TestLogStore::refusesNewerFile_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("refused");
    QTest::newRow("this version's file is written") << LogStore::kSchemaVersion << false;
    QTest::newRow("one version newer is left alone") << LogStore::kSchemaVersion + 1 << true;
    QTest::newRow("far newer is left alone") << 99 << true;
}

void TestLogStore::refusesNewerFile()
{
    QFETCH(int, version);
    QFETCH(bool, refused);
    {
        LogStore store(path());
        LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("before"));
        VERIFY_OK(store.append(e));
    }
    {
        // Closing the last connection writes the write-ahead log back into the database and
        // removes it, so the bytes read after this block are the whole state of the file.
        OtherConnection newer(path());
        QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
    }
    const QByteArray before = fileBytes(path());
    const QDateTime modified = QFileInfo(path()).lastModified();
    LogStore store(path());
    const LogResult opened = store.open();
    QCOMPARE(opened.ok(), !refused);
    LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("kept"));
    const LogResult appended = store.append(e);
    QCOMPARE(appended.ok(), !refused);
    if (!refused) {
        // The entry from the first block and the one just appended, so setting the same version
        // again changed nothing.
        QCOMPARE(store.count({}), 2);
        return;
    }
    QVERIFY2(opened.error.contains(QStringLiteral("newer version")), qPrintable(opened.error));
    QVERIFY2(appended.error.contains(QStringLiteral("newer version")), qPrintable(appended.error));
    // The refused entry is still held in memory, although the file itself may not be touched.
    QCOMPARE(store.pendingCount(), 1);
    // Closed before the comparison, so that a write made on closing would show as well. The bytes,
    // the time of change and the absence of a write-ahead log together show that the newer file
    // was left alone.
    store.close();
    QCOMPARE(fileBytes(path()), before);
    QCOMPARE(QFileInfo(path()).lastModified(), modified);
    QVERIFY(!QFile::exists(path() + QStringLiteral("-wal")));
}

void TestLogStore::folderCannotBeMade()
{
    // A file where the log's folder should be.
    const QString blocker = m_dir->filePath(QStringLiteral("log"));
    // A plain file with the folder's name makes creating the folder fail, whatever rights the user
    // has.
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    LogStore store(path());
    LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("first"));
    const LogResult result = store.append(a);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QStringLiteral("could not be made")), qPrintable(result.error));
    LogEntry b = entry(QStringLiteral("dice"), QStringLiteral("second"));
    QVERIFY(!store.append(b).ok());
    QCOMPARE(store.pendingCount(), 2);

    // The folder can be made again in the same run: nothing was lost, the order kept.
    QVERIFY(QFile::remove(blocker));
    LogEntry c = entry(QStringLiteral("dice"), QStringLiteral("third"));
    // This append first makes the folder and writes the two waiting entries, then its own. Newest
    // first, the list therefore reads third, second, first.
    VERIFY_OK(store.append(c));
    QCOMPARE(store.pendingCount(), 0);
    QStringList summaries;
    for (const LogEntry& e : store.entries({}))
        summaries << e.summary;
    QCOMPARE(summaries, (QStringList{QStringLiteral("third"), QStringLiteral("second"), QStringLiteral("first")}));
}

void TestLogStore::fullDatabaseKeepsEntriesPending()
{
    LogStore store(path());
    VERIFY_OK(store.open());
    LogEntry first = entry(QStringLiteral("dice"), QStringLiteral("before"));
    VERIFY_OK(store.append(first));
    // The page limit holds for one connection only, so it has to be set through the store's own
    // connection by its name; set from another one, it would not affect the store.
    QSqlQuery limit(QSqlDatabase::database(store.connectionName(), false));
    QVERIFY(limit.exec(QStringLiteral("PRAGMA page_count")) && limit.next());
    const int pages = limit.value(0).toInt();
    // With the limit at the present number of pages the file cannot grow, and 20000 characters do
    // not fit into the room left in it.
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    const QString big(20000, QLatin1Char('x'));
    LogEntry full = entry(QStringLiteral("weapon"), QStringLiteral("too big"), {big});
    const LogResult result = store.append(full);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QStringLiteral("full"), Qt::CaseInsensitive), qPrintable(result.error));
    QCOMPARE(store.pendingCount(), 1);
    // The failed write left no partial entry behind, and count() covers stored entries only, not
    // the one waiting.
    QCOMPARE(store.count({}), 1);

    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
    // With room again, flush() writes the waiting entry without a new append, and its long detail
    // must come back whole.
    VERIFY_OK(store.flush());
    QCOMPARE(store.count({}), 2);
    QCOMPARE(store.entries({}, 0, 1).value(0).detail, QStringList{big});
}

void TestLogStore::lockedFileKeepsEntriesPending()
{
    LogStore store(path());
    VERIFY_OK(store.open());
    OtherConnection other(path());
    // An exclusive transaction keeps other connections from writing until it is committed, so the
    // append below waits for its turn in vain and reports the file as locked.
    QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    LogEntry a = entry(QStringLiteral("morale"), QStringLiteral("while locked"));
    const LogResult result = store.append(a);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QStringLiteral("locked"), Qt::CaseInsensitive), qPrintable(result.error));
    QCOMPARE(store.pendingCount(), 1);
    // A report saved while the entry waits: its path is kept with the entry,
    // and one saved after the entry was written reaches it by the same id.
    QVERIFY(a.id < 0);
    const qint64 waiting = a.id;
    VERIFY_OK(store.addPath(waiting, QStringLiteral("/home/gm/Frostfang.rtf")));
    QVERIFY(other.exec(QStringLiteral("COMMIT")));
    LogEntry b = entry(QStringLiteral("morale"), QStringLiteral("after"));
    // The lock is gone, so this call writes the waiting entry as well as its own.
    VERIFY_OK(store.append(b));
    QCOMPARE(store.count({}), 2);
    VERIFY_OK(store.addPath(waiting, QStringLiteral("/home/gm/Frostfang.pdf")));
    // The same path added twice appears once: three calls end in two paths, the first of them
    // added while the entry waited.
    VERIFY_OK(store.addPath(waiting, QStringLiteral("/home/gm/Frostfang.pdf")));
    const LogEntry written = store.entries({.text = QStringLiteral("while locked")}).value(0);
    QVERIFY(written.id > 0);
    QCOMPARE(QJsonDocument::fromJson(written.data.toUtf8())
                 .object()
                 .value(QStringLiteral("paths"))
                 .toVariant()
                 .toStringList(),
             (QStringList{QStringLiteral("/home/gm/Frostfang.rtf"), QStringLiteral("/home/gm/Frostfang.pdf")}));
}

void TestLogStore::waitingEntriesKeptAcrossRuns()
{
    // Reads the side file that holds waiting entries between runs. A file that is absent or cannot
    // be parsed gives a marker text, so the comparison fails with something readable.
    const auto waiting = [this] {
        const std::optional<QList<LogEntry>> read =
            LogText::readJson(fileBytes(QFileInfo(path()).dir().filePath(QStringLiteral("session-log.pending.json"))));
        return read ? summariesOf(*read) : QStringList{QStringLiteral("(unreadable)")};
    };
    {
        LogStore first(path());
        LogEntry before = entry(QStringLiteral("dice"), QStringLiteral("before the lock"));
        VERIFY_OK(first.append(before));
        OtherConnection other(path());
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("waiting 1"));
        LogEntry b = entry(QStringLiteral("weapon"), QStringLiteral("waiting 2"));
        QVERIFY(!first.append(a).ok());
        QVERIFY(!first.append(b).ok());
        QCOMPARE(first.pendingCount(), 2);
        QVERIFY2(first.pendingReason().contains(QStringLiteral("locked")), qPrintable(first.pendingReason()));
        VERIFY_OK(first.addPath(b.id, QStringLiteral("/home/gm/Frostfang.rtf")));
        // The program ends while the other copy still holds the file.
        VERIFY_OK(first.finish(50));
        QCOMPARE(first.pendingCount(), 0);
        QCOMPARE(first.waitingFile(), QFileInfo(path()).dir().filePath(QStringLiteral("session-log.pending.json")));
        QCOMPARE(waiting(), (QStringList{QStringLiteral("waiting 1"), QStringLiteral("waiting 2")}));

        // Still held at the next start: they wait on, with that run's own, in order.
        LogStore second(path());
        LogEntry c = entry(QStringLiteral("dice"), QStringLiteral("still locked"));
        QVERIFY(!second.append(c).ok());
        // Two entries come from the side file and one is this run's own. The next finish() must
        // write all three back, or the earlier ones would be lost.
        QCOMPARE(second.pendingCount(), 3);
        VERIFY_OK(second.finish(50));
        QCOMPARE(waiting(), (QStringList{QStringLiteral("waiting 1"), QStringLiteral("waiting 2"),
                                         QStringLiteral("still locked")}));
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
    }
    // The next run writes them, oldest first, before its own first entry, and
    // only then removes the side file.
    LogStore next(path());
    LogEntry d = entry(QStringLiteral("dice"), QStringLiteral("next run"));
    VERIFY_OK(next.append(d));
    QCOMPARE(next.pendingCount(), 0);
    QVERIFY(!next.hasWaitingFile());
    QCOMPARE(summariesOf(next.entries({})),
             (QStringList{QStringLiteral("next run"), QStringLiteral("still locked"), QStringLiteral("waiting 2"),
                          QStringLiteral("waiting 1"), QStringLiteral("before the lock")}));
    // The path was added while the entry waited in the first run, and it has since gone through
    // the side file twice. A session is given too, though the entry was never written in the run
    // that made it.
    const LogEntry weapon = next.entries({.tool = QStringLiteral("weapon")}).value(0);
    QCOMPARE(QJsonDocument::fromJson(weapon.data.toUtf8()).object().value(QStringLiteral("paths")).toArray().size(), 1);
    QVERIFY(!weapon.session.isEmpty());
}

void TestLogStore::finishWaitsForTheLock()
{
    LogStore store(path());
    VERIFY_OK(store.open());
    // The lock lasts for 200 ms after release(), so the default wait of finish() has to be longer
    // than that for the entry to reach the database.
    LockHolder other(path(), 200);
    other.start();
    LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("while locked"));
    QVERIFY(!store.append(a).ok());
    // The other copy finishes its write a moment after the program began to end.
    other.release();
    VERIFY_OK(store.finish());
    // The thread has to end before the LockHolder is destroyed, since destroying a QThread that
    // still runs aborts the program.
    QVERIFY(other.wait());
    // The entry went straight into the database, so no side file was needed.
    QVERIFY(!store.hasWaitingFile());
    LogStore check(path());
    QCOMPARE(summariesOf(check.entries({})), QStringList{QStringLiteral("while locked")});
}

void TestLogStore::waitingFileWrittenOnce()
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // Not opened yet: waitingFile() gives the path beforehand, which lets the test put the side
    // file in place for both stores to find.
    LogStore one(path());
    {
        LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("left by an earlier run"));
        // Time and session are filled in by hand because this entry does not go through append(),
        // which would set them.
        a.time = QDateTime::currentDateTimeUtc();
        a.session = QStringLiteral("Night 1");
        QFile file(one.waitingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(LogText::jsonInOrder({a}));
    }
    // Two copies start at once and both read it.
    LogStore two(path());
    VERIFY_OK(one.open());
    VERIFY_OK(two.open());
    // Opening only reads the side file into memory. Both stores therefore hold the same entry
    // before either has written it.
    QCOMPARE(one.pendingCount(), 1);
    QCOMPARE(two.pendingCount(), 1);
    VERIFY_OK(one.flush());
    // The second store must notice that the entry is already in the database. Otherwise the count
    // below would be 2.
    VERIFY_OK(two.flush());
    QCOMPARE(one.count({}), 1);
    QVERIFY(!one.hasWaitingFile());
    QCOMPARE(one.entries({}).value(0).session, QStringLiteral("Night 1"));

    // A side file that cannot be read is kept for the user, never deleted.
    one.close();
    {
        QFile file(one.waitingFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // JSON cut off in the middle, as an interrupted write would leave it.
        file.write("[{\"time\": ");
    }
    VERIFY_OK(one.open());
    QCOMPARE(one.pendingCount(), 0);
    // The broken file no longer stands under its usual name, where each start would read it again,
    // but is kept under a name of its own beside it.
    QVERIFY(!one.hasWaitingFile());
    const QStringList kept =
        QFileInfo(path()).dir().entryList({QStringLiteral("session-log.pending.json.unreadable-*")});
    QCOMPARE(kept.size(), 1);
}

void TestLogStore::corruptFileMovedAside()
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QByteArray garbage;
    // The bytes follow a fixed pattern that begins with 11 and 48, so the file lacks the text an
    // SQLite database starts with, and the test can compare it byte for byte later.
    for (int k = 0; k < 8192; ++k)
        garbage.append(static_cast<char>((k * 37 + 11) % 256));
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    LogStore store(path());
    int told = 0;
    // Set before the first append, which opens the file and moves it aside. The count checks that
    // the hook is called once and not again by later calls.
    store.setKeptAsideHook([&told] { ++told; });
    LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("new log"));
    VERIFY_OK(store.append(e));
    QVERIFY(!store.movedAside().isEmpty());
    // The file was moved as it was, with no byte changed, and the new entry went into a fresh
    // database.
    QCOMPARE(fileBytes(store.movedAside()), garbage);
    QCOMPARE(store.count({}), 1);
    QCOMPARE(told, 1);
    // Nothing of a file that is no database can be read.
    VERIFY_OK(store.salvage());
    QVERIFY(!store.salvaging());
    QCOMPARE(store.salvaged(), 0);
}

// The rows differ in which call meets the damage and in what is lost. Damage to an index leaves
// the table whole, so every entry can be saved. A table page takes its entries with it. A page in
// the middle of the table is not where an append writes, so that row reads the list first.
void TestLogStore::damagedPagesKeptAside_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("lastPage");
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<bool>("allSaved");
    QTest::newRow("an index page a write reads") << QStringLiteral("entries_session") << true << false << true;
    QTest::newRow("a table page the list reads") << QStringLiteral("entries") << false << true << false;
    QTest::newRow("the table page read at the start") << QStringLiteral("entries") << true << false << false;
}

void TestLogStore::damagedPagesKeptAside()
{
    QFETCH(QString, object);
    QFETCH(bool, lastPage);
    QFETCH(bool, readFirst);
    QFETCH(bool, allSaved);
    constexpr int kWritten = 400;
    {
        LogStore store(path());
        for (int k = 0; k < kWritten; ++k) {
            // The repeated detail makes each entry a few hundred characters long, at most 240 in
            // detail alone, so 400 of them spread over many table pages and one bad page costs
            // only a part.
            LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("entry %1").arg(k),
                               {QStringLiteral("Result: %1 ").arg(k).repeated(20)});
            VERIFY_OK(store.append(e));
        }
    }
    int pageSize = 0;
    const QList<int> pages = DamagedPages::leaves(path(), object, &pageSize);
    QVERIFY2(!pages.isEmpty(), "the leaf pages could not be read");
    const int page = lastPage ? pages.constLast() : pages.at(pages.size() / 2);
    // Page 1 holds the file header and the schema. With that page damaged, the file would no
    // longer open as a database, which is a different case from this one.
    QVERIFY(page > 1);
    QVERIFY(DamagedPages::damage(path(), page, pageSize));
    // Left by a copy of the program that ended without closing the file.
    QVERIFY(QFile(path() + QStringLiteral("-wal")).open(QIODevice::WriteOnly));
    QVERIFY(QFile(path() + QStringLiteral("-shm")).open(QIODevice::WriteOnly));

    LogStore store(path());
    int told = 0;
    store.setKeptAsideHook([&told] { ++told; });
    if (readFirst) {
        LogResult read;
        // The list is asked for in full so that the read reaches the damaged page in the middle.
        // The error comes back through the last argument.
        store.entries({}, 0, kWritten, &read);
        QVERIFY2(read.error.contains(QStringLiteral("malformed")), qPrintable(read.error));
    }
    LogEntry e = entry(QStringLiteral("morale"), QStringLiteral("after the damage"));
    VERIFY_OK(store.append(e));
    QCOMPARE(told, 1);
    const QString aside = store.movedAside();
    QVERIFY2(aside.startsWith(path() + QStringLiteral(".damaged-")), qPrintable(aside));
    // The two companion files must move along with the database. Left behind, they would stand
    // beside the new file under the names SQLite uses for its own.
    for (const QString& file : {aside, aside + QStringLiteral("-wal"), aside + QStringLiteral("-shm")})
        QVERIFY2(QFile::exists(file), qPrintable(file));
    QCOMPARE(summariesOf(store.entries({})), QStringList{QStringLiteral("after the damage")});

    // What can still be read is copied a batch at a time, under the ids it had.
    QVERIFY(store.salvaging());
    // Eight batches of 50 cover 400 entries. The limit of 100 steps keeps a salvage that never
    // ends from hanging the test.
    for (int steps = 0; store.salvaging() && steps < 100; ++steps)
        VERIFY_OK(store.salvage(50));
    QVERIFY(!store.salvaging());
    const qint64 saved = store.salvaged();
    if (allSaved)
        QCOMPARE(saved, kWritten);
    else
        QVERIFY2(saved > kWritten / 2 && saved < kWritten, qPrintable(QString::number(saved)));
    QCOMPARE(store.count({}), saved + 1);
    // The limit leaves room for every saved entry and the one made after the damage.
    const QList<LogEntry> all = store.entries({}, 0, kWritten + 1);
    // The saved entries return under their old ids, so the new entry must have been given an id
    // above them to remain the newest.
    QCOMPARE(all.constFirst().summary, QStringLiteral("after the damage"));
    QList<int> order;
    // Starts at 1 to pass over the new entry. mid(6) cuts off "entry ", so "entry 17" gives 17,
    // and the list read backwards must rise.
    for (qsizetype k = 1; k < all.size(); ++k)
        order << all.at(k).summary.mid(6).toInt();
    QVERIFY(std::is_sorted(order.rbegin(), order.rend()));
    // Matches one entry only, as "entry 10" does not contain "entry 0". It is the oldest, lies
    // outside the damaged page in each row, and shows that saved entries can be searched.
    QCOMPARE(store.count({.text = QStringLiteral("entry 0")}), 1);
    OtherConnection check(path());
    QCOMPARE(check.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // A roll after the copy goes on after it.
    LogEntry later = entry(QStringLiteral("dice"), QStringLiteral("later"));
    VERIFY_OK(store.append(later));
    QCOMPARE(store.entries({}, 0, 1).value(0).summary, QStringLiteral("later"));
}

void TestLogStore::twoStoresShareTheFile()
{
    LogStore one(path());
    LogStore two(path());
    for (int k = 0; k < 20; ++k) {
        LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("one %1").arg(k));
        LogEntry b = entry(QStringLiteral("dice"), QStringLiteral("two %1").arg(k));
        // Both stores stay open and write in turn, so each must cope with ids and index changes
        // made by the other since its last write.
        VERIFY_OK(one.append(a));
        VERIFY_OK(two.append(b));
    }
    QCOMPARE(one.count({}), 40);
    QCOMPARE(two.count({.text = QStringLiteral("one ")}), 20);
}

void TestLogStore::secondCopyWritingCostsNoEntry()
{
    // A second copy of the program writes as fast as it can; every entry of
    // this one is written all the same, waiting its turn.
    QProcess child;
    child.start(QStringLiteral(WYRMHOLD_LOG_WRITER), {path()});
    QVERIFY(child.waitForStarted());
    // The writer prints its first line only after an entry is stored, so from here on it has the
    // file open and is writing.
    QVERIFY(child.waitForReadyRead(10000));
    LogStore store(path());
    // A write waits its turn; on a machine too loaded to give it one within the
    // wait, the entry is kept and written later. Without the wait most would be.
    int waited = 0;
    for (int k = 0; k < 300; ++k) {
        LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("mine %1").arg(k));
        // A failed append is not an error here: the entry waits in the store, and only the number
        // of such cases is limited.
        waited += store.append(e).ok() ? 0 : 1;
    }
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // Waits until the process is gone, and its locks with it, so the flush below has the file to
    // itself.
    QVERIFY(child.waitForFinished());
    QVERIFY2(waited <= 10, qPrintable(QString::number(waited)));
    VERIFY_OK(store.flush());
    // Every entry is there exactly once, whether it was written at once or waited; the writer's
    // own entries say "burst" and are not counted.
    QCOMPARE(store.count({.text = QStringLiteral("mine ")}), 300);
}

void TestLogStore::killedWriterLeavesSoundFile()
{
    QProcess child;
    child.start(QStringLiteral(WYRMHOLD_LOG_WRITER), {path()});
    QVERIFY(child.waitForStarted());
    // Each line the writer prints is an entry it has written.
    int written = 0;
    // Stops after 300 lines, or when the writer prints nothing for ten seconds, so a writer that
    // hangs fails the check below.
    while (written < 300 && child.waitForReadyRead(10000)) {
        while (child.canReadLine()) {
            child.readLine();
            ++written;
        }
    }
    QVERIFY(written >= 300);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    // Lines still in the pipe when the process died count too. A line cut off before its newline
    // is left out.
    written += static_cast<int>(child.readAll().count('\n'));

    // The first connection after the kill, so SQLite recovers the write-ahead log here before the
    // integrity check runs.
    OtherConnection check(path());
    QCOMPARE(check.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // At least as many and not equal, because the writer stores an entry before it prints the
    // line, and the kill may fall between the two.
    QVERIFY(check.value(QStringLiteral("SELECT count(*) FROM entries")).toInt() >= written);
    LogStore store(path());
    // The same holds through the store's text search, so the index has kept up with the entries in
    // spite of the kill.
    QVERIFY(store.count({.text = QStringLiteral("burst")}) >= written);
}

QTEST_GUILESS_MAIN(TestLogStore)
#include "tst_logstore.moc"
