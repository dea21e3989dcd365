// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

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

/// Gives `window` the black ground and yellow text every window of the program has.
inline void paintWindow(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, black());
    palette.setColor(QPalette::WindowText, yellow());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}
} // namespace WyrmholdPalette
