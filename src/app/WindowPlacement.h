// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QScreen;
class QWidget;

/// Puts the program's windows and message boxes where `Placement` says, on the
/// screen of the window that opened them.
namespace WindowPlacement {
/// The screen a new window opens on: that of the window it belongs to, else
/// that of the window the user is working in (the one whose command opens
/// it), else the primary screen. Nullptr only when there is no screen.
QScreen* openerScreen(const QWidget* window);

/// The frame the window manager draws (or will draw) around `window`: the one
/// Qt knows once the window is framed; before that, the one an X11 window
/// manager announces, else the one it last drew. None where the window system
/// does not tell (Wayland, where the compositor places the windows).
QMargins expectedFrame(QWidget* window);

/// Notes the frame the window manager drew around a window, as the guess for
/// the next one that it cannot be asked about.
void noteFrame(const QMargins& frame);

/// Moves `window` so that its outer frame stands where `Placement` puts it on
/// `screen`: the top first, then the left.
void place(QWidget* window, const QScreen* screen);
} // namespace WindowPlacement
