#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the cross-built Windows programs under Wine, in a Wine prefix of the build tree: CTest's
# emulator for the Windows build.
#   wine.sh PREFIX DLLDIRS -- program.exe [args...]   runs the program and returns its exit code
#   wine.sh PREFIX DLLDIRS --prepare                  makes the prefix ready, once
#   wine.sh PREFIX DLLDIRS --host -- command [args]   runs a command of the build machine that
#                                                     drives Windows programs itself, with the
#                                                     prefix, its display and WINEPATH set
#   wine.sh PREFIX DLLDIRS --end                      ends the prefix's Wine server, its processes
#                                                     and its X display
# DLLDIRS are the build machine's folders with the DLLs the programs load (Qt's bin, the gcc
# runtime), separated by ':'; Wine searches them as Windows searches its PATH, so the tests need
# no copies of the DLLs.
#
# The prefix is made once (wineboot, without the Mono and Gecko installers) and gets Wine's own
# fonts in C:\windows\Fonts, as a Windows machine has its fonts there: Debian's Wine keeps them
# apart and would otherwise show only the build machine's fontconfig fonts.
#
# The programs of a prefix share one Windows desktop, and Wine's desktop process stays on the X
# display it was started on: the prefix has one X display of its own (Xvfb with the openbox window
# manager), started with the prefix and ended with --end, on which all its programs run.
#
# With BRAMBULYA_WINE_FRAMES=wine the prefix is one where Wine draws the windows' frames and title
# bars itself and places and activates them as Windows does: its X11 driver's Managed and
# Decorated are off and its display has no window manager. (The screenshots of the README.)
#
# Wine hides QT_* variables from the program; each is passed on as WINEQT_*, under which name Wine
# hands it over as QT_*. The offscreen platform reads its fonts from C:\windows\Fonts. QtTest's
# output comes on stderr (not through OutputDebugString), without Windows' carriage returns.
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: $0 PREFIX DLLDIRS (-- program.exe [args...] | --prepare | --end)" >&2; exit 2; }
prefix=$1 dll_dirs=$2 action=$3
shift 3
frames=${BRAMBULYA_WINE_FRAMES:-wm}
case "$frames" in wm|wine) ;; *) echo "$0: BRAMBULYA_WINE_FRAMES is wm or wine, not $frames" >&2; exit 2 ;; esac
export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEARCH
# A program that has ended for Windows closes its socket to the Wine server and then runs the Unix
# side of its exit; the server kills it (SIGKILL) when it is not gone half a second later. Qt's
# windows platform starts Mesa's OpenGL here (llvmpipe on the X display), and Mesa's exit joins its
# shader-cache thread, which runs at the lowest priority (nice 19): on a busy machine it waits for
# a processor for longer than that, and a test that has passed is killed. The programs here need
# no shader cache.
export MESA_SHADER_CACHE_DISABLE=true

prepare() {
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [ "$(cat "$prefix/.brambulya-ready" 2>/dev/null)" != "frames=$frames" ]; then
        rm -rf "$prefix"
        wineboot -i 9>&- </dev/null >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; echo "wineboot failed in $prefix" >&2; exit 1; }
        wineserver -w
        [ -d /usr/share/wine/fonts ] || { echo "Wine's fonts are missing (Debian: fonts-wine)" >&2; exit 1; }
        mkdir -p "$prefix/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
        if [ "$frames" = wine ]; then
            for value in Managed Decorated; do
                wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f 9>&- </dev/null >>"$prefix.log" 2>&1
            done
            wineserver -w
        fi
        echo "frames=$frames" >"$prefix/.brambulya-ready"
    fi
    session_alive || start_display
    exec 9>&-
}

session="$prefix.x11" # display number, then the process ids of Xvfb and openbox ("-" for none)

session_alive() {
    local display xvfb wm
    [ -f "$session" ] && read -r display xvfb wm <"$session" && kill -0 "$xvfb" 2>/dev/null &&
        { [ "$wm" = - ] || kill -0 "$wm" 2>/dev/null; }
}

# Started apart from the caller (its own session, no inherited output), so that CTest does not wait
# for it.
start_display() {
    local fd_file="$prefix.x11-display" xvfb wm
    rm -f "$fd_file"
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset \
        3>"$fd_file" 9>&- </dev/null >"$prefix.xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 200); do [ -s "$fd_file" ] && break; sleep 0.05; done
    [ -s "$fd_file" ] || { cat "$prefix.xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    local display
    display=$(head -n 1 "$fd_file")
    wm=-
    if [ "$frames" = wm ]; then
        DISPLAY=":$display" setsid openbox 9>&- </dev/null >"$prefix.openbox.log" 2>&1 &
        wm=$!
        for _ in $(seq 200); do
            DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
    fi
    echo "$display $xvfb $wm" >"$session"
}

end_all() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ -f "$session" ]; then
        local display xvfb wm
        read -r display xvfb wm <"$session" || true
        [ "$wm" = - ] || kill "$wm" 2>/dev/null || true
        kill "$xvfb" 2>/dev/null || true
        rm -f "$session"
    fi
}

case "$action" in
    --prepare) prepare; exit 0 ;;
    --end) end_all; exit 0 ;;
    --host) [ "${1:-}" = -- ] && shift ;;
    --) ;;
    *) echo "$0: unknown action $action" >&2; exit 2 ;;
esac
[ $# -ge 1 ] || { echo "$0: no program to run" >&2; exit 2; }
prepare

read -r display _ <"$session"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

# Z: is the build machine's root in every Wine prefix.
to_windows() { printf 'Z:%s' "${1//\//\\}"; }
winepath=""
IFS=: read -r -a dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do
    [ -n "$dir" ] && winepath+="${winepath:+;}$(to_windows "$dir")"
done
export WINEPATH="$winepath"

while IFS='=' read -r name _; do
    case "$name" in QT_*) export "WINE$name=${!name}" ;; esac
done < <(env)
if [ "${QT_QPA_PLATFORM:-}" = offscreen ] && [ -z "${QT_QPA_FONTDIR:-}" ]; then
    export WINEQT_QPA_FONTDIR='C:\windows\Fonts'
fi
export WINEQT_FORCE_STDERR_LOGGING=1

if [ "$action" = --host ]; then
    exec "$@"
fi

program=$1
shift
# The output goes to a file, not straight to the caller: the Wine server and services that this
# run may start live on after it and would hold a pipe open.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$program" "$@" </dev/null >"$output" 2>&1 || status=$?
tr -d '\r' <"$output"
exit "$status"
