# SPDX-License-Identifier: GPL-3.0-or-later
"""The morale checker: the roll window's four values, the rating window and the
modifier sheet, read as a screen reader reads them."""

import pyatspi
import pytest

from session import changed, wait_for
from tools import answer, open_window

VALUES = ("Roll", "Adjustments", "Morale", "Suceeded")


def values(rolls):
    return tuple(row[0] for row in rolls.rows(*VALUES))


def check(rolls, before):
    """Rolls once and returns the four values after the roll."""
    rolls.press("Roll")
    wait_for(lambda: values(rolls)[3] in ("True", "False"), 5.0, "the outcome of the check")
    return changed(lambda: values(rolls), before)


def assert_consistent(shown, target):
    roll, _, _, outcome = shown
    assert roll.isdigit() and 2 <= int(roll) <= 20, roll
    assert outcome == ("True" if int(roll) <= target else "False"), (shown, target)


def test_roll_against_the_initial_rating(app):
    rolls = open_window(app, "Morale Rolls")
    assert values(rolls) == ("0", "0", "18", "True/False")
    shown = values(rolls)
    for _ in range(3):
        shown = check(rolls, shown)
        assert shown[1:3] == ("0", "18")
        assert_consistent(shown, 18)


def tick(sheet, caption):
    box = sheet.one(pyatspi.ROLE_CHECK_BOX, caption)
    sheet.click(box)
    wait_for(lambda: sheet.checked(box), 5.0, f"{caption!r} to be ticked")


def test_rating_and_modifiers_feed_the_check(app):
    rolls = open_window(app, "Morale Rolls")

    rolls.press("Morale Rating")
    ratings = app.window("Morale Ratings")
    henchmen = ratings.one(pyatspi.ROLE_RADIO_BUTTON, "Henchmen")
    ratings.click(henchmen)
    wait_for(lambda: ratings.text("Morale Rating") == "15", 5.0, "the rating 15")
    # The roll window follows at once, before Ok.
    assert rolls.value_beside("Morale") == "15"
    ratings.press("Ok")
    ratings.gone()

    rolls.press("Situation Modifiers")
    sheet = app.window("Situational Modifiers")
    tick(sheet, "Unable to affect oppeonet***")
    wait_for(lambda: sheet.value_beside("Modifier") == "-8", 5.0, "the total -8")
    tick(sheet, "Creature lost 25% of his hp*")
    wait_for(lambda: sheet.value_beside("Modifier") == "-7", 5.0, "the total -7")
    assert rolls.value_beside("Adjustments") == "-7"
    sheet.press("Ok")
    sheet.gone()

    shown = values(rolls)
    for _ in range(3):
        shown = check(rolls, shown)
        assert shown[1:3] == ("-7", "15")
        assert_consistent(shown, 15 - 7)

    # Uncheck All takes the total back to 0 through each box.
    rolls.press("Situation Modifiers")
    sheet = app.window("Situational Modifiers")
    sheet.press("Uncheck All")
    wait_for(lambda: sheet.value_beside("Modifier") == "0", 5.0, "the total 0")
    assert not [n.name for n in sheet.all(pyatspi.ROLE_CHECK_BOX) if sheet.checked(n)]
    assert rolls.value_beside("Adjustments") == "0"
    sheet.press("Ok")
    sheet.gone()


@pytest.mark.parametrize("locale,typed", [
    ("C.UTF-8", "25"),
    ("C.UTF-8", "20.5"),
    ("de_DE.UTF-8", "20,5"),
], ids=["25", "20.5", "German-20,5"])
def test_rating_out_of_range_is_refused(start, locale, typed):
    app = start(locale)
    rolls = open_window(app, "Morale Rolls")
    rolls.press("Morale Rating")
    ratings = app.window("Morale Ratings")
    # Typed as a user types: the change handler opens a message box.
    ratings.type_into("Morale Rating", typed)
    assert answer(app, "OK") == ["Must be between 0 - 20"]
    wait_for(lambda: ratings.text("Morale Rating") == "10", 5.0, "the rating reset to 10")
    assert rolls.value_beside("Morale") == "10"
    ratings.press("Ok")
    ratings.gone()
    assert_consistent(check(rolls, values(rolls)), 10)


@pytest.mark.parametrize("locale,typed,target", [
    ("C.UTF-8", "12.5", 12),
    ("de_DE.UTF-8", "12,5", 12),
    ("C.UTF-8", "20", 20),
], ids=["12.5", "German-12,5", "20"])
def test_typed_rating_counts_by_its_floor(start, locale, typed, target):
    app = start(locale)
    rolls = open_window(app, "Morale Rolls")
    rolls.press("Morale Rating")
    ratings = app.window("Morale Ratings")
    ratings.set_text("Morale Rating", typed)
    assert rolls.value_beside("Morale") == typed
    ratings.press("Ok")
    ratings.gone()
    shown = values(rolls)
    for _ in range(3):
        shown = check(rolls, shown)
        assert_consistent(shown, target)
