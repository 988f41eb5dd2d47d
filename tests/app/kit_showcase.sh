#!/usr/bin/env bash
# The kit's showcase as a user runs it: the autoplay exits 0 with its JSON line, the ghost it names is
# in the data folder, reads back with Python's struct as the frames the run recorded, and a second run
# on the same data folder saves under a new number.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {
    "$exe" --platform null --scene Kit --autoplay --data-dir "$work/data" 2>"$work/stderr" | tail -1
}

first=$(run) || fail "the autoplay exited non-zero: $(cat "$work/stderr")"
second=$(run) || fail "the second autoplay exited non-zero: $(cat "$work/stderr")"

python3 - "$work/data" "$first" "$second" <<'PY' || exit 1
import json, math, os, struct, sys

data, lines = sys.argv[1], sys.argv[2:]
runs = [json.loads(line) for line in lines]
for run in runs:
    assert set(run) == {"agents", "ghostFrames", "ghostFile", "maxAgentSpeed", "rankedPlayers",
                        "indicatorsShown"}, run
    assert run["agents"] >= 30, run
    assert run["rankedPlayers"] == run["agents"] + 1, run  # every agent and the local player
    # The close-up camera loses part of the flock: some, never all, runners are out of view.
    assert 0 < run["indicatorsShown"] < run["rankedPlayers"], run
    assert run["maxAgentSpeed"] <= 10.0, run  # the flock's speed cap

    path = os.path.join(data, "Resources", "GhostData", run["ghostFile"] + ".bytes")
    blob = open(path, "rb").read()
    recording_time, frame_rate, count = struct.unpack_from("<ddi", blob, 0)
    assert count == run["ghostFrames"] and count > 1, (count, run)
    assert len(blob) == 20 + 32 * count, (len(blob), count)
    assert frame_rate == 30.0, frame_rate
    # One frame every 1/30 s of the lap: the count matches the recorded time.
    assert abs(count - 1 - recording_time * frame_rate) <= 1.5, (count, recording_time)
    frames = [struct.unpack_from("<8f", blob, 20 + 32 * k) for k in range(count)]
    x, y, z = frames[0][:3]
    assert abs(x - 7.0) < 1e-3 and abs(y - 0.5) < 1e-3 and abs(z) < 1e-3, frames[0]  # the track start
    for f in frames:
        assert all(math.isfinite(v) for v in f), f
        assert math.hypot(f[0], f[2]) < 7.5, f  # on the 7-unit circle
        assert abs(f[3] ** 2 + f[4] ** 2 + f[5] ** 2 + f[6] ** 2 - 1) < 1e-3, f  # unit rotations
    assert any(int(f[7]) & 1 for f in frames), "the leader's hop is recorded as event 0"
    assert all(int(f[7]) == f[7] for f in frames), "event masks are whole numbers"

assert runs[0]["ghostFile"] == "Track_l1_g0", runs[0]
assert runs[1]["ghostFile"] == "Track_l1_g1", runs[1]
PY
echo "kit showcase: all checks passed"
