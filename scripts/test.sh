#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine (installing what is missing), builds everything with warnings as
# errors and runs every test through CTest: the normal build, the sanitizer build and the fuzz
# targets.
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
