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

. bench/webbuild.sh
web_bench_build bench_websoak
exec node bench/websoak.mjs --site build/web-bench/site --program build/web-bench/bench/bench_websoak \
    --modules "$web_bench_modules" "$@"
