"""Every window as the window manager shows it: the exact title, the outer
frame centred on the screen, and an icon and title-bar buttons only on the
main menu."""

import pytest

from tools import MENU, PATHS, open_window

TOOL_ACTIONS = ("_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE",
                "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT")


@pytest.mark.parametrize("title", list(PATHS))
def test_window_title_frame_and_title_bar(app, title, tmp_path):
    window = open_window(app, title)
    xid = window.xid()
    faults = []

    if app.wm_name(xid) != title:
        faults.append(f"title reads {app.wm_name(xid)!r}")

    x, y, width, height = window.outer_frame()
    screen_width, screen_height = app.screen_size()
    if abs(x - (screen_width - width) / 2) > 2 or abs(y - (screen_height - height) / 2) > 2:
        faults.append(f"outer frame {width}x{height} at {x},{y} is not centred on {screen_width}x{screen_height}")

    actions = app.session.xprop("-id", xid, "_NET_WM_ALLOWED_ACTIONS")
    icon, buttons = window.title_bar_marks(str(tmp_path / "screen.png"))
    if title == MENU:
        if not ("_NET_WM_ACTION_CLOSE" in actions and "_NET_WM_ACTION_MINIMIZE" in actions):
            faults.append(f"the menu cannot be closed or minimised: {actions}")
        if "_NET_WM_ACTION_MAXIMIZE" in actions:
            faults.append("the menu can be maximised")
        if not (icon and buttons):
            faults.append(f"the menu's title bar shows icon={icon} buttons={buttons}")
    else:
        # A tool window closes only through its own buttons.
        offered = [action for action in TOOL_ACTIONS if action in actions]
        if offered:
            faults.append(f"the window manager offers {offered}")
        if icon or buttons:
            faults.append(f"the title bar shows icon={icon} buttons={buttons}")
    assert not faults, faults
