// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FuzzCheck.h"

#include "tables/TableFormats.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The property every table importer keeps over any input: it refuses with one
// line and no tables, or it reads tables within the limits, and those tables
// written in the same format and read again come back the same.
inline void checkTablesRoundTrip(const std::uint8_t* data, std::size_t size, Tables::Format format)
{
    using namespace Tables;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString source = QStringLiteral("Fuzz");
    const Imported first = importTables(input, format, source);
    if (!first.ok()) {
        FUZZ_CHECK(first.tables.isEmpty());
        FUZZ_CHECK(!first.error.contains(QLatin1Char('\n')));
        return;
    }
    FUZZ_CHECK(!first.tables.isEmpty());
    for (const ExchangedTable& exchanged : first.tables) {
        const Table& table = exchanged.table;
        FUZZ_CHECK(!table.name.trimmed().isEmpty() && table.name.size() <= kMaxNameLength);
        FUZZ_CHECK(table.rows.size() <= kMaxRows);
        FUZZ_CHECK(!table.weighted || table.formula.isEmpty() || format == Format::Json);
        for (const Row& row : table.rows) {
            FUZZ_CHECK(row.text.size() <= kMaxTextLength);
            FUZZ_CHECK(table.weighted ? row.weight >= 1 : row.low <= row.high);
        }
    }
    if (format == Format::Csv)
        FUZZ_CHECK(first.tables.size() == 1);
    const QByteArray written = exportTables(first.tables, format);
    const Imported again = importTables(written, format, source);
    if (!again.ok())
        std::fprintf(stderr, "read again: %s\n", again.error.toUtf8().constData());
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.tables == first.tables);
}
