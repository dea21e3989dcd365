// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableStore.h"

#include "tables/HouseRules.h"

#include "log/LogStore.h"

#include "DamagedPages.h"
#include "TableFixtures.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Tables;

// Checks that tables, deck draws and house versions live in the same SQLite file as the session
// log without disturbing it or being disturbed by it. init() gives each test a new folder, and
// path() names the log in it. A LogStore is opened on that path and a TableStore or HouseStore is
// built on top, so the log must be declared first and outlive them. Inner blocks close a log
// before its file is reopened or touched from outside. Two LogStores on one path stand for two
// running copies of the program.
#define VERIFY_OK(call)                                                                                                \
    do {                                                                                                               \
        const LogResult r_ = (call);                                                                                   \
        QVERIFY2(r_.ok(), qPrintable(r_.error));                                                                       \
    } while (false)

namespace {
StoredTable storedTable(const Table& table)
{
    // Revision 0 marks a table not yet stored; save() writes the new revision back into the
    // caller's list.
    return {.table = table, .revision = 0, .drawn = {}};
}

// The two ranges cover 1d20 without a gap. The markup and the [[@weather]] reference are there to
// show that row text comes back exactly as it was stored.
const Table kRoad = rangedTable(QStringLiteral("road"), QStringLiteral("Road"), QStringLiteral("1d20"),
                                {{1, 10, "Nothing <b>x</b>"}, {11, 20, "Wolves, then [[@weather]]"}});
const Table kWeather = weightedTable(QStringLiteral("weather"), QStringLiteral("Weather"), {{3, "Rain"}, {1, "Hail"}});

LogEntry entry(const QString& summary)
{
    LogEntry e;
    e.tool = QStringLiteral("tables");
    e.summary = summary;
    return e;
}

// Reads the version over a connection of its own, and gives -1 when the file cannot be opened or
// the query yields no row.
int userVersion(const QString& path)
{
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version-check"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
            version = query.value(0).toInt();
        // Lets go of the statement before the connection closes. The block then ends db itself,
        // because removeDatabase() must find no object still using the connection.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version-check"));
    return version;
}
} // namespace

class TestTableStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void migratesALogOfTheVersionBefore();
    void tablesAreNotTheLog();
    void anotherCopySeesChangesAndCannotOverwriteThem();
    void houseVersionsAndTablesAreKeptTogether();
    void decksRememberTheirDraws();
    void damagedFileGivesUpItsTablesFirst();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("session-log.sqlite")); }
    // Replacing the pointer in init() deletes the folder of the test before, with its database.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTableStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTableStore::migratesALogOfTheVersionBefore()
{
    // A log written by the version before tables: three rolls of dice notation.
    QVERIFY(QFile::copy(QFINDTESTDATA("../log/data/session-log-v3.sqlite"), path()));
    // QFile::copy() carries over the permissions of the source, and a read-only copy could not be
    // migrated.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(userVersion(path()), 3);
    {
        LogStore log(path());
        VERIFY_OK(log.open());
        QCOMPARE(log.count({}), 3);
        TableStore store(log);
        // Saved with Weather first, so that the order found on loading must come from the store
        // and not from the saving.
        QList<StoredTable> tables{storedTable(kWeather), storedTable(kRoad)};
        VERIFY_OK(store.save(tables));
        QCOMPARE(tables.at(0).revision, 1);
    }
    QCOMPARE(userVersion(path()), LogStore::kSchemaVersion);
    // No open() here: load() is called on a log that has not been opened explicitly, and must
    // still succeed.
    LogStore log(path());
    TableStore store(log);
    LogResult result;
    const QList<StoredTable> read = store.load(&result);
    VERIFY_OK(result);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).table, kRoad); // by name
    QCOMPARE(read.at(1).table, kWeather);
    QCOMPARE(log.count({}), 3);
}

void TestTableStore::tablesAreNotTheLog()
{
    LogStore log(path());
    TableStore store(log);
    QList<StoredTable> tables{storedTable(kRoad), storedTable(kWeather)};
    VERIFY_OK(store.save(tables));
    for (const char* summary : {"Road: Wolves", "Road: Nothing"}) {
        LogEntry e = entry(QString::fromUtf8(summary));
        VERIFY_OK(log.append(e));
    }
    const qint64 first = log.entries({}).constLast().id;
    // Removing one roll and then clearing the log must both leave the two tables alone.
    VERIFY_OK(log.remove({first}));
    VERIFY_OK(log.clear());
    QCOMPARE(store.load().size(), 2);
    // Deleting a table leaves the rolls it made.
    LogEntry e = entry(QStringLiteral("Road: Wolves"));
    VERIFY_OK(log.append(e));
    // With nothing to store, save() just deletes the ids in its second argument.
    QList<StoredTable> none;
    VERIFY_OK(store.save(none, {kRoad.id}));
    QCOMPARE(store.load().size(), 1);
    QCOMPARE(log.count({}), 1);
}

