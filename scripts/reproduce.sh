#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows that the release can be rebuilt bit for bit: makes the release files (scripts/release.sh)
# twice, in two clones at different paths, at different times, under different umasks (022 and
# 002), locales (C.UTF-8 and ru_RU.UTF-8) and time zones (UTC and UTC+12), and compares them byte
# for byte. On any difference it prints diffoscope's report of each file that differs and fails.
#
#   scripts/reproduce.sh        by hand, the whole thing: two fresh clones of the commit checked
#                               out, each building its own Qt for Windows and for WebAssembly in
#                               folders of its own (about an hour of CPU time and 2 GB a clone)
#   scripts/reproduce.sh --ci   the game's part, quick, as scripts/test.sh runs it: the release of
#                               this checkout as it stands (uncommitted changes included), its
#                               Windows and web files those of the tested build trees, then a
#                               second one from a copy of it elsewhere, on the same cached Qt
#
# The work folder is BRAMBULYA_REPRODUCE_DIR, else a new folder in /tmp; it is removed when the
# two releases agree and kept, for a closer look, when they differ.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() {
    echo "scripts/reproduce.sh: $*" >&2
    exit 1
}

mode=full
case "${1:-}" in
    '') ;;
    --ci) mode=ci ;;
    *) fail "usage: scripts/reproduce.sh [--ci]" ;;
esac

scripts/setup-debian.sh test >&2 || fail "could not install the Debian packages the check needs"
command -v diffoscope >/dev/null || fail "diffoscope is missing (Debian: diffoscope-minimal)"
locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' || fail "the ru_RU.UTF-8 locale is missing (scripts/setup-debian.sh test makes it)"
git -C "$root" rev-parse --verify -q HEAD >/dev/null || fail "$root is not a git checkout"

work=${BRAMBULYA_REPRODUCE_DIR:-$(mktemp -d /tmp/brambulya-reproduce.XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
started=$SECONDS

# A build of the release in DIR, logged to LOG, under the umask, time zone and locale given, with
# SOURCE_DATE_EPOCH left to the build (the last commit's time); the rest of the arguments are
# variables to set.
# With release_options set, scripts/release.sh gets them.
release_options=()
release_in() {
    local dir=$1 log=$2 mask=$3 zone=$4 locale=$5
    shift 5
    echo "Building the release in $dir (umask $mask, TZ=$zone, LC_ALL=$locale; log: $log)" >&2
    (cd "$dir" && umask "$mask" &&
        env -u SOURCE_DATE_EPOCH TZ="$zone" LANG="$locale" LC_ALL="$locale" LANGUAGE= "$@" \
            scripts/release.sh "${release_options[@]}" >"$log" 2>&1) ||
        { tail -30 "$log" >&2; fail "the release build in $dir failed (log: $log)"; }
}

# A clone of the commit checked out at DIR; with --as-it-stands, also the checkout's uncommitted
# changes and new files, so that it is the checkout as it stands.
clone_to() {
    local dir=$1
    mkdir -p "$(dirname "$dir")"
    git clone -q --shared --no-checkout "$root" "$dir"
    git -C "$dir" -c advice.detachedHead=false checkout -q --detach "$(git -C "$root" rev-parse HEAD)"
    if [ "${2:-}" = --as-it-stands ]; then
        if ! git -C "$root" diff --quiet HEAD; then
            git -C "$root" diff --binary HEAD | git -C "$dir" apply --index --whitespace=nowarn
        fi
        (cd "$root" && git ls-files -z --others --exclude-standard | tar --null -T - -cf -) | tar -C "$dir" -xf -
    fi
}

first_build=first/brambulya
second_build=b/second-build-folder/brambulya
first_vars=()
second_vars=()
# A CI log gets the start of each report (the full one: diffoscope on the two files kept).
report_limits=()
if [ "$mode" = ci ]; then
    # This checkout's own release; the copy reuses the cached Qt builds.
    first_dir=$root
    report_limits=(--text - --max-text-report-size 300000 --max-diff-block-lines 64 --max-page-diff-block-lines 64)
    # The Windows and web files are those scripts/test.sh has built and tested; the copy builds
    # all of them afresh in release trees of its own.
    release_options=(--tested-cross-builds)
    release_in "$first_dir" "$work/first.log" 022 UTC C.UTF-8
    release_options=()
    clone_to "$work/$second_build" --as-it-stands
else
    git -C "$root" diff --quiet HEAD ||
        echo "Note: the checkout has uncommitted changes; the clones have the last commit alone" >&2
    first_dir=$work/$first_build
    clone_to "$first_dir"
    clone_to "$work/$second_build"
    first_vars=(BRAMBULYA_QT_WINDOWS="$work/first/qt-windows" BRAMBULYA_QT_WASM="$work/first/qt-wasm")
    second_vars=(BRAMBULYA_QT_WINDOWS="$work/b/qt-for-windows-second" BRAMBULYA_QT_WASM="$work/b/qt-for-the-web-second")
    release_in "$first_dir" "$work/first.log" 022 UTC C.UTF-8 "${first_vars[@]}"
fi
release_in "$work/$second_build" "$work/second.log" 002 Asia/Kamchatka ru_RU.UTF-8 "${second_vars[@]}"

# The comparison: the same files, and each the same bytes.
first_release=$first_dir/build/release
second_release=$work/$second_build/build/release
echo "Comparing $first_release and $second_release" >&2
status=0
if ! diff <(cd "$first_release" && LC_ALL=C ls) <(cd "$second_release" && LC_ALL=C ls) >&2; then
    echo "The two releases do not hold the same files" >&2
    status=1
fi
while read -r _ name; do
    [ -f "$second_release/$name" ] || continue
    if cmp -s "$first_release/$name" "$second_release/$name"; then
        echo "identical: $name" >&2
    else
        echo "DIFFERENT: $name; diffoscope's report:" >&2
        diffoscope --no-progress "${report_limits[@]}" "$first_release/$name" "$second_release/$name" || true
        status=1
    fi
done <"$first_release/SHA256SUMS"
if [ $status -ne 0 ]; then
    echo "The release is not reproducible (the builds are kept in $work)" >&2
    exit 1
fi
echo "The two builds of the release are identical ($((SECONDS - started)) s):" >&2
cat "$first_release/SHA256SUMS"
rm -rf "$work"
