# SPDX-License-Identifier: GPL-3.0-or-later
"""How a user reaches each window from the main menu."""

import pyatspi

from a11y import extents, text_of

MENU = "Wyrmhold v1.00"

# Window title: the menu button that opens it, or (parent window, its button).
PATHS = {
    MENU: None,
    "Dice Rolls": (MENU, "Dice Rolls"),
    "Critical Hits": (MENU, "Critical Hits"),
    "Morale Rolls": (MENU, "Morale"),
    "Morale Ratings": ("Morale Rolls", "Morale Rating"),
    "Situational Modifiers": ("Morale Rolls", "Situation Modifiers"),
    "Intelligent Weapon Generator": (MENU, "Inteligent Weapon Generator"),
    "View & Save": ("Intelligent Weapon Generator", "Generate"),
}


def open_window(app, title):
    """Opens `title` the way a user does and returns it."""
    path = PATHS[title]
    if path is None:
        return app.window(MENU)
    parent = open_window(app, path[0])
    parent.press(path[1])
    return app.window(title)


def answer(app, button, title="Wyrmhold"):
    """Reads the message box that is up, presses `button` and returns its text."""
    box, texts = app.alert()
    assert box.title == title
    box.press(button)
    box.gone()
    return texts


def results(window):
    """The dice roller's twelve result boxes, read left to right, top to bottom."""
    boxes = [n for n in window.all(pyatspi.ROLE_TEXT) if n.name.startswith("Result")]
    boxes.sort(key=lambda n: (extents(n)[1], extents(n)[0]))
    assert len(boxes) == 12
    return [text_of(n) for n in boxes]
