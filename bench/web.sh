#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web edition's benchmark, run by hand beside bench/run.sh: the game's page against floor
# pages in headless Chromium (bench/web.mjs). Makes sure the wasm Qt is there (scripts/web.sh qt),
# builds the web edition with the bench programs (-DBRAMBULYA_BENCH=ON, in build/web-bench/:
# the game's site, and the floors and the game with its probe built with the same Qt and flags),
# installs the browser play's node packages if need be (tests/web/modules.sh), and prints five
# figures with their targets. Takes about five minutes once built; the build some ten more.
#   bench/web.sh [--runs N] [--screenshot FILE]
# BRAMBULYA_JOBS sets the parallel build jobs (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh qt
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${BRAMBULYA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
cmake --preset web -B build/web-bench -DBRAMBULYA_BENCH=ON -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
cmake --build build/web-bench --parallel "$jobs" \
    --target brambulya_site bench_splash bench_firstpaint bench_timer bench_timer_shown bench_webstartup >/dev/null
command -v chromium >/dev/null || { echo "chromium is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
modules=$(tests/web/modules.sh)
exec node bench/web.mjs --site build/web-bench/site --programs build/web-bench/bench --modules "$modules" "$@"
