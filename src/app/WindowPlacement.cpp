// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowPlacement.h"

#include "app/BesidePlacement.h"
#include "app/NativeFrame.h"
#include "app/Placement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// Works out where windows open and how large they are, feeding what Qt knows of a widget and its
// screen into the arithmetic of Placement and BesidePlacement. The frame runs through all of it:
// until Qt knows a window's margins, expectedFrame supplies a guess, and that guess affects both
// the size that fits and the point the window is moved to. The frame noted last is one value
// shared by all windows. Sizing has to come before placing, because the position is computed from
// the window's current size.
QMargins& lastFrame()
{
    static QMargins frame;
    return frame;
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QScreen* screenOf(const QWidget* window)
{
    // A widget that has no native window yet has no handle; the null result sends openerScreen on
    // to its next candidate.
    return window && window->windowHandle() ? window->windowHandle()->screen() : nullptr;
}

// The property holding a control's mark number. A control never marked has no such property, which
// reads as 0.
constexpr const char* kKeepUncovered = "wyrmholdKeepUncovered";

// The box `control` covers on the screen, in the screen's logical pixels.
QRect onScreen(const QWidget* control)
{
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

// Moves `window` so that its outer frame starts at `topLeft`, whether or not
// Qt knows its frame yet (see place()).
void moveFrameTo(QWidget* window, const QPoint& topLeft, const QMargins& frame)
{
    const bool frameKnown = window->frameGeometry() != window->geometry();
    // A created window without a known frame is moved by its inside corner, so the frame's left
    // and top are added: a frame of 4 and 30 at (100, 50) means moving to (104, 80).
    const bool byInside = !frameKnown && window->testAttribute(Qt::WA_WState_Created);
    window->move(byInside ? topLeft + QPoint(frame.left(), frame.top()) : topLeft);
}
} // namespace

bool WindowPlacement::placesWindows()
{
    // A prefix test, because platform names such as "wayland-egl" count too.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QScreen* WindowPlacement::openerScreen(const QWidget* window)
{
    const QWidget* own = window->window();
    if (QScreen* screen = screenOf(own->parentWidget() ? own->parentWidget()->window() : nullptr))
        return screen;
    const QWidget* active = QApplication::activeWindow();
    // The window itself may already be active, and its own screen says nothing about where it was
    // opened from.
    if (active && active != own)
        if (QScreen* screen = screenOf(active))
            return screen;
    return QGuiApplication::primaryScreen();
}

QMargins WindowPlacement::expectedFrame(QWidget* window)
{
    const QRect inside = window->geometry();
    const QRect outer = window->frameGeometry();
    // QRect's right and bottom are the last pixels inside, but the same holds for both rectangles,
    // so the differences are exact: an outer right of 307 and an inside right of 303 give a margin
    // of 4.
    if (outer != inside)
        return {inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
                outer.bottom() - inside.bottom()};
    if (!onX11())
        return {};
    // The noted frame is the fallback when the request yields no extents; it is all zeros until
    // noteFrame has been called.
    return NativeFrame::requestExtents(window).value_or(lastFrame());
}

void WindowPlacement::noteFrame(const QMargins& frame)
{
    lastFrame() = frame;
}

QMargins WindowPlacement::notedFrame()
{
    return lastFrame();
}

void WindowPlacement::place(QWidget* window, const QScreen* screen)
{
    if (!screen)
        return;
    const bool frameKnown = window->frameGeometry() != window->geometry();
    const QMargins frame = expectedFrame(window);
    const QPoint topLeft =
        Placement::frameTopLeft(screen->geometry(), screen->availableGeometry(), window->size(), frame);
    // A native window whose frame Qt does not know yet is placed by its inside.
    const bool byInside = !frameKnown && window->testAttribute(Qt::WA_WState_Created);
    const QPoint to = byInside ? topLeft + QPoint(frame.left(), frame.top()) : topLeft;
    // Two moves, each changing one axis: the first keeps the current x, the second keeps the y
    // just set.
    window->move(window->x(), to.y());
    window->move(to.x(), window->y());
}

QSize WindowPlacement::leastSize(const QWidget* window)
{
    QSize least = window->minimumSize();
    if (const QLayout* layout = window->layout())
        least = least.expandedTo(layout->totalMinimumSize());
    // A widget without a layout can have an invalid size hint of -1 by -1, which expandedTo
    // outweighs; the last step keeps both sides at one pixel or more.
    return least.expandedTo(window->minimumSizeHint()).expandedTo(QSize(1, 1));
}

QSize WindowPlacement::fittedSize(const QWidget* window, const QScreen* screen, const QSize& preferred,
                                  const QMargins& frame)
{
    // Without a screen there is no upper limit, but the least size still holds.
    if (!screen)
        return preferred.expandedTo(leastSize(window));
    return Placement::fittedSize(preferred, leastSize(window), frame, screen->availableGeometry());
}

void WindowPlacement::fit(QWidget* window, const QScreen* screen, const QSize& preferred)
{
    window->resize(fittedSize(window, screen, preferred, expectedFrame(window)));
}

void WindowPlacement::keepUncovered(QWidget* control)
{
    // Numbered in the order marked: where the room is short, the last marked are given up first.
    static int marked = 0;
    // Counting starts at 1, which leaves 0 for controls never marked. Marking a control again
    // gives it a new number and moves it to the end of the order.
    control->setProperty(kKeepUncovered, ++marked);
}

QRect WindowPlacement::besideFrame(const QWidget* window, const QWidget* opener, const QSize& preferred,
                                   const QMargins& frame)
{
    // A caller may pass any control of the opening window; the geometry needed is that of its
    // top-level window.
    opener = opener ? opener->window() : nullptr;
    const QScreen* screen = screenOf(opener);
    if (!screen || !opener->isVisible())
        return {};
    const QRect outer = opener->frameGeometry();
    const QRect inside = opener->geometry();
    // The title bar is the strip between the outer and the inside top: tops of 50 and 80 make it
    // 30 high, and it has no height while the frame is unknown. It stands first in `keepClear`,
    // ahead of the marked controls.
    BesidePlacement::Request request{
        .available = screen->availableGeometry(),
        .opener = outer,
        .keepClear = {QRect(outer.left(), outer.top(), outer.width(), std::max(0, inside.top() - outer.top()))},
        .preferred = preferred,
        .minimum = leastSize(window),
        .frame = frame,
    };
    QList<QWidget*> controls = opener->findChildren<QWidget*>();
    controls.removeIf(
        [](const QWidget* control) { return control->property(kKeepUncovered).toInt() <= 0 || !control->isVisible(); });
    // findChildren follows the widget tree, not the order of marking, and the position in
    // `keepClear` carries the priority.
    std::sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(kKeepUncovered).toInt() < b->property(kKeepUncovered).toInt();
    });
    for (const QWidget* control : std::as_const(controls))
        request.keepClear << onScreen(control);
    return BesidePlacement::outerFrame(request);
}

