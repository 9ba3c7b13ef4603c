#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the built game in a Wayland session with XWayland (run it inside waylandsession.sh), by
the keyboard alone, as XWayland lets no client move the pointer: the game must come up as an X11
client with its splash window at its size, hand over to the main window on Space, and play a
series to its summary; F4 then ends it.
Usage: wayland.py path/to/brambulya"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atx import Failure, application, descendants, find_node, text_of, titles_of, wait_for, window_titled, windows_of

TITLE = 'Игра "Брамбуля"'
INPUT_TITLE = "Игра 'Брамбуля'"
SUMMARY_TITLE = "До встречи..."


def check(condition, message):
    if not condition:
        raise Failure(message)


def keyboard(*arguments):
    """Types on the compositor's keyboard."""
    subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=os.environ["WAYLANDSESSION_INPUT_DISPLAY"]),
                   check=True, capture_output=True)


def key(*keys):
    keyboard("key", "--clearmodifiers", *keys)


def type_text(text):
    keyboard("type", "--delay", "30", text)


def focused_window():
    done = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True)
    return done.stdout.strip()


def focus_on(window):
    """Waits until the compositor has given the window the keyboard."""
    wait_for("the keyboard focus on window %s" % window, lambda: focused_window() == window)


def window_with_focus(pid, title):
    window = window_titled(pid, title)
    focus_on(window)
    return window


def box_text(app, title):
    box = wait_for("the box %r" % title,
                   lambda: find_node(app, role="alert", name=title) or find_node(app, role="dialog", name=title))
    return " ".join(text_of(node) for node in descendants(box) if node.getRoleName() == "label" and text_of(node))


def splash_as_x_window(pid):
    windows = wait_for("the splash window on XWayland", lambda: windows_of(pid))
    check(len(windows) == 1, "at start exactly one window shows, not %r" % titles_of(pid))
    (window, (title, _x, _y, width, height)), = windows.items()
    check((width, height) == (406, 138), "the splash window is 406 x 138, not %d x %d" % (width, height))
    check(title != TITLE, "the main window is hidden while the splash window is up")
    return window


def hand_off(pid, splash):
    focus_on(splash)
    key("space")  # the start button has the focus
    main = window_titled(pid, TITLE)
    wait_for("the splash window to go", lambda: titles_of(pid) == [TITLE])
    _title, _x, _y, width, _height = windows_of(pid)[main]
    check(width == 344, "the main window's client area is 344 wide, not %d" % width)
    return main


def play_series(pid, app, main):
    focus_on(main)
    key("F8")
    window_with_focus(pid, INPUT_TITLE)
    type_text("50")
    key("Return")

    def outcome():
        titles = titles_of(pid)
        if "Запрос к игроку:" in titles:
            return "won"
        if INPUT_TITLE in titles and find_node(app, role="label", name="50"):
            return "asked again"
        return None

    if wait_for("the answer to the guess", outcome) == "won":
        window_with_focus(pid, "Запрос к игроку:")
        key("Escape")  # No: the series ends
        wins = 1
    else:
        window_with_focus(pid, INPUT_TITLE)
        type_text("0")
        key("Return")
        window_with_focus(pid, "Ошибка:")
        key("Escape")  # No: the series ends
        wins = 0
    window_with_focus(pid, SUMMARY_TITLE)
    summary = box_text(app, SUMMARY_TITLE)
    check("Вы угадали число %d раз(а)" % wins in summary, "the summary reports the wins, not %r" % summary)
    key("Return")
    wait_for("the summary to close", lambda: titles_of(pid) == [TITLE])


def leave(proc, pid, app, main):
    # Weston gives the keyboard back to no window when a box closes: Super+Tab brings the main
    # window forward, as a player would.
    if focused_window() != main:
        key("super+Tab")
        focus_on(main)
    key("F4")
    box = wait_for("the time played", lambda: [w for w, (t, *_r) in windows_of(pid).items() if t == TITLE and w != main])
    focus_on(box[0])
    text = box_text(app, TITLE)
    check(re.search(r"Вы играли в 'Брамбуля'  0 час\., \d+ мин\., \d+ сек\. ", text),
          "the time played is reported, not %r" % text)
    key("Return")
    try:
        code = proc.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure("the program keeps running after its last window closed")
    check(code == 0, "the program ends with code 0, not %d" % code)


def main():
    check("QT_QPA_PLATFORM" not in os.environ, "QT_QPA_PLATFORM is set: the player's choice would decide")
    check(os.environ.get("WAYLAND_DISPLAY") and os.environ.get("XDG_SESSION_TYPE") == "wayland",
          "not inside a Wayland session")
    proc = subprocess.Popen([sys.argv[1]])
    try:
        splash = splash_as_x_window(proc.pid)
        app = application(proc.pid)
        main_window = hand_off(proc.pid, splash)
        play_series(proc.pid, app, main_window)
        leave(proc, proc.pid, app, main_window)
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        print("X windows:", titles_of(proc.pid), file=sys.stderr)
        return 1
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    print("PASS: on XWayland the splash showed at its size, handed over, and a series was played to its summary")
    return 0


if __name__ == "__main__":
    sys.exit(main())
