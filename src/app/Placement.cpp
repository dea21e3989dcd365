// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Placement.h"

#include <algorithm>

namespace {
// The start of a length centred on `whole`, moved to lie within [low, low + room).
int placeAlong(int wholeStart, int whole, int length, int low, int room)
{
    // Negative when the length is larger than the whole. A length of 101 in a whole of 200 gives
    // 100.0 - 50.5 = 49.5, which rounds to 50.
    const float centred = static_cast<float>(whole) / 2.0f - static_cast<float>(length) / 2.0f;
    const int start = wholeStart + qRound(centred);
    // std::clamp needs its upper bound to be no less than its lower, hence the max: low 30, room
    // 100 and length 150 give -20, raised to 30.
    return std::clamp(start, low, std::max(low, low + room - length));
}
} // namespace

QPoint Placement::frameTopLeft(const QRect& screen, const QRect& available, const QSize& inside, const QMargins& frame)
{
    const QSize outer = inside.grownBy(frame);
    // Centred on the full screen, but held within the work area.
    const int top = placeAlong(screen.top(), screen.height(), outer.height(), available.top(), available.height());
    const int left = placeAlong(screen.left(), screen.width(), outer.width(), available.left(), available.width());
    return {left, top};
}

QSize Placement::fittedSize(const QSize& preferred, const QSize& minimum, const QMargins& frame, const QRect& available)
{
    const QSize room = available.size().shrunkBy(frame);
    // The minimum comes last so that it wins: preferred 800, room 600 and minimum 700 give 600,
    // then 700.
    return preferred.boundedTo(room).expandedTo(minimum);
}
