// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponSheet.h"

#include "weapon/WeaponTables.h"

QString WeaponSheet::lblInt() const
{
    return WeaponTables::intelligenceText(intelligence);
}

int WeaponSheet::powerCount() const
{
    int powers = 0;
    for (int k = 0; k < kSlots; ++k) {
        const QString& text = lblExt[static_cast<std::size_t>(k)];
        // Both tests are needed so that the count is the same before and after WeaponReport
        // empties the placeholders.
        if (!text.isEmpty() && text != placeholder(k))
            ++powers;
    }
    return powers;
}

WeaponSheet::Slots WeaponSheet::placeholders()
{
    Slots group;
    for (int i = 0; i < kSlots; ++i)
        group[static_cast<std::size_t>(i)] = placeholder(i);
    return group;
}

QString WeaponSheet::placeholder(int index)
{
    // Adds to the character code, so index 0 gives "1" and 5 gives "6"; above 8 the result would
    // no longer be a digit.
    return QString(QLatin1Char(static_cast<char>('1' + index)));
}
