#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside a throw-away X session of its own: Xvfb on a free display, the openbox
# window manager, and a D-Bus session with the accessibility bus, so that programs can be driven
# with xdotool and read over AT-SPI. Everything started here is stopped when the command ends.
#   x11session.sh [--size WxH] [--scale N] -- command [args...]
set -euo pipefail

size=1024x768
scale=1
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --scale) scale=$2; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--size WxH] [--scale N] -- command [args...]" >&2; exit 2; }

if [ -z "${X11SESSION_INNER:-}" ]; then
    # Re-enter inside a private D-Bus session bus.
    export X11SESSION_INNER=1
    exec dbus-run-session -- "$0" --size "$size" --scale "$scale" -- "$@"
fi

workdir=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb writes the display number it chose to fd 3 once it accepts connections.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.05; done
[ -s "$workdir/display" ] || { echo "Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"

export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
if [ "$scale" != 1 ]; then
    export QT_SCALE_FACTOR="$scale"
fi

# The accessibility bus must be up before the program starts, or Qt will not register with it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
pids+=($!)
openbox >"$workdir/openbox.log" 2>&1 &
pids+=($!)
# Wait until the window manager manages the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

"$@"
