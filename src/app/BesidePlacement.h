// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

/// Where a window goes that opens beside the window it belongs to (the guide
/// beside the critical-hit window), in the screen's logical pixels.
namespace BesidePlacement {
/// What the rule needs to know of the screen, the opener and the window.
struct Request
{
    QRect available;        ///< the work area of the opener's screen
    QRect opener;           ///< the opener's outer frame, title bar included
    QList<QRect> keepClear; ///< parts of the opener never to cover, most important first
    QSize preferred;        ///< the window's inside size: its default, or the size the user gave it
    QSize minimum;          ///< the least inside size that shows every control
    QMargins frame;         ///< the frame the window manager draws around the window
    int gap = 8;            ///< the space left between the window and the opener beside it, where there is room
};

/// The window's outer frame. It never covers the parts in `keepClear` and
/// covers as little of the opener as it can: where the work area has room
/// beside the opener it goes there without covering it at all, on the side
/// with more room, its top level with the opener's, narrowed (down to its
/// minimum) to fit; where it has not, it takes the room around the parts kept
/// clear that lets it cover least of the opener (of two such, the one where
/// it is larger), and as much of that room as its preferred size asks.
/// Where no room of the minimum size is left clear of every part, the last
/// parts of `keepClear` are given up first. The frame always lies inside the
/// work area, except a window whose minimum size is larger, which then starts
/// at the work area's top or left edge so that its title bar is on screen.
QRect outerFrame(const Request& request);
} // namespace BesidePlacement
