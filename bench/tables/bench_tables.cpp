// SPDX-License-Identifier: GPL-3.0-or-later
// A table of the largest size a file may hold, 10,000 rows, imported from CSV
// as the import dialog reads it (UTF-8 check, parse, ranges, limits), and the
// same table written out again.
#include "tables/TableFormats.h"

#include "Stopwatch.h"

#include <QByteArray>
#include <QLocale>

#include <cstdio>

namespace {
constexpr int kSamples = 30;
constexpr double kTargetImport = 100000.0; // microseconds

volatile long long g_sink = 0;

// Rows of a d10000 table with texts as people write them: commas and quotes
// in some, a link in others, a line break now and then.
QByteArray largeCsv()
{
    QByteArray bytes("1d10000,text\r\n");
    for (int k = 1; k <= Tables::kMaxRows; ++k) {
        bytes += QByteArray::number(k) + ',';
        switch (k % 4) {
        case 0:
            bytes += "\"A band of " + QByteArray::number(k % 12 + 2) + " goblins, \"\"hungry\"\", with torches\"";
            break;
        case 1:
            bytes += "Fog rolls in; roll on [[Weather]] twice";
            break;
        case 2:
            bytes += "\"A merchant caravan\nguarded by mercenaries\"";
            break;
        default:
            bytes += "Nothing but the wind in the reeds";
            break;
        }
        bytes += "\r\n";
    }
    return bytes;
}
} // namespace

int main()
{
    QLocale::setDefault(QLocale::c());
    const QByteArray csv = largeCsv();
    const Tables::Imported check = Tables::importTables(csv, Tables::Format::Csv, QStringLiteral("Bench"));
    if (!check.ok() || check.tables.first().table.rows.size() != Tables::kMaxRows) {
        std::fprintf(stderr, "the bench's CSV was not read: %s\n", qPrintable(check.error));
        return 1;
    }
    const auto imports = Stopwatch::sampleMicroseconds(
        [&] {
            g_sink = g_sink + Tables::importTables(csv, Tables::Format::Csv, QStringLiteral("Bench"))
                                  .tables.first()
                                  .table.rows.size();
        },
        kSamples, 3);
    Stopwatch::report("import of a 10,000-row CSV", Stopwatch::figures(imports), kTargetImport);

    const auto exports = Stopwatch::sampleMicroseconds(
        [&] { g_sink = g_sink + Tables::exportTables(check.tables, Tables::Format::Csv).size(); }, kSamples, 3);
    Stopwatch::report("export of a 10,000-row CSV", Stopwatch::figures(exports));
    return 0;
}
