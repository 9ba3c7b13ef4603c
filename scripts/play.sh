#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine (installing what is missing), builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh build
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/brambulya
