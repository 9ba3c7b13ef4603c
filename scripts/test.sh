#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine (installing what is missing), builds everything with warnings as
# errors and runs every test through CTest: the normal build, the sanitizer build and the fuzz
# targets; then the Windows release (cross-built, packed, and tested under Wine); last, that the
# release files come out the same from a second build elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh test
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
scripts/windows.sh
ctest --preset windows
# The web edition: Qt for WebAssembly (built once into a cache outside the clone), the game and its
# site and zip, and its tests under node and in the browsers.
scripts/web.sh
ctest --preset web
# The release files (scripts/release.sh) built twice, here and in a copy of this checkout at another
# path, later, under another umask, locale and time zone, on the same cached Qt builds: they must be
# the same bytes.
scripts/reproduce.sh --ci
