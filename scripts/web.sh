#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web edition on a Debian 12 machine: installs what is missing, builds Qt for
# WebAssembly once from Debian's own qt6-base source, builds the game (preset `web`, in
# build/web/) and packs the site, build/web/brambulya-<version>-web.zip, there.
#
#   scripts/web.sh                    everything
#   scripts/web.sh qt                 only make sure the wasm Qt is built
#   scripts/web.sh prefix             only print where the wasm Qt is (or will be)
#   scripts/web.sh serve [--port N]   everything, then serve build/web/site/ on 127.0.0.1
#                                     (port 8080 unless --port or BRAMBULYA_WEB_PORT says another)
#
# The wasm Qt is kept outside the clone, in
#   ${BRAMBULYA_QT_WASM:-$HOME/.cache/brambulya/qt-6.4.2-wasm-<recipe>}
# where <recipe> stamps how it is built (below). It is built in a temporary folder beside that
# path and moved into place only when complete; once there, later runs use it as it is, as long as
# it was built by the same recipe. BRAMBULYA_JOBS sets the parallel jobs (default: the
# cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() {
    echo "scripts/web.sh: $*" >&2
    exit 1
}

command=${1:-all}
port=${BRAMBULYA_WEB_PORT:-8080}
case "$command" in
    all|qt|prefix) [ $# -le 1 ] || fail "usage: scripts/web.sh [qt | prefix | serve [--port N]]" ;;
    serve)
        shift
        while [ $# -gt 0 ]; do
            case "$1" in
                --port) [ $# -ge 2 ] || fail "--port needs a number"; port=$2; shift 2 ;;
                --port=*) port=${1#--port=}; shift ;;
                *) fail "usage: scripts/web.sh serve [--port N]" ;;
            esac
        done
        [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || fail "not a port number: $port"
        ;;
    *) fail "usage: scripts/web.sh [qt | prefix | serve [--port N]]" ;;
