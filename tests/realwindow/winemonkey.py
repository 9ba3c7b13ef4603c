#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The careless player of monkey.py for the Windows program under Wine (run it through
tests/wine/wine.sh PREFIX "" --host --, which gives the prefix its X display with a window manager):
the same random keys, clicks and texts on whatever window of the program is up, the same program
started again whenever it has ended, and the same rules of a legal end (exit code 0, never two
windows of one kind, never a program running with no window), and besides:

- a crash ends the program with the exception's code (Wine's crash dialog is switched off in the
  prefix), and Wine's report of an unhandled exception on the standard error is a failure;
- a hang: no window of the program answers the window manager's ping (_NET_WM_PING) for 10 s;
- a Wine process left behind: a program that has ended leaves no process in the prefix, and at
  the end, with the prefix's Wine server ended, nothing of the prefix runs;
- a series that its Yes/No question ends shows its summary ("До встречи..."), and after the
  summary the main window is still there. A window minimised has not gone (the player may
  minimise a box through the window manager's menu, which takes the main window with it): it is
  brought back as from the task bar, and the series goes on.

Usage: winemonkey.py (path/to/brambulya.exe | brambulya-<version>-win64.zip) [--seed N] [--actions N]
                     [--seconds S] [--from-run N:W]
The program runs from its folder: the release folder, or the zip unpacked into a temporary one."""

import ctypes
import os
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import monkey  # noqa: E402
from monkey import Failure, run  # noqa: E402
from wineplay import wine_processes  # noqa: E402

TITLE = 'Игра "Брамбуля"'
INPUT_TITLE = "Игра 'Брамбуля'"
# The series' Yes/No questions: after a win, after a loss, after an invalid guess.
QUESTION_TITLES = ("Запрос к игроку:", "В следующий раз получится...", "Ошибка:")
SUMMARY_TITLE = "До встречи..."
MAIN_WIDTH = 344  # the main window's client area, 5160 twips wide (and 3000 high under its menu bar)
WINE_CRASH_MARKS = ("Unhandled exception", "Unhandled page fault", "Unhandled stack overflow",
                    "wine: Assertion failed", "err:seh:")
HANG_SECONDS = 10.0
PING_EVERY = 2.0


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


class Pinger:
    """Asks a window whether its program answers, as a window manager does (_NET_WM_PING): Wine
    answers from the thread that runs the window, so a hung program stays silent."""

    CLIENT_MESSAGE = 33
    SUBSTRUCTURE_NOTIFY = 1 << 19
    SUBSTRUCTURE_REDIRECT = 1 << 20

    def __init__(self):
        x = self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the X display")
        self.root = x.XDefaultRootWindow(self.display)
        self.protocols = x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.ping = x.XInternAtom(self.display, b"_NET_WM_PING", 0)
        # The answer goes to the root window, for its substructure.
        x.XSelectInput(self.display, self.root, self.SUBSTRUCTURE_NOTIFY)
        self.stamp = 1

    def answers(self, windows, timeout=1.0):
        """True when one of these windows answers within the time."""
        self.stamp += 1
        for wid in windows:
            event = XEvent()
            event.client.type = self.CLIENT_MESSAGE
            event.client.window = int(wid)
            event.client.message_type = self.protocols
            event.client.format = 32
            event.client.data[0] = self.ping
            event.client.data[1] = self.stamp
            event.client.data[2] = int(wid)
            self.x.XSendEvent(self.display, int(wid), 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.x.XPending(self.display):
                event = XEvent()
                self.x.XNextEvent(self.display, ctypes.byref(event))
                message = event.client
                if (event.type == self.CLIENT_MESSAGE and message.message_type == self.protocols
                        and message.data[0] == self.ping and message.data[1] == self.stamp):
                    return True
            time.sleep(0.02)
        return False


class WineMonkey(monkey.Monkey):
    FAILURE_MARKS = WINE_CRASH_MARKS

    def __init__(self, program, rng, log_dir):
        super().__init__(program, rng, log_dir)
        self.prefix = os.environ["WINEPREFIX"]
        self.env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # Only what lies in the program's folder, as a player has it.
        self.env.pop("WINEPATH", None)
        for name in [n for n in self.env if n.startswith("QT_") or n.startswith("WINEQT_")]:
            del self.env[name]
        # A crash ends the program with its code, instead of waiting in Wine's crash dialog.
        subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
                        "/t", "REG_DWORD", "/d", "0", "/f"], env=self.env, capture_output=True, timeout=120,
                       check=True)
        self.pinger = Pinger()
        self.answered = time.monotonic()
        self.pinged = 0.0
        self.titles = set()
        self.series_checks = 0
        self.summaries_within_action = 0
        # The longest the next box took to come after a question was answered (the input box, the
        # summary or another question), and the main window to be there after the summary.
        self.longest_box_wait = 0.0
        self.longest_main_wait = 0.0

    def launch(self, stderr):
        self.answered = time.monotonic()
        self.titles = set()
        return subprocess.Popen(["wine", self.program], cwd=os.path.dirname(self.program), env=self.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr)

    def program_processes(self):
        return [p for p in wine_processes(self.prefix) if "brambulya.exe" in p.lower()]

    def after_end(self):
        deadline = time.monotonic() + 10
        while self.program_processes():
            if time.monotonic() > deadline:
                raise Failure("the program ended but left its processes: %s" % self.program_processes())
            time.sleep(0.1)

    def shown_titles(self):
        return {title for _, title, *_ in monkey.windows_of(self.proc.pid)}

    def present_titles(self):
        """The titles on screen and those of minimised windows: a window the player minimised has
        not gone, the player brings it back (wait_for_end_or_window) and it goes on where it was."""
        return self.shown_titles() | {title for _, title, *_ in monkey.minimised_windows_of(self.proc.pid)}

    def main_window_there(self):
        """The main window on screen or minimised."""
        pid = self.proc.pid
        return any(title == TITLE and w == MAIN_WIDTH and h > 200
                   for _, title, _, _, w, h in monkey.windows_of(pid) + monkey.minimised_windows_of(pid))

    def after_action(self):
        now = time.monotonic()
        if now - self.pinged >= PING_EVERY:
            self.pinged = now
            wins = [wid for wid, *_ in monkey.windows_of(self.proc.pid)]
            if not wins or self.pinger.answers(wins):
                self.answered = time.monotonic()
            elif time.monotonic() - self.answered > HANG_SECONDS:
                raise Failure("no window of the program has answered for %.0f s" % (time.monotonic() - self.answered))
        before, self.titles = self.titles, self.shown_titles()
        if self.proc.poll() is not None:
            return
        if before - self.titles:
            self.titles = self.present_titles()
        # What was on screen as this action began: on a busy machine a box goes some time after the
        # key that answered it, so one seen here for the last time may have gone before this action,
        # and the box that came after it (or the main window after a summary) was on screen then.
        listed = {title for _, title, *_ in self.acted_on}
        main_listed = any(title == TITLE and w == MAIN_WIDTH and h > 200 for _, title, _, _, w, h in self.acted_on)
        # A question gone: the series goes on (an input box) or ends with its summary. An action
        # of several presses (a double click on No, or No typed and then Return) may have answered
        # the summary too before it ended: then the main window must be there as after a summary.
        gone = {t for t in QUESTION_TITLES if t in before and t not in self.titles}
        if gone:
            came_before = listed & ({INPUT_TITLE, SUMMARY_TITLE, *QUESTION_TITLES} - gone)
            asked = time.monotonic()
            deadline = asked + 5
            while not (self.titles | came_before) & {INPUT_TITLE, SUMMARY_TITLE, *QUESTION_TITLES}:
                if self.proc.poll() is not None:
                    raise Failure("the program ended when a series' question was answered")
                if time.monotonic() > deadline:
                    if self.last_presses > 1 and self.main_window_there():
                        self.summaries_within_action += 1
                        break
                    raise Failure("a series ended without its summary; on screen or minimised: %s%s"
                                  % (sorted(self.titles), self.late_box(asked)))
                time.sleep(0.1)
                self.titles = self.present_titles()
            self.longest_box_wait = max(self.longest_box_wait, time.monotonic() - asked)
            self.series_checks += 1
        # The summary gone: the main window stays. Gone before this action began, with the main
        # window on screen then, it went with the action before and the main window stayed.
        if SUMMARY_TITLE in before and SUMMARY_TITLE not in self.titles and SUMMARY_TITLE not in listed and main_listed:
            self.series_checks += 1
        elif SUMMARY_TITLE in before and SUMMARY_TITLE not in self.titles:
            answered = time.monotonic()
            deadline = answered + 5
            while not self.main_window_there():
                if time.monotonic() > deadline:
                    raise Failure("the main window went with the series' summary; on screen or minimised: %s"
                                  % sorted(self.present_titles()))
                time.sleep(0.1)
            self.longest_main_wait = max(self.longest_main_wait, time.monotonic() - answered)
            self.titles = self.present_titles()
            self.series_checks += 1

    def late_box(self, asked, seconds=30):
        """For the failure report: whether the box came late after all, or not at all."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.proc.poll() is None:
            came = self.present_titles() & {INPUT_TITLE, SUMMARY_TITLE, *QUESTION_TITLES}
            if came:
                return " (then %s came, %.1f s after the question went)" % (sorted(came), time.monotonic() - asked)
            time.sleep(0.2)
        return " (and no box came in %.0f s more)" % seconds

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def leave(self):
        """At the end: the prefix's Wine server ended, nothing of the prefix may run."""
        if self.program_processes():
            raise Failure("the program is still running: %s" % self.program_processes())
        subprocess.run(["wineserver", "-k"], env=self.env)
        subprocess.run(["wineserver", "-w"], env=self.env)
        left = wine_processes(self.prefix)
        if left:
            raise Failure("Wine processes left behind: %s" % left)


def program_file(path, log_dir):
    """The program itself, or the one in the zip, unpacked beside the run's logs."""
    if not path.endswith(".zip"):
        return os.path.abspath(path)
    if not os.path.exists(path):
        raise Failure("%s is missing: build the release first" % path)
    with zipfile.ZipFile(path) as archive:
        archive.extractall(log_dir)
    found = [os.path.join(root, "brambulya.exe") for root, _, files in os.walk(log_dir) if "brambulya.exe" in files]
    if len(found) != 1:
        raise Failure("the zip holds %d brambulya.exe" % len(found))
    return found[0]


def main():
    args, seed = monkey.arguments(__doc__.split("\n")[0])
    log_dir = tempfile.mkdtemp(prefix="winemonkey-")
    try:
        program = program_file(args.program, log_dir)
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    player = WineMonkey(program, monkey.CountingRandom(seed), log_dir)
    status = monkey.play(player, seed, args)
    if status == 0:
        try:
            player.leave()
        except Failure as failure:
            print("FAIL:", failure, file=sys.stderr)
            return 1
        print("series ends and summaries checked: %d (a summary answered within the action that ended its"
              " series: %d); no Wine process left" % (player.series_checks, player.summaries_within_action))
        print("the longest wait for the box after a question: %.1f s; for the main window after a summary: %.1f s"
              % (player.longest_box_wait, player.longest_main_wait))
    return status


if __name__ == "__main__":
    sys.exit(main())
