#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the web edition in one browser: installs the play's node packages if need be
# (tests/web/modules.sh), then runs tests/web/play.mjs on the site folder. Chromium runs headless;
# Firefox, which has no WebGL headless, and WebKitGTK's MiniBrowser, which has no headless mode,
# get a window on a private X display (Xvfb, stopped at the end; the play drives the browser from
# inside, so no window manager is needed).
#   run.sh chromium|firefox|webkit SITE [play.mjs options: --screenshots DIR ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 chromium|firefox|webkit SITE [options]" >&2; exit 2; }
browser=$1 site=$2
shift 2
[ -f "$site/index.html" ] || { echo "no site in $site (build it first: cmake --build --preset web)" >&2; exit 1; }
command -v node >/dev/null || { echo "node is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
modules=$("$here/modules.sh")
play=(node "$here/play.mjs" --browser "$browser" --site "$site" --modules "$modules" "$@")
case "$browser" in
    chromium) exec "${play[@]}" ;;
    firefox) ;;
    webkit)
        command -v WebKitWebDriver >/dev/null ||
            { echo "WebKitWebDriver is missing (scripts/setup-debian.sh web installs webkit2gtk-driver)" >&2; exit 1; } ;;
    *) echo "unknown browser $browser" >&2; exit 2 ;;
esac
# The Russian layout's keys are typed on the display, with its layout set for the moment.
for tool in Xvfb setxkbmap xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
done

workdir=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT
# Xvfb writes the display number it chose to fd 3 once it accepts connections.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.05; done
[ -s "$workdir/display" ] || { echo "Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$workdir/display")" "${play[@]}"
