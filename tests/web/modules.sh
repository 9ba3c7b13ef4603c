#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the folder that holds the play's node packages (puppeteer-core, as package-lock.json pins
# it), installing them first when they are not there: with `npm ci`, never downloading a browser,
# into a cache outside the clone named after the lock file's hash
# (${BRAMBULYA_NODE_CACHE:-~/.cache/brambulya/node}/<hash>), made beside it and moved into place
# when complete, one install at a time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${BRAMBULYA_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brambulya/node}
hash=$(sha256sum "$here/package-lock.json" | cut -c1-16)
folder="$cache/$hash"
if [ ! -d "$folder/node_modules/puppeteer-core" ]; then
    command -v npm >/dev/null || { echo "npm is missing (scripts/setup-debian.sh web installs it)" >&2; exit 1; }
    mkdir -p "$cache"
    exec 9>"$cache/.lock"
    flock 9
    if [ ! -d "$folder/node_modules/puppeteer-core" ]; then
        work=$(mktemp -d "$cache/.install.XXXXXX")
        trap 'rm -rf "$work"' EXIT
        cp "$here/package.json" "$here/package-lock.json" "$work/"
        if ! (cd "$work" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund \
                --loglevel=error >"$work/npm.log" 2>&1); then
            echo "npm ci failed for tests/web/package-lock.json:" >&2
            tail -n 20 "$work/npm.log" >&2
            exit 1
        fi
        rm -f "$work/npm.log"
        rm -rf "$folder"
        mv "$work" "$folder"
        trap - EXIT
    fi
fi
echo "$folder"
