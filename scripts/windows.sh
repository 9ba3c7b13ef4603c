#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows release on a Debian 12 machine: installs what is missing, builds Qt for
# x86_64-w64-mingw32 once from Debian's own qt6-base source, cross-builds the game (preset
# `windows`, in build/windows/) and packs the zip and the installer there.
#
#   scripts/windows.sh            everything
#   scripts/windows.sh qt         only make sure the Windows Qt is built
#   scripts/windows.sh prefix     only print where the Windows Qt is (or will be)
#
# The Windows Qt is kept outside the clone, in
#   ${BRAMBULYA_QT_WINDOWS:-$HOME/.cache/brambulya/qt-6.4.2-x86_64-w64-mingw32-<recipe>}
# where <recipe> stamps how it is built (below). It is built in a temporary folder beside that path
# and moved into place only when complete; once there, later runs use it as it is, as long as it
# was built by the same recipe. BRAMBULYA_JOBS sets the parallel jobs (default: the cores, at most
# 8).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() {
    echo "scripts/windows.sh: $*" >&2
    exit 1
}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
jobs=${BRAMBULYA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
qt_version=6.4.2
triplet=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

# How Qt is built: configure's options but the prefix (only what the game and its tests use;
# Debian's tarball has no wintab, so tablet events are off; DirectWrite 3 goes with Direct2D,
# which stays on), and what keeps the build's time and place out of the DLLs, so that two builds
# in folders of any name give the same bytes: every time stamp (the DLLs' headers, the resources'
# times) is the date of Debian's source package, SOURCE_DATE_EPOCH from its changelog, and the
# compilers write the temporary build folder as "." in the file names the code keeps (__FILE__).
qt_options=(-release -shared -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-libjpeg
    -no-feature-tabletevent -no-feature-network -no-feature-sql -no-feature-concurrent
    -no-feature-xml -no-feature-printsupport
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
    -qt-host-path /usr
    -- -G Ninja -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
qt_flags='-ffile-prefix-map=$work=.'
qt_time='dpkg-parsechangelog -STimestamp'
# The recipe's stamp, of the above and of the toolchain file, ends the cache folder's name: a
# changed recipe builds Qt again instead of using one built the old way.
qt_recipe=$({ printf '%s\n' "${qt_options[@]}" "$qt_flags" "$qt_time"; grep -v '^ *#' "$toolchain"; } |
    sha256sum | cut -c1-8)
qt_prefix=$(realpath -m "${BRAMBULYA_QT_WINDOWS:-$HOME/.cache/brambulya/qt-$qt_version-$triplet-$qt_recipe}")
export BRAMBULYA_QT_WINDOWS="$qt_prefix"
if [ "${1:-}" = prefix ]; then
    echo "$qt_prefix"
    exit 0
fi

# 1. Debian's packages: the cross toolchain, the host Qt (its moc, rcc and uic serve the Windows
# build too), Wine, NSIS and zip.
scripts/setup-debian.sh windows >&2 || fail "could not install the Debian packages the Windows build needs"
for tool in $triplet-gcc-posix $triplet-g++-posix $triplet-windres $triplet-objdump $triplet-strip \
            makensis wine zip dpkg-source; do
    command -v "$tool" >/dev/null || fail "$tool is missing after installing the packages"
done

# The host Qt's version is the one the Windows Qt is built from: moc and rcc must match it.
# The source package's version, which a binary-only rebuild (+bN) leaves as it was.
host_qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null) ||
    fail "Debian's Qt 6 host tools (qt6-base-dev-tools) are not installed"
case "$host_qt_version" in
    $qt_version+*) ;;
    *) fail "Debian's Qt is $host_qt_version, the Windows build needs $qt_version" ;;
esac

# Fetching Debian's qt6-base source and checking its patches, shared with scripts/web.sh.
qt_source_user=scripts/windows.sh
. scripts/debian-qt-source.sh

# Builds Qt in the work folder $1 and installs it there (qt_staged), for scripts/qt-cache.sh to
# move into place.
build_qt() {
    local work=$1
    local source_version=$host_qt_version
    fetch_qt_source "$work" "$source_version"
    local src=$qt_source_dir
    check_patches "$src" 'corelib|gui|widgets|testlib|plugins/(platforms|styles)/(windows|offscreen|windowsvista)|3rdparty/(harfbuzz|freetype|libpng|zlib|pcre|double-conversion)'

    echo "Configuring Qt $qt_version for $triplet (log: $work/configure.log)" >&2
    mkdir "$work/build"
    local options=(-prefix "$qt_prefix" "${qt_options[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain")
    local flags=${qt_flags//'$work'/$work}
    local SOURCE_DATE_EPOCH
    SOURCE_DATE_EPOCH=$(cd "$src" && $qt_time) || fail "cannot read the date of Debian's qt6-base changelog"
    export SOURCE_DATE_EPOCH
    (cd "$work/build" && CFLAGS="$flags" CXXFLAGS="$flags" "$src/configure" "${options[@]}") >"$work/configure.log" 2>&1 ||
        { tail -20 "$work/configure.log" >&2; fail "configuring Qt for Windows failed"; }
    echo "Building Qt with $jobs jobs (log: $work/build.log)" >&2
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
        { grep -m 10 -B 2 -A 8 'error' "$work/build.log" >&2 || tail -30 "$work/build.log" >&2; fail "building Qt for Windows failed"; }
    DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1 ||
        { tail -20 "$work/install.log" >&2; fail "installing Qt for Windows failed"; }
    local staged="$work/stage$qt_prefix"
    [ -f "$staged/bin/Qt6Widgets.dll" ] && [ -f "$staged/plugins/platforms/qwindows.dll" ] ||
        fail "the Windows Qt build is incomplete"
    # The licence texts, shipped with the DLLs, and a note of the source it was built from.
    mkdir -p "$staged/share/licenses"
    cp -r "$src/LICENSES" "$staged/share/licenses/qtbase"
    cp "$src/debian/copyright" "$staged/share/licenses/qtbase/debian-copyright"
    {
        echo "Debian source package qt6-base $source_version, configured for $triplet with:"
        echo "  configure ${options[*]}"
        echo "  with CFLAGS and CXXFLAGS $qt_flags (\$work: the build folder), SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
        echo "Debian patches applied:"
        grep -v '^#' "$src/debian/patches/series" | sed '/^$/d; s/^/  /'
    } >"$staged/BUILT-FROM.txt"
    qt_staged=$staged
}

# 2. Qt for Windows, once (scripts/qt-cache.sh: the lock, the build beside the cache folder and the
# move into place). A Qt in a folder named by BRAMBULYA_QT_WINDOWS but built by another recipe is
# built again.
qt_complete() {
    [ -f "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] && [ -f "$qt_prefix/bin/Qt6Widgets.dll" ]
}
. scripts/qt-cache.sh
qt_cache_ensure qt-build "for Windows" qt_complete build_qt
echo "Using the Windows Qt in $qt_prefix" >&2
[ "${1:-}" = qt ] && exit 0

# 3. The game, cross-built, and its zip and installer.
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$jobs"
echo "The Windows release:" >&2
ls -l build/windows/brambulya-*-win64.zip build/windows/brambulya-*-setup.exe >&2
