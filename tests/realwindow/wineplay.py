#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the Windows program under Wine, as a player would, by keys and clicks: the splash window at
its size and without a task-bar button, Space on its button (which has the focus), a guess typed
after F8 (the guess and the hint appear), a cancelled input (the error box, then No and the
summary), the about window without a task-bar button, the history window closed by its button, F4
with the time played, and the end of the program with exit code 0 and no Wine process left behind. Before that it reads the program
file: a GUI program with the version resource and the icon.

On a display with a window manager, the window manager draws the title bars, and must not offer to
resize the main and history windows; on one without (a prefix of tests/wine/wine.sh with
BRAMBULYA_WINE_FRAMES=wine) Wine draws the frames and places and activates the windows itself, as
Windows does: there the play also sees the main window's thin fixed frame and its client area at
its design place, and presses Space on the splash window with nothing before it. (Openbox gives no new window without a task-bar button the keyboard, and Wine
8 cannot ask it to, so under openbox the splash window is activated through the window manager.)

Run it through tests/wine/wine.sh PREFIX "" --host -- (which makes the Wine prefix and its display):
  wineplay.py [--zip brambulya-4.3.0-win64.zip] [--deploy EXE QTPREFIX RUNTIMEDIR...] [--version V]
              [--icon-sizes 16,24,...] [--screenshots DIR]
The program runs from the zip's folder or, where there is no zip yet, from a folder made here as the
zip lays it out (--deploy): the program, Qt's DLLs and plugins, the gcc runtime and Qt's Russian
translation. With --screenshots, the pictures of the splash window, the main window after a guess,
the loss dialog, the rules and the history window are written there as windows-*.png."""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

TITLE = 'Игра "Брамбуля"'
INPUT_TITLE = "Игра 'Брамбуля'"
ERROR_TITLE = "Ошибка:"
SUMMARY_TITLE = "До встречи..."
LOSS_TITLE = "В следующий раз получится..."
WIN_TITLE = "Запрос к игроку:"
TWIPS_PER_PIXEL = 15  # 96 dpi
FIXED_FRAME = 3  # the width of Windows' thin fixed frame, in pixels (a sizing frame is 4)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True, **kwargs).stdout


def px(twips):
    return twips // TWIPS_PER_PIXEL


# The program file -----------------------------------------------------------------------------

def pe_resources(data):
    """The PE file's subsystem and its resources as {(type, id): [bytes of each language]}."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    check(data[pe:pe + 4] == b"PE\0\0", "not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    check(struct.unpack_from("<H", data, optional)[0] == 0x20B, "not a 64-bit program")
    subsystem = struct.unpack_from("<H", data, optional + 68)[0]
    rsrc_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
    table = optional + optional_size
    rsrc_offset = rsrc_base = None
    for i in range(sections):
        name, vsize, vaddr, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if vaddr <= rsrc_rva < vaddr + max(vsize, rawsize):
            rsrc_offset, rsrc_base = rawptr + (rsrc_rva - vaddr), rsrc_rva
    check(rsrc_offset is not None, "the program has no resources")

    def directory(offset):
        named, numbered = struct.unpack_from("<12xHH", data, rsrc_offset + offset)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, rsrc_offset + offset + 16 + 8 * i)
            yield ident, target

    resources = {}
    for kind, to_names in directory(0):
        for ident, to_languages in directory(to_names & 0x7FFFFFFF):
            for _, to_data in directory(to_languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, rsrc_offset + to_data)
                start = rsrc_offset + rva - rsrc_base
                resources.setdefault((kind, ident), []).append(data[start:start + size])
    return subsystem, resources


