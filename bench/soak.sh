#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak, run by hand (about 12 minutes): the splash window left running for 10 minutes, then the
# main window and the real dialogs through 1000 guessing series, in a private X display (Xvfb) with
# a window manager (openbox). Prints the resident memory as it goes and whether each part held it
# (less than 1 MiB of growth). Builds a normal build of the game with the soak program of bench/
# (-DBRAMBULYA_SOAK=ON, in build/soak/).
#   bench/soak.sh [minutes] [series]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh test

cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
    -DBRAMBULYA_SOAK=ON -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
cmake --build build/soak --target brambulya bench_soakseries >/dev/null

exec tests/realwindow/x11session.sh -- /usr/bin/python3 bench/soak.py build/soak "${1:-10}" "${2:-1000}"
