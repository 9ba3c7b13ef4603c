#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The careless player of the web edition (tests/web/monkey.mjs) in headless Chromium: installs
# the play's node packages if need be, then plays the site folder.
#   monkey.sh SITE [--seed N] [--seconds S] [--actions N]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 SITE [--seed N] [--seconds S] [--actions N]" >&2; exit 2; }
site=$1
shift
[ -f "$site/index.html" ] || { echo "no site in $site (build it first: cmake --build --preset web)" >&2; exit 1; }
command -v node >/dev/null || { echo "node is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
modules=$("$here/modules.sh")
exec node "$here/monkey.mjs" --site "$site" --modules "$modules" "$@"
