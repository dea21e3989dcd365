# SPDX-License-Identifier: GPL-3.0-or-later
"""Every window as the window manager meets it: the exact title, the outer
frame centred on the screen, a fixed size, and a system menu (the icon at the
left of the title bar) and buttons only on the main menu.

The title-bar contents are read from the hints the program gives every window
manager (_MOTIF_WM_HINTS). openbox draws its icon, iconify and close buttons
whatever those hints say (it will not let them take buttons away), so a
screenshot under openbox cannot show the difference."""

import re

import pytest

from tools import MENU, PATHS, open_window

# _MOTIF_WM_HINTS: flags, functions, decorations, ...
FLAG_FUNCTIONS, FLAG_DECORATIONS = 0x1, 0x2
FUNC_ALL, FUNC_MINIMIZE, FUNC_MAXIMIZE, FUNC_CLOSE = 0x1, 0x8, 0x10, 0x20
DECOR_ALL, DECOR_TITLE, DECOR_MENU, DECOR_MINIMIZE, DECOR_MAXIMIZE = 0x1, 0x8, 0x10, 0x20, 0x40


def motif_hints(app, xid):
    output = app.session.xprop("-id", xid, "_MOTIF_WM_HINTS")
    values = [int(v, 0) for v in re.findall(r"0x[0-9a-fA-F]+|\d+", output.split("=", 1)[-1])]
    return values[:3] if len(values) >= 3 else None


def title_bar(app, xid):
    """What the program asks the window manager to put in the title bar:
    (title, system menu, minimise, maximise, close), by the Motif hints."""
    hints = motif_hints(app, xid)
    if hints is None:
        return {"title", "menu", "minimise", "maximise", "close"}
    flags, functions, decorations = hints
    shown = set()
    if not flags & FLAG_DECORATIONS or decorations & DECOR_ALL:
        shown |= {"title", "menu", "minimise", "maximise"}
    else:
        shown |= {name for bit, name in ((DECOR_TITLE, "title"), (DECOR_MENU, "menu"), (DECOR_MINIMIZE, "minimise"),
                                         (DECOR_MAXIMIZE, "maximise")) if decorations & bit}
    if not flags & FLAG_FUNCTIONS or functions & FUNC_ALL:
        shown |= {"close"}
    else:
        if functions & FUNC_CLOSE:
            shown.add("close")
        if not functions & FUNC_MINIMIZE:
            shown.discard("minimise")
        if not functions & FUNC_MAXIMIZE:
            shown.discard("maximise")
    return shown


def fixed_size(app, xid):
    hints = app.session.xprop("-id", xid, "WM_NORMAL_HINTS")
    smallest = re.search(r"minimum size: (\d+) by (\d+)", hints)
    largest = re.search(r"maximum size: (\d+) by (\d+)", hints)
    return bool(smallest and largest and smallest.groups() == largest.groups())


@pytest.mark.parametrize("title", list(PATHS))
def test_window_title_frame_and_title_bar(app, title):
    window = open_window(app, title)
    xid = window.xid()
    faults = []

    if app.wm_name(xid) != title:
        faults.append(f"title reads {app.wm_name(xid)!r}")

    x, y, width, height = window.outer_frame()
    screen_width, screen_height = app.screen_size()
    if abs(x - (screen_width - width) / 2) > 2 or abs(y - (screen_height - height) / 2) > 2:
        faults.append(f"outer frame {width}x{height} at {x},{y} is not centred on {screen_width}x{screen_height}")

    if not fixed_size(app, xid):
        faults.append("the window can be resized")

    bar = title_bar(app, xid)
    wanted = {"title", "menu", "minimise", "close"} if title == MENU else {"title"}
    if bar != wanted:
        faults.append(f"the title bar asks for {sorted(bar)}, not {sorted(wanted)}")
    if title == MENU:
        actions = app.session.xprop("-id", xid, "_NET_WM_ALLOWED_ACTIONS")
        if "_NET_WM_ACTION_CLOSE" not in actions or "_NET_WM_ACTION_MAXIMIZE" in actions:
            faults.append(f"openbox offers {actions.split('=')[-1].strip()}")
    assert not faults, faults
