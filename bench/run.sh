#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmark, run by hand: how close the splash window runs to what Qt itself allows. Builds
# the game, the game with its probe and the two floor programs of bench/ (-DBRAMBULYA_BENCH=ON, in
# build/bench/), starts a private X display (Xvfb) with a window manager (openbox), and prints five
# figures with their targets. Takes about two minutes. BRAMBULYA_JOBS sets the parallel build jobs
# (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh test

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
    -DBRAMBULYA_BENCH=ON -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench --parallel "${BRAMBULYA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}" \
    --target brambulya bench_splash bench_timer bench_timer_shown bench_firstpaint >/dev/null

# A display number nobody uses.
display=120
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
done
Xvfb ":${display}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":${display}"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

echo "Benchmark on $(nproc) cores, Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), Xvfb ${DISPLAY} with openbox," \
    "load average $(cut -d' ' -f1 /proc/loadavg) at the start"
/usr/bin/python3 bench/measure.py build/bench
echo "Load average $(cut -d' ' -f1 /proc/loadavg) at the end (more than a few: the figures are of a busy machine)"
