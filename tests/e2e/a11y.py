# SPDX-License-Identifier: GPL-3.0-or-later
"""Reading and driving the program as a screen reader and a window manager do:
the AT-SPI tree (roles, names, states, extents, relations), xprop and xdotool.
Controls are found by role and visible caption or by the label beside them."""

import re
import subprocess

import pyatspi
from gi.repository import GLib

from session import end_process, wait_for

WINDOW_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_ALERT)
TEXT_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)


def descendants(node):
    """Every node below `node`, depth first, in the tree's order. A node that
    goes while it is read (a list or table filled anew) is left out."""
    found = []
    try:
        children = [child for child in node if child is not None]
    except GLib.GError:
        return found
    for child in children:
        found.append(child)
        found.extend(descendants(child))
    return found


def holds(node, test):
    """`test(node)`, false for a node that went while it was read."""
    try:
        return test(node)
    except GLib.GError:
        return False


def cell_names(table):
    """The names of a table's cells, in the tree's order; a cell that goes
    while the table is filled anew is left out."""
    names = []
    for node in descendants(table):
        try:
            if node.getRole() == pyatspi.ROLE_TABLE_CELL:
                names.append(node.name)
        except GLib.GError:
            pass
    return names


def extents(node):
    """(x, y, width, height) of a node on the screen."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def text_of(node):
    """What a screen reader reads from an edit box: its Text content."""
    text = node.queryText()
    return text.getText(0, -1)


def labelled_by(node):
    """The names of the labels a control is labelled by."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def dump(node, depth=0):
    """A readable outline of the tree below `node`, for failure reports."""
    try:
        line = f"{'  ' * depth}{node.getRoleName()} {node.name!r}"
        if node.getRole() != pyatspi.ROLE_APPLICATION:
            x, y, w, h = extents(node)
            line += f" at {x},{y} {w}x{h}"
        if node.getRole() in TEXT_ROLES:
            line += f" text={text_of(node)!r}"
        if labelled_by(node):
            line += f" labelled-by={labelled_by(node)!r}"
    except Exception as error:  # a node that vanished while it was read
        return f"{'  ' * depth}(unreadable: {error!r})\n"
    return line + "\n" + "".join(dump(child, depth + 1) for child in node if child is not None)


