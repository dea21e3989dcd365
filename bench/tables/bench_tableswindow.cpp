// SPDX-License-Identifier: GPL-3.0-or-later
// The game master's tables at their limits: a roll on a 10,000-row table whose
// rows link two levels deep, and the Tables window opening on 1,000 tables.
#include "app/RandomSource.h"
#include "log/LogStore.h"
#include "log/SessionLog.h"
#include "tables/TableRoll.h"
#include "tables/TableStore.h"
#include "tablesview/TablesWindow.h"

#include "Stopwatch.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using namespace Tables;

namespace {
// Times two things in turn: rolls on linked tables held in memory, then building, showing and
// hiding a window over a store filled on disk. The steps in main depend on their order: the
// environment is set before the application object exists, and the store is filled before the
// session log opens it. Both timed bodies add a result's size to this volatile sum, so the
// compiler cannot drop their work as unused.
volatile long long g_sink = 0;

// A d10000 table whose every row links to a d100 table whose every row links
// to a d20 table: each roll rolls three tables.
QList<Table> linkedTables()
{
    Table leaf{.id = QStringLiteral("leaf"),
               .name = QStringLiteral("Weather"),
               .formula = QStringLiteral("1d20"),
               .weighted = false,
               .deck = false,
               .rows = {}};
    for (int k = 1; k <= 20; ++k)
        leaf.rows.append({.low = k, .high = k, .weight = 1, .text = QStringLiteral("Weather %1").arg(k)});
    Table middle{.id = QStringLiteral("middle"),
                 .name = QStringLiteral("Road"),
                 .formula = QStringLiteral("1d100"),
                 .weighted = false,
                 .deck = false,
                 .rows = {}};
    for (int k = 1; k <= 100; ++k)
        middle.rows.append({.low = k, .high = k, .weight = 1, .text = QStringLiteral("Road %1 in [[@leaf]]").arg(k)});
    Table top{.id = QStringLiteral("top"),
              .name = QStringLiteral("Mirewood"),
              .formula = QStringLiteral("1d10000"),
              .weighted = false,
              .deck = false,
              .rows = {}};
    // The formula spells out 10000 while the rows run to kMaxRows, so the two must change together
    // for each number rolled to have its row.
    for (int k = 1; k <= kMaxRows; ++k)
        top.rows.append(
            {.low = k, .high = k, .weight = 1, .text = QStringLiteral("Encounter %1 on [[@middle]]").arg(k)});
    // The top table goes first because main rolls tables.first().
    return {top, middle, leaf};
}
} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    // Both folders must point into the temporary one before anything asks for the standard paths,
    // or the run could touch the user's own data and settings.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());

    const QList<Table> tables = linkedTables();
    // Returns pointers into the list, which must therefore outlive the rolls and stay unchanged.
    // An unknown id gives null; "leaf" is found on the third comparison.
    const TableLookup lookup = [&tables](const QString& id) -> const Table* {
        for (const Table& table : tables)
            if (table.id == id)
                return &table;
        return nullptr;
    };
    DrawnRows drawn;
    const auto rolls = Stopwatch::sampleMicroseconds(
        [&] { g_sink = g_sink + rollTable(tables.first(), 3, lookup, drawn, randomSource()).text.size(); }, 2000, 20);
    Stopwatch::report("roll a 10,000-row table, links two deep", Stopwatch::figures(rolls), 1000);

    const QString path = dir.filePath(QStringLiteral("log.sqlite"));
    {
        // The block destroys this store before the session log opens its own on the same file.
        LogStore store(path);
        QList<StoredTable> many;
        for (int k = 0; k < 1000; ++k) {
            // The number is padded to four digits, so k = 7 gives "Table 0007" and the names sort
            // as text in number order.
            Table table{.id = newId(),
                        .name = QStringLiteral("Table %1").arg(k, 4, 10, QLatin1Char('0')),
                        .formula = QStringLiteral("1d20"),
                        .weighted = false,
                        .deck = false,
                        .rows = {}};
            for (int r = 1; r <= 20; ++r)
                table.rows.append({.low = r, .high = r, .weight = 1, .text = QStringLiteral("Row %1").arg(r)});
            many.append({.table = table, .revision = 0, .drawn = {}});
        }
        if (!TableStore(store).save(many).ok()) {
            std::fprintf(stderr, "could not fill %s\n", qPrintable(path));
            return 1;
        }
    }
    SessionLog::instance().setStore(std::make_unique<LogStore>(path));
    const auto opens = Stopwatch::sampleMicroseconds(
        [] {
            // The window is a local, so each sample pays for its construction and its destruction
            // too.
            TablesWindow window(&SessionLog::instance().store());
            window.show();
            // Showing a window leaves events queued; handling them here counts that work in the
            // sample.
            QCoreApplication::processEvents();
            g_sink = g_sink + window.tables().size();
            window.hide();
        },
        20, 2);
    Stopwatch::report("open the Tables window on 1,000 tables", Stopwatch::figures(opens), 150000);
    return 0;
}
