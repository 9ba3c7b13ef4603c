#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages the game needs and that are missing. Safe to run again: when
# everything is in place it only checks and returns.
#   scripts/setup-debian.sh build   what building and playing need
#   scripts/setup-debian.sh test    that, and what the tests need (Xvfb, window manager, ...)
#   scripts/setup-debian.sh windows what building Qt and the game for Windows, packing and testing
#                                   the Windows release need (scripts/windows.sh)
#   scripts/setup-debian.sh web     what building Qt and the game for the browser, packing the site
#                                   and testing it in Chromium, Firefox and WebKitGTK need
#                                   (scripts/web.sh)
# For test and windows it also generates the ru_RU.UTF-8 locale when the machine lacks it: the
# Windows release is packed under it in a test, as a Russian-speaking player builds it.
set -euo pipefail

build_packages=(
    cmake ninja-build g++                      # toolchain
    qt6-base-dev qt6-base-dev-tools libgl-dev  # Qt 6 Widgets
    qt6-translations-l10n                      # Qt's own Russian texts
    libxcb1-dev                                # window-manager requests Qt has no flag for
    fonts-liberation fonts-dejavu-core         # the window fonts, with Cyrillic
)
test_packages=(
    xvfb xauth openbox xdotool x11-utils       # real windows under a window manager
    weston xwayland qt6-wayland                # a Wayland session with XWayland
    imagemagick                                # screenshots
    locales                                    # the Russian locale some tests run under
    python3 python3-pyatspi at-spi2-core dbus dbus-x11  # reading the windows over AT-SPI
    desktop-file-utils appstream               # validating the desktop entry and metainfo
    dpkg-dev file                              # building the Debian package (dpkg-shlibdeps)
    lintian man-db                             # checking the package and its manual page
    binutils-mingw-w64-x86-64                  # compiling the Windows resources (windres)
    clang-14 libclang-rt-14-dev                # the fuzz targets (libFuzzer)
    diffoscope-minimal                         # what differs between two builds of the release
)
windows_packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64  # cross toolchain
    dpkg-dev xz-utils perl                     # unpacking Debian's Qt source and building it
    wine wine64 fonts-wine                     # running the Windows programs in the tests
    nsis zip                                   # the installer and the zip
    xvfb xauth openbox xdotool x11-utils dbus python3  # the program played on a display under Wine
    imagemagick                                # the screenshots of the play
    locales                                    # packing under a Russian locale, in a test
)
web_packages=(
    emscripten                                 # the compiler, on Debian's clang, lld and binaryen
    dpkg-dev xz-utils perl patch               # unpacking Debian's Qt source, patching and building it
    zip python3                                # the zip, and serving the site on this machine
    brotli                                     # the download's compressed size
    python3-fonttools                          # the embedded faces cut to the characters shown
    chromium firefox-esr                       # the browsers the page is played in
    webkit2gtk-driver                          # WebKit (Safari's engine): WebKitGTK's driver and MiniBrowser
    xvfb xauth                                 # a display for Firefox (no WebGL headless) and WebKitGTK
    x11-xkb-utils xdotool                      # keys typed there with another keyboard layout
)

russian_locale=false
case "${1:-build}" in
    build) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}"); russian_locale=true ;;
    windows) wanted=("${build_packages[@]}" "${windows_packages[@]}"); russian_locale=true ;;
    web)
        wanted=("${build_packages[@]}" "${web_packages[@]}")
        # emcc and the tests run on node, and the browser tests' packages come through npm. A
        # node already on the machine (a newer one from another source) is kept; else Debian's.
        command -v node >/dev/null || wanted+=(nodejs)
        command -v npm >/dev/null || wanted+=(npm)
        ;;
    *) echo "usage: $0 [build|test|windows|web]" >&2; exit 2 ;;
esac
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# ru_RU.UTF-8, through /etc/locale.gen so that a later locale-gen keeps it; nothing is done when
# the machine has it already (`locale -a` names it ru_RU.utf8).
generate_russian_locale() {
    locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' && return 0
    echo "Generating the ru_RU.UTF-8 locale"
    if grep -Eq '^[# ]*ru_RU\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        "${as_root[@]}" sed -i -E 's/^[# ]*(ru_RU\.UTF-8 UTF-8)/\1/' /etc/locale.gen
    else
        echo 'ru_RU.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${as_root[@]}" locale-gen >/dev/null
    locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' || { echo "could not generate ru_RU.UTF-8" >&2; exit 1; }
}

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
if [ "$russian_locale" = true ]; then
    generate_russian_locale
fi