class Window:
    """One top-level window of the program, as the tree shows it."""

    def __init__(self, app, node):
        self.app = app
        self.node = node

    @property
    def title(self):
        return self.node.name

    def all(self, role, name=None):
        """The showing controls of `role` (named `name`); a node that goes
        while the window is rebuilt under the walk is left out."""
        return [n for n in descendants(self.node)
                if holds(n, lambda n: n.getRole() == role and (name is None or n.name == name) and showing(n))]

    def one(self, role, name, timeout=5.0):
        found = wait_for(lambda: self.all(role, name), timeout, f"{role} {name!r} in {self.title!r}")
        assert len(found) == 1, f"{len(found)} controls {name!r} in {self.title!r}"
        return found[0]

    def button(self, caption):
        return self.one(pyatspi.ROLE_PUSH_BUTTON, caption)

    def press(self, caption):
        """Presses a button as a screen reader's activate command does."""
        button = self.button(caption)
        self.app.assert_not_covered(self)
        button.queryAction().doAction(0)

    def field(self, label, roles=TEXT_ROLES + (pyatspi.ROLE_COMBO_BOX,)):
        """The edit or combo box that the label `label` names."""
        found = wait_for(lambda: [n for n in descendants(self.node)
                                  if holds(n, lambda n: n.getRole() in roles and label in labelled_by(n))],
                         5.0, f"a field labelled {label!r} in {self.title!r}")
        assert len(found) == 1, f"{len(found)} fields labelled {label!r}"
        return found[0]

    def _editable(self, label):
        """The edit box named by `label`, or the edit part of such a combo box."""
        node = self.field(label)
        if node.getRole() == pyatspi.ROLE_COMBO_BOX:
            node = next(n for n in descendants(node) if n.getRole() in TEXT_ROLES)
        return node

    def text(self, label):
        return text_of(self._editable(label))

    def set_text(self, label, value):
        self._editable(label).queryEditableText().setTextContents(value)

    def text_node(self, name):
        """The text of the edit box whose own accessible name is `name`, for
        boxes that have no label beside them."""
        return text_of(self.one(pyatspi.ROLE_TEXT, name))

    def set_node_text(self, name, value):
        self.one(pyatspi.ROLE_TEXT, name).queryEditableText().setTextContents(value)

    def labels(self):
        return self.all(pyatspi.ROLE_LABEL)

    def rows(self, *captions):
        """For each caption label, the labels right of it on the same row, left
        to right: what a sighted user reads as that caption's values. One walk
        of the tree serves every caption."""
        labels = [(label.name, extents(label)) for label in self.labels()]
        found = []
        for caption in captions:
            row = None
            for name, (cx, cy, cw, ch) in labels:
                if name != caption:
                    continue
                beside = sorted((x, other) for other, (x, y, w, h) in labels
                                if x >= cx + cw - 2 and y < cy + ch and cy < y + h)
                if beside:
                    row = [other for x, other in beside]
                    break
            assert row is not None, f"no value beside {caption!r} in {self.title!r}"
            found.append(row)
        return found

    def values_beside(self, caption):
        return self.rows(caption)[0]

    def value_beside(self, caption):
        return self.rows(caption)[0][0]

    def xid(self):
        return self.app.xid(self.title)

    def outer_frame(self):
        """The window's outer frame: its client area plus the frame openbox added."""
        x, y, w, h = extents(self.node)
        left, right, top, bottom = self.app.frame_extents(self.xid())
        return x - left, y - top, w + left + right, h + top + bottom

    def device_frame(self):
        """The window's outer frame in device pixels, as the window manager
        has it: the X window's place and size (xwininfo) and the frame openbox
        drew round it. The tree's extents are logical pixels at a scale of 2."""
        xid = self.xid()
        info = self.app.session.run("xwininfo", "-id", xid).stdout
        x, y, w, h = (int(re.search(pattern + r":\s+(-?\d+)", info).group(1))
                      for pattern in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        left, right, top, bottom = self.app.frame_extents(xid)
        return x - left, y - top, w + left + right, h + top + bottom

    def device_title_bar(self):
        """The title bar openbox drew, in device pixels."""
        x, y, w, _ = self.device_frame()
        _, _, top, _ = self.app.frame_extents(self.xid())
        return x, y, w, top

    def focus(self):
        """Gives this window the X focus, where typed keys go."""
        xid = self.xid()

        def focused():
            return self.app.session.run("xdotool", "getwindowfocus", check=False).stdout.strip() == xid
        if not focused():
            self.app.session.run("xdotool", "windowfocus", xid)
            wait_for(focused, 5.0, f"the X focus on {self.title!r}")

    def keys(self, *keys):
        """Keys the user presses, sent to this window with the X focus."""
        self.focus()
        self.app.session.run("xdotool", "key", "--clearmodifiers", *keys)

    def type_into(self, label, text):
        """Clicks into the box named by `label`, clears it and types `text`
        key by key, as a user does."""
        box = self._editable(label)
        self.focus()
        self.click(box)
        wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED), 5.0, f"{label!r} to take the focus")
        self.app.session.run("xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace")
        self.app.session.run("xdotool", "type", "--delay", "30", text)

    def click(self, node):
        """A mouse click at the middle of a control."""
        self.app.assert_not_covered(self)
        x, y, w, h = extents(node)
        # No --sync: it waits for the pointer to move, which never happens when
        # it already stands there.
        self.app.session.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def choose(self, label, position):
        """Picks entry `position` (0 = first) of the combo box named by
        `label`: opens its list, then keys, as a keyboard user does."""
        combo = self.field(label, (pyatspi.ROLE_COMBO_BOX,))
        self.app.assert_not_covered(self)
        action = combo.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("ShowMenu") if "ShowMenu" in names else 0)
        wait_for(lambda: any(showing(n) for n in descendants(combo) if n.getRole() == pyatspi.ROLE_LIST),
                 5.0, "the list to open")
        self.app.session.run("xdotool", "key", "Home", *(["Down"] * position), "Return")

    def options(self, panel):
        """The option buttons inside the frame titled `panel`."""
        frame = self.one(pyatspi.ROLE_PANEL, panel)
        return [n for n in descendants(frame) if n.getRole() == pyatspi.ROLE_RADIO_BUTTON]

    def checked(self, node):
        return node.getState().contains(pyatspi.STATE_CHECKED)

    def gone(self, timeout=10.0):
        wait_for(lambda: self.title not in self.app.window_titles(), timeout, f"{self.title!r} to close")


