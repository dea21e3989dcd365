// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures, compiled in as resources.
namespace Artwork {
/// The picture at the resource path, drawn from its twice-as-large version
/// (name@2x.png) on a screen with a device pixel ratio above 1.
QPixmap picture(const QString& path);

/// The sword pointer: 32 x 32, hot spot at its point, the top-left pixel.
QCursor swordCursor();

/// The icon at the resource path, decoded once and shared.
QIcon icon(const QString& path);
} // namespace Artwork
