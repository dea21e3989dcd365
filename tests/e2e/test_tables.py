# SPDX-License-Identifier: GPL-3.0-or-later
"""The game master's own tables as a user and a screen reader meet them: a
table pasted from a PDF's text, others imported from CSV and from a virtual
tabletop's RollTable file through the real file dialog, rolled with a
modifier and a link, found in the Session Log and its statistics, exported
and read back."""

import json
import re
import sqlite3

import pyatspi

from a11y import cell_names, descendants, holds
from session import wait_for
from stats import figures
from test_notation import log_file
from tools import MENU

# Text as a PDF reader copies it: a title, then entries wrapped over lines.
PDF_TEXT = """Weather on the Mire
1-2 Rain, cold and steady, that soaks
through every cloak
3-4 Fog rolls in
5–6 A clear, <b>bright</b> sky
"""

CSV_TEXT = "range,text\r\n1,Nothing stirs\r\n2-3,\"Wolves, hungry\"\r\n4,\"A storm, then [[Weather on the Mire]]\"\r\n"

FOUNDRY = {
    "name": "Fen lights",
    "formula": "1d2",
    "replacement": True,
    "results": [
        {"type": 0, "text": "A will-o'-wisp", "weight": 1, "range": [1, 1], "drawn": False},
        {"type": 0, "text": "A drowned lantern", "weight": 1, "range": [2, 2], "drawn": False},
    ],
}


def import_file(app, tables, path):
    tables.press("Import…")
    dialog = app.window("Import Tables")
    dialog.set_text("File name:", str(path))
    dialog.press("Open")
    dialog.gone()
    box, texts = app.alert()
    box.press("OK")
    box.gone()
    return texts


def result_of(tables):
    return wait_for(lambda: tables.text("Result:") or None, 10.0, "a result")


def table_entries(home):
    with sqlite3.connect(log_file(home)) as db:
        return [(row[0], json.loads(row[1])) for row in
                db.execute("SELECT summary, data FROM entries WHERE tool = 'tables' ORDER BY id")]


def test_paste_import_roll_log_export(start):
    app = start(args=["--tables"])
    tables = app.window("Tables")

    # Pasted from a PDF: the wrapped entry is one row, the title names the table.
    tables.press("Paste as Table…")
    paste = app.window("Paste as Table")
    paste.set_text("Text:", PDF_TEXT)
    wait_for(lambda: any(n.name.startswith("3 rows, rolled with 1d6") for n in paste.labels()), 10.0,
             "the rows read from the pasted text")
    paste.press("Make Table")
    paste.gone()
    assert tables.text("Name:") == "Weather on the Mire"
    tables.press("Save")
    rows = tables.one(pyatspi.ROLE_TABLE, "Rows")
    wanted = ["Rain, cold and steady, that soaks through every cloak",
              # Plain text: the markup shows as the characters typed.
              "A clear, <b>bright</b> sky"]
    wait_for(lambda: all(text in cell_names(rows) for text in wanted), 10.0, "the pasted rows, saved")

    desktop = app.home / "Desktop"
    (desktop / "Mire encounters.csv").write_text(CSV_TEXT, encoding="utf-8")
    assert "1 table imported." in import_file(app, tables, desktop / "Mire encounters.csv")
    assert tables.text("Name:") == "Mire encounters"
    assert tables.text("Formula:") == "1d4"

    # +10 on a d4 is always past the end: the last row, whose link rolls the pasted table.
    tables.keys("alt+e", "ctrl+a")
    app.session.run("xdotool", "type", "--delay", "30", "10")
    tables.press("Roll")
    said = result_of(tables)
    assert re.search(r"Mire encounters \(1d4\): rolled [1-4] \+10 = 1[1-4], past the end: the last row", said), said
    assert re.search(r"A storm, then \[Weather on the Mire: (Rain|Fog|A clear)", said), said

    (desktop / "fen-lights.json").write_text(json.dumps(FOUNDRY), encoding="utf-8")
    assert "1 table imported." in import_file(app, tables, desktop / "fen-lights.json")
    assert tables.text("Name:") == "Fen lights"

    # The roll is in the Session Log, with its table, modifier and nested roll.
    entries = wait_for(lambda: table_entries(app.home) or None, 10.0, "the roll in the log")
    summary, data = entries[-1]
    assert summary.startswith("Mire encounters: A storm, then [Weather on the Mire: ")
    assert data["modifier"] == 10 and data["edge"] == "past end" and data["row"] == 3
    assert data["nested"][0]["table"] == "Weather on the Mire"

    tables.keys("ctrl+l")
    log = app.window("Session Log")
    entries_table = log.one(pyatspi.ROLE_TABLE, "Entries")
    wait_for(lambda: any(holds(c, lambda c: c.name == summary) for c in descendants(entries_table)), 10.0,
             "the roll listed")
    log.one(pyatspi.ROLE_PAGE_TAB, "Statistics").queryAction().doAction(0)
    found = wait_for(lambda: figures(log) or None, 10.0, "the statistics of the table rolls")
    assert found["Results"] == "1"
    log.press("Close")
    log.gone()

    # Exported as Markdown, read back as a second table.
    tables.press("Export…")
    dialog = app.window("Export Tables")
    dialog.set_text("File name:", str(desktop / "fen.md"))
    dialog.press("Save")
    dialog.gone()
    exported = wait_for(lambda: (desktop / "fen.md").exists() and (desktop / "fen.md").read_text("utf-8"), 10.0,
                        "the Markdown file")
    assert "A drowned lantern" in exported
    texts = import_file(app, tables, desktop / "fen.md")
    assert any("imported as \"Fen lights (2)\"" in t for t in texts), texts
    tables.press("Close")
    tables.gone()


def test_bad_file_refused_with_its_row(start):
    app = start(args=["--tables"])
    tables = app.window("Tables")
    desktop = app.home / "Desktop"
    (desktop / "gaps.csv").write_text("range,text\n1-2,Wolves\n5-6,Bandits\n", encoding="utf-8")
    texts = import_file(app, tables, desktop / "gaps.csv")
    assert any("Nothing was imported" in t and "no row holds 3–4" in t for t in texts), texts
    with sqlite3.connect(log_file(app.home)) as db:
        assert db.execute("SELECT count(*) FROM documents").fetchone()[0] == 0


def test_tables_from_the_menu_in_german(start):
    app = start(locale="de_DE.UTF-8")
    menu = app.window(MENU)
    menu.keys("ctrl+t")
    tables = app.window("Tables")
    tables.press("Close")
    tables.gone()
    menu.press("Tables")
    tables = app.window("Tables")
    tables.press("Paste as Table…")
    paste = app.window("Paste as Table")
    paste.set_text("Text:", "Loot\n1\tA copper coin\n2\tA silver ring\n")
    wait_for(lambda: any(n.name.startswith("2 rows") for n in paste.labels()), 10.0, "the rows read")
    paste.press("Make Table")
    paste.gone()
    tables.press("Roll")
    said = result_of(tables)
    assert re.search(r"Loot \(1d2\): rolled [12]\n  A (copper coin|silver ring)", said), said
