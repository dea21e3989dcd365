# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop session: Xvfb, a session bus, the accessibility bus and
its registry, and openbox, started in that order and ended by process id,
newest first. Under Wayland the headless weston compositor stands in for Xvfb
and openbox.

WYRMHOLD_E2E_DESKTOP chooses the session: "x11" (the default) or "wayland".
WYRMHOLD_E2E_SCREEN gives the screen's size in device pixels, by default
1280x1024; WYRMHOLD_E2E_SCALE the scale the program draws at (QT_SCALE_FACTOR),
by default 1."""

import os
import signal
import subprocess
import time

from gi.repository import Gio, GLib


def wait_for(condition, timeout=10.0, what="condition", interval=0.02):
    """Polls `condition` until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def settled(read, timeout=5.0):
    """Reads until two readings in a row agree. A reading made of several
    calls can straddle a handler that runs between them."""
    deadline = time.monotonic() + timeout
    last = read()
    while True:
        now = read()
        if now == last:
            return now
        if time.monotonic() > deadline:
            raise TimeoutError(f"the reading kept changing: {last!r}, then {now!r}")
        last = now


def changed(read, before, timeout=2.0):
    """Waits for `read()` to differ from `before` and settle. A new random
    result may equal the last one, so after the deadline the current reading
    is taken."""
    deadline = time.monotonic() + timeout
    while True:
        now = settled(read)
        if now != before or time.monotonic() > deadline:
            return now
        time.sleep(0.02)


def _read_line(fd, what, timeout=15.0):
    """Reads one line that a child writes to `fd` once it is ready."""
    data = b""
    deadline = time.monotonic() + timeout
    os.set_blocking(fd, False)
    while not data.endswith(b"\n"):
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            chunk = None
        if chunk == b"":
            raise RuntimeError(f"{what} exited before it was ready")
        if chunk:
            data += chunk
        elif time.monotonic() > deadline:
            raise TimeoutError(f"{what} did not start in {timeout:.0f} s")
        else:
            time.sleep(0.01)
    return data.decode().strip()


class Session:
    def __init__(self, workdir):
        self.workdir = workdir
        self.processes = []
        self.env = {}
        self.wayland = os.environ.get("WYRMHOLD_E2E_DESKTOP", "x11") == "wayland"
        self.screen = os.environ.get("WYRMHOLD_E2E_SCREEN", "1280x1024")
        self.scale = int(os.environ.get("WYRMHOLD_E2E_SCALE", "1"))

    def _spawn(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                   stderr=open(os.path.join(self.workdir, os.path.basename(args[0]) + ".log"), "ab"),
                                   **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.chmod(runtime, 0o700)

        if self.wayland:
            display = self._start_weston(runtime)
        else:
            # Xvfb picks a free display and writes its number to the pipe.
            read_fd, write_fd = os.pipe()
            self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen + "x24",
                         "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL)
            os.close(write_fd)
            display = ":" + _read_line(read_fd, "Xvfb")
            os.close(read_fd)

        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                           "--address=unix:path=" + os.path.join(self.workdir, "bus")],
                          stdout=subprocess.PIPE)
        bus_address = _read_line(bus.stdout.fileno(), "dbus-daemon")

        base = {key: value for key, value in os.environ.items()
                if key not in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")}
        base.update(DBUS_SESSION_BUS_ADDRESS=bus_address, XDG_RUNTIME_DIR=runtime)
        base.update({"WAYLAND_DISPLAY" if self.wayland else "DISPLAY": display})
        self.env = base

        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                    env=base, stdout=subprocess.DEVNULL)
        a11y_address = self._accessibility_bus(bus_address)

        # Started by hand: a registry started by D-Bus activation would
        # outlive the session.
        self._spawn(["/usr/libexec/at-spi2-registryd"], env=dict(base, AT_SPI_BUS_ADDRESS=a11y_address),
                    stdout=subprocess.DEVNULL)
        self._wait_for_name(a11y_address, "org.a11y.atspi.Registry")

        if not self.wayland:
            self._spawn(["openbox", "--sm-disable"], env=base, stdout=subprocess.DEVNULL)
            wait_for(lambda: "window id" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"),
                     what="openbox to manage the screen")

        # The test process reads the same session. libatspi finds its bus on
        # the first call into pyatspi, not at import, so the test modules may
        # import it before the session exists.
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=bus_address, XDG_RUNTIME_DIR=runtime)
        os.environ.update({"WAYLAND_DISPLAY" if self.wayland else "DISPLAY": display})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def _start_weston(self, runtime):
        """A headless weston with its desktop shell; returns its socket's name."""
        width, height = self.screen.split("x")
        name = "wyrmhold-e2e-%d" % os.getpid()
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=runtime)
        self._spawn(["weston", "--backend=headless-backend.so", "--socket=" + name, "--width=" + width,
                     "--height=" + height, "--idle-time=0", "--no-config"], env=env, stdout=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(os.path.join(runtime, name)), 15.0, "weston's socket")
        return name

    def _connect(self, address):
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def _has_owner(self, connection, name):
        reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                                     Gio.DBusCallFlags.NO_AUTO_START, 2000, None)
        return reply.unpack()[0]

    def _wait_for_name(self, address, name):
        connection = self._connect(address)
        try:
            wait_for(lambda: self._has_owner(connection, name), what=name)
        finally:
            connection.close_sync(None)

    def _accessibility_bus(self, bus_address):
        connection = self._connect(bus_address)
        try:
            wait_for(lambda: self._has_owner(connection, "org.a11y.Bus"), what="the accessibility bus launcher")
            # NO_AUTO_START: an auto-starting call would make D-Bus start a
            # second launcher.
            reply = connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                         GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 5000, None)
            return reply.unpack()[0]
        finally:
            connection.close_sync(None)

    def xprop(self, *args):
        result = subprocess.run(["xprop", *args], env=self.env, capture_output=True, text=True, timeout=10)
        return result.stdout

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=20, check=check)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True, timeout=20)

    def stop(self):
        for process in reversed(self.processes):
            end_process(process)
        self.processes.clear()


def end_process(process, timeout=5.0):
    """Ends one process by its id: SIGTERM, then SIGKILL if it lingers."""
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)
