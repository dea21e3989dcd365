// SPDX-License-Identifier: GPL-3.0-or-later
// The session log at scale: a log of 100,000 entries opened in the Session Log
// window, searched, its statistics read and drawn, and one more entry appended.
#include "log/LogStore.h"
#include "log/SessionLog.h"
#include "logview/LogModel.h"
#include "logview/SessionLogWindow.h"
#include "stats/ResultGroups.h"
#include "stats/StatsChart.h"

#include "Stopwatch.h"

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
constexpr int kEntries = 100000;

// The payload each tool records, with results spread over their ranges; a dice
// roll holds twelve results of 3d6.
QString payload(int k)
{
    switch (k % 4) {
    case 0: {
        QStringList results;
        for (int r = 0; r < 12; ++r)
            results << QString::number(3 + (k * 7 + r * 5) % 16);
        return QStringLiteral("{\"dice\":3,\"sides\":6,\"bonus\":\"0\",\"penalty\":\"0\",\"bonusTotal\":0,"
                              "\"penaltyTotal\":0,\"results\":[%1]}")
            .arg(results.join(QLatin1Char(',')));
    }
    case 1:
        return QStringLiteral("{\"size\":%1,\"location\":%2,\"severity\":%3}")
            .arg(k % 4)
            .arg(1 + k % 10)
            .arg(2 + k % 7);
    case 2:
        return QStringLiteral("{\"rating\":15,\"adjustments\":-2,\"roll\":%1,\"success\":%2}")
            .arg(2 + k % 19)
            .arg(2 + k % 19 <= 13 ? QStringLiteral("true") : QStringLiteral("false"));
    default:
        return QStringLiteral("{\"intelligence\":%1,\"alignmentRoll\":%2,\"powers\":0}")
            .arg(12 + k % 6)
            .arg(1 + k % 100);
    }
}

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
                                     "VALUES (?, ?, ?, ?, '', ?, ?)"));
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
            query.addBindValue(payload(k));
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
    // The Statistics tab over every entry of the log, and over one session's
    // 500: each payload read from the file, counted, tested, the chart drawn.
    for (const auto& [name, filter] :
         {std::pair{"statistics of all 100,000 entries", LogFilter{}},
          std::pair{"statistics of one session's 500 entries", LogFilter{.session = QStringLiteral("Night 7")}}}) {
        timed(name, 10, 0, [&store, &filter] {
            ResultTally tally;
            store.payloads(filter, [&tally](const QString& tool, const QString& data) {
                tally.add(tool, QJsonDocument::fromJson(data.toUtf8()).object());
            });
            const QList<ResultGroup> groups = tally.groups();
            statsChartImage(groups.first(), QSize(560, 300), 1.0, QApplication::font());
        });
    }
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
