# SPDX-License-Identifier: GPL-3.0-or-later
"""The tools are a module that the program loads after its menu's first paint.
A program without it tells the game master so, keeps its menu and ends as
usual; a broken installation never takes the menu down with it."""

import shutil

import pyatspi
import pytest

from session import wait_for
from tools import MENU, answer


@pytest.fixture
def binary(binary, tmp_path):
    """The program copied alone into a folder, with no tools module beside it."""
    alone = tmp_path / "alone" / "bin"
    alone.mkdir(parents=True)
    copy = alone / "wyrmhold"
    shutil.copy2(binary, copy)
    return str(copy)


def test_without_its_tools_the_menu_says_so_and_stays_usable(app):
    texts = answer(app, "OK")
    told = " ".join(texts)
    assert told.startswith("The tools could not be loaded, so only the menu works:"), told
    assert "wyrmhold-tools.so is in none of:" in told
    menu = app.window(MENU)
    for caption in ("Dice Rolls", "Critical Hits", "Session Log", "Tables"):
        button = menu.button(caption)
        wait_for(lambda: not button.getState().contains(pyatspi.STATE_ENABLED), 5.0, f"{caption} turned off")
    assert app.process.poll() is None
    menu.press("Exit")
    assert answer(app, "Yes", title="Exit Program") == ["Are you sure?"]
    assert app.wait_exit() == 0
