# SPDX-License-Identifier: GPL-3.0-or-later
"""Our own windows on a small screen (640x480, and 1600x1200 at a scale of 2,
800x600 logical pixels): the Session Log, the Tables and the Bloodwork guide open whole,
their title bar and every button on screen, and the guide leaves the
critical-hit window's effect, Roll button and title bar in view. Compared in
device pixels: the frames as the window manager has them, the controls' places
from the tree scaled from logical pixels."""

import pyatspi
import pytest

from a11y import extents
from session import changed, settled, wait_for
from tools import MENU, open_window

pytestmark = pytest.mark.small_screen

GUIDE = "Bloodwork Guide"


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def inside(box, outer):
    x, y, w, h = box
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


def whole_on_screen(app, window, controls):
    """What of `window` a user cannot reach: its frame off the screen, or a
    control outside the window or the screen."""
    screen = (0, 0) + app.screen_size()
    frame = settled(window.device_frame)
    faults = []
    if not inside(frame, screen):
        faults.append(f"frame {frame} is not inside the screen {screen}")
    for control in controls:
        box = app.device_box(control)
        if not (inside(box, frame) and inside(box, screen)):
            faults.append(f"{control.getRoleName()} {control.name!r} at {box} is cut off (frame {frame})")
    return faults


def effect_box(critical):
    """The effect box: the label right of the "Effect" caption."""
    caption = critical.one(pyatspi.ROLE_LABEL, "Effect")
    cx, cy, cw, ch = extents(caption)
    beside = [label for label in critical.labels()
              if extents(label)[0] >= cx + cw - 2 and extents(label)[1] < cy + ch and cy < extents(label)[1]
              + extents(label)[3]]
    return min(beside, key=lambda label: extents(label)[0])


def test_session_log_opens_whole(app):
    app.window(MENU).press("Session Log")
    log = app.window("Session Log")
    count = wait_for(lambda: [n for n in log.labels() if n.name.endswith(("entries", "entry"))], 5.0,
                     "the entry count")
    assert not whole_on_screen(app, log, log.all(pyatspi.ROLE_PUSH_BUTTON) + count)
    log.press("Close")
    log.gone()


def test_tables_open_whole(app):
    app.window(MENU).press("Tables")
    tables = app.window("Tables")
    assert not whole_on_screen(app, tables, tables.all(pyatspi.ROLE_PUSH_BUTTON))
    tables.press("Close")
    tables.gone()


def test_guide_opens_whole_and_leaves_the_effect_in_view(app):
    critical = open_window(app, "Critical Hits")
    critical.press("Roll")
    changed(lambda: critical.value_beside("Effect"), "")
    critical.keys("F1")
    guide = app.window(GUIDE)
    faults = whole_on_screen(app, guide, [guide.button("Print"), guide.button("Close")])

    frame = settled(guide.device_frame)
    kept = {"the effect": app.device_box(effect_box(critical)), "the Roll button": app.device_box(critical.button("Roll")),
            "the title bar": critical.device_title_bar()}
    faults += [f"the guide at {frame} covers {what} at {box}" for what, box in kept.items() if overlap(frame, box)]
    assert not faults, faults
    guide.press("Close")
    guide.gone()
