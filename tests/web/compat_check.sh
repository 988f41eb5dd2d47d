#!/usr/bin/env bash
# The browser build's stand-ins for what its C++ library lacks (app/web/compat) against the desktop's
# library: the same table of floating-point conversions, built both ways, must print the same.
# compat_check.sh REPO; exit 77 when the browser build's compiler set-up (scripts/web) is not there.
set -euo pipefail
repo=$1
config="$repo/build/web-deps/emscripten.config"
if [ ! -f "$config" ] || ! command -v em++ >/dev/null; then
    echo "compat check: skipped: no browser compiler set-up (bash scripts/web makes it)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases="$repo/tests/web/charconv_cases.cpp"
g++ -std=c++20 -O1 "$cases" -o "$work/desktop"
EM_CONFIG="$config" NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O1 -isystem "$repo/app/web/compat" \
    -sENVIRONMENT=node -sSINGLE_FILE=1 "$cases" -o "$work/browser.js"
"$work/desktop" >"$work/desktop.txt"
node "$work/browser.js" >"$work/browser.txt"
if ! diff -u "$work/desktop.txt" "$work/browser.txt"; then
    echo "compat check: FAIL: the browser's conversions differ from the desktop's (above: - desktop, + browser)"
    exit 1
fi
echo "compat check: $(wc -l <"$work/desktop.txt") conversions agree"
