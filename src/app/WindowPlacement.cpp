// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowPlacement.h"

#include "app/NativeFrame.h"
#include "app/Placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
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
    return window && window->windowHandle() ? window->windowHandle()->screen() : nullptr;
}
} // namespace

QScreen* WindowPlacement::openerScreen(const QWidget* window)
{
    const QWidget* own = window->window();
    if (QScreen* screen = screenOf(own->parentWidget() ? own->parentWidget()->window() : nullptr))
        return screen;
    const QWidget* active = QApplication::activeWindow();
    if (active && active != own)
        if (QScreen* screen = screenOf(active))
            return screen;
    return QGuiApplication::primaryScreen();
}

QMargins WindowPlacement::expectedFrame(QWidget* window)
{
    const QRect inside = window->geometry();
    const QRect outer = window->frameGeometry();
    if (outer != inside)
        return {inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
                outer.bottom() - inside.bottom()};
    if (!onX11())
        return {};
    return NativeFrame::requestExtents(window).value_or(lastFrame());
}

void WindowPlacement::noteFrame(const QMargins& frame)
{
    lastFrame() = frame;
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
    window->move(window->x(), to.y());
    window->move(to.x(), window->y());
}
