// SPDX-License-Identifier: GPL-3.0-or-later
// "Paste as table" over any text: it refuses with one line and no rows, or it
// reads rows within the limits, each ranged row low to high and each weight 1
// or more, a weighted table with no formula.
#include "FuzzCheck.h"

#include "tables/TablePaste.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Tables;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PasteResult result = paste(text);
    if (!result.error.isEmpty()) {
        FUZZ_CHECK(result.rows.isEmpty());
        FUZZ_CHECK(!result.error.contains(QLatin1Char('\n')));
        return 0;
    }
    FUZZ_CHECK(!result.rows.isEmpty() && result.rows.size() <= kMaxRows);
    FUZZ_CHECK(result.title.size() <= kMaxNameLength && !result.title.contains(QLatin1Char('\n')));
    FUZZ_CHECK(!result.weighted || result.formula.isEmpty());
    for (const Row& row : result.rows) {
        FUZZ_CHECK(row.text.size() <= kMaxTextLength);
        FUZZ_CHECK(row.text == row.text.trimmed());
        FUZZ_CHECK(result.weighted ? row.weight >= 1 : row.low <= row.high);
    }
    return 0;
}
