#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A careless player for the real program (run it inside x11session.sh): thousands of random
actions — the menu shortcuts, clicks anywhere in every visible window of the program, Enter, Esc,
Alt+F4, and typed text (empty, thousands of characters, signs and points only, other scripts,
control characters) — within a fixed time. Whenever the program has ended it is started again.

It fails when the program crashes or ends with another code than 0, when its standard error shows
a sanitizer report, when two windows of one kind (same title and size) are on screen at once, or
when the program keeps running with no window left. At the end it closes every window as a player
would and the program must end.

Usage: monkey.py path/to/brambulya [--seed N] [--actions N] [--seconds S] [--from-run N:W]
The seed is printed first; the same seed replays the same actions. Each start of the program is
printed with the place of its run in the seed's random numbers: --from-run N:W plays that run alone
(the program keeps nothing from one run to the next), the same actions as at the N-th start, without
the runs before it. winemonkey.py plays the Windows program under Wine by the same rules (the Monkey
class and play() below)."""

import argparse
import collections
import os
import random
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPRESSIONS = os.path.join(HERE, "..", "sanitizers", "lsan.supp")

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")

# Keys a player presses: the menu shortcuts, the dialog keys and some that move the focus or edit.
KEYS = ["F8", "F4", "F1", "ctrl+h", "ctrl+a", "Return", "KP_Enter", "Escape", "alt+F4", "Tab", "shift+Tab",
        "space", "BackSpace", "Delete", "Up", "Down", "Left", "Right", "Home", "End", "F10", "alt",
        "ctrl+z", "ctrl+v", "ctrl+c", "ctrl+x", "Menu"]
# The shortcuts and the dialog keys come up most.
KEY_WEIGHTS = [6, 3, 4, 4, 4, 8, 1, 6, 3, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]

NUMBERS = ["50", " 7", "50,5", "50.5", "0.5", "100", "100.5", "0", "-3", "1e2", "1e999", "-1e999", "1e-999",
           "5e", "+.5e+1", "007", "3 7", "\t42\n"]
# Each character outside the keyboard map makes xdotool change the map for it, and the window
# manager grabs its keys again at every change (some 80 ms each): so these characters are put into
# spare keycodes once, at the start (premap_keys), and the texts use no others.
OTHER_SCRIPTS = ["пятьдесят", "ю", "五十", "٥٠", "५०", "שלום", "Ωμέγα", "🎲🎲", "５０", "ქართ", "e\u0301",
                 "\u202e12", "\ufeff7"]
CONTROLS = ["\t", "\x1b", "\x7f", "\b", "\r", "\x01", "\x02", "\x03", "\x1f", "\x7f\x7f7", "\t\t\t"]


class Failure(AssertionError):
    pass


class CountingRandom(random.Random):
    """random.Random, the same numbers from the same seed, counting the 32-bit words it has drawn
    from the seed's stream: random() takes two, getrandbits(k) one for each 32 bits, and everything
    else is made of these. Skipping as many words gives the state it had then."""

    def __init__(self, seed):
        self.words = 0
        super().__init__(seed)

    def random(self):
        self.words += 2
        return super().random()

    def getrandbits(self, k):
        self.words += (k + 31) // 32
        return super().getrandbits(k)

    def skip(self, words):
        for _ in range(words):
            self.getrandbits(32)


def run(*args, timeout=5.0):
    try:
        return subprocess.run(list(map(str, args)), capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return ""


TREE_LINE = re.compile(r'^\s*(0x[0-9a-f]+) (?:"(.*)": \(.*\)|\(has no name\): \(.*\))'
                       r'\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$')


def windows_of(pid):
    """The visible top-level windows of the process: [(id, title, x, y, width, height)], the place
    being that of the window's own area on the screen. (xdotool's getwindowgeometry counts a
    window manager's frame twice.)"""
    ids = {int(wid) for wid in run("xdotool", "search", "--all", "--onlyvisible", "--pid", pid, "--name", "").split()}
    if not ids:
        return []
    found = []
    for line in run("xwininfo", "-root", "-tree").splitlines():
        match = TREE_LINE.match(line)
        if match and int(match.group(1), 16) in ids:
            wid, title, w, h, x, y = match.groups()
            found.append((str(int(wid, 16)), title or "", int(x), int(y), int(w), int(h)))
    return found


