#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs a Windows test program under Wine as wine.sh runs it (run this through wine.sh PREFIX
DLLDIRS --host --) and watches its threads: it must start Mesa's OpenGL (the windows platform does,
llvmpipe on the X display) but no thread that Mesa runs at the lowest priority (its shader-cache
queue, "<name>:disk$0"). Mesa's exit waits for that thread, and the Wine server kills a program
that is not gone half a second after it has ended for Windows: on a busy machine the thread gets no
processor for that long, and a test that has passed is killed (SIGKILL).

Usage: exitthreads.py path/to/tst_program.exe"""

import os
import subprocess
import sys
import time


def threads_and_maps(pid):
    names, maps = set(), ""
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/comm" % (pid, task)) as comm:
                names.add(comm.read().strip())
        with open("/proc/%d/maps" % pid) as mapping:
            maps = mapping.read()
    except OSError:
        pass
    return names, maps


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = sys.argv[1]
    started = time.monotonic()
    proc = subprocess.Popen(["wine", program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    names, mesa = set(), False
    while proc.poll() is None:
        found, maps = threads_and_maps(proc.pid)
        names |= found
        mesa = mesa or "libGLX_mesa" in maps or "swrast_dri" in maps or "libgallium" in maps
        time.sleep(0.02)
    code = proc.wait()
    print("%s ended with %d after %.1f s; its threads: %s" % (os.path.basename(program), code,
                                                              time.monotonic() - started, sorted(names)))
    if code != 0:
        print("FAIL: the program ended with %d" % code)
        return 1
    if not mesa:
        print("FAIL: the program never loaded Mesa's OpenGL, so this says nothing")
        return 1
    lowest = sorted(name for name in names if ":disk$" in name)
    if lowest:
        print("FAIL: Mesa's shader-cache thread ran (nice 19), which the program's exit waits for: %s" % lowest)
        return 1
    print("PASS: Mesa's OpenGL without its lowest-priority thread")
    return 0


if __name__ == "__main__":
    sys.exit(main())
