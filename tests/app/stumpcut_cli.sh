#!/usr/bin/env bash
# The executable as a user meets it: a headless run pushes the start screen and exits 0; a broken
# asset file stops it with a line naming the file and a non-zero exit.
set -u
exe="$1"
assets="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --frames 60 --data-dir "$work/data" 2>&1) || fail "headless run exited $?: $out"
grep -q "Screens: pushed StartScreen" <<<"$out" || fail "no start screen in: $out"

cp -r "$assets" "$work/assets"
echo '{"name": "StartScreen", "components": [{"type": "StartScreen",}]}' \
    >"$work/assets/Resources/Prefabs/Screens/StartScreen.prefab.json"
out=$("$exe" --headless --frames 10 --data-dir "$work/data" --asset-dir "$work/assets" 2>&1)
code=$?
[ "$code" -ne 0 ] || fail "a broken template still exited 0"
grep -q "StartScreen.prefab.json" <<<"$out" || fail "the error names no file: $out"

rm "$work/assets/Scenes/scenes.json"
out=$("$exe" --headless --frames 10 --data-dir "$work/data" --asset-dir "$work/assets" 2>&1)
[ $? -ne 0 ] || fail "a missing scene list still exited 0"
grep -q "scenes.json" <<<"$out" || fail "the error names no file: $out"

out=$("$exe" --no-such-flag 2>&1)
[ $? -eq 2 ] || fail "an unknown flag did not exit 2"
echo "stumpcut command line: all checks passed"
