#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the web edition in one browser: installs the play's node packages if need be
# (tests/web/modules.sh), then runs tests/web/play.mjs on the site folder. Firefox gets a window on a
# private X display (Xvfb with openbox, tests/realwindow/x11session.sh); Chromium runs headless.
#   run.sh chromium|firefox SITE [play.mjs options: --screenshots DIR ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 chromium|firefox SITE [options]" >&2; exit 2; }
browser=$1 site=$2
shift 2
[ -f "$site/index.html" ] || { echo "no site in $site (build it first: cmake --build --preset web)" >&2; exit 1; }
command -v node >/dev/null || { echo "node is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
modules=$("$here/modules.sh")
play=(node "$here/play.mjs" --browser "$browser" --site "$site" --modules "$modules" "$@")
case "$browser" in
    chromium) "${play[@]}" ;;
    firefox) "$here/../realwindow/x11session.sh" --size 1280x1024 -- "${play[@]}" ;;
    *) echo "unknown browser $browser" >&2; exit 2 ;;
esac
