#!/usr/bin/env bash
# Twelve levels in a row, twice on fresh data folders: each run prints a line a level with "level" k on
# line k and "stage", the scenes loaded for that level's stage in load order; both runs load the same
# stages, the three hand-made first levels differ, and when each line is printed the scenes loaded are
# the boot scene, the game scene and that stage's scenes only (an earlier stage left behind would show
# its scenes a second time). The first argument is the executable; the rest go to it (the platform).
set -u
exe="$1"
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$exe" "$@" --autoplay --levels 12 --data-dir "$work/one" >"$work/one.txt" 2>"$work/one.err" ||
    fail "first run exited $?: $(tail -n 3 "$work/one.err")"
"$exe" "$@" --autoplay --levels 12 --data-dir "$work/two" >"$work/two.txt" 2>"$work/two.err" ||
    fail "second run exited $?: $(tail -n 3 "$work/two.err")"
python3 - "$work/one.txt" "$work/two.txt" <<'EOF_PY' || fail "the levels do not hold"
import json, sys
runs = [[json.loads(l) for l in open(p) if l.startswith("{")] for p in sys.argv[1:]]
for lines in runs:
    assert len(lines) == 12, len(lines)
    for k, line in enumerate(lines):
        for member in ("slices", "slicesCut", "piecesReleased", "revealFrame", "frames", "coins",
                       "offlineEarningsPaid", "score", "bestScore", "xp", "xpLevel", "levelsCompleted",
                       "skinsOwned", "skinEquipped"):
            assert member in line, (member, line)
        assert line["level"] == k, (k, line)
        assert line["levelsCompleted"] == k + 1, (k, line)
        assert line["slicesCut"] == line["slices"] >= 3, (k, line)
        stage = line["stage"]
        assert len(stage) == 3 and stage[0] == "Clearing" and stage[2] == "Forest", (k, stage)
        assert stage[1].startswith("Stump"), (k, stage)
        assert sorted(line["scenesLoaded"]) == sorted(["Boot", "Game"] + stage), (k, line["scenesLoaded"])
first = [line["stage"] for line in runs[0]]
assert first == [line["stage"] for line in runs[1]], "two runs load different stages"
assert len({s[1] for s in first[:3]}) == 3, first[:3]
print("stumps:", " ".join(s[1] for s in first))
EOF_PY
echo "ok"
