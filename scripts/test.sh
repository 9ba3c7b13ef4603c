#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine (installing what is missing), builds everything with warnings as
# errors and runs every test through CTest: the normal build, the sanitizer build and the fuzz
# targets; then the Windows release (cross-built, packed, and tested under Wine); last, that the
# release files come out the same from a second build elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh test
scripts/setup-debian.sh windows
scripts/setup-debian.sh web
# The Windows and web Qt builds, the long part of a first run on a machine (each once, into its
# cache outside the clone), start now at the lowest priority: they take the time the tests below
# leave idle (the monkeys and plays mostly wait on the screen) instead of running after them.
# scripts/windows.sh and scripts/web.sh find them in the cache; a build that failed is reported
# before the part that needs it. What still runs when this script stops is stopped with it.
mkdir -p build
qt_builds=()
stop_qt_builds() {
    local pid
    for pid in "${qt_builds[@]}"; do
        kill -- "-$pid" 2>/dev/null || true
    done
}
trap stop_qt_builds EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
start_qt_build() {
    # setsid: a process group of its own, so that stopping it stops its compilers too.
    setsid nice -n 19 "scripts/$1.sh" qt >"build/qt-$1.log" 2>&1 </dev/null &
    qt_builds+=("$!")
    printf -v "qt_build_$1" %s "$!"
}
wait_for_qt_build() {
    local pid_name="qt_build_$1"
    wait "${!pid_name}" || {
        tail -40 "build/qt-$1.log" >&2
        echo "scripts/test.sh: the $1 Qt build failed (log: build/qt-$1.log)" >&2
        exit 1
    }
}
start_qt_build windows
start_qt_build web
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci
# The same suite built with AddressSanitizer, LeakSanitizer and UBSan, with a monkey test of the
# program on top; then each fuzz target for a minute.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
# The Windows release: Qt for Windows (built once into a cache outside the clone), the cross
# build, the zip and the installer, and their tests under Wine.
wait_for_qt_build windows
scripts/windows.sh
ctest --preset windows
# The web edition: Qt for WebAssembly (built once into a cache outside the clone), the game and its
# site and zip, and its tests under node and in the browsers.
wait_for_qt_build web
scripts/web.sh
ctest --preset web
# The release files (scripts/release.sh) built twice, here and in a copy of this checkout at another
# path, later, under another umask, locale and time zone, on the same cached Qt builds: they must be
# the same bytes.
scripts/reproduce.sh --ci
