// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF writer on any text: the document it writes must read back, through
// a strict reader of our own, as the same text (less the control characters
// other than tab and line end, which the writer leaves out). The first byte
// picks how the rest becomes text: UTF-8, or raw UTF-16 units (lone
// surrogates and all).
#include "FuzzCheck.h"
#include "StrictRtfReader.h"

#include "weapon/RtfWriter.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    QString text;
    if (data[0] & 1) {
        text.resize(length / 2);
        std::memcpy(text.data(), rest, static_cast<std::size_t>(text.size()) * 2);
    } else {
        text = QString::fromUtf8(rest, length);
    }

    QString expected;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\t' || unit == u'\n' || (unit >= 0x20 && unit != 0x7F))
            expected += c;
    }
    // The writer ends every line, the last one too, with a paragraph mark.
    expected += QLatin1Char('\n');

    const QByteArray rtf = RtfWriter::document(text);
    const std::optional<QString> back = StrictRtfReader::text(rtf);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == expected);
    return 0;
}
