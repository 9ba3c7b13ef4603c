#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Takes a screenshot of every window of the game, with its window-manager frame, into a folder.
Run it inside x11session.sh: screenshots.py path/to/brambulya output-folder [suffix]"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atx import (application, centre_of, click_at, find_node, key, titles_of, type_text, wait_for, window_titled,
                 windows_of, xdotool)

TITLE = 'Игра "Брамбуля"'


def frame_extents(window):
    """left, right, top, bottom of the window manager's frame around the window."""
    output = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    if "=" not in output:
        return 0, 0, 0, 0
    return tuple(int(part) for part in output.split("=", 1)[1].split(","))


def shoot(pid, windows, path):
    """Saves the part of the screen that holds these windows (ids) and their frames."""
    time.sleep(0.4)  # let the last repaint reach the screen
    boxes = []
    for wid in windows:
        _title, x, y, width, height = windows_of(pid)[wid]
        left, right, top, bottom = frame_extents(wid)
        boxes.append((x - left, y - top, x + width + right, y + height + bottom))
    x0 = max(0, min(b[0] for b in boxes))
    y0 = max(0, min(b[1] for b in boxes))
    x1 = max(b[2] for b in boxes)
    y1 = max(b[3] for b in boxes)
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0), "+repage", path],
                   check=True)
    print("wrote", path)


def main():
    program, folder = sys.argv[1], sys.argv[2]
    suffix = sys.argv[3] if len(sys.argv) > 3 else ""
    os.makedirs(folder, exist_ok=True)

    def out(name):
        return os.path.join(folder, name + suffix + ".png")

    proc = subprocess.Popen([program])
    pid = proc.pid
    try:
        splash = wait_for("the splash window", lambda: list(windows_of(pid)))[0]
        time.sleep(2.5)  # the animation has drawn circles, the title and the version by now
        shoot(pid, [splash], out("splash"))

        app = application(pid)
        start = wait_for("the start button", lambda: find_node(app, role="push button", description="Начало игры"))
        click_at(*centre_of(start))
        main_window = window_titled(pid, TITLE)
        shoot(pid, [main_window], out("main"))

        key("F8", window=main_window)
        box = window_titled(pid, "Игра 'Брамбуля'")
        type_text("50")
        shoot(pid, [main_window, box], out("input"))
        key("Return")
        wait_for("the answer", lambda: "Запрос к игроку:" in titles_of(pid) or
                 (len(titles_of(pid)) == 2 and "Игра 'Брамбуля'" in titles_of(pid)))
        if "Запрос к игроку:" in titles_of(pid):
            key("Escape")
        else:
            shoot(pid, [main_window], out("guess"))
            type_text("0")
            key("Return")
            window_titled(pid, "Ошибка:")
            key("Escape")
        summary = window_titled(pid, "До встречи...")
        shoot(pid, [main_window, summary], out("series-summary"))
        key("Return")
        wait_for("the summary to close", lambda: titles_of(pid) == [TITLE])

        key("F1", window=main_window)
        rules = window_titled(pid, "Правила игры...")
        shoot(pid, [rules], out("rules"))
        key("Escape", window=rules)
        key("ctrl+h", window=main_window)
        history = window_titled(pid, "История создания игры")
        shoot(pid, [history], out("history"))
        play = wait_for("the history button", lambda: find_node(app, role="push button", name="Играть"))
        click_at(*centre_of(play))
        key("ctrl+a", window=main_window)
        about = wait_for("the about window", lambda: [w for w, (t, *_r) in windows_of(pid).items()
                                                      if t == TITLE and w != main_window])[0]
        shoot(pid, [about], out("about"))
        ok = wait_for("the about button", lambda: find_node(app, role="push button", name="OK"))
        click_at(*centre_of(ok))

        key("F4", window=main_window)
        time_box = wait_for("the time played", lambda: [w for w, (t, *_r) in windows_of(pid).items()
                                                        if t == TITLE and w != main_window])[0]
        shoot(pid, [main_window, time_box], out("time-played"))
        key("Return")
        proc.wait(timeout=15)
    finally:
        if proc.poll() is None:
            proc.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
