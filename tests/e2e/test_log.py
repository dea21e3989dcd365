# SPDX-License-Identifier: GPL-3.0-or-later
"""The session log: results of every tool found again in the Session Log
window, searched, exported as CSV and kept across a restart; entries that wait
when the program ends, and a damaged log file."""

import contextlib
import csv
import datetime
import json
import sqlite3

import pyatspi

from a11y import descendants, showing
from session import wait_for
from tools import MENU, answer, open_window, results

NAME = 'Grög, "the" {Bane}'


def close(window, caption="Close"):
    window.press(caption)
    window.gone()


def roll_in_every_tool(app):
    dice = open_window(app, "Dice Rolls")
    dice.press("Roll")
    wait_for(lambda: any(n.name == "Result 1" and n.queryText().getText(0, -1)
                         for n in dice.all(pyatspi.ROLE_TEXT)), 5.0, "the dice results")
    close(dice)
    critical = open_window(app, "Critical Hits")
    critical.press("Roll")
    close(critical)
    morale = open_window(app, "Morale Rolls")
    morale.press("Roll")
    close(morale)
    generator = open_window(app, "Intelligent Weapon Generator")
    generator.set_text("Weapons Name:", NAME)
    generator.press("Generate")
    view = app.window("View & Save")
    close(view)
    close(generator, "Close")


def open_log(app):
    app.window(MENU).press("Session Log")
    return app.window("Session Log")


def rows(log):
    """The list's rows as a screen reader reads them: (time, tool, summary)."""
    table = log.one(pyatspi.ROLE_TABLE, "Entries")
    cells = [n for n in descendants(table) if n.getRole() == pyatspi.ROLE_TABLE_CELL and showing(n)]
    names = [c.name for c in cells]
    return [tuple(names[k:k + 3]) for k in range(0, len(names) - len(names) % 3, 3)]


def test_every_tool_logged_searched_exported_and_kept(start):
    app = start()
    roll_in_every_tool(app)
    log = open_log(app)
    listed = wait_for(lambda: (lambda now: now if len(now) == 4 else None)(rows(log)), 10.0, "four entries")
    assert [tool for _, tool, _ in listed] == ["Weapon", "Morale", "Critical hit", "Dice"]
    assert listed[0][2].startswith(NAME + ": Int ")
    assert listed[1][2].startswith("Morale ")
    assert listed[3][2].startswith("1d4: ")
    assert datetime.datetime.strptime(listed[0][0], "%Y-%m-%d %H:%M:%S")

    log.set_text("Search:", "Bane")
    wait_for(lambda: len(rows(log)) == 1, 5.0, "the search to leave one entry")
    log.set_text("Search:", "")
    wait_for(lambda: len(rows(log)) == 4, 5.0, "every entry back")

    log.press("Export…")
    dialog = app.window("Export Session Log")
    target = app.home / "Desktop" / "night.csv"
    dialog.set_text("File name:", str(target))
    dialog.press("Save")
    wait_for(lambda: target.exists() and target.stat().st_size > 0, 10.0, "the exported file")
    with open(target, newline="", encoding="utf-8") as exported:
        table = list(csv.reader(exported))
    assert table[0] == ["time", "session", "tool", "summary", "detail", "note"]
    assert [row[2] for row in table[1:]] == ["Dice", "Critical hit", "Morale", "Weapon"]
    weapon = table[4]
    assert weapon[3].startswith(NAME + ": Int ")
    assert weapon[4].split("\n")[0] == "Name:  " + NAME
    assert "\n" in weapon[4]
    close(log)

    # Started again, the program shows the same log.
    app.stop()
    again = start()
    log = open_log(again)
    listed = wait_for(lambda: (lambda now: now if len(now) == 4 else None)(rows(log)), 10.0, "the kept entries")
    assert listed[0][2].startswith(NAME)
    close(log)