def check_program_file(path, version, icon_sizes):
    with open(path, "rb") as file:
        data = file.read()
    subsystem, resources = pe_resources(data)
    check(subsystem == 2, "the program is not a GUI program (subsystem %d)" % subsystem)

    versions = [block for (kind, _), blocks in resources.items() if kind == 16 for block in blocks]
    check(len(versions) == 1, "the program has %d version resources" % len(versions))
    block = versions[0]
    fixed = block.find(struct.pack("<I", 0xFEEF04BD))
    check(fixed >= 0, "the version resource has no fixed file information")
    ms, ls, pms, pls = struct.unpack_from("<IIII", block, fixed + 8)
    numbers = lambda high, low: "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
    check(numbers(ms, ls) == version, "file version %s, not %s" % (numbers(ms, ls), version))
    check(numbers(pms, pls) == version, "product version %s, not %s" % (numbers(pms, pls), version))
    for name, value in (("FileDescription", TITLE), ("ProductName", TITLE)):
        entry = (name + "\0").encode("utf-16-le")
        at = block.find(entry)
        check(at >= 0, "the version resource has no %s" % name)
        # The value follows the key, aligned to 32 bits.
        at = (at + len(entry) + 3) & ~3
        shown = block[at:at + 2 * len(value)].decode("utf-16-le")
        check(shown == value, "%s is %r, not %r" % (name, shown, value))

    groups = [blocks[0] for (kind, _), blocks in resources.items() if kind == 14]
    check(len(groups) == 1, "the program has %d icons" % len(groups))
    count = struct.unpack_from("<H", groups[0], 4)[0]
    sizes = []
    for i in range(count):
        width, height, _, _, _, bits, size, ident = struct.unpack_from("<BBBBHHIH", groups[0], 6 + 14 * i)
        sizes.append(width or 256)
        check(width == height, "icon image %d is not square" % ident)
        image = resources.get((3, ident))
        check(image and len(image[0]) == size, "icon image %d is missing" % ident)
    check(sorted(sizes) == sorted(icon_sizes), "icon sizes %s, not %s" % (sorted(sizes), sorted(icon_sizes)))
    print("program file: GUI, version %s, icon %s" % (version, sorted(sizes)))


# The program's folder -------------------------------------------------------------------------

def program_folder(args, work):
    check(args.zip or args.deploy, "neither --zip nor --deploy")
    if args.zip and (os.path.exists(args.zip) or not args.deploy):
        with zipfile.ZipFile(args.zip) as archive:
            archive.extractall(work)
        found = [os.path.join(root, "brambulya.exe") for root, _, files in os.walk(work) if "brambulya.exe" in files]
        check(len(found) == 1, "the zip holds %d brambulya.exe" % len(found))
        return os.path.dirname(found[0])
    exe, qt, runtime = args.deploy[0], args.deploy[1], args.deploy[2:]
    folder = os.path.join(work, "brambulya")
    for sub in ("platforms", "styles", "translations"):
        os.makedirs(os.path.join(folder, sub))
    shutil.copy(exe, folder)
    for dll in ("Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll"):
        shutil.copy(os.path.join(qt, "bin", dll), folder)
    shutil.copy(os.path.join(qt, "plugins", "platforms", "qwindows.dll"), os.path.join(folder, "platforms"))
    shutil.copy(os.path.join(qt, "plugins", "styles", "qwindowsvistastyle.dll"), os.path.join(folder, "styles"))
    for dll in ("libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"):
        found = [os.path.join(d, dll) for d in runtime if os.path.exists(os.path.join(d, dll))]
        check(found, "%s is not in %s" % (dll, runtime))
        shutil.copy(found[0], folder)
    translation = os.path.join(os.path.dirname(exe), "translations", "qtbase_ru.qm")
    shutil.copy(translation, os.path.join(folder, "translations"))
    return folder


# Windows on the X display ---------------------------------------------------------------------

