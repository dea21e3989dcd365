# SPDX-License-Identifier: GPL-3.0-or-later
"""A window of ours keeps the size the user gives it through the window
manager: the Session Log opens again at that size, after a restart too."""

from a11y import extents
from session import wait_for
from tools import MENU


def open_log(app):
    app.window(MENU).press("Session Log")
    return app.window("Session Log")


def size_of(window):
    return tuple(extents(window.node)[2:])


def test_session_log_keeps_the_size_given_it(start):
    app = start()
    log = open_log(app)
    built = wait_for(lambda: size_of(log), 5.0, "the Session Log's size")
    given = (built[0] - 100, built[1] - 80)
    # As a drag on the frame ends: the window manager resizes the window.
    app.session.run("xdotool", "windowsize", log.xid(), str(given[0]), str(given[1]))
    wait_for(lambda: size_of(log) == given, 5.0, f"the Session Log at {given}")
    log.press("Close")
    log.gone()

    log = open_log(app)
    assert wait_for(lambda: size_of(log), 5.0, "the Session Log's size") == given
    log.press("Close")
    log.gone()

    app.stop()
    again = start()
    log = open_log(again)
    assert wait_for(lambda: size_of(log), 5.0, "the Session Log's size") == given
