#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release files of the commit checked out, in build/release/, with their checksums:
#   brambulya_<version>_amd64.deb     the Debian package
#   brambulya-<version>-win64.zip     the Windows program, to unpack anywhere
#   brambulya-<version>-setup.exe     its installer
#   brambulya-<version>-web.zip       the web edition, a site to unpack on a web host
#   SHA256SUMS                        the files' SHA-256 sums, as `sha256sum -c SHA256SUMS` reads them
# Each comes from a build tree of its own, without the tests (build/release-deb/,
# build/release-windows/, build/release-web/), on the Qt builds that scripts/windows.sh and
# scripts/web.sh keep outside the clone. The files
# carry the time of the last commit and nothing of the clone's path, the umask, the locale or the
# time zone: two runs on the same commit, anywhere, give the same bytes (scripts/reproduce.sh
# shows it). BRAMBULYA_JOBS sets the parallel jobs (default: the cores, at most 8).
#
#   scripts/release.sh                      builds the release trees and packs the release
#   scripts/release.sh --tested-cross-builds  takes the Windows and web files from the trees that
#                                           scripts/test.sh has just built and tested
#                                           (build/windows/, build/web/) instead of building them
#                                           again without the tests: they are the same bytes
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "scripts/release.sh: $*" >&2
    exit 1
}

windows_tree=build/release-windows
web_tree=build/release-web
case "${1:-}" in
    '') ;;
    --tested-cross-builds) windows_tree=build/windows web_tree=build/web ;;
    *) fail "usage: scripts/release.sh [--tested-cross-builds]" ;;
esac

jobs=${BRAMBULYA_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
out=build/release

# What the package needs besides the build: dpkg-shlibdeps and file(1) for its dependencies.
scripts/setup-debian.sh test >&2 || fail "could not install the Debian packages the release needs"

# 1. The Debian package. CPack gives the package's members the modes the umask leaves (the files
# and folders in it have fixed ones), so it packs under the usual 022.
cmake --preset default -B build/release-deb -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release-deb --parallel "$jobs"
rm -rf build/release-deb/package
(cd build/release-deb && umask 022 && cpack -G DEB -B package >/dev/null) || fail "CPack could not make the Debian package"

# 2. The Windows zip and installer, on the cached Qt for Windows (built first when missing).
scripts/windows.sh qt
if [ "$windows_tree" = build/release-windows ]; then
    BRAMBULYA_QT_WINDOWS=$(scripts/windows.sh prefix) \
        cmake --preset windows -B build/release-windows -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
fi
[ -f "$windows_tree/CMakeCache.txt" ] || fail "$windows_tree is not a build tree (run scripts/windows.sh first)"
cmake --build "$windows_tree" --parallel "$jobs"

# 3. The web edition's zip, on the cached Qt for WebAssembly (built first when missing); emcc
# finds its node modules and its library cache as scripts/web.sh sets them.
scripts/web.sh qt
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
    export EM_CACHE="$HOME/.cache/brambulya/emscripten-cache"
fi
if [ "$web_tree" = build/release-web ]; then
    BRAMBULYA_QT_WASM=$(scripts/web.sh prefix) \
        cmake --preset web -B build/release-web -DBRAMBULYA_BUILD_TESTS=OFF >/dev/null
fi
[ -f "$web_tree/CMakeCache.txt" ] || fail "$web_tree is not a build tree (run scripts/web.sh first)"
cmake --build "$web_tree" --parallel "$jobs"

# 4. Together, with their sums; made beside the last release and put in its place when complete.
files=(build/release-deb/package/brambulya_*_amd64.deb "$windows_tree"/brambulya-*-win64.zip
       "$windows_tree"/brambulya-*-setup.exe "$web_tree"/brambulya-*-web.zip)
for file in "${files[@]}"; do
    [ -f "$file" ] || fail "$file was not made"
done
rm -rf "$out.part"
mkdir -p "$out.part"
cp "${files[@]}" "$out.part/"
(cd "$out.part" && LC_ALL=C sha256sum -- $(LC_ALL=C ls) >SHA256SUMS)
rm -rf "$out"
mv "$out.part" "$out"
echo "The release, in $out:" >&2
cat "$out/SHA256SUMS"
