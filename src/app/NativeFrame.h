// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

/// What the window manager is told about a window's frame, and what it says
/// of it. Only an X11 window manager is asked; elsewhere these do nothing.
namespace NativeFrame {
/// Asks for a title bar and a border with no icon and no buttons, and for
/// moving as the window's only function.
void requestTitleOnly(QWidget* window);

/// The frame that the window manager will draw around `window`, asked before
/// the window is first shown; nothing when there is no window manager to ask
/// or it does not answer.
std::optional<QMargins> requestExtents(QWidget* window);

/// Runs `handler` (from the event loop) each time the window manager gives
/// `window` the keyboard focus, even while a modal window blocks it, for as
/// long as `window` lives.
void watchFocus(QWidget* window, std::function<void()> handler);
} // namespace NativeFrame
