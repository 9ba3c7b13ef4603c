#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside a throw-away Wayland session as a Plasma desktop sets it up: the weston
# compositor with XWayland, XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=KDE, WAYLAND_DISPLAY,
# and DISPLAY naming XWayland; a D-Bus session with the accessibility bus; QT_QPA_PLATFORM unset.
# Weston shows its output in a window on a private Xvfb (its X11 back end), since that back end,
# unlike the headless one, gives the compositor a keyboard: WAYLANDSESSION_INPUT_DISPLAY names that
# Xvfb, where xdotool types into the compositor as a player types on a keyboard. Everything started
# here is stopped when the command ends.
#   waylandsession.sh -- command [args...]
set -euo pipefail

[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: $0 -- command [args...]" >&2; exit 2; }

if [ -z "${WAYLANDSESSION_INNER:-}" ]; then
    # Re-enter inside a private D-Bus session bus.
    export WAYLANDSESSION_INNER=1
    exec dbus-run-session -- "$0" -- "$@"
fi

workdir=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT
fail() {
    echo "$1" >&2
    for log in "$workdir"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
    exit 1
}

# The keyboard's display: Xvfb writes the number it chose to fd 3 once it accepts connections.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.05; done
[ -s "$workdir/display" ] || fail "Xvfb did not start"
export WAYLANDSESSION_INPUT_DISPLAY=":$(head -n1 "$workdir/display")"

export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
DISPLAY=$WAYLANDSESSION_INPUT_DISPLAY weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
    --xwayland --socket=wayland-0 --idle-time=0 --log="$workdir/weston.log" &
pids+=($!)
# Weston names the display its XWayland listens on once it is ready for X clients.
display=
for _ in $(seq 200); do
    # The log may not exist yet in the first rounds.
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$workdir/weston.log" 2>/dev/null | head -n1 || true)
    [ -n "$display" ] && [ -S "$XDG_RUNTIME_DIR/wayland-0" ] && break
    sleep 0.05
done
[ -n "$display" ] || fail "weston did not start XWayland"

export WAYLAND_DISPLAY=wayland-0 DISPLAY=$display XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
# The accessibility bus must be up before the program starts, or Qt will not register with it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
pids+=($!)

"$@"
