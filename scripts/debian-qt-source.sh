# SPDX-License-Identifier: MIT
# Sourced by the scripts that build Qt from Debian's own qt6-base source (scripts/windows.sh,
# scripts/web.sh): fetching the source package, with a deb-src entry added when the machine has
# none, and checking that Debian's patches are applied. The caller defines fail() (prints one line
# and exits) and the array as_root (empty, or sudo), and sets qt_source_user to its own name for
# the deb-src file's comment.

# A deb-src entry for each Debian archive the machine already takes its packages from, written
# to a file of its own. One-line entries (sources.list) become one-line entries, deb822 stanzas
# (*.sources) deb822 stanzas; entries that are not Debian's archive are left out.
add_deb_src() {
    local lists=() sources=()
    [ -f /etc/apt/sources.list ] && lists+=(/etc/apt/sources.list)
    for file in /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] && [ "${file##*/}" != brambulya-deb-src.list ] && lists+=("$file")
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && [ "${file##*/}" != brambulya-deb-src.sources ] && sources+=("$file")
    done
    local one_line="" deb822=""
    if [ ${#lists[@]} -gt 0 ]; then
        one_line=$(awk '$1 == "deb" && $0 ~ /\/debian(-security)?\/?[ \]]/ { $1 = "deb-src"; print }' "${lists[@]}")
    fi
    if [ ${#sources[@]} -gt 0 ]; then
        # deb822: paragraphs apart by blank lines; only the Types field changes, the rest (an
        # inline key included) is kept as it stands.
        deb822=$(awk '
            function flush() {
                if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris ~ /\/debian(-security)?\/?([ \t]|$)/ && !disabled) {
                    if (out != "") out = out "\n"
                    out = out "Types: deb-src\n" body
                }
                types = ""; uris = ""; body = ""; disabled = 0
            }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            {
                if ($0 ~ /^[Tt]ypes:/) { types = substr($0, 7); next }
                if ($0 ~ /^URIs:/) uris = substr($0, 6) " "
                if ($0 ~ /^[Ee]nabled:[ \t]*no/) disabled = 1
                body = body $0 "\n"
            }
            END { flush(); printf "%s", out }' "${sources[@]}")
    fi
    [ -n "$one_line$deb822" ] || fail "no Debian archive found in the machine's APT sources to add a deb-src entry for"
    echo "Adding deb-src entries for the machine's Debian archive" >&2
    if [ -n "$one_line" ]; then
        printf '# Source packages of the Debian archive the machine uses, for %s (apt-get source qt6-base).\n%s\n' \
            "$qt_source_user" "$one_line" | "${as_root[@]}" tee /etc/apt/sources.list.d/brambulya-deb-src.list >/dev/null
    fi
    if [ -n "$deb822" ]; then
        printf '# Source packages of the Debian archive the machine uses, for %s (apt-get source qt6-base).\n%s\n' \
            "$qt_source_user" "$deb822" | "${as_root[@]}" tee /etc/apt/sources.list.d/brambulya-deb-src.sources >/dev/null
    fi
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >&2 ||
        fail "apt-get update failed after adding the deb-src entries"
}

# Fetches and unpacks qt6-base at the given source version into the folder $1, adding the deb-src
# entries first when apt cannot find the source package; sets qt_source_dir to the unpacked tree.
fetch_qt_source() {
    local work=$1 source_version=$2
    if ! (cd "$work" && apt-get source --print-uris -qq "qt6-base=$source_version" >/dev/null 2>&1); then
        add_deb_src
    fi
    echo "Fetching Debian's qt6-base $source_version source" >&2
    (cd "$work" && apt-get source -q "qt6-base=$source_version" >"$work/source.log" 2>&1) ||
        { tail -5 "$work/source.log" >&2; fail "apt-get source qt6-base=$source_version failed (no deb-src for it in the machine's archive?)"; }
    qt_source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-*" -print -quit)
    [ -n "$qt_source_dir" ] && [ -f "$qt_source_dir/configure" ] || fail "apt-get source did not unpack qt6-base"
}

# The patches of Debian's source package that touch the parts of Qt built here (the files whose
# paths under src/ match the extended regular expression $2) must be in the unpacked tree $1:
# dpkg-source applies the whole series and records each patch it applied in .pc/applied-patches.
check_patches() {
    local src=$1 parts=$2 patch applied=0
    [ -f "$src/debian/patches/series" ] || fail "Debian's qt6-base source has no patch series"
    [ -f "$src/.pc/applied-patches" ] || fail "dpkg-source applied none of Debian's patches to qt6-base"
    while read -r patch _; do
        case "$patch" in ''|'#'*) continue ;; esac
        grep -Eq "^\+\+\+ [^/]*/src/($parts)" "$src/debian/patches/$patch" || continue
        grep -Fxq "$patch" "$src/.pc/applied-patches" ||
            fail "Debian's patch $patch is not applied in the unpacked qt6-base source"
        echo "Applied: $patch" >&2
        applied=$((applied + 1))
    done <"$src/debian/patches/series"
    echo "$applied of Debian's patches touch the modules built here, all applied" >&2
}
