// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Checks a store call succeeded, naming its error when not.
#define VERIFY_OK(call)                                                                                                \
    do {                                                                                                               \
        const LogResult result_ = (call);                                                                              \
        QVERIFY2(result_.ok(), qPrintable(result_.error));                                                             \
    } while (false)

namespace {
LogEntry entry(const QString& tool, const QString& summary, const QStringList& detail = {})
{
    return {.tool = tool, .summary = summary, .detail = detail, .data = QStringLiteral("{}")};
}

// A second connection of our own to the same file, as another program would hold it.
class OtherConnection
{
public:
    explicit OtherConnection(const QString& path) : m_name(QStringLiteral("other-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~OtherConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql);
    }
    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }

private:
    QString m_name;
    static inline int s_count = 0;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestLogStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void appendsAndReadsBack();
    void pagesNewestFirst();
    void filters_data();
    void filters();
    void notesPathsDeleteAndClear();
    void sessions();
    void migratesFromFirstVersion();
    void refusesNewerFile();
    void folderCannotBeMade();
    void fullDatabaseKeepsEntriesPending();
    void lockedFileKeepsEntriesPending();
    void corruptFileMovedAside();
    void twoStoresShareTheFile();
    void killedWriterLeavesSoundFile();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("log/session-log.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLogStore::init()
{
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
    QVERIFY(written.id > 0);
    QVERIFY(written.time.isValid());
    QVERIFY(!written.session.isEmpty());
    QCOMPARE(store.pendingCount(), 0);
    QVERIFY(store.hasTextIndex());

    LogStore reader(path());
    const QList<LogEntry> read = reader.entries({});
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].id, written.id);
    QCOMPARE(read[0].tool, written.tool);
    QCOMPARE(read[0].summary, written.summary);
    QCOMPARE(read[0].detail, written.detail);
    QCOMPARE(read[0].session, written.session);
    QCOMPARE(read[0].data, written.data);
    QCOMPARE(read[0].time.toMSecsSinceEpoch(), written.time.toMSecsSinceEpoch());
    QCOMPARE(read[0].time.timeSpec(), Qt::UTC);

    QSqlDatabase::database(store.connectionName(), false);
    OtherConnection other(path());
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
    QTest::newRow("short text") << LogFilter{.text = QStringLiteral("14")}
                                << QStringList{QStringLiteral("3d6: 11, 14")};
    QTest::newRow("accented text") << LogFilter{.text = QStringLiteral("Érdő")}
                                   << QStringList{QStringLiteral("Frostfang")};
    QTest::newRow("quotes and wildcards are text") << LogFilter{.text = QStringLiteral("\"%_ OR 1")} << QStringList{};
    QTest::newRow("tool and text") << LogFilter{.tool = QStringLiteral("dice"), .text = QStringLiteral("Frost")}
                                   << QStringList{};
    QTest::newRow("span") << LogFilter{.from = QDateTime(QDate(2026, 1, 2), QTime(0, 0), Qt::UTC),
                                       .to = QDateTime(QDate(2026, 1, 3), QTime(0, 0), Qt::UTC)}
                          << QStringList{QStringLiteral("Piercing vs Animals")};
}

void TestLogStore::filters()
{
    QFETCH(LogFilter, filter);
    QFETCH(QStringList, expected);
    LogStore store(path());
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
    VERIFY_OK(store.setNote(crit, QStringLiteral("Grog against the troll")));
    VERIFY_OK(store.startSession(QStringLiteral("Night 2")));
    add(QStringLiteral("morale"), QStringLiteral("Morale 15"), {}, QDateTime(QDate(2026, 1, 3), QTime(20, 0), Qt::UTC));
    add(QStringLiteral("weapon"), QStringLiteral("Frostfang"), {QStringLiteral("Forged in Érdőháza")},
        QDateTime(QDate(2026, 1, 3), QTime(21, 0), Qt::UTC));

    QStringList found;
    for (const LogEntry& e : store.entries(filter))
        found << e.summary;
    QCOMPARE(found, expected);
    QCOMPARE(store.count(filter), expected.size());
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

    VERIFY_OK(store.setNote(b.id, QStringLiteral("Grog, \"the\" troll's bane")));
    VERIFY_OK(store.addPath(a.id, QStringLiteral("/home/gm/Frost fang.rtf")));
    VERIFY_OK(store.addPath(a.id, QStringLiteral("/home/gm/Frostfang.pdf")));
    const QList<LogEntry> read = store.entriesById({a.id, b.id});
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[0].note, QStringLiteral("Grog, \"the\" troll's bane"));
    const QJsonObject data = QJsonDocument::fromJson(read[1].data.toUtf8()).object();
    QCOMPARE(data.value(QStringLiteral("name")).toString(), QStringLiteral("Frostfang"));
    QCOMPARE(data.value(QStringLiteral("paths")).toVariant().toStringList(),
             (QStringList{QStringLiteral("/home/gm/Frost fang.rtf"), QStringLiteral("/home/gm/Frostfang.pdf")}));

