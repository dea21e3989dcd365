# SPDX-License-Identifier: GPL-3.0-or-later
"""Dice notation: rolled from the Session Log window's roll line as a user and
a screen reader do it, and from a shell with --roll."""

import os
import re
import sqlite3
import subprocess

import pyatspi

from a11y import descendants
from session import wait_for
from tools import MENU

# Each die in the order rolled, the one left out marked "dropped".
BREAKDOWN = re.compile(r"^4d6kh3: ((?:dropped )?\d+(?:, (?:dropped )?\d+){3}); total (\d+)$")


def log_file(home):
    return home / ".local" / "share" / "Wyrmhold" / "session-log.sqlite"


def notation_entries(path):
    with sqlite3.connect(path) as db:
        return [row[0] for row in db.execute("SELECT summary FROM entries WHERE tool = 'notation' ORDER BY id")]


def test_roll_line_rolls_logs_and_reads_the_result(start):
    app = start()
    app.window(MENU).press("Session Log")
    log = app.window("Session Log")
    log.type_into("Dice formula:", "4d6kh3")
    log.keys("Return")

    def result():
        for node in descendants(log.node):
            if node.getRole() == pyatspi.ROLE_LABEL and BREAKDOWN.match(node.name or ""):
                return node.name
        return None

    said = wait_for(result, 10.0, "the roll's breakdown read as a label")
    dice, total = BREAKDOWN.match(said).groups()
    faces = dice.split(", ")
    kept = [int(face) for face in faces if not face.startswith("dropped ")]
    dropped = [int(face[len("dropped "):]) for face in faces if face.startswith("dropped ")]
    assert len(kept) == 3 and len(dropped) == 1
    assert sum(kept) == int(total)
    assert all(1 <= face <= 6 for face in kept + dropped) and dropped[0] <= min(kept)

    table = log.one(pyatspi.ROLE_TABLE, "Entries")
    wait_for(lambda: any(c.name == said for c in descendants(table)), 10.0, "the roll as the newest entry")
    # The line keeps the expression for the next Enter.
    assert log.text("Dice formula:") == "4d6kh3"


def test_roll_from_a_shell(binary, tmp_path):
    home = tmp_path / "home"
    home.mkdir()
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(HOME=str(home), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)

    rolled = subprocess.run([binary, "--roll", "2d6+3"], env=env, capture_output=True, text=True, timeout=30)
    assert rolled.returncode == 0, rolled.stderr
    match = re.fullmatch(r"2d6\+3: 2d6: (\d+), (\d+); total (\d+)\n", rolled.stdout) or \
        re.fullmatch(r"2d6\+3: (\d+), (\d+); total (\d+)\n", rolled.stdout)
    assert match, rolled.stdout
    first, second, total = (int(x) for x in match.groups())
    assert 1 <= first <= 6 and 1 <= second <= 6 and total == first + second + 3
    assert notation_entries(log_file(home)) == [rolled.stdout.strip()]

    quiet = subprocess.run([binary, "--roll", "1d20", "--no-log"], env=env, capture_output=True, text=True,
                           timeout=30)
    assert quiet.returncode == 0 and quiet.stdout.startswith("1d20: ")
    assert len(notation_entries(log_file(home))) == 1

    bad = subprocess.run([binary, "--roll", "4d6kh7"], env=env, capture_output=True, text=True, timeout=30)
    assert bad.returncode == 2
    assert bad.stdout == ""
    assert "4d6kh7: keeps 7 of 4 dice" in bad.stderr
    assert len(notation_entries(log_file(home))) == 1
