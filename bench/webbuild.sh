# SPDX-License-Identifier: MIT
# Sourced by the browser benchmarks (bench/web.sh, bench/websoak.sh), from the project's root:
#   web_bench_build TARGET...
# makes sure the wasm Qt is there (scripts/web.sh qt), builds the web edition with the bench
# programs (-DBRAMBULYA_BENCH=ON, in build/web-bench/): the game's site and the named targets,
# checks that Chromium is installed and sets web_bench_modules to the browser play's node packages
# (tests/web/modules.sh). BRAMBULYA_JOBS sets the parallel build jobs (default: the cores, at most 8).
web_bench_build() {
    scripts/web.sh qt
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    local jobs=${BRAMBULYA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
    cmake --preset web -B build/web-bench -DBRAMBULYA_BENCH=ON -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
    cmake --build build/web-bench --parallel "$jobs" --target brambulya_site "$@" >/dev/null
    command -v chromium >/dev/null || { echo "chromium is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
    web_bench_modules=$(tests/web/modules.sh)
}
