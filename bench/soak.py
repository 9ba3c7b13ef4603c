#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The soak of bench/soak.sh, run inside tests/realwindow/x11session.sh: the splash window left
running, then the main window through many guessing series, with the resident memory (VmRSS of
/proc/<pid>/status) of each printed as it goes. Both must hold their memory: less than 1 MiB more
at the end than after the first minute, or than after the first series.
Usage: soak.py build-dir [minutes] [series]"""

import os
import subprocess
import sys
import time

LIMIT_KIB = 1024


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for %d" % pid)


def visible_windows(pid):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    return done.stdout.split()


def player_env():
    # A player without a screen reader: the accessibility bridge stays off.
    env = dict(os.environ)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    return env


def verdict(name, first, last, first_label):
    growth = last - first
    ok = growth < LIMIT_KIB
    print("%s: %d KiB %s, %d KiB at the end: %+d KiB (%s, limit +%d KiB)"
          % (name, first, first_label, last, growth, "PASS" if ok else "FAIL", LIMIT_KIB))
    return ok


def splash(build, minutes):
    proc = subprocess.Popen([os.path.join(build, "brambulya")], env=player_env())
    try:
        deadline = time.monotonic() + 20
        while not visible_windows(proc.pid):
            if time.monotonic() > deadline:
                raise RuntimeError("the splash window did not show")
            time.sleep(0.1)
        start = time.monotonic()
        readings = []
        for minute in range(1, minutes + 1):
            time.sleep(max(0.0, start + 60 * minute - time.monotonic()))
            if proc.poll() is not None:
                raise RuntimeError("the program ended by itself, code %d" % proc.returncode)
            if len(visible_windows(proc.pid)) != 1:
                raise RuntimeError("the splash window is not alone on screen")
            readings.append(rss_kib(proc.pid))
            print("splash, minute %2d: rss %d KiB" % (minute, readings[-1]), flush=True)
        return verdict("splash window over %d minutes" % minutes, readings[0], readings[-1], "after minute 1")
    finally:
        proc.kill()
        proc.wait()


def series(build, count):
    proc = subprocess.Popen([os.path.join(build, "bench", "bench_soakseries"), str(count)], env=player_env(),
                            stdout=subprocess.PIPE, text=True)
    readings = {}
    for line in proc.stdout:
        words = line.split()
        if len(words) == 5 and words[0] == "series" and words[2] == "rss":
            readings[int(words[1])] = int(words[3])
            print("main window, after series %4s: rss %s KiB" % (words[1], words[3]), flush=True)
    if proc.wait() != 0 or count not in readings:
        print("the series soak failed, code %d" % proc.returncode)
        return False
    return verdict("main window over %d series" % count, readings[1], readings[count], "after series 1")


def main():
    build = sys.argv[1]
    minutes = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    print("Soak on %d cores, Xvfb %s with openbox" % (os.cpu_count(), os.environ.get("DISPLAY")), flush=True)
    ok = splash(build, minutes)
    ok = series(build, count) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
