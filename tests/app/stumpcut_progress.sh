#!/usr/bin/env bash
# Progress carried from one play to the next: two autoplay runs on one data folder. The first scores one
# point a released piece and gains the level's 50 XP; the second reaches the first level-up and
# completes the second level; the stored values say the same as the printed line. The null platform
# plays the same frames as a headless window without drawing them.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

first=$("$exe" --platform null --autoplay --data-dir "$work/data" 2>/dev/null | tail -n 1) || fail "first run failed: $first"
second=$("$exe" --platform null --autoplay --data-dir "$work/data" 2>/dev/null | tail -n 1) || fail "second run failed: $second"
python3 - "$first" "$second" "$work/data/prefs.json" <<'EOF_PY' || fail "progress does not carry over: $first / $second"
import base64, gzip, json, sys
first, second = json.loads(sys.argv[1]), json.loads(sys.argv[2])
for line in (first, second):
    for member in ("slices", "slicesCut", "piecesReleased", "revealFrame", "frames"):
        assert member in line, (member, line)
assert first["piecesReleased"] > 0, first
assert first["score"] == first["piecesReleased"], first
assert (first["xp"], first["xpLevel"], first["levelsCompleted"]) == (50, 0, 1), first
assert (second["xp"], second["xpLevel"], second["levelsCompleted"]) == (100, 1, 2), second
assert second["bestScore"] >= first["score"], (first, second)
entries = json.load(open(sys.argv[3]))["entries"]
bucket = json.loads(entries["BUCKET_GAMEPLAYSUBMODULE"]["s"])
stored = json.loads(gzip.decompress(base64.b64decode(bucket["data"]))) if bucket.get("compressed") else bucket
expected = {"current_xp": second["xp"], "current_level": second["xpLevel"],
            "progress_manager_level": second["levelsCompleted"], "best_scoreDetaulf": second["bestScore"]}
for key, value in expected.items():
    assert stored.get(key) == value, (key, stored)
EOF_PY
echo "ok: $first / $second"
