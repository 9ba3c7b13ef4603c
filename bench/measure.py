#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Measures the benchmark build of the game against the two floor programs and prints five figures.

Run by bench/run.sh, which builds everything and provides an X display with a window manager
(DISPLAY must be set). Usage: measure.py <build directory>

The game, as bench_splash runs it, writes lines to standard error: "bench first-paint <ns since the
epoch>" once the splash window's first frame is painted, controls and all, and "bench ticks
<Timer1 ticks so far> <ns since the load>" once a second. The floor programs write the same lines.
Figure 3 compares with the floor window showing one line of text (--text): the splash window shows
text, and Qt sets up its fonts only for a window that does. The blank window is printed beside it.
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
        with open(f"/proc/{self.process.pid}/stat") as stat:
            # The command name may hold blanks; the fields after it are fixed.
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime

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


def ticks_and_cpu(program):
    """Ticks per second and CPU seconds over SPAN_S seconds, from the first report a second in."""
    first_ticks, first_ns = program.next_report("ticks")
    first_cpu = program.cpu_seconds()
    while True:
        ticks, ns = program.next_report("ticks")
        if ns - first_ns >= SPAN_S * 1e9:
            break
    cpu = program.cpu_seconds() - first_cpu
    span = (ns - first_ns) / 1e9
    return (ticks - first_ticks) / span, cpu * SPAN_S / span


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
    game = os.path.join(build, "bench", "bench_splash")
    timer_floor = os.path.join(build, "bench", "bench_timer")
    paint_floor = os.path.join(build, "bench", "bench_firstpaint")

    # 1, 2 and 4: the splash window over ten seconds, then the floor timer program.
    splash = Program(game)
    splash_rate, splash_cpu = ticks_and_cpu(splash)
    splash_memory = splash.peak_memory()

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

    floor = Program(timer_floor)
    floor_rate, floor_cpu = ticks_and_cpu(floor)
    floor_memory = floor.peak_memory()
    floor.stop()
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
    cpu_ratio = splash_cpu / floor_cpu
    # The splash window shows text, and Qt sets up its fonts only for a window that does: the floor
    # for it is the minimal window with one line of text. The blank window is printed beside it.
    paint_ratio = splash_paint / text_paint
    above_timer = (splash_memory - floor_memory) / MIB
    above_paint = (splash_memory - paint_floor_memory) / MIB
    idle_percent = idle_cpu / SPAN_S * 100

    print(f"1. Timer ticks per second over {SPAN_S:.0f} s: splash {splash_rate:.1f}, minimal timer {floor_rate:.1f}, "
          f"ratio {rate_ratio:.3f} (target >= 0.95) {verdict(rate_ratio >= 0.95)}")
    print(f"2. CPU time over the same {SPAN_S:.0f} s: splash {splash_cpu:.2f} s, minimal timer {floor_cpu:.2f} s, "
          f"ratio {cpu_ratio:.2f} (target <= 1.3) {verdict(cpu_ratio <= 1.3)}")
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
