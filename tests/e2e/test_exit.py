# SPDX-License-Identifier: GPL-3.0-or-later
"""The exit sequence: No keeps the program, Yes ends the process."""

from tools import MENU, answer, open_window


def exit_answering(app, button):
    menu = app.window(MENU)
    menu.press("Exit")
    return answer(app, button, title="Exit Program")


def test_no_keeps_the_program_and_yes_ends_it(app):
    assert exit_answering(app, "No") == ["Are you sure?"]
    assert app.process.poll() is None
    dice = open_window(app, "Dice Rolls")
    dice.press("Close")
    dice.gone()
    exit_answering(app, "Yes")
    assert app.wait_exit() == 0


def test_yes_after_the_morale_windows_were_used_ends_the_process(app):
    rolls = open_window(app, "Morale Rolls")
    for button, title in (("Morale Rating", "Morale Ratings"), ("Situation Modifiers", "Situational Modifiers")):
        rolls.press(button)
        window = app.window(title)
        window.press("Ok")
        window.gone()
    rolls.press("Close")
    rolls.gone()
    exit_answering(app, "Yes")
    assert app.wait_exit() == 0


def test_enter_answers_yes(app):
    menu = app.window(MENU)
    menu.press("Exit")
    box, texts = app.alert()
    assert texts == ["Are you sure?"]
    box.keys("Return")
    assert app.wait_exit() == 0
