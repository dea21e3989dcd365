# SPDX-License-Identifier: GPL-3.0-or-later
"""Under a Wayland compositor (headless weston) the program runs as a native
Wayland client: it starts, opens each tool, rolls, and a screen reader reads
the results; Exit ends it."""

import re

import pytest

from session import wait_for
from tools import MENU, answer, open_window, results
from test_critical import shown as critical_shown
from test_morale import check as morale_check

pytestmark = pytest.mark.wayland


def close(window):
    window.press("Close")
    window.gone()


def test_start_open_each_tool_roll_and_exit(app):
    menu = app.window(MENU)

    dice = open_window(app, "Dice Rolls")
    dice.press("Roll")
    rolled = wait_for(lambda: (lambda now: now if all(now) else None)(results(dice)), 5.0, "the dice results")
    assert all(value in {"1", "2", "3", "4"} for value in rolled), rolled
    close(dice)

    critical = open_window(app, "Critical Hits")
    critical.press("Roll")
    # The labels are read one by one: wait until every one shows the roll.
    location, area, severity, effect = wait_for(
        lambda: (lambda now: now if now[0].isdigit() and now[1] and now[2].isdigit() and now[3] else None)(
            critical_shown(critical)),
        5.0, "the critical hit")
    assert 1 <= int(location) <= 10
    close(critical)

    rolls = open_window(app, "Morale Rolls")
    roll, _, morale, outcome = morale_check(rolls, ("0", "0", "18", "True/False"))
    assert morale == "18" and outcome == ("True" if int(roll) <= 18 else "False")
    close(rolls)

    generator = open_window(app, "Intelligent Weapon Generator")
    generator.set_text("Weapons Name:", "Wayfinder")
    generator.press("Generate")
    view = app.window("View & Save")
    report = wait_for(lambda: view.text_node("Report"), 5.0, "the report")
    assert report.startswith("Name:  Wayfinder\n")
    assert re.search(r"^Intelligence:  1[2-7]$", report, re.M), report
    close(view)
    close(generator)

    menu.press("Exit")
    assert answer(app, "Yes", title="Exit Program") == ["Are you sure?"]
    assert app.wait_exit() == 0
