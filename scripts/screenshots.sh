#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes a screenshot of every window under Xvfb with openbox into docs/screenshots/, at scale 1 and 2.
#   scripts/screenshots.sh [path/to/brambulya]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/default/brambulya}
if [ $# -eq 0 ]; then
    scripts/setup-debian.sh test
    cmake --preset default >/dev/null
    cmake --build --preset default
fi
session=tests/realwindow/x11session.sh
"$session" -- /usr/bin/python3 tests/realwindow/screenshots.py "$program" docs/screenshots
"$session" --size 2048x1536 --scale 2 -- /usr/bin/python3 tests/realwindow/screenshots.py "$program" docs/screenshots -x2
