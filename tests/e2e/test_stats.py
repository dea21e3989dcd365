# SPDX-License-Identifier: GPL-3.0-or-later
"""Statistics of the logged rolls, opened from the Session Log: the figures and
the table read as a screen reader reads them, and the chart saved as PNG and
as SVG through the real file dialog."""

import pyatspi

from a11y import descendants, showing
from session import wait_for
from stats import figures, png_size, svg_size, table
from test_log import close, open_log
from tools import open_window, results

ROLLS = 20  # of twelve results of 1d4 each: 240 results


def roll_dice(app, times):
    dice = open_window(app, "Dice Rolls")
    for _ in range(times):
        before = results(dice)
        dice.press("Roll")
        # Twelve results the same as the last twelve: once in 16 million rolls.
        wait_for(lambda: (lambda now: now != before and all(now))(results(dice)), 5.0, "new results")
    close(dice)


def open_statistics(log):
    tab = log.one(pyatspi.ROLE_PAGE_TAB, "Statistics")
    tab.queryAction().doAction(0)
    return wait_for(lambda: figures(log) or None, 10.0, "the statistics' figures")


def save_chart(app, log, path, file_type=None):
    """Saves the chart through the file dialog: chooses the file type
    (0 = PNG, 1 = SVG) when given, then types `path`."""
    log.press("Save Chart…")
    dialog = app.window("Save Chart")
    if file_type is not None:
        # The dialog's "Files of type:" label names no buddy: the list is
        # found by the file type it shows, as a user sees it.
        types = dialog.one(pyatspi.ROLE_COMBO_BOX, "PNG images (*.png)")
        action = types.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("ShowMenu") if "ShowMenu" in names else 0)
        wait_for(lambda: any(showing(n) for n in descendants(types) if n.getRole() == pyatspi.ROLE_LIST),
                 5.0, "the list of file types")
        app.session.run("xdotool", "key", "Home", *(["Down"] * file_type), "Return")
        wait_for(lambda: dialog.all(pyatspi.ROLE_COMBO_BOX, "SVG drawings (*.svg)"), 5.0, "the SVG file type")
    dialog.set_text("File name:", str(path))
    dialog.press("Save")
    dialog.gone()


def test_statistics_of_the_dice_rolls_read_and_saved(start):
    app = start()
    roll_dice(app, ROLLS)
    log = open_log(app)
    found = open_statistics(log)

    assert found["Results"] == "240"
    verdict = found["Verdict"]
    # A fair roller is called unusual by chance once in a hundred runs; the
    # words must then say no more than that.
    assert verdict == "nothing unusual in these 240 results" or verdict.startswith(
        "unusual: this happens by chance about once in "), verdict
    assert float(found["p"]) >= 0
    header, rows = table(log)
    assert header == ["Result", "Rolled", "Expected"]
    assert [row[0] for row in rows] == ["1", "2", "3", "4"]
    assert sum(int(row[1]) for row in rows) == 240
    assert [row[2] for row in rows] == ["60.00"] * 4

    # The list's filters choose what is counted: no critical hits were rolled.
    log.choose("Tool:", 2)
    wait_for(lambda: any(n.name == "No results to show" for n in log.all(pyatspi.ROLE_LABEL)), 5.0,
             "no statistics for critical hits")
    log.choose("Tool:", 1)
    wait_for(lambda: figures(log).get("Results") == "240", 5.0, "the dice statistics again")

    desktop = app.home / "Desktop"
    png = desktop / "rolls.png"
    save_chart(app, log, png)
    wait_for(lambda: png.exists() and png.stat().st_size > 0, 10.0, "the PNG file")
    assert png_size(png) == (800, 500)

    # A name typed without a suffix under the SVG file type is saved as SVG.
    save_chart(app, log, desktop / "rolls-drawing", file_type=1)
    svg = desktop / "rolls-drawing.svg"
    wait_for(lambda: svg.exists() and svg.stat().st_size > 0, 10.0, "the SVG file")
    assert svg_size(svg) == (800, 500)
    close(log)
