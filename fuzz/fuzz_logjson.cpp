// SPDX-License-Identifier: GPL-3.0-or-later
// The session log's JSON reader, which takes in the side file of entries an
// earlier run could not write: any input is either refused or read as
// entries, and those entries written and read again come back the same.
#include "FuzzCheck.h"

#include "log/LogText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QList<LogEntry>> entries = LogText::readJson(input);
    if (!entries)
        return 0;
    for (const LogEntry& entry : *entries) {
        FUZZ_CHECK(entry.time.isValid());
        FUZZ_CHECK(!entry.tool.isEmpty());
    }
    int skipped = -1;
    const std::optional<QList<LogEntry>> again = LogText::readJson(LogText::jsonInOrder(*entries), nullptr, &skipped);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(skipped == 0);
    FUZZ_CHECK(again->size() == entries->size());
    for (qsizetype k = 0; k < entries->size(); ++k) {
        const LogEntry& a = entries->at(k);
        const LogEntry& b = again->at(k);
        FUZZ_CHECK(a.time == b.time && a.tool == b.tool && a.summary == b.summary && a.detail == b.detail);
        FUZZ_CHECK(a.session == b.session && a.note.trimmed() == b.note && a.data == b.data);
    }
    return 0;
}
