// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

/// Where a window goes on its screen. Every window and message box is placed
/// by this one rule, in the screen's logical (device-independent) pixels.
namespace Placement {
/// The top-left corner of a window's outer frame (`inside` grown by `frame`):
/// centred on `screen`, top first, then left, rounded as single-precision
/// halves are; then moved into `available` (the screen's work area, panels
/// excluded) so that no edge sticks out. Along an axis on which the frame does
/// not fit into `available` it starts at the available area's left or top
/// edge, so the title bar is always on screen.
QPoint frameTopLeft(const QRect& screen, const QRect& available, const QSize& inside, const QMargins& frame);
} // namespace Placement
