// The session log at scale: a log of 100,000 entries opened in the Session Log
// window, searched, and one more entry appended.
#include "log/LogStore.h"
#include "log/SessionLog.h"
#include "log/SessionLogWindow.h"

#include "Stopwatch.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
constexpr int kEntries = 100000;

// Fills the log in one transaction, as a long campaign would have, through the
// store's own schema and text index.
bool fill(const QString& path)
{
    {
        LogStore store(path);
        if (!store.open().ok())
            return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery query(db);
        query.exec(QStringLiteral("BEGIN"));
        query.prepare(QStringLiteral("INSERT INTO entries (at, tool, summary, detail, note, session, data) "
                                     "VALUES (?, ?, ?, ?, '', ?, '{}')"));
        const QStringList tools = {QStringLiteral("dice"), QStringLiteral("critical"), QStringLiteral("morale"),
                                   QStringLiteral("weapon")};
        for (int k = 0; k < kEntries; ++k) {
            const QString tool = tools.at(k % 4);
            const QString summary =
                k % 4 == 1 ? QStringLiteral("Piercing vs Animals, Torso/chest, severity %1: ribs cracked").arg(k % 13)
                           : QStringLiteral("3d6 +1 each: %1, %2, %3").arg(k % 17).arg(k % 11).arg(k % 7);
            query.addBindValue(1700000000000LL + qint64(k) * 60000);
            query.addBindValue(tool);
            query.addBindValue(summary);
            query.addBindValue(QStringLiteral("Roll: 3d6, +1 to each die, -0 to each die\nResult 1: %1").arg(k));
            query.addBindValue(QStringLiteral("Night %1").arg(k / 500));
            if (!query.exec())
                return false;
        }
        query.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return true;
}

void timed(const char* name, int samples, double targetMs, const std::function<void()>& work)
{
    const auto times = Stopwatch::sampleMicroseconds(work, samples, 2);
    Stopwatch::report(name, Stopwatch::figures(times), targetMs * 1000);
}
} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    // The bench's own data folder: never the user's log or settings.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    const QString path = dir.filePath(QStringLiteral("log.sqlite"));
    if (!fill(path)) {
        std::fprintf(stderr, "could not fill %s\n", qPrintable(path));
        return 1;
    }

    LogStore store(path);
    SessionLog::instance().setStore(std::make_unique<LogStore>(path));
    timed("open the window on 100,000 entries", 20, 150, [] {
        SessionLogWindow window(&SessionLog::instance().store());
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    });
    timed("search a word (index), 100,000", 50, 50, [&store] {
        store.entries({.text = QStringLiteral("ribs")}, 0, 200);
        store.count({.text = QStringLiteral("ribs")});
    });
    timed("search a rare text (index), 100,000", 50, 50, [&store] {
        store.entries({.text = QStringLiteral("Result 1: 99999")}, 0, 200);
        store.count({.text = QStringLiteral("Result 1: 99999")});
    });
    timed("search two letters (scan), 100,000", 20, 50, [&store] {
        store.entries({.text = QStringLiteral("zq")}, 0, 200);
        store.count({.text = QStringLiteral("zq")});
    });
    {
        // The same rare text by LIKE over every entry, what the index saves.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("like"));
        db.setDatabaseName(path);
        db.open();
        timed("search a rare text by LIKE (no index)", 20, 0, [&db] {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT count(*) FROM entries WHERE summary LIKE '%Result 1: 99999%' OR "
                                      "detail LIKE '%Result 1: 99999%' OR note LIKE '%Result 1: 99999%'"));
            query.next();
        });
    }
    QSqlDatabase::removeDatabase(QStringLiteral("like"));
    int k = 0;
    const auto appends = Stopwatch::sampleMicroseconds(
        [&store, &k] {
            LogEntry entry{.tool = QStringLiteral("dice"),
                           .summary = QStringLiteral("1d20: %1").arg(++k),
                           .detail = {QStringLiteral("Result 1: %1").arg(k)}};
            store.append(entry);
        },
        2000, 50);
    Stopwatch::report("append an entry to 100,000", Stopwatch::figures(appends), 1000);
    return 0;
}
