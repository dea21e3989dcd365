// SPDX-License-Identifier: GPL-3.0-or-later
// The session log at scale: a log of 100,000 entries opened in the Session Log
// window, searched, and one more entry appended.
#include "log/LogModel.h"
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
    // What answers as the game master types: the first page of the list, then
    // the count under it.
    const struct
    {
        const char* page;
        const char* count;
        QString text;
    } searches[] = {
        {"search a common word (index), first page", "  and its count (25,000 found)", QStringLiteral("ribs")},
        {"search a rare text (index), first page", "  and its count (1 found)", QStringLiteral("Result 1: 99999")},
        {"search two letters (scan), first page", "  and its count (none found)", QStringLiteral("zq")},
    };
    for (const auto& search : searches) {
        const LogFilter filter{.text = search.text};
        timed(search.page, 30, 50, [&store, &filter] { store.entries(filter, 0, LogModel::kPage); });
        timed(search.count, 30, 0, [&store, &filter] { store.count(filter); });
    }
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
