// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

/// Puts the program's windows and message boxes where `Placement` says, on the
/// screen of the window that opened them.
namespace WindowPlacement {
/// Whether the program places its windows: not under a Wayland compositor,
/// which places them itself and ignores where a client puts them.
bool placesWindows();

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

/// The least inside size of a resizable window that still shows every
/// control: what its layout needs, or its minimum size where that is larger.
QSize leastSize(const QWidget* window);

/// The frame noted last by `noteFrame`: the guess for a window not made yet.
QMargins notedFrame();

/// The inside size of `window` fitted to `screen` with `frame`: `preferred`
/// made no larger than the work area and no smaller than its least size.
QSize fittedSize(const QWidget* window, const QScreen* screen, const QSize& preferred, const QMargins& frame);

/// Resizes `window` to `preferred` (its inside size), made no larger than the
/// work area of `screen` with its frame and no smaller than its least size.
void fit(QWidget* window, const QScreen* screen, const QSize& preferred);

/// Marks `control` as a part of its window that no window opening beside that
/// window may cover (the effect a guide explains, the button that rolls
/// again). The window's title bar is always kept clear; of the parts marked,
/// the first marked is the last given up where the screen is too small.
void keepUncovered(QWidget* control);

/// The outer frame that `window` (with `frame`, preferring the inside size
/// `preferred`) takes beside `opener` by `BesidePlacement`; a null rectangle
/// where the opener is not shown.
QRect besideFrame(const QWidget* window, const QWidget* opener, const QSize& preferred, const QMargins& frame);

/// Sizes and moves `window` (preferring the inside size `preferred`) beside
/// `opener` by `BesidePlacement`: clear of the opener's title bar and of the
/// parts marked by `keepUncovered`, covering as little of it as it can.
void placeBeside(QWidget* window, const QWidget* opener, const QSize& preferred);

/// Keeps a shown window inside the work area of `screen` (where it was moved):
/// shrinks it, down to its least size, where it is larger, and moves it in.
void keepInside(QWidget* window, const QScreen* screen);
} // namespace WindowPlacement