void TestTableStore::anotherCopySeesChangesAndCannotOverwriteThem()
{
    LogStore first(path());
    LogStore second(path());
    TableStore mine(first);
    TableStore theirs(second);
    QList<StoredTable> tables{storedTable(kRoad)};
    VERIFY_OK(mine.save(tables));
    // Both copies now hold the first revision. The save below moves the file on to a later one,
    // while the list in mine still carries the old.
    QList<StoredTable> read = theirs.load();
    QCOMPARE(read.size(), 1);
    read[0].table.name = QStringLiteral("Old road");
    VERIFY_OK(theirs.save(read));
    // The first copy's version is out of date now: refused, and it reads the new one.
    tables[0].table.name = QStringLiteral("New road");
    const LogResult stale = mine.save(tables);
    QVERIFY(!stale.ok());
    QVERIFY2(stale.error.contains(QStringLiteral("changed in another copy")), qPrintable(stale.error));
    // The name in the file is still the other copy's, so the refused save wrote nothing.
    QCOMPARE(mine.load().constFirst().table.name, QStringLiteral("Old road"));
}

void TestTableStore::decksRememberTheirDraws()
{
    Table deck = kWeather;
    deck.deck = true;
    {
        LogStore log(path());
        TableStore store(log);
        QList<StoredTable> tables{storedTable(deck)};
        VERIFY_OK(store.save(tables));
        // Draws are stored by table id, apart from save(), so the table has to be stored first.
        // Closing the log afterwards proves that they come from the file.
        VERIFY_OK(store.setDrawn(deck.id, {1}));
    }
    LogStore log(path());
    TableStore store(log);
    QCOMPARE(store.load().constFirst().drawn, QList<int>{1});
}

void TestTableStore::damagedFileGivesUpItsTablesFirst()
{
    {
        LogStore log(path());
        TableStore store(log);
        QList<StoredTable> tables{storedTable(kRoad), storedTable(kWeather)};
        VERIFY_OK(store.save(tables));
        // Summaries run from 140 to 180 characters, about 51,800 in all, so the entries spread
        // over several leaf pages at SQLite's default page size.
        for (int k = 0; k < 300; ++k) {
            LogEntry e = entry(QStringLiteral("Road: %1").arg(k).repeated(20));
            VERIFY_OK(log.append(e));
        }
    }
    int pageSize = 0;
    const QList<int> pages = DamagedPages::leaves(path(), QStringLiteral("entries"), &pageSize);
    QVERIFY(!pages.isEmpty());
    // The page damaged belongs to the entries, not to the tables, and the log is closed while its
    // file is changed.
    QVERIFY(DamagedPages::damage(path(), pages.constLast(), pageSize));

    LogStore log(path());
    bool tablesThere = false;
    TableStore store(log);
    // When the log says the file was kept aside, its tables are in the new one already.
    log.setKeptAsideHook([&] { tablesThere = store.load().size() == 2; });
    LogEntry e = entry(QStringLiteral("after the damage"));
    // The append meets the damage, moves the old file aside and still has to succeed in the new
    // one.
    VERIFY_OK(log.append(e));
    QVERIFY(!log.movedAside().isEmpty());
    QVERIFY(tablesThere);
    const QList<StoredTable> read = store.load();
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).table, kRoad);
}

void TestTableStore::houseVersionsAndTablesAreKeptTogether()
{
    LogStore first(path());
    LogStore second(path());
    HouseRules::HouseStore mine(first);
    HouseRules::HouseStore theirs(second);
    const QString id = HouseRules::builtInTables().constFirst().id;
    QList<HouseRules::HouseVersion> versions{
        {.table = id, .on = true, .texts = {{0, QStringLiteral("Ours")}}, .revision = 0}};
    QList<StoredTable> none;
    VERIFY_OK(mine.saveWithTables(versions, none));
    // theirs reads the current revision and saves over it, which leaves the revision in versions
    // out of date.
    QList<HouseRules::HouseVersion> read = theirs.load();
    QCOMPARE(read.size(), 1);
    read[0].texts[0] = QStringLiteral("Theirs");
    VERIFY_OK(theirs.saveWithTables(read, none));

    // An out-of-date house version refuses the tables that came with it.
    QList<StoredTable> tables{storedTable(kRoad), storedTable(kWeather)};
    // Versions and tables are stored together or not at all: one stale version is enough to keep
    // both new tables out.
    QVERIFY(!mine.saveWithTables(versions, tables).ok());
    QVERIFY(TableStore(first).load().isEmpty());
    QCOMPARE(mine.load().constFirst().texts.value(0), QStringLiteral("Theirs"));

    // Read anew, both are kept, each with its revision.
    versions = mine.load();
    versions[0].texts[0] = QStringLiteral("Ours again");
    // The same tables list is used again after the refusal, so its tables must still count as new.
    VERIFY_OK(mine.saveWithTables(versions, tables));
    QCOMPARE(TableStore(second).load().size(), 2);
    QCOMPARE(theirs.load().constFirst().texts.value(0), QStringLiteral("Ours again"));
    // Saving writes the new revision back into versions, which therefore matches what the other
    // copy reads.
    QCOMPARE(theirs.load().constFirst().revision, versions.constFirst().revision);
    for (const StoredTable& stored : std::as_const(tables))
        QVERIFY(stored.revision > 0);
}

// No widgets are used, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestTableStore)
#include "tst_tablestore.moc"