    VERIFY_OK(store.remove({a.id, c.id}));
    QCOMPARE(store.count({}), 1);
    QCOMPARE(store.count({.text = QStringLiteral("Frostfang")}), 0);
    QCOMPARE(store.count({.text = QStringLiteral("troll")}), 1);
    VERIFY_OK(store.clear());
    QCOMPARE(store.count({}), 0);
    QCOMPARE(store.count({.text = QStringLiteral("troll")}), 0);
    LogEntry d = entry(QStringLiteral("dice"), QStringLiteral("after the clear"));
    VERIFY_OK(store.append(d));
    QCOMPARE(store.count({.text = QStringLiteral("after the")}), 1);
}

void TestLogStore::sessions()
{
    LogEntry first = entry(QStringLiteral("dice"), QStringLiteral("a"));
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
    LogEntry next = entry(QStringLiteral("dice"), QStringLiteral("d"));
    next.time = first.time.addDays(3);
    VERIFY_OK(again.append(next));
    QCOMPARE(next.session, QStringLiteral("The Sunken Keep"));
    QCOMPARE(again.sessions(), (QList<QString>{QStringLiteral("The Sunken Keep"), QStringLiteral("2026-03-07")}));
}

void TestLogStore::migratesFromFirstVersion()
{
    // An empty file is version 0.
    QDir().mkpath(QFileInfo(path()).absolutePath());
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
        OtherConnection old(v1);
        QVERIFY(old.exec(QStringLiteral(
            "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, at INTEGER NOT NULL, tool TEXT NOT NULL, "
            "summary TEXT NOT NULL, detail TEXT NOT NULL, note TEXT NOT NULL DEFAULT '', session TEXT NOT NULL, "
            "data TEXT NOT NULL DEFAULT '{}')")));
        QVERIFY(old.exec(QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)")));
        QVERIFY(old.exec(QStringLiteral("INSERT INTO entries (at, tool, summary, detail, session) "
                                        "VALUES (0, 'morale', 'Morale 15, -7: rolled 9, True', '', 'Old night')")));
        QVERIFY(old.exec(QStringLiteral("PRAGMA user_version = 1")));
    }
    LogStore store(v1);
    VERIFY_OK(store.open());
    QVERIFY(store.hasTextIndex());
    QCOMPARE(store.count({.text = QStringLiteral("rolled 9")}), 1);
    OtherConnection check(v1);
    QCOMPARE(check.value(QStringLiteral("PRAGMA user_version")).toInt(), LogStore::kSchemaVersion);
}

