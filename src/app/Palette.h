// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The colours every window shares.
namespace WyrmholdPalette {
inline QColor black()
{
    return QColor(0x00, 0x00, 0x00);
}
inline QColor yellow()
{
    return QColor(0xFF, 0xFF, 0x00);
}
inline QColor red()
{
    return QColor(0xFF, 0x00, 0x00);
}
inline QColor white()
{
    return QColor(0xFF, 0xFF, 0xFF);
}
} // namespace WyrmholdPalette
