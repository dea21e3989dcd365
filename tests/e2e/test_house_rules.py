# SPDX-License-Identifier: GPL-3.0-or-later
"""House rules as a game master meets them: a house version of a built-in
critical-hit table made in the Tables window, its text typed into a band, then
rolled in the critical-hit window until it shows, read through the
accessibility tree, and found as a house rule in the roll's log entry."""

import json
import sqlite3

import pyatspi

from a11y import cell_names, descendants, extents, holds
from session import wait_for
from test_critical import shown
from test_notation import log_file
from tools import MENU, open_window

TABLE = "Critical hit: Slashing vs Humanoid, Leg"
HOUSE = "At our table: a save vs. death or retreat, not a loss"
ROLLS = 80  # each shows band 1 of the leg about one time in five


def list_items(window):
    """The names of the list's items; the list is filled anew after a save, so a
    read may meet an item that has just gone."""
    names = []
    for node in descendants(window.node):
        holds(node, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM and names.append(n.name))
    return names


def critical_entries(home):
    path = log_file(home)
    if not path.exists():
        return []
    with sqlite3.connect(path) as db:
        return [(row[0], json.loads(row[1])) for row in
                db.execute("SELECT detail, data FROM entries WHERE tool = 'critical' ORDER BY id")]


def test_house_effect_shows_in_the_critical_hit_window_and_the_log(app):
    menu = app.window(MENU)
    menu.keys("ctrl+t")
    tables = app.window("Tables")
    tables.set_text("Find:", "Slashing vs Humanoid, Leg")
    item = wait_for(lambda: next((n for n in descendants(tables.node) if holds(
                                  n, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM and n.name == TABLE)), None),
                    5.0, "the built-in table in the list")
    tables.click(item)
    wait_for(lambda: tables.text("Name:") == TABLE, 5.0, "the built-in table chosen")
    tables.press("Make House Version")
    revert = tables.button("Revert Table")
    wait_for(lambda: revert.getState().contains(pyatspi.STATE_ENABLED), 5.0, "the house version made")

    # The first band's text typed over, as a user edits a cell.
    rows = tables.one(pyatspi.ROLE_TABLE, "Rows")
    cell = wait_for(lambda: next((n for n in descendants(rows) if holds(n, lambda n: n.getRole() ==
                                  pyatspi.ROLE_TABLE_CELL and n.name == "No unusual effect")), None),
                    5.0, "the first band's text")
    x, y, w, h = extents(cell)
    tables.focus()
    app.session.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "--repeat", "2",
                    "--delay", "80", "1")
    # The cell's editor is not in the accessibility tree; the keys reach it in turn.
    app.session.run("xdotool", "key", "--clearmodifiers", "ctrl+a")
    app.session.run("xdotool", "type", "--delay", "20", HOUSE)
    app.session.run("xdotool", "key", "Return")
    wait_for(lambda: HOUSE in cell_names(rows), 5.0, "the house text in its band")
    tables.press("Save")
    wait_for(lambda: TABLE + " (house version)" in list_items(tables), 5.0, "the table marked as a house version")
    tables.keys("alt+c")
    tables.gone()

    critical = open_window(app, "Critical Hits")
    for _ in range(ROLLS):
        before = len(critical_entries(app.home))
        critical.press("Roll")
        wait_for(lambda: len(critical_entries(app.home)) > before, 5.0, "the roll in the log")
        if shown(critical)[3] == HOUSE:
            break
    location, area, severity, effect = shown(critical)
    assert effect == HOUSE, (location, area, severity, effect)
    assert int(location) <= 4 and int(severity) <= 3

    detail, data = critical_entries(app.home)[-1]
    assert data["house"] is True and data["effect"] == HOUSE
    assert "house rule" in detail