class App:
    """The program, started as its own process in the session."""

    def __init__(self, session, process):
        self.session = session
        self.process = process
        self.node = wait_for(self._find_node, 30.0, "the program on the accessibility bus")

    def _find_node(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            node = desktop.getChildAtIndex(i)
            try:
                if node is not None and node.get_process_id() == self.process.pid:
                    return node
            except Exception:
                continue
        return None

    def windows(self):
        return [Window(self, n) for n in self.node
                if n is not None and n.getRole() in WINDOW_ROLES and showing(n)]

    def window_titles(self):
        try:
            return [w.title for w in self.windows()]
        except Exception:
            return []

    def window(self, title, timeout=10.0):
        """Waits for the window `title` to show and returns it."""
        return wait_for(lambda: next((w for w in self.windows() if w.title == title), None),
                        timeout, f"window {title!r} (showing: {self.window_titles()})")

    def alert(self, timeout=10.0):
        """Waits for a message box and returns (window, its text)."""
        def find():
            for window in self.windows():
                if window.node.getRole() == pyatspi.ROLE_ALERT:
                    return window
            return None
        box = wait_for(find, timeout, "a message box")
        labels = [n.name for n in box.all(pyatspi.ROLE_LABEL) if n.name]
        return box, labels

    def assert_not_covered(self, window):
        """Actions reach controls under a modal window, a user cannot: the
        window acted on must be the program's topmost one. The window
        manager's stacking list may lag a window just mapped or closed. A
        Wayland compositor shows no client its stacking order: there the
        check is left out."""
        if self.session.wayland:
            return
        target = hex(int(window.xid()))

        def topmost():
            stacking = re.findall(r"0x[0-9a-f]+", self.session.xprop("-root", "_NET_CLIENT_LIST_STACKING"))
            mine = set(self.session.run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                        check=False).stdout.split())
            ours = [xid for xid in stacking if str(int(xid, 16)) in mine]
            return ours and ours[-1] == target
        wait_for(topmost, 5.0, f"{window.title!r} to be the program's topmost window, not covered by another")

    def xid(self, title):
        """The X window of the program titled `title` (WM_NAME or _NET_WM_NAME)."""
        def search():
            result = self.session.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                                      "--name", "^" + re.escape(title) + "$", check=False)
            ids = result.stdout.split()
            return ids if len(ids) == 1 else None
        return wait_for(search, 5.0, f"one mapped X window titled {title!r}")[0]

    def wm_name(self, xid):
        output = self.session.xprop("-id", xid, "_NET_WM_NAME")
        match = re.search(r'= "(.*)"$', output.strip())
        return match.group(1).replace('\\"', '"') if match else None

    def frame_extents(self, xid):
        def read():
            match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.session.xprop("-id", xid, "_NET_FRAME_EXTENTS"))
            return tuple(int(v) for v in match.groups()) if match else None
        return wait_for(read, 5.0, "_NET_FRAME_EXTENTS")

    def screen_size(self):
        """The screen's size in device pixels."""
        output = self.session.run("xdotool", "getdisplaygeometry").stdout.split()
        return int(output[0]), int(output[1])

    def device_box(self, node):
        """Where a control is on the screen in device pixels: the tree's
        extents are the program's logical pixels."""
        return tuple(value * self.session.scale for value in extents(node))

    def dump(self):
        return dump(self.node)

    def wait_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program is still running {timeout:.0f} s later")

    def stop(self):
        end_process(self.process)
