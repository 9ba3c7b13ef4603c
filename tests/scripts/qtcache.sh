#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cache of a Qt built from source (scripts/qt-cache.sh, behind scripts/windows.sh and
# scripts/web.sh), driven with a stand-in build that takes a moment and leaves a marker: a Qt is
# built once and then reused; a failed or killed build leaves neither a half Qt nor its work
# folder; another recipe builds again; two runs at once build once.
#   tests/scripts/qtcache.sh SCRIPTS_DIR
set -uo pipefail
scripts=$(realpath "${1:?usage: qtcache.sh SCRIPTS_DIR}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0 passed=0

check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}

# One run of a build script as windows.sh and web.sh are, in a shell of its own. The stand-in
# build counts its runs in $tmp/builds, and fails when BUILD_FAILS is set.
run_script() {
    local recipe=$1
    QT_PREFIX="$tmp/cache/qt-test-$recipe" QT_RECIPE=$recipe SCRIPTS=$scripts TMP=$tmp bash -c '
        set -euo pipefail
        fail() { echo "build script: $*" >&2; exit 1; }
        qt_prefix=$QT_PREFIX qt_recipe=$QT_RECIPE
        qt_complete() { [ -f "$qt_prefix/lib/Qt6Widgets.a" ]; }
        build_qt() {
            local work=$1
            echo build >>"$TMP/builds"
            mkdir -p "$work/stage/lib"
            sleep 0.3
            [ -z "${BUILD_FAILS:-}" ] || fail "the compiler failed"
            touch "$work/stage/lib/Qt6Widgets.a"
            qt_staged=$work/stage
        }
        . "$SCRIPTS/qt-cache.sh"
        qt_cache_ensure qt-test-build "for the test" qt_complete build_qt
        echo "using $qt_prefix"
    '
}

builds() { [ -f "$tmp/builds" ] && wc -l <"$tmp/builds" || echo 0; }
no_work_left() { [ -z "$(find "$tmp/cache" -maxdepth 1 -name '.qt-test-build.*' -type d)" ]; }

# A first run builds and moves the install into place, with its recipe; a second uses it.
run_script aaaa >/dev/null 2>&1
check "a first run builds once" [ "$(builds)" = 1 ]
check "the install is in the cache folder" [ -f "$tmp/cache/qt-test-aaaa/lib/Qt6Widgets.a" ]
check "the cache folder names its recipe" [ "$(cat "$tmp/cache/qt-test-aaaa/.recipe")" = aaaa ]
check "no work folder is left after a build" no_work_left
run_script aaaa >/dev/null 2>&1
check "a second run reuses the cached Qt" [ "$(builds)" = 1 ]

# A Qt in the folder built by another recipe (its stamp differs) is built again.
echo other >"$tmp/cache/qt-test-aaaa/.recipe"
run_script aaaa >/dev/null 2>&1
check "a Qt of another recipe is built again" [ "$(builds)" = 2 ]
check "the rebuilt Qt carries this recipe" [ "$(cat "$tmp/cache/qt-test-aaaa/.recipe")" = aaaa ]

# A failing build: the script fails, nothing is moved into place, the work folder goes.
rm -f "$tmp/builds"
output=$(BUILD_FAILS=1 run_script bbbb 2>&1)
status=$?
check "a failed build fails the script" [ "$status" -ne 0 ]
check "a failed build says why" grep -q "the compiler failed" <<<"$output"
check "a failed build leaves no Qt" [ ! -e "$tmp/cache/qt-test-bbbb" ]
check "a failed build leaves no work folder" no_work_left

# What a killed run left (its process gone) is removed by the next build; the work folder of a
# build still running is kept.
mkdir -p "$tmp/cache/.qt-test-build.dead01" "$tmp/cache/.qt-test-build.live01"
sleep 300 &
live=$!
echo "$live" >"$tmp/cache/.qt-test-build.live01/pid"
bash -c 'exit 0' &
dead=$!
wait "$dead"
echo "$dead" >"$tmp/cache/.qt-test-build.dead01/pid"
run_script cccc >/dev/null 2>&1
check "a killed run's work folder is removed" [ ! -e "$tmp/cache/.qt-test-build.dead01" ]
check "a running build's work folder is kept" [ -d "$tmp/cache/.qt-test-build.live01" ]
kill "$live" 2>/dev/null
wait "$live" 2>/dev/null
rm -rf "$tmp/cache/.qt-test-build.live01"

# Two runs at the same time take turns under the lock: one builds, the other finds its Qt.
rm -f "$tmp/builds"
run_script dddd >"$tmp/one.log" 2>&1 &
first=$!
run_script dddd >"$tmp/two.log" 2>&1 &
second=$!
wait "$first"; first_status=$?
wait "$second"; second_status=$?
check "two runs at once both succeed" [ "$first_status$second_status" = 00 ]
check "two runs at once build once" [ "$(builds)" = 1 ]
check "both runs use the one Qt" grep -q "using $tmp/cache/qt-test-dddd" "$tmp/two.log"

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
