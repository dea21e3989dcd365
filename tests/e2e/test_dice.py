# SPDX-License-Identifier: GPL-3.0-or-later
"""The dice roller, read back through the accessibility tree."""

import pytest

from tools import answer, open_window, results
from session import settled, wait_for

ENTRIES = ("# Of dice", "Sides on Dice", "+ To each die roll", "- To each die roll")


def entries(dice):
    return [dice.text(label) for label in ENTRIES]


def roll(dice, before):
    """Presses Roll and waits until the result boxes have changed from `before`."""
    dice.press("Roll")
    wait_for(lambda: (lambda now: now != before and now[0])(results(dice)), 5.0, "the results of the roll")
    return settled(lambda: results(dice))


def test_default_roll_fills_every_box_with_one_to_four(app):
    dice = open_window(app, "Dice Rolls")
    assert results(dice) == [""] * 12
    assert entries(dice) == ["1", "4", "0", "0"]
    shown = roll(dice, [""] * 12)
    assert all(value in {"1", "2", "3", "4"} for value in shown), shown


def test_three_dice_of_six_with_five_results(app):
    dice = open_window(app, "Dice Rolls")
    dice.set_text("# Of dice", "3")
    dice.choose("Sides on Dice", 1)  # "6"
    dice.choose("# Of results", 4)   # "5"
    assert entries(dice) == ["3", "6", "0", "0"]
    shown = roll(dice, [""] * 12)
    assert all(3 <= int(value) <= 18 for value in shown[:5]), shown
    assert shown[5:] == [""] * 7


@pytest.mark.parametrize("locale,bonus", [("C.UTF-8", "1.5"), ("de_DE.UTF-8", "1,5")], ids=["C", "German"])
def test_bonus_per_die_in_the_users_number_format(start, locale, bonus):
    # 3 dice of 1 side always total 3; the bonus 3 x 1.5 = 4.5 rounds to the
    # even 4, so every box shows 7.
    dice = open_window(start(locale), "Dice Rolls")
    dice.set_text("# Of dice", "3")
    dice.set_text("Sides on Dice", "1")
    dice.set_text("+ To each die roll", bonus)
    assert roll(dice, [""] * 12) == ["7"] * 12


@pytest.mark.parametrize("locale,entry,text", [
    ("C.UTF-8", "Sides on Dice", "abc"),
    ("C.UTF-8", "+ To each die roll", ""),
    ("C.UTF-8", "Sides on Dice", "200"),  # 200 dice of 200 sides: too many totals
    ("de_DE.UTF-8", "+ To each die roll", "1,5,0"),
], ids=["letters", "empty", "overflow", "German-bad-number"])
def test_invalid_entry_resets_the_entries_and_keeps_the_results(start, locale, entry, text):
    app = start(locale)
    dice = open_window(app, "Dice Rolls")
    before = roll(dice, [""] * 12)
    dice.set_text("# Of dice", "200" if text == "200" else "2")
    dice.set_text("- To each die roll", "1")
    dice.set_text(entry, text)
    dice.press("Roll")
    assert answer(app, "OK") == ["Invalid Character"]
    assert entries(dice) == ["1", "4", "0", "0"]
    assert results(dice) == before
