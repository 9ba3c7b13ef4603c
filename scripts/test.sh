#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine (installing what is missing), builds everything with warnings as
# errors and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh test
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci
