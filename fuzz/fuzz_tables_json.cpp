// SPDX-License-Identifier: GPL-3.0-or-later
// The import of our own tables JSON: any input is refused or read within the
// limits, and what is read, written and read again comes back the same.
#include "TablesRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkTablesRoundTrip(data, size, Tables::Format::Json);
    return 0;
}