void WindowPlacement::placeBeside(QWidget* window, const QWidget* opener, const QSize& preferred)
{
    // Taken once, so that the frame added for the search is the same one taken off again for the
    // resize.
    const QMargins frame = expectedFrame(window);
    const QRect outer = besideFrame(window, opener, preferred, frame);
    // There is no visible opener to stand beside, so the window is fitted and centred on its
    // opener's screen instead.
    if (outer.isNull()) {
        fit(window, openerScreen(window), preferred);
        place(window, openerScreen(window));
        return;
    }
    window->resize(outer.size().shrunkBy(frame));
    moveFrameTo(window, outer.topLeft(), frame);
}

void WindowPlacement::keepInside(QWidget* window, const QScreen* screen)
{
    // A maximized or full-screen window gets its size from that state and is left alone.
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(window);
    const QSize inside = Placement::fittedSize(window->size(), leastSize(window), frame, area);
    if (inside != window->size())
        window->resize(inside);
    const QRect outer = window->frameGeometry();
    // Built from `inside` and `frame`, so an expected frame counts even while frameGeometry does
    // not include it yet.
    const QSize size = inside.grownBy(frame);
    // Into the area; where it is too large, its top-left corner at the area's.
    const int left = std::max(area.left(), std::min(outer.left(), area.left() + area.width() - size.width()));
    // With the area's top at 30 and height 700, a window 200 high at 600 moves up to 530. One 800
    // high would get -70, and the outer max brings it back to 30.
    const int top = std::max(area.top(), std::min(outer.top(), area.top() + area.height() - size.height()));
    // A window that already stands inside the area is not moved at all.
    if (QPoint(left, top) != outer.topLeft())
        moveFrameTo(window, QPoint(left, top), frame);
}
