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

/// The inside size a resizable window opens at: `preferred` (its default or
/// the size the user last gave it) made small enough that it fits into
/// `available` with its `frame`, but never smaller than `minimum`, the least
/// size that shows every control. Where even `minimum` does not fit, it wins,
/// and `frameTopLeft`'s edge rule keeps the title bar on screen.
QSize fittedSize(const QSize& preferred, const QSize& minimum, const QMargins& frame, const QRect& available);
} // namespace Placement
