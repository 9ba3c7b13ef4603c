#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the built game in a real X session (run it inside x11session.sh), as a player would:
the splash window first and alone, its button, a guess typed after F8, the information windows
from F1, Ctrl+H and Ctrl+A (with what each asks of the window manager), and F4 with the time
played, after which the program ends.
Usage: play.py path/to/brambulya"""

import os
import re
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atx import (Failure, application, centre_of, click_at, descendants, find_node, pump_events, key, text_of, titles_of, type_text,
                 wait_for, window_titled, windows_of)

TITLE = 'Игра "Брамбуля"'
INPUT_TITLE = "Игра 'Брамбуля'"
SCREEN = (1024, 768)


def check(condition, message):
    if not condition:
        raise Failure(message)


def labelled_by(node):
    """The names of the labels that label a widget, as a screen reader finds them."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def field(app, tooltip):
    """The text of the main window's label that carries this tooltip. An empty field takes the name
    of the caption that labels it (Qt names an empty label after its caption)."""
    node = wait_for("the label %r" % tooltip, lambda: find_node(app, role="label", description=tooltip))
    text = text_of(node)
    return "" if text in labelled_by(node) else text


def open_box(app, title):
    """The open message box (an alert) or input box (a dialog) with this title, if any."""
    return find_node(app, role="alert", name=title) or find_node(app, role="dialog", name=title)


def dialog_text(app, title):
    """The texts of the labels in the open message box with this title."""
    box = wait_for("the box %r" % title, lambda: open_box(app, title))
    texts = []
    for node in descendants(box):
        if node.getRoleName() == "label" and text_of(node):
            texts.append(text_of(node))
    return " ".join(texts)


def splash_first_and_alone(pid):
    splash = wait_for("the splash window", lambda: windows_of(pid))
    check(len(splash) == 1, "at start exactly one window shows, not %r" % titles_of(pid))
    (title, x, y, width, height), = splash.values()
    check((width, height) == (406, 138), "the splash window is 406 x 138, not %d x %d" % (width, height))
    check((x, y) == ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2),
          "the splash window is centred, not at %d, %d" % (x, y))
    check(title != TITLE, "the main window is hidden while the splash window is up")


def hand_off(pid, app):
    button = wait_for("the start button", lambda: find_node(app, role="push button", description="Начало игры"))
    click_at(*centre_of(button))
    main = window_titled(pid, TITLE)
    wait_for("the splash window to go", lambda: titles_of(pid) == [TITLE])
    title, x, y, width, height = windows_of(pid)[main]
    check((x, width) == (3, 344), "the main window's client area starts at x 3 and is 344 wide, not %d, %d" % (x, width))
    return main


def screen_reader_view(app):
    """The main window as a screen reader presents it: a window, its fields labelled by their captions."""
    window = find_node(app, role="frame", name=TITLE)
    check(window is not None, "the main window is presented as a window (frame)")
    for tooltip, caption in (("Число которое вы ввели", "Вы ввели число:"), ("Номер попытки", "Попытки:"),
                             ("Показывает больше или меньше, чем загаданное число", "Загаданное число:")):
        node = find_node(app, role="label", description=tooltip)
        check(labelled_by(node) == [caption], "the field %r is labelled by %r, not %r" % (tooltip, caption, labelled_by(node)))
    saying = find_node(app, role="label", description="Здесь появляются приколы...")
    check(saying.parent.name == "Приколы:", "the saying is read under its frame, not %r" % saying.parent.name)


def play_one_guess(pid, app, main):
    check(field(app, "Здесь появляются приколы...").startswith("Если вы угадаете число"), "Label7 shows its first text")
    screen_reader_view(app)
    names_changed = []
    listener = lambda event: names_changed.append((event.source.description, event.source.name))
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
    key("F8", window=main)
    window_titled(pid, INPUT_TITLE)
    type_text("50")
    key("Return")

    def outcome():
        titles = titles_of(pid)
        if "Запрос к игроку:" in titles:
            return "won"
        if INPUT_TITLE in titles and field(app, "Число которое вы ввели") == "50":
            return "asked again"
        return None

    result = wait_for("the answer to the guess", outcome)
    # A screen reader hears of the new guess: the name of the guess field changed to "50".
    wait_for("the guess field's name-changed event",
             lambda: pump_events() or ("Число которое вы ввели", "50") in names_changed or result == "won")
    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")
    if result == "won":
        # One chance in a hundred: the fields are cleared and a saying shows.
        check(field(app, "Число которое вы ввели") == "", "the fields are cleared before the win dialog")
        check(not field(app, "Здесь появляются приколы...").startswith("Если вы угадаете"), "a saying is shown")
        key("Escape")
        wins = 1
    else:
        check(field(app, "Номер попытки") == "1", "Label2 counts the first wrong guess")
        hint = field(app, "Показывает больше или меньше, чем загаданное число")
        check(hint in ("Больше", "Меньше"), "Label1 shows a hint, not %r" % hint)
        type_text("0")
        key("Return")
        window_titled(pid, "Ошибка:")
        key("Escape")  # No: the series ends
        wins = 0
    window_titled(pid, "До встречи...")
    summary = dialog_text(app, "До встречи...")
    check("Вы угадали число %d раз(а)" % wins in summary, "the summary reports the wins, not %r" % summary)
    key("Return")
    wait_for("the summary to close", lambda: titles_of(pid) == [TITLE])
    for tooltip in ("Число которое вы ввели", "Номер попытки", "Показывает больше или меньше, чем загаданное число"):
        check(field(app, tooltip) == "", "the field %r is empty after the series, not %r" % (tooltip, field(app, tooltip)))


