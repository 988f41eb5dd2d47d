#!/usr/bin/env bash
# The executable as a user meets it: a headless run pushes the start screen, stores its session and
# exits 0; a start-up that fails exits 1; a broken asset file stops it with a line naming the file and
# a non-zero exit.
set -u
exe="$1"
assets="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --frames 60 --data-dir "$work/data" 2>&1) || fail "headless run exited $?: $out"
grep -q "Screens: pushed StartScreen" <<<"$out" || fail "no start screen in: $out"
# That run came to the front and left it: its session and its time in front are stored.
python3 - "$work/data/prefs.json" <<'EOF_PY' || fail "the run's session is not in the stored statistics"
import base64, gzip, json, sys
entries = json.load(open(sys.argv[1]))["entries"]
bucket = json.loads(entries["BUCKET_USE_STATS"]["s"])
stats = json.loads(gzip.decompress(base64.b64decode(bucket["data"])))
assert stats["stats_session_count"] == 1, stats
assert int(stats["accumulative_session_time"]) >= 0, stats
EOF_PY

# A start-up that cannot finish (a debugger channel the table lacks) ends in one line and exit 1.
cp -r "$assets" "$work/startup-assets"
echo '{"type": "DebuggerSettingsScriptable", "m_debuggerSettings": [{"m_debugSystem": 500, "m_isEnabled": true}]}' \
    >"$work/startup-assets/Resources/DebuggerSettings/DebuggerSettings.asset.json"
out=$("$exe" --headless --frames 10 --data-dir "$work/startup-data" --asset-dir "$work/startup-assets" 2>&1)
code=$?
[ "$code" -eq 1 ] || fail "a failed start-up exited $code: $out"
[ "$(grep -c '^stumpcut: start-up failed: .*500.*; stopping$' <<<"$out")" -eq 1 ] ||
    fail "no one line naming the failed start-up: $out"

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