def test_german_entries_read_as_the_dice_window_showed_them(start):
    # 3 dice of 1 side with 1,5 to each die: every result is 7 (3 + 4.5 rounded
    # to the even 4), and the entry keeps the bonus as the German user typed it.
    app = start("de_DE.UTF-8")
    dice = open_window(app, "Dice Rolls")
    dice.set_text("# Of dice", "3")
    dice.set_text("Sides on Dice", "1")
    dice.set_text("+ To each die roll", "1,5")
    dice.press("Roll")
    wait_for(lambda: results(dice) == ["7"] * 12, 5.0, "every result to read 7")
    close(dice)
    log = open_log(app)
    listed = wait_for(lambda: (lambda now: now if len(now) == 1 else None)(rows(log)), 10.0, "the one entry")
    assert listed[0][1] == "Dice"
    assert listed[0][2] == "3d1 +1,5 each: " + ", ".join(["7"] * 12)
    close(log)


def log_file(app):
    return app.home / ".local" / "share" / "Wyrmhold" / "session-log.sqlite"


def logged(path):
    """The (tool, summary) of every entry in the log file, oldest first, read as another program would."""
    with contextlib.closing(sqlite3.connect(path)) as db:
        return db.execute("SELECT tool, summary FROM entries ORDER BY id").fetchall()


def roll(dice, path, count):
    """Rolls the dice window's dice until the log holds `count` entries."""
    dice.press("Roll")
    wait_for(lambda: path.exists() and len(logged(path)) == count, 10.0, f"{count} entries in the log")


def exit_program(app):
    app.window(MENU).press("Exit")
    answer(app, "Yes", title="Exit Program")
    assert app.wait_exit(20.0) == 0


def test_entries_waiting_when_the_program_exits_are_in_the_log_after_the_next_start(start):
    app = start()
    dice = open_window(app, "Dice Rolls")
    path = log_file(app)
    roll(dice, path, 1)

    # Another program holds the log for writing from now until after the exit.
    holder = sqlite3.connect(path, isolation_level=None)
    try:
        holder.execute("BEGIN EXCLUSIVE")
        dice.press("Roll")
        texts = answer(app, "OK")
        assert texts[0].startswith("Results are not being logged to ")
        assert "locked" in texts[0]
        close(dice)
        # The Session Log window says it again, above the list.
        log = open_log(app)
        wait_for(lambda: any(n.name.startswith("1 entry is waiting to be written to the log: database is locked.")
                             for n in log.all(pyatspi.ROLE_LABEL)), 5.0, "the waiting entry told")
        close(log)
        exit_program(app)
        waiting = path.with_name("session-log.pending.json")
        assert waiting.exists()
        saved = json.loads(waiting.read_text(encoding="utf-8"))
        assert [entry["tool"] for entry in saved] == ["dice"]
        assert len(logged(path)) == 1
    finally:
        holder.execute("ROLLBACK")
        holder.close()

    # The next start writes it into the log, after the roll before it, and
    # then removes the side file.
    again = start()
    wait_for(lambda: len(logged(path)) == 2 and not waiting.exists(), 15.0, "the waiting entry in the log")
    assert logged(path)[1] == ("dice", saved[0]["summary"])
    again.window(MENU)


def test_a_log_damaged_beyond_its_first_page_is_kept_aside_and_the_next_roll_logged_anew(start):
    app = start()
    dice = open_window(app, "Dice Rolls")
    path = log_file(app)
    for count in (1, 2, 3):
        roll(dice, path, count)
    close(dice)
    exit_program(app)

    # Garbage over every page but the first, which holds the file's header.
    with contextlib.closing(sqlite3.connect(path)) as db:
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    data = bytearray(path.read_bytes())
    page_size = int.from_bytes(data[16:18], "big")
    assert len(data) > page_size
    for offset in range(page_size, len(data)):
        data[offset] = (offset * 91 + 17) % 251
    path.write_bytes(bytes(data))

    # The program opens its log once the menu is on screen, and finds the damage.
    again = start()
    texts = answer(again, "OK")
    kept = [p for p in path.parent.glob("session-log.sqlite.damaged-*") if not p.name.endswith(("-wal", "-shm"))]
    assert len(kept) == 1
    assert kept[0].read_bytes()[page_size:] == bytes(data[page_size:])
    assert texts[0].startswith(f"The session log {path} was damaged and is kept as {kept[0]}.")
    dice = open_window(again, "Dice Rolls")
    roll(dice, path, 1)
    assert [tool for tool, _ in logged(path)] == ["dice"]
    close(dice)
