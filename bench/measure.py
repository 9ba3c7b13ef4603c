#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Measures the game against the two floor programs and prints five figures.

Run by bench/run.sh, which builds everything and provides an X display with a window manager
(DISPLAY must be set). Usage: measure.py <build directory>

The benchmark build of the game, bench_splash, writes lines to standard error: "bench first-paint
<ns since the epoch>" once the splash window's first frame is painted, controls and all, and "bench
ticks <Timer1 ticks so far> <ns since the load>" once a second. The floor programs write the same
lines. Figures 1 and 3 come from these lines; the ticks are counted with the programs running side
by side over the same seconds. The CPU, memory and idle figures (2, 4, 5) are taken from outside,
from the kernel's account of the game as it ships (brambulya, no probe) and of the floor timer: the
probe costs next to nothing, but the figure is of the program alone. The CPU figure measures the
game and the floor timer side by side over the same ten seconds, in several rounds, so that both
see the same load of a shared machine; it prints the median of the rounds' ratios. The floor timer
that also shows its drawing, as the splash window does (bench_timer_shown), runs beside them for
reference. Figure 3 compares with the floor window showing one line of text (--text): the splash
window shows text, and Qt sets up its fonts only for a window that does. The blank window is
printed beside it.
"""

import os
import queue
import signal
import statistics
import subprocess
import sys
import threading
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MIB = 1024 * 1024
SPAN_S = 10.0
FIRST_PAINT_RUNS = 10
CPU_ROUNDS = 5
# Command1 in the splash window: 304, 104 pixels, 97 x 25.
BUTTON_CENTRE = (352, 116)


class Program:
    """A program under measurement whose standard-error lines are read as they come."""

    def __init__(self, path, *arguments):
        self.started_ns = time.time_ns()
        self.process = subprocess.Popen(
            [path, *arguments], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stderr:
            self.lines.put(line.split())
        self.lines.put(None)

    def next_report(self, kind, timeout=30.0):
        """The fields of the next "bench <kind> ..." line, as integers."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                fields = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                sys.exit(f"no 'bench {kind}' line from {self.process.args[0]} in {timeout} s")
            if fields is None:
                sys.exit(f"{self.process.args[0]} ended before its 'bench {kind}' line")
            if len(fields) >= 3 and fields[0] == "bench" and fields[1] == kind:
                return [int(field) for field in fields[2:]]

    def cpu_seconds(self):
        """CPU time of all the program's threads so far, to the nanosecond where the kernel keeps
        scheduler statistics, else to its clock tick (10 ms, too coarse for a small figure)."""
        total_ns = 0
        try:
            for task in os.listdir(f"/proc/{self.process.pid}/task"):
                try:
                    with open(f"/proc/{self.process.pid}/task/{task}/schedstat") as schedstat:
                        total_ns += int(schedstat.read().split()[0])
                except FileNotFoundError:
                    pass  # a thread that has just ended
            return total_ns / 1e9
        except FileNotFoundError:
            pass
        with open(f"/proc/{self.process.pid}/stat") as stat:
            # The command name may hold blanks; the fields after it are fixed.
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime

    def window(self, timeout=30.0):
        """The X window id of the program's first visible window, once it is on the screen."""
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True, timeout=timeout)
        if not found.stdout.split():
            sys.exit(f"{self.process.args[0]} shows no window")
        return found.stdout.split()[0]

    def peak_memory(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
        sys.exit("no VmHWM in /proc/<pid>/status")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def place_side_by_side(game, floors):
    """Waits for the windows of the game and the floors; the floors' are moved to the screen's top
    and bottom left, off the game's centred one and each other's."""
    game.window()
    for number, floor in enumerate(floors):
        subprocess.run(["xdotool", "windowmove", floor.window(), "0", str(number * 600)], check=True)


def ticks_side_by_side(game, *floors):
    """Ticks per second of the running programs over the same SPAN_S seconds at least, from the
    first report of each a second in."""
    place_side_by_side(game, floors)
    programs = (game, *floors)
    firsts = [program.next_report("ticks") for program in programs]
    time.sleep(SPAN_S)
    rates = []
    for program, (first_ticks, first_ns) in zip(programs, firsts):
        while True:
            ticks, ns = program.next_report("ticks")
            if ns - first_ns >= SPAN_S * 1e9:
                break
        rates.append((ticks - first_ticks) / ((ns - first_ns) / 1e9))
    return rates


def cpu_side_by_side(game, *floors):
    """CPU seconds of the running programs over the same SPAN_S seconds, from a second after all
    their windows are on the screen."""
    place_side_by_side(game, floors)
    time.sleep(1.0)
    programs = (game, *floors)
    started = time.monotonic()
    start = [program.cpu_seconds() for program in programs]
    time.sleep(SPAN_S)
    spent = [program.cpu_seconds() - before for program, before in zip(programs, start)]
    scale = SPAN_S / (time.monotonic() - started)
    return [cpu * scale for cpu in spent]


def first_paint_ms(path, *arguments):
    program = Program(path, *arguments)
    painted_ns, = program.next_report("first-paint")
    program.stop()
    return (painted_ns - program.started_ns) / 1e6


def peak_memory_of_exited(path):
    """Peak memory of a program that ends by itself, from the kernel's account of the child."""
    process = subprocess.Popen([path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    return usage.ru_maxrss * 1024


def windows_named(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                           capture_output=True, text=True)
    return found.stdout.split()


def verdict(ok):
    return "ok" if ok else "MISSED"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    shipped = os.path.join(build, "brambulya")
    game = os.path.join(build, "bench", "bench_splash")
    timer_floor = os.path.join(build, "bench", "bench_timer")
    shown_floor = os.path.join(build, "bench", "bench_timer_shown")
    paint_floor = os.path.join(build, "bench", "bench_firstpaint")

    # 1: Timer1's ticks in the benchmark build beside the floor timer's and, for reference, the
    # showing floor timer's, over the same seconds.
    splash, floor, shown = Program(game), Program(timer_floor), Program(shown_floor)
    splash_rate, floor_rate, shown_rate = ticks_side_by_side(splash, floor, shown)
    for program in (splash, floor, shown):
        program.stop()

    # 2: the game as it ships beside the floor timer, in rounds; 4 and 5 from the last round's game.
    # The floor timer that shows its drawing runs beside them, for reference.
    splash_cpus, floor_cpus, shown_cpus, cpu_ratios, shown_ratios = [], [], [], [], []
    for round_number in range(CPU_ROUNDS):
        splash = Program(shipped)
        floor = Program(timer_floor)
        shown = Program(shown_floor)
        splash_cpu, floor_cpu, shown_cpu = cpu_side_by_side(splash, floor, shown)
        splash_cpus.append(splash_cpu)
        floor_cpus.append(floor_cpu)
        shown_cpus.append(shown_cpu)
        cpu_ratios.append(splash_cpu / floor_cpu)
        shown_ratios.append(splash_cpu / shown_cpu)
        shown.stop()
        if round_number < CPU_ROUNDS - 1:
            splash.stop()
            floor.stop()
    splash_memory = splash.peak_memory()
    floor_memory = floor.peak_memory()
    floor.stop()

    # 5: the hand-off, then ten seconds of the idle main window.
    windows = windows_named("Form3")
    if not windows:
        sys.exit("the splash window is not on the screen")
    subprocess.run(["xdotool", "mousemove", "--window", windows[0], str(BUTTON_CENTRE[0]), str(BUTTON_CENTRE[1]),
                    "click", "1"], check=True)
    deadline = time.monotonic() + 10
    while windows_named("Form3"):
        if time.monotonic() > deadline:
            sys.exit("the splash window stayed after its button was clicked")
        time.sleep(0.1)
    if splash.process.poll() is not None:
        sys.exit("the game ended at the hand-off")
    time.sleep(1.0)
    idle_start = splash.cpu_seconds()
    time.sleep(SPAN_S)
    idle_cpu = splash.cpu_seconds() - idle_start
    splash.stop()

    paint_floor_memory = peak_memory_of_exited(paint_floor)

    # 3: process start to first paint, runs taken in turn.
    splash_paints, floor_paints, text_paints = [], [], []
    for _ in range(FIRST_PAINT_RUNS):
        splash_paints.append(first_paint_ms(game))
        floor_paints.append(first_paint_ms(paint_floor))
        text_paints.append(first_paint_ms(paint_floor, "--text"))
    splash_paint = statistics.median(splash_paints)
    floor_paint = statistics.median(floor_paints)
    text_paint = statistics.median(text_paints)

    rate_ratio = splash_rate / floor_rate
    cpu_ratio = statistics.median(cpu_ratios)
    # The splash window shows text, and Qt sets up its fonts only for a window that does: the floor
    # for it is the minimal window with one line of text. The blank window is printed beside it.
    paint_ratio = splash_paint / text_paint
    above_timer = (splash_memory - floor_memory) / MIB
    above_paint = (splash_memory - paint_floor_memory) / MIB
    idle_percent = idle_cpu / SPAN_S * 100

    print(f"1. Timer ticks per second over {SPAN_S:.0f} s side by side: splash {splash_rate:.1f}, minimal timer {floor_rate:.1f}, "
          f"ratio {rate_ratio:.3f} (target >= 0.95) {verdict(rate_ratio >= 0.95)}")
    print(f"   for reference, the minimal timer showing its drawing at most 60 times a second: {shown_rate:.1f} "
          f"(splash {splash_rate / shown_rate:.3f} times it)")
    print(f"2. CPU time over {SPAN_S:.0f} s side by side, median of {CPU_ROUNDS} rounds: splash (the game as it ships) "
          f"{statistics.median(splash_cpus):.3f} s, minimal timer {statistics.median(floor_cpus):.3f} s, "
          f"ratio {cpu_ratio:.2f} (rounds {min(cpu_ratios):.2f} to {max(cpu_ratios):.2f}) (target <= 1.3) "
          f"{verdict(cpu_ratio <= 1.3)}")
    print(f"   for reference, the minimal timer showing its drawing at most 60 times a second: "
          f"{statistics.median(shown_cpus):.3f} s (splash {statistics.median(shown_ratios):.2f} times it)")
    print(f"3. Process start to first paint, median of {FIRST_PAINT_RUNS}: splash {splash_paint:.1f} ms, "
          f"minimal window with one line of text {text_paint:.1f} ms, ratio {paint_ratio:.2f} (target <= 1.25) "
          f"{verdict(paint_ratio <= 1.25)}")
    print(f"   for reference, the minimal window without text: {floor_paint:.1f} ms (splash {splash_paint / floor_paint:.2f}, "
          f"the window with text {text_paint / floor_paint:.2f} times it)")
    print(f"4. Peak memory with the splash up: splash {splash_memory / MIB:.1f} MiB, "
          f"minimal timer {floor_memory / MIB:.1f} MiB ({above_timer:+.1f}), "
          f"minimal window {paint_floor_memory / MIB:.1f} MiB ({above_paint:+.1f}) "
          f"(target at most +10 MiB) {verdict(max(above_timer, above_paint) <= 10)}")
    print(f"5. CPU in {SPAN_S:.0f} s of idle main window after the hand-off: {idle_percent:.2f} % of a core "
          f"(target < 1 %) {verdict(idle_percent < 1)}")


if __name__ == "__main__":
    main()
