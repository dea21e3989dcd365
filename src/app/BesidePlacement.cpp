// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BesidePlacement.h"

#include "app/Placement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
// A box [left, right) x [top, bottom): half-open, so that boxes that only touch do not overlap.
struct Box
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool operator==(const Box&) const = default;
};

Box boxOf(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Where the window lies along one axis: before the opener, level with it, or after it.
enum class Side { Level, After, Before };

struct Span
{
    int start = 0;
    int length = 0;
    Side side = Side::Level;
};

int overlapAlong(const Span& span, int low, int high)
{
    return std::max(0, std::min(span.start + span.length, high) - std::max(span.start, low));
}

// The three ways to lie along one axis in the room [roomLow, roomHigh) next to
// the opener's [low, high): level with the opener's start, after its end, or
// before its start. Beside the opener the window narrows (down to `least`) to
// stay clear of it, with `gap` to spare where there is room; where it cannot,
// it keeps its length and goes to the room's far end, and counts as level.
std::array<Span, 3> spansAlong(int roomLow, int roomHigh, int low, int high, int least, int most, int gap)
{
    const int room = roomHigh - roomLow;
    // Where even `least` does not fit, it wins and the window starts at the room's start.
    const int length = std::max(least, std::min(most, room));
    const Span level{std::max(roomLow, std::min(low, roomHigh - length)), length, Side::Level};

    Span after{std::max(roomLow, roomHigh - length), length, Side::Level};
    for (const int spare : {gap, 0}) {
        const int start = std::max(roomLow, high + spare);
        if (roomHigh - start >= least) {
            after = {start, std::min(length, roomHigh - start), Side::After};
            break;
        }
    }
    Span before{roomLow, length, Side::Level};
    for (const int spare : {gap, 0}) {
        const int end = std::min(roomHigh, low - spare);
        if (end - roomLow >= least) {
            const int fitted = std::min(length, end - roomLow);
            before = {end - fitted, fitted, Side::Before};
            break;
        }
    }
    return {level, after, before};
}

// The largest boxes inside `area` that overlap none of `obstacles`: every box
// whose edges are edges of the area or of an obstacle and which no step
// outwards can grow without overlapping one or leaving the area.
std::vector<Box> freeRooms(const Box& area, const std::vector<Box>& obstacles)
{
    std::vector<int> xs{area.left, area.right};
    std::vector<int> ys{area.top, area.bottom};
    for (const Box& obstacle : obstacles) {
        xs.insert(xs.end(), {std::clamp(obstacle.left, area.left, area.right),
                             std::clamp(obstacle.right, area.left, area.right)});
        ys.insert(ys.end(), {std::clamp(obstacle.top, area.top, area.bottom),
                             std::clamp(obstacle.bottom, area.top, area.bottom)});
    }
    for (std::vector<int>* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    const auto clear = [&](const Box& box) {
        return box.left >= area.left && box.top >= area.top && box.right <= area.right && box.bottom <= area.bottom &&
               std::none_of(obstacles.begin(), obstacles.end(), [&](const Box& o) { return o.overlaps(box); });
    };
    std::vector<Box> rooms;
    for (std::size_t l = 0; l < xs.size(); ++l)
        for (std::size_t r = l + 1; r < xs.size(); ++r)
            for (std::size_t t = 0; t < ys.size(); ++t)
                for (std::size_t b = t + 1; b < ys.size(); ++b) {
                    const Box box{xs[l], ys[t], xs[r], ys[b]};
                    if (!clear(box))
                        continue;
                    const bool largest = !clear({box.left - 1, box.top, box.right, box.bottom}) &&
                                         !clear({box.left, box.top - 1, box.right, box.bottom}) &&
                                         !clear({box.left, box.top, box.right + 1, box.bottom}) &&
                                         !clear({box.left, box.top, box.right, box.bottom + 1});
                    if (largest)
                        rooms.push_back(box);
                }
    return rooms;
}

struct Choice
{
    Box frame;
    long long covered = 0; // of the opener
    long long area = 0;
    int rank = 0;  // which way of lying beside the opener is liked best, 0 first
    int drift = 0; // how far its top-left corner is from the opener's
};

// Ranks 0 and 1: left or right of the opener, level with it.
constexpr int kSideBySide = 1;

bool better(const Choice& a, const Choice& b)
{
    if (a.covered != b.covered)
        return a.covered < b.covered;
    if ((a.rank <= kSideBySide) != (b.rank <= kSideBySide))
        return a.rank <= kSideBySide;
    if (a.area != b.area)
        return a.area > b.area;
    if (a.rank != b.rank)
        return a.rank < b.rank;
    return a.drift < b.drift;
}
} // namespace

QRect BesidePlacement::outerFrame(const Request& request)
{
    const Box area = boxOf(request.available);
    const Box opener = boxOf(request.opener);
    // The gap beside the opener counts as covered, so that a window that could
    // keep it does.
    const Box near{opener.left - request.gap, opener.top - request.gap, opener.right + request.gap,
                   opener.bottom + request.gap};
    const QSize least = request.minimum.grownBy(request.frame);
    const QSize most = Placement::fittedSize(request.preferred, request.minimum, request.frame, request.available)
                           .grownBy(request.frame);
    // Of the two sides, the one with more room is liked better; the right one when they are equal.
    const Side wider = opener.left - area.left > area.right - opener.right ? Side::Before : Side::After;
    const auto rankOf = [wider](Side across, Side down) {
        if (down == Side::Level && across != Side::Level)
            return across == wider ? 0 : 1;
        if (across == Side::Level && down != Side::Level)
            return down == Side::After ? 2 : 3;
        return across == Side::Level ? 4 : 5;
    };

    // The room clear of every part kept clear; where there is none of the
    // minimum size, the parts given up from the last.
    for (qsizetype kept = request.keepClear.size(); kept >= 0; --kept) {
        std::vector<Box> obstacles;
        for (qsizetype k = 0; k < kept; ++k)
            obstacles.push_back(boxOf(request.keepClear.at(k)));
        std::optional<Choice> best;
        for (const Box& room : freeRooms(area, obstacles)) {
            const bool lastResort = kept == 0;
            if (!lastResort && (room.width() < least.width() || room.height() < least.height()))
                continue;
            const auto across =
                spansAlong(room.left, room.right, opener.left, opener.right, least.width(), most.width(), request.gap);
            const auto down = spansAlong(room.top, room.bottom, opener.top, opener.bottom, least.height(),
                                         most.height(), request.gap);
            for (const Span& x : across)
                for (const Span& y : down) {
                    const Choice choice{
                        .frame = {x.start, y.start, x.start + x.length, y.start + y.length},
                        .covered = static_cast<long long>(overlapAlong(x, near.left, near.right)) *
                                   overlapAlong(y, near.top, near.bottom),
                        .area = static_cast<long long>(x.length) * y.length,
                        .rank = rankOf(x.side, y.side),
                        .drift = std::abs(x.start - opener.left) + std::abs(y.start - opener.top),
                    };
                    if (!best || better(choice, *best))
                        best = choice;
                }
        }
        if (best)
            return {best->frame.left, best->frame.top, best->frame.width(), best->frame.height()};
    }
    return {};
}