void TestLogStore::refusesNewerFile()
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    {
        OtherConnection newer(path());
        QVERIFY(newer.exec(QStringLiteral("CREATE TABLE future (x)")));
        QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = 99")));
    }
    const QByteArray before = fileBytes(path());
    const QDateTime modified = QFileInfo(path()).lastModified();
    LogStore store(path());
    const LogResult opened = store.open();
    QVERIFY(!opened.ok());
    QVERIFY2(opened.error.contains(QStringLiteral("newer version")), qPrintable(opened.error));
    LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("kept"));
    QVERIFY(!store.append(e).ok());
    QCOMPARE(store.pendingCount(), 1);
    store.close();
    QCOMPARE(fileBytes(path()), before);
    QCOMPARE(QFileInfo(path()).lastModified(), modified);
    QVERIFY(!QFile::exists(path() + QStringLiteral("-wal")));
}

void TestLogStore::folderCannotBeMade()
{
    // A file where the log's folder should be.
    const QString blocker = m_dir->filePath(QStringLiteral("log"));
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
    QSqlQuery limit(QSqlDatabase::database(store.connectionName(), false));
    QVERIFY(limit.exec(QStringLiteral("PRAGMA page_count")) && limit.next());
    const int pages = limit.value(0).toInt();
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    const QString big(20000, QLatin1Char('x'));
    LogEntry full = entry(QStringLiteral("weapon"), QStringLiteral("too big"), {big});
    const LogResult result = store.append(full);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QStringLiteral("full"), Qt::CaseInsensitive), qPrintable(result.error));
    QCOMPARE(store.pendingCount(), 1);
    QCOMPARE(store.count({}), 1);

    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
    VERIFY_OK(store.flush());
    QCOMPARE(store.count({}), 2);
    QCOMPARE(store.entries({}, 0, 1).value(0).detail, QStringList{big});
}

void TestLogStore::lockedFileKeepsEntriesPending()
{
    LogStore store(path());
    VERIFY_OK(store.open());
    OtherConnection other(path());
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
    VERIFY_OK(store.append(b));
    QCOMPARE(store.count({}), 2);
    VERIFY_OK(store.addPath(waiting, QStringLiteral("/home/gm/Frostfang.pdf")));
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

void TestLogStore::corruptFileMovedAside()
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QByteArray garbage;
    for (int k = 0; k < 8192; ++k)
        garbage.append(static_cast<char>((k * 37 + 11) % 256));
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    LogStore store(path());
    LogEntry e = entry(QStringLiteral("dice"), QStringLiteral("new log"));
    VERIFY_OK(store.append(e));
    QVERIFY(!store.movedAside().isEmpty());
    QCOMPARE(fileBytes(store.movedAside()), garbage);
    QCOMPARE(store.count({}), 1);
}

void TestLogStore::twoStoresShareTheFile()
{
    LogStore one(path());
    LogStore two(path());
    for (int k = 0; k < 20; ++k) {
        LogEntry a = entry(QStringLiteral("dice"), QStringLiteral("one %1").arg(k));
        LogEntry b = entry(QStringLiteral("dice"), QStringLiteral("two %1").arg(k));
        VERIFY_OK(one.append(a));
        VERIFY_OK(two.append(b));
    }
    QCOMPARE(one.count({}), 40);
    QCOMPARE(two.count({.text = QStringLiteral("one ")}), 20);
}

void TestLogStore::killedWriterLeavesSoundFile()
{
    QProcess child;
    child.start(QStringLiteral(WYRMHOLD_LOG_WRITER), {path()});
    QVERIFY(child.waitForStarted());
    // Each line the writer prints is an entry it has written.
    int written = 0;
    while (written < 300 && child.waitForReadyRead(10000)) {
        while (child.canReadLine()) {
            child.readLine();
            ++written;
        }
    }
    QVERIFY(written >= 300);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    written += static_cast<int>(child.readAll().count('\n'));

    OtherConnection check(path());
    QCOMPARE(check.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QVERIFY(check.value(QStringLiteral("SELECT count(*) FROM entries")).toInt() >= written);
    LogStore store(path());
    QVERIFY(store.count({.text = QStringLiteral("burst")}) >= written);
}

QTEST_GUILESS_MAIN(TestLogStore)
#include "tst_logstore.moc"
