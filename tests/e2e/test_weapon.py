# SPDX-License-Identifier: GPL-3.0-or-later
"""The weapon generator: the report in View & Save, the saved file and a
path that cannot be written."""

import re

import pyatspi

from session import wait_for
from tools import answer, open_window

ENCHANTMENTS = {"-1", "+1", "+2", "+3", "+4", "+5"}


def generate(app, name, tick=()):
    generator = open_window(app, "Intelligent Weapon Generator")
    generator.set_text("Weapons Name:", name)
    for caption in tick:
        box = generator.one(pyatspi.ROLE_CHECK_BOX, caption)
        generator.click(box)
        wait_for(lambda: generator.checked(box), 5.0, f"{caption!r} to be ticked")
    generator.press("Generate")
    return generator, app.window("View & Save")


def report_of(view):
    return view.text_node("Report")


def test_report_is_shown_saved_and_closed(app):
    generator, view = generate(app, "Grimfang", tick=("Roll type of sword", "Roll enchantment of weapon"))
    report = wait_for(lambda: report_of(view), 5.0, "the report")
    lines = report.split("\n")
    assert "\r" not in report
    assert lines[0] == "Name:  Grimfang"
    assert re.fullmatch(r"Type of Weapon:  \S.*", lines[1]), lines[1]
    assert lines[2].removeprefix("Enchantment:  ") in ENCHANTMENTS, lines[2]
    assert lines[3] == ""
    assert re.fullmatch(r"Intelligence:  1[2-7]", lines[4]), lines[4]
    assert lines[5].startswith("Communication") and lines[6].startswith("Alignment")
    assert re.fullmatch(r"# of languages:  [1-6]", lines[7]), lines[7]
    assert lines[8:10] == ["", "PRIMARY ABILITIES:"]
    powers = lines.index("EXTRODINARY POWERS:")
    purpose = lines.index("SPECIAL PURPOSE:")
    abilities = lines[10:powers - 1]
    assert 1 <= len(abilities) <= 6 and all(abilities) and lines[powers - 1] == ""
    assert all(lines[powers + 1:purpose - 1]) and lines[purpose - 1] == ""
    assert len(lines) == purpose + 3  # the purpose and its power, each possibly empty

    path = view.text_node("File path")
    assert path == str(app.home / "Desktop" / "Grimfang")
    view.press("Save")
    saved = app.home / "Desktop" / "Grimfang.rtf"
    wait_for(lambda: saved.exists() and saved.read_bytes().rstrip().endswith(b"}"), 5.0, "the saved report")
    content = saved.read_bytes().decode("ascii")
    assert content.startswith("{\\rtf1")
    for line in (lines[0], lines[4], "PRIMARY ABILITIES:", "EXTRODINARY POWERS:", "SPECIAL PURPOSE:"):
        assert line in content

    # The window stays open after a save, and Close returns to the generator.
    assert view.title in app.window_titles()
    view.press("Close")
    view.gone()
    generator.button("Generate")


def test_unwritable_path_is_refused(app):
    generator, view = generate(app, "Notch")
    wanted = str(app.home / "no such folder" / "Notch")
    view.set_node_text("File path", wanted)
    view.press("Save")
    assert answer(app, "OK") == ["Invalid Path name"]
    assert view.text_node("File path") == wanted
    assert report_of(view).startswith("Name:  Notch\n")
    assert not (app.home / "no such folder").exists()
    view.press("Close")
    view.gone()