def visible_windows(name):
    """The ids of the visible top-level windows with exactly this title."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(name)],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return [int(line) for line in result.stdout.split()]


def wait_for(what, probe, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def window(name, timeout=30.0):
    return wait_for("the window %r" % name, lambda: (visible_windows(name) or [None])[0], timeout)


def gone(name, wid, timeout=30.0):
    """Waits until this window of that title is no longer on show (another of the title may be)."""
    wait_for("the window %r to close" % name, lambda: wid not in visible_windows(name), timeout)


def other_window(name, but):
    """A visible window of this title other than the given one."""
    return wait_for("a window %r" % name, lambda: [w for w in visible_windows(name) if w != but])[0]


def geometry(wid):
    values = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", str(wid)).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def absolute(wid):
    """The window's own top-left corner on the screen (xdotool counts a window manager's frame twice)."""
    info = run("xwininfo", "-id", str(wid))
    return (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1)),
            int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)))


def frame_of(wid):
    """The window-manager frame around a client window: its outermost ancestor below the root."""
    tree = run("xwininfo", "-children", "-id", str(wid))
    parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
    root = re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1)
    return wid if parent == root else frame_of(int(parent, 16))


def states(wid):
    return run("xprop", "-id", str(wid), "_NET_WM_STATE")


def resizable(wid):
    """Whether the window manager offers to resize the window (as it does a sizing frame)."""
    return "_NET_WM_ACTION_RESIZE" in run("xprop", "-id", str(wid), "_NET_WM_ALLOWED_ACTIONS")


def has_no_taskbar_button(wid):
    return "_NET_WM_STATE_SKIP_TASKBAR" in states(wid)


def window_manager():
    return "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, text=True).stdout


def focused():
    result = subprocess.run(["xdotool", "getwindowfocus"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return int(result.stdout) if result.stdout.strip().isdigit() else None


def activate(wid):
    """Through the window manager; where there is none, Wine activates a window when it shows it,
    and the player clicks the title bar of one that is not."""
    if window_manager():
        subprocess.run(["xdotool", "windowactivate", "--sync", str(wid)], stderr=subprocess.DEVNULL)
    elif focused() != wid:
        x, y, width, _ = geometry(wid)
        click(x + width // 2, y + FIXED_FRAME + 6)
        wait_for("the window %d to take the keyboard" % wid, lambda: focused() == wid)


def drag_aside(wid, x, y):
    """Moves a window so that its top-left corner stands at x, y."""
    if window_manager():
        run("xdotool", "windowmove", "--sync", str(frame_of(wid)), str(x), str(y))
        return
    # By its title bar, which Wine draws.
    left, top, width, _ = geometry(wid)
    grip = (width // 2, FIXED_FRAME + 6)
    run("xdotool", "mousemove", "--sync", str(left + grip[0]), str(top + grip[1]), "mousedown", "1")
    for step in range(1, 11):
        run("xdotool", "mousemove", "--sync", str(left + grip[0] + (x - left) * step // 10),
            str(top + grip[1] + (y - top) * step // 10))
        time.sleep(0.03)
    run("xdotool", "mouseup", "1")
    wait_for("the window %d to move" % wid, lambda: geometry(wid)[:2] == (x, y))


def key(wid, *keys):
    activate(wid)
    run("xdotool", "key", "--clearmodifiers", *keys)


def click(x, y):
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def shot(path, wid):
    """The window with its frame, as the player sees it."""
    x, y, w, h = geometry(frame_of(wid))
    run("import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path)


def pixels(wid, rect):
    """The colours of a rectangle of the window's client area, as (r, g, b) tuples."""
    x, y, w, h = rect
    out = subprocess.run(["import", "-window", str(wid), "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-depth", "8", "rgb:-"], check=True, stdout=subprocess.PIPE).stdout
    return [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]


def shows_ink(wid, rect, colour, tolerance=40):
    return any(all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)) for pixel in pixels(wid, rect))


# The play -------------------------------------------------------------------------------------

