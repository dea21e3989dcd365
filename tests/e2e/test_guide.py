# SPDX-License-Identifier: GPL-3.0-or-later
"""The Bloodwork guide, reached from the critical-hit window's yellow note or
F1: the note is a link for a screen reader, and the guide opens over the modal
window at the entry for the effect shown, searchable while the window stays up."""

import pyatspi

from a11y import extents
from session import changed, settled, wait_for
from tools import open_window

NOTE = "For complete instructions on bleeding, areas injured etc.  Refer to the Bloodwork guide"
GUIDE = "Bloodwork Guide"


def note_link(critical):
    return critical.one(pyatspi.ROLE_LINK, NOTE)


def guide_text(guide):
    """The guide's text view: read-only, Qt shows it as a label, with a Text interface."""
    return guide.one(pyatspi.ROLE_LABEL, "Bloodwork guide")


def line_at_caret(node):
    """The line of text the caret stands on, as a screen reader reads it."""
    text = node.queryText()
    line, _, _ = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    return line.strip()


def heading_shown(app):
    guide = app.window(GUIDE)
    return guide, wait_for(lambda: line_at_caret(guide_text(guide)), 5.0, "the caret on a heading")


def close_guide(app, guide):
    guide.press("Close")
    guide.gone()
    wait_for(lambda: GUIDE not in app.window_titles(), 5.0, "the guide to close")


def test_note_is_a_link_and_f1_opens_the_guide_at_the_top(app):
    critical = open_window(app, "Critical Hits")
    # No effect yet: F1 opens the guide at its beginning.
    critical.keys("F1")
    guide, heading = heading_shown(app)
    assert heading == "The Bloodwork Guide"
    close_guide(app, guide)

    # A screen reader follows the note as a link.
    action = note_link(critical).queryAction()
    assert [action.getName(i) for i in range(action.nActions)] == ["Press"]
    app.assert_not_covered(critical)
    action.doAction(0)
    guide, heading = heading_shown(app)
    assert heading == "The Bloodwork Guide"
    close_guide(app, guide)
    assert "Critical Hits" in app.window_titles()


def test_note_opens_the_guide_at_the_effect_and_it_takes_keys_over_the_modal_window(app):
    critical = open_window(app, "Critical Hits")
    # Small weapons often do nothing unusual; roll until the effect says so.
    effect = ""
    for _ in range(40):
        critical.press("Roll")
        effect = changed(lambda: critical.value_beside("Effect"), effect)
        if effect == "No unusual effect":
            break
    assert effect == "No unusual effect"

    critical.click(note_link(critical))
    guide, heading = heading_shown(app)
    assert heading == "No unusual effect"
    # Guide and window are both up; the guide is on top and takes typed keys.
    assert {"Critical Hits", GUIDE} <= set(app.window_titles())
    guide.type_into("Find:", "grounded")
    text = guide_text(guide).queryText()
    wait_for(lambda: text.getNSelections() == 1, 5.0, "a match to be selected")
    start, end = text.getSelection(0)
    assert text.getText(start, end).lower() == "grounded"
    x, y, w, h = extents(guide.node)
    assert w > 300 and h > 300
    close_guide(app, guide)

    # Closing the window (its access key, typed into it while the guide is up)
    # closes a guide left open beside it.
    critical.keys("F1")
    app.window(GUIDE)
    critical.keys("alt+c")
    wait_for(lambda: not {"Critical Hits", GUIDE} & set(app.window_titles()), 10.0, "both windows to close")


def test_guide_opens_beside_the_window_without_covering_it(app):
    critical = open_window(app, "Critical Hits")
    critical.keys("F1")
    guide = app.window(GUIDE)
    gx, gy, gw, gh = settled(guide.device_frame)
    cx, cy, cw, ch = settled(critical.device_frame)
    screen_width, screen_height = app.screen_size()
    assert 0 <= gx and 0 <= gy and gx + gw <= screen_width and gy + gh <= screen_height
    # Side by side, the guide on the right (the two sides have equal room), level with its top.
    assert gx >= cx + cw, f"the guide at {gx},{gy} {gw}x{gh} covers the window at {cx},{cy} {cw}x{ch}"
    assert gy == cy
    close_guide(app, guide)
