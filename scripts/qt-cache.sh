# SPDX-License-Identifier: MIT
# Sourced by the scripts that build a Qt of their own from source and keep it outside the clone
# (scripts/windows.sh, scripts/web.sh): how such a Qt gets into its cache folder. The caller
# defines fail() (prints one line and exits) and sets
#   qt_prefix   the cache folder, whose name ends in the recipe's stamp
#   qt_recipe   that stamp, written into the folder as .recipe
# and then calls
#   qt_cache_ensure STEM LABEL COMPLETE BUILD
# STEM names the lock and the work folders beside the cache folder (.STEM.lock, .STEM.XXXXXX);
# LABEL says which Qt it is in the messages ("for Windows"); COMPLETE is a function that succeeds
# when "$qt_prefix" holds a whole Qt; BUILD is a function called with an empty work folder, which
# builds and installs Qt under it and sets qt_staged to the folder that holds the install.
#
# Two runs at the same time take turns under the lock: the second finds the first's Qt. A Qt is
# built beside the cache folder and moved into place only when complete, so an interrupted build
# leaves no half Qt behind, and what a killed run left (its process gone) is removed by the next
# one. A Qt in the folder built by another recipe is built again.

qt_cache_complete() {
    [ "$(cat "$qt_prefix/.recipe" 2>/dev/null)" = "$qt_recipe" ] && "$1"
}

qt_cache_build() {
    local stem=$1 label=$2 build=$3 parent stale started=$SECONDS
    parent=$(dirname "$qt_prefix")
    for stale in "$parent/.$stem".*; do
        [ -d "$stale" ] || continue
        if [ ! -f "$stale/pid" ] || ! kill -0 "$(cat "$stale/pid")" 2>/dev/null; then
            rm -rf "$stale"
        fi
    done
    # Global, so that the trap still names it when fail() exits from deep inside the build.
    qt_cache_work=$(mktemp -d "$parent/.$stem.XXXXXX")
    echo $$ >"$qt_cache_work/pid"
    trap 'rm -rf "$qt_cache_work"' EXIT
    qt_staged=
    "$build" "$qt_cache_work"
    [ -n "$qt_staged" ] && [ -d "$qt_staged" ] || fail "the Qt build $label left no install to move into place"
    echo "$qt_recipe" >"$qt_staged/.recipe"
    rm -rf "$qt_prefix"
    mv "$qt_staged" "$qt_prefix"
    rm -rf "$qt_cache_work"
    trap - EXIT
    echo "Qt $label is in $qt_prefix ($((SECONDS - started)) s)" >&2
}

qt_cache_ensure() {
    local stem=$1 label=$2 complete=$3 build=$4
    qt_cache_complete "$complete" && return 0
    mkdir -p "$(dirname "$qt_prefix")"
    exec 9>"$(dirname "$qt_prefix")/.$stem.lock"
    flock 9
    qt_cache_complete "$complete" || qt_cache_build "$stem" "$label" "$build"
    exec 9>&-
}
