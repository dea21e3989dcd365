# SPDX-License-Identifier: GPL-3.0-or-later
"""One private desktop session for the whole run, and a fresh program per test.

WYRMHOLD_BINARY names the built program; WYRMHOLD_E2E_OUTPUT is the folder
where a failing test leaves a screenshot and the accessibility tree."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import pytest

sys.path.insert(0, os.path.dirname(__file__))

from session import Session  # noqa: E402


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    setattr(item, "report_" + report.when, report)


def pytest_collection_modifyitems(config, items):
    """A run on a small screen (a small one, or one whose scale leaves few
    logical pixels) or under Wayland runs only the scenarios made for it
    (marked small_screen or wayland); the ordinary run leaves them out."""
    if os.environ.get("WYRMHOLD_E2E_DESKTOP", "x11") == "wayland":
        wanted = "wayland"
    elif (os.environ.get("WYRMHOLD_E2E_SCREEN", "1280x1024") != "1280x1024"
          or os.environ.get("WYRMHOLD_E2E_SCALE", "1") != "1"):
        wanted = "small_screen"
    else:
        wanted = None
    kept, left = [], []
    for item in items:
        marks = {mark.name for mark in item.iter_markers()} & {"wayland", "small_screen"}
        (kept if (wanted in marks if wanted else not marks) else left).append(item)
    if left:
        config.hook.pytest_deselected(items=left)
        items[:] = kept


@pytest.fixture(scope="session")
def binary():
    path = os.environ.get("WYRMHOLD_BINARY")
    if not path or not os.access(path, os.X_OK):
        pytest.fail("WYRMHOLD_BINARY must name the built wyrmhold program")
    return path


@pytest.fixture(scope="session")
def output_dir():
    path = os.environ.get("WYRMHOLD_E2E_OUTPUT")
    if path:
        # Only this run's failures.
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
    else:
        path = tempfile.mkdtemp(prefix="wyrmhold-e2e-out-")
    return path


@pytest.fixture(scope="session")
def session():
    workdir = tempfile.mkdtemp(prefix="wyrmhold-e2e-")
    desktop = Session(workdir)
    desktop.start()
    yield desktop
    desktop.stop()
    shutil.rmtree(workdir, ignore_errors=True)


def program_env(session, home, locale):
    env = dict(session.env)
    # With AT_SPI_BUS_ADDRESS set, Qt 6.4 joins the bus but never registers.
    env.pop("AT_SPI_BUS_ADDRESS", None)
    env.pop("QT_ACCESSIBILITY", None)
    env.update(HOME=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="wayland" if session.wayland else "xcb", LANG=locale, LC_ALL=locale, LANGUAGE="")
    if session.wayland:
        # Headless weston offers no seat, and Qt 6.4's Wayland text-input
        # support then crashes the first time a text box draws its cursor (it
        # asks the missing seat for its text input). Every desktop compositor
        # has a seat; here Qt's compose-key input stands in, as a user may choose.
        env.update(QT_IM_MODULE="compose")
    if session.scale != 1:
        env.update(QT_SCALE_FACTOR=str(session.scale))
    else:
        env.pop("QT_SCALE_FACTOR", None)
    env.pop("XDG_DESKTOP_DIR", None)
    env.pop("XDG_CONFIG_HOME", None)
    env.pop("XDG_DATA_HOME", None)  # the session log, in the private home
    # Under the sanitizers the program inherits ASAN_OPTIONS and LSAN_OPTIONS
    # from the test run, leak checking and its suppressions included.
    return env


@pytest.fixture
def locale():
    return "C.UTF-8"


@pytest.fixture
def start(session, binary, tmp_path, output_dir, request):
    """Starts the program in a private home with a Desktop folder; returns a
    function that gives the running program. A failing test leaves a
    screenshot and the tree in the output folder."""
    from a11y import App

    started = []

    def launch(locale="C.UTF-8", args=()):
        home = tmp_path / "home"
        (home / "Desktop").mkdir(parents=True, exist_ok=True)
        log = open(tmp_path / "wyrmhold.log", "wb")
        process = subprocess.Popen([binary, *args], env=program_env(session, str(home), locale),
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        app = App(session, process)
        app.home = home
        started.append(app)
        return app

    yield launch

    failed = any(getattr(request.node, "report_" + when, None) is not None
                 and getattr(request.node, "report_" + when).failed for when in ("setup", "call"))
    for app in started:
        if failed:
            name = re.sub(r"[^\w.-]+", "_", request.node.name)
            session.screenshot(os.path.join(output_dir, name + ".png"))
            try:
                tree = app.dump()
            except Exception as error:
                tree = f"the tree could not be read: {error}\n"
            with open(os.path.join(output_dir, name + ".tree.txt"), "w") as out:
                out.write(tree)
            log = tmp_path / "wyrmhold.log"
            if log.exists():
                shutil.copy(log, os.path.join(output_dir, name + ".log"))
            with open(os.path.join(output_dir, name + ".log"), "a") as out:
                status = app.process.poll()
                out.write("the program is still running\n" if status is None else f"the program ended: {status}\n")
            # The program's own output (a sanitizer's report, a Qt warning)
            # goes to the test's output too, where a CI log shows it.
            with open(os.path.join(output_dir, name + ".log"), errors="replace") as text:
                print(f"--- the program's output ({name}):\n" + text.read()[-20000:])
        app.stop()


@pytest.fixture
def app(start, locale):
    return start(locale)
