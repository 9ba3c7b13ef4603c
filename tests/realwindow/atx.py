# SPDX-License-Identifier: MIT
"""Small helpers to drive a program in a real X session as a player would (xdotool) and to read
its widgets over AT-SPI (pyatspi). Used by the real-window tests and the screenshot script."""

import os
import subprocess
import time

import pyatspi
from gi.repository import GLib


class Failure(AssertionError):
    pass


def wait_for(what, predicate, timeout=20.0, interval=0.1):
    """Polls predicate until it returns something true, and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def xdotool(*args):
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    return done.stdout.strip()


def geometry_of(window):
    """(x, y, width, height) of a window's own area on the screen, without the frame."""
    info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    values = {}
    for line in info.splitlines():
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    try:
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))
    except (KeyError, ValueError):
        return None


def windows_of(pid):
    """The visible top-level windows of a process, as {window id: (title, x, y, width, height)}."""
    found = {}
    for wid in xdotool("search", "--onlyvisible", "--pid", pid).split():
        geometry = geometry_of(wid)
        if geometry is not None:
            found[wid] = (xdotool("getwindowname", wid), *geometry)
    return found


def titles_of(pid):
    return sorted(title for title, *_ in windows_of(pid).values())


def window_titled(pid, title, timeout=20.0):
    """Waits for the visible window of the process with exactly this title and returns its id."""

    def find():
        for wid, (name, *_rest) in windows_of(pid).items():
            if name == title:
                return wid
        return None

    return wait_for("a window titled %r" % title, find, timeout)


def click_at(x, y):
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", "1")


def key(*keys, window=None):
    if window is not None:
        xdotool("windowactivate", "--sync", window)
    xdotool("key", "--clearmodifiers", *keys)


def type_text(text):
    xdotool("type", "--delay", "30", text)


def application(pid, timeout=20.0):
    """The AT-SPI application object of the process."""

    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None

    return wait_for("the program on the accessibility bus", find, timeout)


def descendants(node):
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_node(root, role=None, name=None, description=None):
    for node in descendants(root):
        try:
            node.clear_cache()
            if role is not None and node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if description is not None and node.description != description:
                continue
            return node
        except Exception:
            continue
    return None


def pump_events():
    """Delivers the accessibility events that have arrived: pyatspi hands them out (and updates
    its cache from them) in GLib's main loop."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def text_of(node):
    pump_events()
    node.clear_cache()
    return node.name


def centre_of(node):
    """The centre of a widget in screen pixels. Qt reports its extents in logical pixels, which
    QT_SCALE_FACTOR makes larger on the screen."""
    scale = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return round((extents.x + extents.width / 2) * scale), round((extents.y + extents.height / 2) * scale)