def premap_keys(chars):
    """Binds each character to a keycode of its own (two to a keycode, the second with Shift) in
    the keycodes the X server leaves empty, so that xdotool types them without changing the map.
    A character the map has already (an earlier run on the same display) keeps its keycode."""
    import ctypes
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the X display")
    low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    mapping = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    free = [low.value + k for k in range(count) if not any(mapping[k * per.value + i] for i in range(per.value))]
    mapped = {mapping[i] for i in range(count * per.value)}
    x.XFree(mapping)
    # Latin-1 characters are their own keysyms; all others are 0x1000000 + the code point.
    keysyms = [ord(c) if 0x20 <= ord(c) < 0x100 else 0x1000000 + ord(c) for c in sorted(set(chars))]
    keysyms = [keysym for keysym in keysyms if keysym not in mapped]
    if len(keysyms) > 2 * len(free):
        raise Failure("%d characters to type but room for %d in the keyboard map" % (len(keysyms), 2 * len(free)))
    for keycode, pair in zip(free, (keysyms[i:i + 2] for i in range(0, len(keysyms), 2))):
        pair = (pair * 2)[:2]
        x.XChangeKeyboardMapping(display, keycode, 2, (ctypes.c_ulong * 2)(*pair), 1)
    x.XSync(display, 0)
    x.XCloseDisplay(display)


def minimised_windows_of(pid):
    """The windows of the process that are minimised (WM_STATE Iconic), as windows_of gives them:
    off the screen but not gone; a player gets them back from the task bar or the window manager's
    window list. (Openbox offers Iconify in every window's menu, a box's too, whatever the program
    asks, and minimises a box together with the window it belongs to.)"""
    ids = {int(wid) for wid in run("xdotool", "search", "--all", "--pid", pid, "--name", "").split()
           if "Iconic" in run("xprop", "-id", wid, "WM_STATE")}
    if not ids:
        return []
    found = []
    for line in run("xwininfo", "-root", "-tree").splitlines():
        match = TREE_LINE.match(line)
        if match and int(match.group(1), 16) in ids:
            wid, title, w, h, x, y = match.groups()
            found.append((str(int(wid, 16)), title or "", int(x), int(y), int(w), int(h)))
    return found


