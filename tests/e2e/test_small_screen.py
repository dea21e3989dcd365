# SPDX-License-Identifier: GPL-3.0-or-later
"""On a 640x480 screen, smaller than the weapon generator and View & Save,
and on a 1600x1200 screen at a scale of 2 (800x600 logical pixels), every
window keeps its title bar on screen, so the mouse can still move it; along an
axis on which a window fits it stays centred. Frames are compared in device
pixels, as the window manager has them."""

import pytest

from session import settled
from tools import PATHS, open_window

pytestmark = pytest.mark.small_screen


@pytest.mark.parametrize("title", list(PATHS))
def test_title_bar_stays_on_screen(app, title):
    window = open_window(app, title)
    # Read once the window manager has framed and placed it.
    x, y, width, height = settled(window.device_frame)
    screen_width, screen_height = app.screen_size()
    assert f"{screen_width}x{screen_height}" == app.session.screen
    faults = []
    # The title bar is the frame's top edge: its top-left corner on screen.
    if not (0 <= x < screen_width and 0 <= y < screen_height):
        faults.append(f"outer frame {width}x{height} starts at {x},{y}, off the screen")
    for start, size, whole, axis in ((x, width, screen_width, "across"), (y, height, screen_height, "down")):
        if size <= whole and abs(start - (whole - size) / 2) > 2:
            faults.append(f"fits {axis} ({size} of {whole}) but is not centred: starts at {start}")
        if size > whole and start != 0:
            faults.append(f"larger than the screen {axis} ({size} of {whole}) but starts at {start}, not 0")
    assert not faults, faults