def wine_processes(prefix):
    """The processes of the Wine prefix: its server and the Windows programs it runs."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as file:
                environ = file.read().split(b"\0")
            with open("/proc/%s/cmdline" % pid, "rb") as file:
                argv = file.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        program = os.path.basename(argv[0].replace("\\", "/")).lower()
        if ("WINEPREFIX=" + prefix).encode() in environ and (program.endswith(".exe") or program.startswith("wine")):
            found.append("%s %s" % (pid, " ".join(argv).strip()))
    return found


def play(folder, prefix, screenshots):
    own_frames = not window_manager()
    env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    # Only what lies in the program's folder.
    env.pop("WINEPATH", None)
    for name in [n for n in env if n.startswith("QT_") or n.startswith("WINEQT_")]:
        del env[name]
    started = time.monotonic()
    program = subprocess.Popen(["wine", os.path.join(folder, "brambulya.exe")], cwd=folder, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # The splash window, alone, at its size, without a task-bar button.
        splash = window("Form3")
        print("splash window after %.1f s" % (time.monotonic() - started))
        _, _, width, height = geometry(splash)
        check((width, height) == (px(6090), px(2070)), "the splash window is %dx%d" % (width, height))
        # Without a window manager no task bar sees the window; tst_windowhints reads its style.
        check(own_frames or has_no_taskbar_button(splash), "the splash window has a task-bar button: " + states(splash))
        check(not visible_windows(TITLE), "the main window shows beside the splash window")
        time.sleep(1.5)  # a few animation ticks for the picture
        if screenshots:
            shot(os.path.join(screenshots, "windows-splash.png"), splash)

        # Space on its button, which has the focus, hands over to the main window. Where Wine
        # activates the windows the splash window has the keyboard from the start.
        if own_frames:
            check(focused() == splash, "the splash window does not have the keyboard at the start")
        else:
            activate(splash)
        run("xdotool", "key", "space")
        gone("Form3", splash)
        main = window(TITLE)
        left, down, width, height = geometry(main)
        # The client area (5160 x 3000 twips) lies under the menu bar, inside Wine's fixed frame
        # where Wine draws the frames.
        border = (width - px(5160)) // 2
        check(border == (FIXED_FRAME if own_frames else 0) and width == px(5160) + 2 * border,
              "the main window is %d wide (its frame %d pixels)" % (width, border))
        top = height - border - px(3000)
        check(15 <= top - (FIXED_FRAME + 15 if own_frames else 0) <= 40,
              "the main window's title and menu bars are %d high" % top)
        check(own_frames or not resizable(main), "the window manager offers to resize the main window")
        if own_frames:
            # 45 twips from the left of the screen and 735 from its top.
            check((left + border, down + top) == (px(45), px(735)),
                  "the main window's client area is at %d,%d" % (left + border, down + top))
        frame1 = (border + px(120), top + px(120))
        label5 = (frame1[0] + px(2160), frame1[1] + px(240), px(735), px(340))
        label1 = (frame1[0] + px(2520), frame1[1] + px(840), px(2295), px(340))
        label2 = (frame1[0] + px(4440), frame1[1] + px(240), px(375), px(340))
        dark_green, dark_blue, purple = (0, 64, 0), (0, 0, 192), (192, 0, 192)
        check(not shows_ink(main, label5, dark_green), "the guess field is not empty at the start")
        check(not shows_ink(main, label1, dark_blue), "the hint field is not empty at the start")

        # F8 and a guess: the guess and the hint appear. The guess is 1 or 100 until one is wrong,
        # so that the hint stays on show (a right guess clears it).
        won = False
        for guess in ("50", "1", "100"):
            key(main, "F8")
            box = window(INPUT_TITLE)
            activate(box)
            run("xdotool", "type", "--delay", "50", guess)
            run("xdotool", "key", "Return")
            gone(INPUT_TITLE, box)
            # A wrong guess asks for the next one; a right one asks whether to play on.
            answer = wait_for("the next question", lambda: visible_windows(WIN_TITLE) or
                              [w for w in visible_windows(INPUT_TITLE) if w != box])[0]
            if not visible_windows(WIN_TITLE):
                break
            won = True
            # A right guess: no more games.
            key(answer, "Escape")
            summary = window(SUMMARY_TITLE)
            key(summary, "Return")
            gone(SUMMARY_TITLE, summary)
        # The next input box opens over the fields: the player moves it aside to read them.
        drag_aside(answer, 420, 300)
        wait_for("the guess in the main window", lambda: shows_ink(main, label5, dark_green))
        wait_for("the hint in the main window", lambda: shows_ink(main, label1, dark_blue))
        wait_for("the attempt count in the main window", lambda: shows_ink(main, label2, purple))
        print("guess %s shown with its hint%s" % (guess, " (after a right guess)" if won else ""))
        if screenshots:
            shot(os.path.join(screenshots, "windows-guess.png"), main)

        # Seven wrong guesses in all bring the loss dialog; a guess that wins ends the series.
        box = answer
        for attempt in range(6):
            activate(box)
            run("xdotool", "type", "--delay", "30", guess)
            run("xdotool", "key", "Return")
            gone(INPUT_TITLE, box)
            next_box = wait_for("the next question", lambda: visible_windows(LOSS_TITLE) or
                                [w for w in visible_windows(INPUT_TITLE) if w != box])[0]
            check(attempt == 5 or not visible_windows(LOSS_TITLE), "a loss after %d guesses" % (attempt + 2))
            box = next_box
        loss = window(LOSS_TITLE, timeout=5)
        if screenshots:
            time.sleep(0.5)
            shot(os.path.join(screenshots, "windows-loss.png"), loss)
        # Yes: another game. Cancel in its input box brings the error box; No there, the summary.
        key(loss, "Return")
        box = window(INPUT_TITLE)
        key(box, "Escape")
        error = window(ERROR_TITLE)
        key(error, "Escape")
        summary = window(SUMMARY_TITLE)
        key(summary, "Return")
        gone(SUMMARY_TITLE, summary)
        print("loss, another game, Cancel, the error box, No and the summary")

        # The rules window, for the picture; the about window has no task-bar button either.
        key(main, "F1")
        rules = window("Правила игры...")
        time.sleep(0.5)
        if screenshots:
            shot(os.path.join(screenshots, "windows-rules.png"), rules)
        key(rules, "Escape")
        gone("Правила игры...", rules)
        # The history window, fixed as the main window is; its button closes it.
        key(main, "ctrl+h")
        history = window("История создания игры")
        _, _, width, height = geometry(history)
        x, y = absolute(history)
        border = (width - px(4680)) // 2
        check(border == (FIXED_FRAME if own_frames else 0), "the history window's frame is %d pixels" % border)
        check(own_frames or not resizable(history), "the window manager offers to resize the history window")
        time.sleep(0.5)
        if screenshots:
            shot(os.path.join(screenshots, "windows-history.png"), history)
        client_top = y + height - border - px(4425)
        click(x + border + px(1440 + 1815 // 2), client_top + px(3960 + 375 // 2))
        gone("История создания игры", history)
        key(main, "ctrl+a")
        about = other_window(TITLE, main)
        check(own_frames or has_no_taskbar_button(about), "the about window has a task-bar button: " + states(about))
        check(own_frames or not has_no_taskbar_button(main), "the main window has no task-bar button")
        key(about, "Escape")
        wait_for("the about window to close", lambda: visible_windows(TITLE) == [main])

        # F4: the time played, then the end.
        key(main, "F4")
        played = other_window(TITLE, main)
        key(played, "Return")
        code = program.wait(timeout=30)
        check(code == 0, "the program ended with exit code %d" % code)
        print("the program ended with exit code 0 after %.1f s" % (time.monotonic() - started))
    except Failure:
        if screenshots:
            run("import", "-window", "root", os.path.join(screenshots, "failure.png"))
        raise
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()

    left = [p for p in wine_processes(prefix) if "brambulya.exe" in p.lower()]
    check(not left, "the program is still running: %s" % left)
    subprocess.run(["wineserver", "-k"], env=env)
    subprocess.run(["wineserver", "-w"], env=env)
    left = wine_processes(prefix)
    check(not left, "Wine processes left behind: %s" % left)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip")
    parser.add_argument("--deploy", nargs="+")
    parser.add_argument("--version", default="4.3.0.0")
    parser.add_argument("--icon-sizes", default="16,24,32,48,64,128,256")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    prefix = os.environ["WINEPREFIX"]
    with tempfile.TemporaryDirectory() as work:
        folder = program_folder(args, work)
        check_program_file(os.path.join(folder, "brambulya.exe"), args.version,
                           [int(size) for size in args.icon_sizes.split(",")])
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
        play(folder, prefix, args.screenshots)
    print("played to the end")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        sys.exit(1)