def diagnose(pid, log_dir):
    """After a failure: every window of the process, mapped or not, and a screenshot."""
    lines = []
    for wid in run("xdotool", "search", "--all", "--pid", pid, "--name", "").split():
        info = run("xwininfo", "-id", wid)
        state = [l.split(":", 1)[1].strip() for l in info.splitlines() if "Map State" in l]
        geometry = [l.split()[-1] for l in info.splitlines() if l.strip().startswith("-geometry")]
        wm_state = run("xprop", "-id", wid, "WM_STATE", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR")
        lines.append("    %s %r %s %s %s" % (wid, run("xdotool", "getwindowname", wid).strip(), state, geometry,
                                          " ".join(wm_state.split())))
    if "window id" not in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"):
        lines.append("    (no window manager is running any more)")
    screenshot = os.path.join(log_dir, "screen.png")
    run("import", "-window", "root", screenshot, timeout=20)
    return "\n".join(["the program's windows:"] + lines + ["screenshot: " + screenshot])


def random_text(rng):
    kind = rng.choices(["empty", "huge", "signs", "number", "script", "control", "mixed"],
                       weights=[2, 1, 2, 4, 2, 2, 2])[0]
    if kind == "empty":
        return ""
    if kind == "huge":
        length = rng.randint(1000, 5000)
        alphabet = rng.choice(["7", "0123456789", "0123456789.+-eE ", "ю", "9.", "пятьдесят五十"])
        return "".join(rng.choice(alphabet) for _ in range(length))
    if kind == "signs":
        return "".join(rng.choice("+-.") for _ in range(rng.randint(1, 12)))
    if kind == "number":
        return rng.choice(NUMBERS + [str(rng.randint(-20, 120))])
    if kind == "script":
        return rng.choice(OTHER_SCRIPTS)
    if kind == "control":
        return rng.choice(CONTROLS)
    pieces = NUMBERS + OTHER_SCRIPTS + CONTROLS + ["+", "-", ".", "e"]
    return "".join(rng.choice(pieces) for _ in range(rng.randint(2, 6)))


def describe(text):
    shown = repr(text if len(text) <= 40 else text[:20] + "…" + text[-10:])
    return "type %s (%d chars)" % (shown, len(text))


class Monkey:
    """The careless player and the rules of a legal end. A subclass for another way of running the
    program replaces launch(), and adds its own checks in check_stderr(), after_end() and
    after_action()."""

    # Lines on the program's standard error that are a failure by themselves.
    FAILURE_MARKS = SANITIZER_MARKS

    def __init__(self, program, rng, log_dir):
        self.program = program
        self.rng = rng
        self.log_dir = log_dir
        self.proc = None
        self.stderr_path = None
        self.runs = 0
        self.actions = 0
        self.recent = collections.deque(maxlen=25)
        self.notes = collections.Counter()
        self.seen_titles = collections.Counter()
        self.last_presses = 0
        self.acted_on = []
        self.run_start = None
        # How often the game, minimised with nothing of it left on the screen, was brought back.
        self.restores = 0

    # --- the program ---------------------------------------------------------------------------
    def launch(self, stderr):
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        env.setdefault("LSAN_OPTIONS", "suppressions=%s:print_suppressions=0" % SUPPRESSIONS)
        return subprocess.Popen([self.program], stdout=subprocess.DEVNULL, stderr=stderr, env=env)

    def after_end(self):
        """Called once the program has ended with code 0."""

    def after_action(self):
        """Called after each action, with the program running."""

    def start(self):
        self.runs += 1
        # Where this run begins in the seed's random numbers: nothing else carries over from the
        # runs before, so --from-run replays it alone.
        self.run_start = "%d:%d" % (self.runs, self.rng.words)
        print("run %d from action %d: --from-run %s" % (self.runs, self.actions + 1, self.run_start), flush=True)
        self.stderr_path = os.path.join(self.log_dir, "run-%d.stderr" % self.runs)
        with open(self.stderr_path, "w") as stderr:
            self.proc = self.launch(stderr)
        self.recent.append("start run %d (pid %d), --from-run %s" % (self.runs, self.proc.pid, self.run_start))
        deadline = time.monotonic() + 30
        while not windows_of(self.proc.pid):
            self.check_alive_or_ended()
            if self.proc.poll() is not None:
                raise Failure("the program ended before it showed a window")
            if time.monotonic() > deadline:
                raise Failure("the program showed no window within 30 s")
            time.sleep(0.1)

    def stderr_text(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    def check_stderr(self, ended=False):
        text = self.stderr_text()
        if any(mark in text for mark in self.FAILURE_MARKS):
            # The report is still being written (symbolising takes a while): let it finish.
            try:
                self.proc.wait(timeout=120)
            except subprocess.TimeoutExpired:
                pass
            raise Failure("a failure reported on the program's standard error:\n" + self.stderr_text()[-12000:])
        if ended:
            for line in text.splitlines():
                if line.strip():
                    self.notes[line.strip()[:160]] += 1

    def check_alive_or_ended(self):
        """Returns True when the program has ended (cleanly: else it fails)."""
        code = self.proc.poll()
        if code is None:
            self.check_stderr()
            return False
        self.check_stderr(ended=True)
        if code < 0:
            raise Failure("the program was killed by signal %d" % -code)
        if code != 0:
            raise Failure("the program ended with code %d:\n%s" % (code, self.stderr_text()[-6000:]))
        self.recent.append("run %d ended with 0" % self.runs)
        self.after_end()
        return True

    # --- what the player sees -----------------------------------------------------------------
    def visible(self):
        """The program's windows, checked: never two of one kind. A duplicate seen in passing (one
        window going as another comes) must be gone half a second later."""
        for attempt in range(3):
            wins = windows_of(self.proc.pid)
            kinds = collections.Counter((title, w, h) for _, title, _, _, w, h in wins)
            twice = [kind for kind, n in kinds.items() if n > 1]
            if not twice:
                for _, title, *_ in wins:
                    self.seen_titles[title] += 1
                return wins
            time.sleep(0.5)
        raise Failure("two windows of one kind are on screen: %r" % twice)

    def wait_for_end_or_window(self, seconds):
        """With no window on screen the program must end soon, or a window come back. Minimised
        windows (a minimised box takes its window with it) are brought back, as from the task bar,
        and the play goes on."""
        deadline = time.monotonic() + seconds
        brought_back = False
        while time.monotonic() < deadline:
            if self.check_alive_or_ended():
                return True
            if windows_of(self.proc.pid):
                if brought_back:
                    self.restores += 1
                    print("run %d, after action %d: the game brought back from minimised" % (self.runs, self.actions),
                          flush=True)
                return False
            for wid, title, *_ in minimised_windows_of(self.proc.pid):
                self.recent.append("bring back minimised window %s %r" % (wid, title))
                run("xdotool", "windowactivate", wid, timeout=2)
                brought_back = True
            time.sleep(0.1)
        raise Failure("the program keeps running with no window on screen")

    # --- what the player does -----------------------------------------------------------------
    def act(self, wins):
        # What was on screen as the action began, for after_action().
        self.acted_on = wins
        rng = self.rng
        what = rng.choices(["click", "key", "type", "activate"], weights=[40, 35, 20, 5])[0]
        # How many presses the action sends: a box answered by one of them may be followed by
        # another box, answered by the next, before the action ends.
        self.last_presses = 0
        if what == "click":
            wid, title, x, y, w, h = rng.choice(wins)
            px, py = x + rng.randrange(max(w, 1)), y + rng.randrange(max(h, 1))
            button = rng.choices(["1", "3"], weights=[19, 1])[0]
            clicks = rng.choices(["1", "2"], weights=[9, 1])[0]
            self.recent.append("click %s×%s at %d,%d in %r" % (button, clicks, px, py, title))
            self.last_presses = int(clicks)
            run("xdotool", "mousemove", px, py, "click", "--repeat", clicks, "--delay", 40, button)
        elif what == "key":
            key = rng.choices(KEYS, weights=KEY_WEIGHTS)[0]
            self.recent.append("key " + key)
            self.last_presses = 1
            run("xdotool", "key", "--clearmodifiers", key)
        elif what == "type":
            text = random_text(rng)
            enter = rng.random() < 0.6
            self.recent.append(describe(text) + (" + Return" if enter else ""))
            self.last_presses = len(text) + int(enter)
            if text:
                run("xdotool", "type", "--delay", "0", "--", text, timeout=30)
                if len(text) > 200:
                    self.settle()
            if enter:
                run("xdotool", "key", "Return")
        else:
            wid, title, *_ = rng.choice(wins)
            self.recent.append("activate %r" % title)
            run("xdotool", "windowactivate", wid, timeout=2)
        self.actions += 1
        if self.proc.poll() is None:
            self.after_action()

    def cpu_seconds(self):
        try:
            with open("/proc/%d/stat" % self.proc.pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            return None

    def settle(self, seconds=30.0):
        """Waits until the program has caught up with what was typed (it uses no more processor
        time for a moment): a text box takes seconds over thousands of keys, and a window manager
        kills a program that does not answer while it is asked to close."""
        deadline = time.monotonic() + seconds
        last = self.cpu_seconds()
        while last is not None and time.monotonic() < deadline:
            time.sleep(0.3)
            now = self.cpu_seconds()
            if now == last:
                return
            last = now

    def close_everything(self, seconds=90):
        """As a player leaving: Alt+F4 on what is on screen until the program ends. A window that
        stays gets Esc, then Space and Enter: openbox does not close a splash window, whose button
        (which has the focus) leads on to the main window."""
        deadline = time.monotonic() + seconds
        tries = collections.Counter()
        while time.monotonic() < deadline:
            if self.check_alive_or_ended():
                return
            wins = self.visible()
            if not wins:
                if self.wait_for_end_or_window(15):
                    return
                continue
            wid, title, *_ = wins[-1]
            key = ["alt+F4", "Escape", "space", "Return"][tries[wid] % 4]
            tries[wid] += 1
            self.recent.append("leaving: %s on %r" % (key, title))
            run("xdotool", "windowactivate", "--sync", wid, timeout=2)
            run("xdotool", "key", "--clearmodifiers", key)
            time.sleep(0.3)
        raise Failure("the program does not end when its windows are closed")

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def play(monkey, seed, args):
    """Plays for args.seconds or args.actions, then leaves; prints the figures. 0 when it passed."""
    started = time.monotonic()
    if args.from_run:
        monkey.runs = args.from_run[0] - 1
        monkey.rng.skip(args.from_run[1])
    runs_before = monkey.runs
    try:
        monkey.start()
        while monkey.actions < args.actions and time.monotonic() - started < args.seconds:
            if monkey.check_alive_or_ended():
                monkey.start()
                continue
            wins = monkey.visible()
            if not wins:
                if monkey.wait_for_end_or_window(15):
                    monkey.start()
                continue
            monkey.act(wins)
        monkey.close_everything()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        print("seed %d, after %d actions in run %d (this run alone: --seed %d --from-run %s); the last actions:"
              % (seed, monkey.actions, monkey.runs, seed, monkey.run_start), file=sys.stderr)
        for entry in monkey.recent:
            print("   ", entry, file=sys.stderr)
        if monkey.proc and monkey.proc.poll() is None:
            print(diagnose(monkey.proc.pid, monkey.log_dir), file=sys.stderr)
        print("program output kept in", monkey.log_dir, file=sys.stderr)
        return 1
    finally:
        monkey.kill()
    elapsed = time.monotonic() - started
    print("windows seen (title: times):", dict(monkey.seen_titles.most_common()))
    print("the game brought back after it was minimised with nothing on the screen: %d times" % monkey.restores)
    if monkey.notes:
        print("the program's other messages (line: times):")
        for line, count in monkey.notes.most_common(15):
            print("   %5d  %s" % (count, line))
    print("PASS: %d actions in %d runs of the program in %.0f s, seed %d"
          % (monkey.actions, monkey.runs - runs_before, elapsed, seed))
    return 0


def run_place(text):
    try:
        run, words = (int(part) for part in text.split(":"))
    except ValueError:
        raise argparse.ArgumentTypeError("N:W, as printed at the start of a run, not %r" % text)
    if run < 1 or words < 0:
        raise argparse.ArgumentTypeError("N:W, as printed at the start of a run, not %r" % text)
    return run, words


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("program")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--actions", type=int, default=3000)
    parser.add_argument("--seconds", type=float, default=100.0)
    parser.add_argument("--from-run", type=run_place, default=None, metavar="N:W",
                        help="play from the N-th start of the program, W random words into the seed")
    args = parser.parse_args()
    if args.from_run and args.seed is None:
        parser.error("--from-run needs the --seed it was printed with")
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2 ** 32)
    print("monkey: seed %d; replay with --seed %d --actions %d --seconds %g%s"
          % (seed, seed, args.actions, args.seconds, " --from-run %d:%d" % args.from_run if args.from_run else ""),
          flush=True)
    premap_keys("".join(OTHER_SCRIPTS) + "юпятьдесят五十")
    return args, seed


def main():
    args, seed = arguments(__doc__.split("\n")[0])
    monkey = Monkey(os.path.abspath(args.program), CountingRandom(seed), tempfile.mkdtemp(prefix="monkey-"))
    return play(monkey, seed, args)


if __name__ == "__main__":
    sys.exit(main())