def window_manager_hints(wid):
    """What the window asks of the window manager, read from its X11 properties as the window
    manager reads them: {"task-bar button": bool, "movable": bool}."""
    shown = subprocess.run(["xprop", "-id", wid, "_NET_WM_STATE", "_MOTIF_WM_HINTS"], capture_output=True, text=True,
                           check=True).stdout
    state = re.search(r"^_NET_WM_STATE\(ATOM\) = (.*)$", shown, re.MULTILINE)
    skips_task_bar = state is not None and "_NET_WM_STATE_SKIP_TASKBAR" in state.group(1).split(", ")
    movable = True
    motif = re.search(r"^_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)$", shown, re.MULTILINE)
    if motif:
        flags, functions = (int(value, 0) for value in motif.group(1).split(", ")[:2])
        if flags & 1:  # the functions field is set
            listed = bool(functions & 4)  # the move function
            # With the "all" bit the listed functions are the ones taken away.
            movable = not listed if functions & 1 else listed
    return {"task-bar button": not skips_task_bar, "movable": movable}


def check_hints(what, wid, expected):
    hints = window_manager_hints(wid)
    check(hints == expected, "the %s asks the window manager for %r, not %r" % (what, expected, hints))


def information_windows(pid, app, main):
    key("F1", window=main)
    check_hints("rules window", window_titled(pid, "Правила игры..."), {"task-bar button": True, "movable": True})
    key("ctrl+h", window=main)
    check_hints("history window", window_titled(pid, "История создания игры"),
                {"task-bar button": True, "movable": False})
    key("ctrl+a", window=main)
    wait_for("the about window", lambda: titles_of(pid).count(TITLE) == 2)
    about, = [wid for wid, (title, *_) in windows_of(pid).items() if title == TITLE and wid != main]
    check_hints("about window", about, {"task-bar button": False, "movable": True})
    key("F1", window=main)
    time.sleep(0.5)  # give a second rules window, were there one, the time to map
    check(titles_of(pid).count("Правила игры...") == 1, "F1 again brings the rules window forward, no second one")

    rules = window_titled(pid, "Правила игры...")
    key("Escape", window=rules)
    wait_for("the rules window to close", lambda: "Правила игры..." not in titles_of(pid))

    history = window_titled(pid, "История создания игры")
    play = wait_for("the history window's button", lambda: find_node(app, role="push button", name="Играть"))
    click_at(*centre_of(play))
    wait_for("the history window to close", lambda: "История создания игры" not in titles_of(pid))
    del history

    about_version = find_node(app, role="label", name="Версия 4.3.0")
    check(about_version is not None, "the about window shows the version 4.3.0")
    ok = wait_for("the about window's button", lambda: find_node(app, role="push button", name="OK"))
    click_at(*centre_of(ok))
    wait_for("the about window to close", lambda: titles_of(pid) == [TITLE])


def leave(proc, app, main):
    key("F4", window=main)
    wait_for("the time played", lambda: open_box(app, TITLE))
    text = dialog_text(app, TITLE)
    check(re.search(r"Вы играли в 'Брамбуля'  0 час\., \d+ мин\., \d+ сек\. ", text),
          "the time played is reported, not %r" % text)
    key("Return")
    try:
        code = proc.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure("the program keeps running after its last window closed")
    check(code == 0, "the program ends with code 0, not %d" % code)


def main():
    program = sys.argv[1]
    proc = subprocess.Popen([program])
    try:
        splash_first_and_alone(proc.pid)
        app = application(proc.pid)
        main_window = hand_off(proc.pid, app)
        play_one_guess(proc.pid, app, main_window)
        information_windows(proc.pid, app, main_window)
        leave(proc, app, main_window)
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        print("windows:", titles_of(proc.pid), file=sys.stderr)
        return 1
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    print("PASS: a player went through splash, a series, the information windows and F4")
    return 0


if __name__ == "__main__":
    sys.exit(main())