esac

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
jobs=${BRAMBULYA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
qt_version=6.4.2

# How Qt is built: configure's options (only what the game and its tests use: Core, Gui, Widgets
# and Test, the wasm platform, the widgets of the windows and the boxes, PNG and XPM pictures; modal boxes run a nested event loop, which needs asyncify; Debian's
# +dfsg tarball has no SQLite; no built-in copy of the MIME database, which nothing in the game
# asks and which was a third of a megabyte of the compressed download; no style sheets, which the
# game never sets), our patches (scripts/patches/), and what keeps the build's time and
# place out of the game, which links Qt in: every time stamp (the resources' times) is the date of
# Debian's source package, SOURCE_DATE_EPOCH from its changelog; the compilers write the temporary
# build folder as "." in the file names the code keeps (__FILE__); and Qt is configured for the
# fixed prefix below, which a static QtCore records, then installed into the cache folder.
qt_build_prefix=/opt/qt-$qt_version-wasm
qt_options=(-platform wasm-emscripten -prefix "$qt_build_prefix"
    -release -static -no-warnings-are-errors -nomake tests -nomake examples
    -device-option QT_EMSCRIPTEN_ASYNCIFY=1
    -no-sql-sqlite -no-icu -no-libjpeg
    -no-feature-network -no-feature-sql -no-feature-concurrent -no-feature-xml
    -no-feature-printsupport -no-feature-dbus
    -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-filesystemwatcher
    -no-feature-mimetype-database -no-feature-style-stylesheet
    -no-feature-pdf -no-feature-movie -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-syntaxhighlighter
    -no-feature-imageformat_bmp -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber
    -no-feature-splashscreen -no-feature-keysequenceedit -no-feature-fontcombobox
    -no-feature-filedialog -no-feature-colordialog -no-feature-fontdialog -no-feature-wizard
    -no-feature-errormessage -no-feature-progressdialog -no-feature-undoview
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
    -qt-host-path /usr
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
qt_flags='-ffile-prefix-map=$work=.'
qt_time='dpkg-parsechangelog -STimestamp'
# The recipe's stamp ends the cache folder's name: a changed recipe builds Qt again instead of
# using one built the old way.
qt_recipe=$({ printf '%s\n' "${qt_options[@]}" "$qt_flags" "$qt_time"; cat "$root"/scripts/patches/*.patch; } |
    sha256sum | cut -c1-8)
qt_prefix=$(realpath -m "${BRAMBULYA_QT_WASM:-$HOME/.cache/brambulya/qt-$qt_version-wasm-$qt_recipe}")
export BRAMBULYA_QT_WASM="$qt_prefix"
if [ "$command" = prefix ]; then
    echo "$qt_prefix"
    exit 0
fi

# 1. Debian's packages: emscripten (on Debian's clang and node), the host Qt (its moc, rcc and uic
# serve the wasm build too), the stand-in fonts, zip.
scripts/setup-debian.sh web >&2 || fail "could not install the Debian packages the web build needs"
for tool in emcc em++ node zip dpkg-source; do
    command -v "$tool" >/dev/null || fail "$tool is missing after installing the packages"
done
# emcc runs on node and loads its modules (acorn, ...) from Debian's node folder, which a node
# that is not Debian's own does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emscripten brings its system libraries prebuilt in a cache it takes a lock in; where
# that folder is not writable, a copy of it serves.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
    export EM_CACHE="$HOME/.cache/brambulya/emscripten-cache"
    if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
        rm -rf "$EM_CACHE.new"
        cp -r /usr/share/emscripten/cache "$EM_CACHE.new" && rm -rf "$EM_CACHE" && mv "$EM_CACHE.new" "$EM_CACHE" ||
            fail "could not copy emscripten's library cache to $EM_CACHE"
    fi
fi

host_qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null) ||
    fail "Debian's Qt 6 host tools (qt6-base-dev-tools) are not installed"
case "$host_qt_version" in
    $qt_version+*) ;;
    *) fail "Debian's Qt is $host_qt_version, the web build needs $qt_version" ;;
esac

# Fetching Debian's qt6-base source and checking its patches, shared with scripts/windows.sh.
qt_source_user=scripts/web.sh
. scripts/debian-qt-source.sh

# Our own changes to Qt's source, applied after Debian's: each must apply whole, and is then
# checked to be in.
own_patches=(scripts/patches/qtbase-wasm-dispatcher-wait.patch scripts/patches/qtbase-wasm-no-fonts.patch
    scripts/patches/qtbase-wasm-loader-exit.patch scripts/patches/qtbase-wasm-loader-errors.patch
    scripts/patches/qtbase-wasm-title-bar-move.patch scripts/patches/qtbase-wasm-shortcut-keys.patch
    scripts/patches/qtbase-wasm-clipboard-permissions.patch scripts/patches/qtbase-wasm-event-callback-target.patch)
apply_own_patches() {
    local src=$1 patch
    for patch in "${own_patches[@]}"; do
        patch -d "$src" -p1 --forward --batch --quiet <"$root/$patch" >/dev/null ||
            fail "$patch does not apply to Debian's qt6-base source"
        patch -d "$src" -p1 --reverse --dry-run --batch --quiet <"$root/$patch" >/dev/null ||
            fail "$patch is not in the qt6-base source after applying it"
        echo "Applied: $patch" >&2
    done
}

# Builds Qt in the work folder $1 and installs it there (qt_staged), for scripts/qt-cache.sh to
# move into place.
build_qt() {
    local work=$1 started=$SECONDS
    local source_version=$host_qt_version
    fetch_qt_source "$work" "$source_version"
    local src=$qt_source_dir
    check_patches "$src" 'corelib|gui|widgets|testlib|plugins/platforms/wasm|3rdparty/(harfbuzz|freetype|libpng|zlib|pcre|double-conversion)'
    apply_own_patches "$src"

    # Qt's configure finds emscripten through an SDK folder: EMSDK/.emscripten names the root
    # under EMSDK where emcc is. Debian's emcc is on the PATH, so a folder of links serves.
    mkdir -p "$work/emsdk/bin"
    echo "EMSCRIPTEN_ROOT = '/bin'" >"$work/emsdk/.emscripten"
    ln -s "$(command -v emcc)" "$work/emsdk/bin/emcc"
    ln -s "$(command -v em++)" "$work/emsdk/bin/em++"

    echo "Configuring Qt $qt_version for WebAssembly (log: $work/configure.log)" >&2
    mkdir "$work/build"
    local options=("${qt_options[@]}")
    local flags=${qt_flags//'$work'/$work}
    local SOURCE_DATE_EPOCH
    SOURCE_DATE_EPOCH=$(cd "$src" && $qt_time) || fail "cannot read the date of Debian's qt6-base changelog"
    export SOURCE_DATE_EPOCH
    (cd "$work/build" && EMSDK="$work/emsdk" CFLAGS="$flags" CXXFLAGS="$flags" "$src/configure" "${options[@]}") >"$work/configure.log" 2>&1 ||
        { grep -m 10 -A 5 'ERROR\|Error' "$work/configure.log" >&2 || tail -20 "$work/configure.log" >&2; fail "configuring Qt for WebAssembly failed"; }
    echo "Configured in $((SECONDS - started)) s; building Qt with $jobs jobs (log: $work/build.log)" >&2
    EMSDK="$work/emsdk" cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
        { grep -m 10 -B 2 -A 8 'error' "$work/build.log" >&2 || tail -30 "$work/build.log" >&2; fail "building Qt for WebAssembly failed"; }
    DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1 ||
        { tail -20 "$work/install.log" >&2; fail "installing Qt for WebAssembly failed"; }
    local staged="$work/stage$qt_build_prefix"
    [ -f "$staged/lib/libQt6Widgets.a" ] && [ -f "$staged/lib/libQt6Test.a" ] &&
        [ -n "$(find "$staged/plugins" -name 'libqwasm.a' -print -quit)" ] &&
        [ -n "$(find "$staged" -name qtloader.js -print -quit)" ] ||
        fail "the wasm Qt build is incomplete"
    # What the LGPL asks of a static link goes with every build of the game: the licence texts,
    # the exact source (Debian's package and our patches on it) and how it was configured.
    mkdir -p "$staged/share/licenses/qtbase/patches"
    cp -r "$src/LICENSES/." "$staged/share/licenses/qtbase/"
    cp "$src/debian/copyright" "$staged/share/licenses/qtbase/debian-copyright"
    for patch in "${own_patches[@]}"; do cp "$root/$patch" "$staged/share/licenses/qtbase/patches/"; done
    {
        echo "Debian source package qt6-base $source_version (apt-get source qt6-base=$source_version),"
        echo "with Debian's patches and the patches in patches/ applied, configured with:"
        echo "  configure ${options[*]}"
        echo "  with CFLAGS and CXXFLAGS $qt_flags (\$work: the build folder), SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
        echo "Debian patches applied:"
        grep -v '^#' "$src/debian/patches/series" | sed '/^$/d; s/^/  /'
        echo "Own patches applied:"
        for patch in "${own_patches[@]}"; do echo "  patches/${patch##*/}"; done
    } >"$staged/BUILT-FROM.txt"
    qt_staged=$staged
}

# 2. Qt for WebAssembly, once (scripts/qt-cache.sh: the lock, the build beside the cache folder and
# the move into place). Its lock is its own, so that it does not wait for a Windows Qt being built
# beside it. A Qt in a folder named by BRAMBULYA_QT_WASM but built by another recipe is built again.
qt_complete() {
    [ -f "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] && [ -f "$qt_prefix/BUILT-FROM.txt" ]
}
. scripts/qt-cache.sh
qt_cache_ensure qt-wasm-build "for WebAssembly" qt_complete build_qt
echo "Using the wasm Qt in $qt_prefix" >&2
[ "$command" = qt ] && exit 0

# 3. The game, built for the browser, its site folder and the zip.
cmake --preset web >/dev/null || fail "configuring the preset web failed"
cmake --build --preset web --parallel "$jobs" || fail "building the web edition failed"
zip_file=$(ls build/web/brambulya-*-web.zip 2>/dev/null | head -1)
[ -n "$zip_file" ] || fail "the build made no zip"
echo "The web edition: build/web/site/ and $zip_file" >&2
[ "$command" = serve ] || exit 0

# 4. The unpacked site, served on this machine alone.
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)" >&2
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
