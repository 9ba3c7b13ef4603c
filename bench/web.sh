#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web edition's benchmark, run by hand beside bench/run.sh: the game's page against floor
# pages in headless Chromium (bench/web.mjs). Makes sure the wasm Qt is there (scripts/web.sh qt),
# builds the web edition with the bench programs (-DBRAMBULYA_BENCH=ON, in build/web-bench/:
# the game's site, and the floors and the game with its probe built with the same Qt and flags),
# installs the browser play's node packages if need be (tests/web/modules.sh), and prints five
# figures with their targets. Takes about three and a half minutes once built; the build some ten more.
#   bench/web.sh [--runs N] [--screenshot FILE]
# BRAMBULYA_JOBS sets the parallel build jobs (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."

. bench/webbuild.sh
web_bench_build bench_splash bench_firstpaint bench_timer bench_timer_shown bench_webstartup
exec node bench/web.mjs --site build/web-bench/site --programs build/web-bench/bench --modules "$web_bench_modules" "$@"
