#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long session in the browser, run by hand (about 14 minutes once built): the web edition in
# headless Chromium, the splash window left running for 3 minutes, then guessing series through
# the real windows and boxes for 10 (bench/websoak.mjs), with the program's wasm memory, its heap
# in use and the browser's memory printed every minute; fails when they grow past their limits.
# Makes sure the wasm Qt is there (scripts/web.sh qt) and builds the web edition with the bench
# programs (-DBRAMBULYA_BENCH=ON, in build/web-bench/, as bench/web.sh does): the game's site and
# bench_websoak, the game with a count of its heap in use (bench/webheap.cpp).
#   bench/websoak.sh [--splash MINUTES] [--minutes MINUTES]
# BRAMBULYA_JOBS sets the parallel build jobs (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh qt
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${BRAMBULYA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
cmake --preset web -B build/web-bench -DBRAMBULYA_BENCH=ON -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
cmake --build build/web-bench --parallel "$jobs" --target brambulya_site bench_websoak >/dev/null
command -v chromium >/dev/null || { echo "chromium is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
modules=$(tests/web/modules.sh)
exec node bench/websoak.mjs --site build/web-bench/site --program build/web-bench/bench/bench_websoak \
    --modules "$modules" "$@"
