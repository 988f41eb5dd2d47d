#!/usr/bin/env bash
# Bad files and bad options, fed to the executable as a user or a broken disk would: each ends in one
# line that names the thing and a known exit code, never in a hang, a crash or lost saves.
set -u
exe="$1"
assets="$2"
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Every run has a time limit: a hang is a failure, not a stuck test.
run() { timeout -k 5 120 "$exe" --platform null "$@" 2>&1; }
lines_matching() { grep -c -- "$1" <<<"$2"; }

# ---- preference files ----

# A number beyond the double range is a damaged file: set aside, the good backup is used.
mkdir -p "$work/huge"
echo '{"version": 1, "entries": {"x": {"f": 4e633}}}' >"$work/huge/prefs.json"
echo '{"version": 1, "entries": {"kept": {"i": 7}}}' >"$work/huge/prefs.json.bak"
out=$(run --frames 5 --data-dir "$work/huge")
code=$?
[ "$code" -eq 0 ] || fail "prefs.json with 4e633 exited $code: $out"
grep -q 'prefs.json.*does not parse.*using the backup' <<<"$out" || fail "no line naming the damaged file: $out"
ls "$work/huge" | grep -q '^prefs.json.corrupt-' || fail "the damaged file was not kept aside"
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["entries"]["kept"] == {"i": 7}' \
    "$work/huge/prefs.json" || fail "the backup's values were not carried on"

# Not a regular file (a FIFO, /dev/zero): refused at once, neither read nor waited on.
for kind in fifo zero; do
    mkdir -p "$work/$kind"
    if [ "$kind" = fifo ]; then mkfifo "$work/$kind/prefs.json"; else ln -s /dev/zero "$work/$kind/prefs.json"; fi
    out=$(run --frames 5 --data-dir "$work/$kind")
    code=$?
    [ "$code" -eq 0 ] || fail "prefs.json as $kind exited $code: $out"
    grep -q 'prefs.json" is not a regular file' <<<"$out" || fail "prefs.json as $kind is not named: $out"
done

# A bucket that decompresses beyond its cap (a gzip bomb in a small file) is one unreadable bucket.
mkdir -p "$work/bomb"
python3 - "$work/bomb/prefs.json" <<'EOF_PY'
import base64, gzip, json, sys
inner = b'{"stats_session_count": "' + b"9" * (64 << 20) + b'"}'
bucket = {"version": "0.0.1.0", "compressed": True, "data": base64.b64encode(gzip.compress(inner, 9)).decode()}
json.dump({"version": 1, "entries": {"BUCKET_USE_STATS": {"s": json.dumps(bucket)}}}, open(sys.argv[1], "w"))
EOF_PY
out=$(run --frames 5 --data-dir "$work/bomb")
code=$?
[ "$code" -eq 0 ] || fail "the gzip bomb exited $code: $out"
grep -q 'BUCKET_USE_STATS.*could not be read.*larger than 16777216 bytes' <<<"$out" ||
    fail "the capped bucket is not named: $out"

# A file this user may not read is reported as such and left alone; the run does not save.
mkdir -p "$work/denied"
chmod 777 "$work/denied"
echo '{"version": 1, "entries": {"mine": {"i": 1}}}' >"$work/denied/prefs.json"
chmod 000 "$work/denied/prefs.json"
before=$(stat -c '%i %s %Y' "$work/denied/prefs.json")
if [ "$(id -u)" -eq 0 ]; then
    # root reads every file; the same run as an ordinary user meets the permission.
    out=$(timeout -k 5 120 setpriv --reuid 65534 --regid 65534 --clear-groups "$exe" --platform null --frames 5 \
        --data-dir "$work/denied" 2>&1)
else
    out=$(run --frames 5 --data-dir "$work/denied")
fi
code=$?
[ "$code" -eq 0 ] || fail "an unreadable prefs.json exited $code: $out"
[ "$(lines_matching 'prefs.json" cannot be read (Permission denied); it is left untouched.*does not save' "$out")" -eq 1 ] ||
    fail "no one line about the unreadable file: $out"
[ "$(stat -c '%i %s %Y' "$work/denied/prefs.json")" = "$before" ] || fail "the unreadable file was touched"
[ "$(ls "$work/denied" | grep -c '^prefs.json')" -eq 1 ] || fail "files were written next to it: $(ls "$work/denied")"

# ---- the data folder ----

# A folder that cannot be made: one line, the run goes on without saving.
echo x >"$work/a-file"
out=$(run --frames 5 --data-dir "$work/a-file/data")
code=$?
[ "$code" -eq 0 ] || fail "an unusable data folder exited $code: $out"
[ "$(lines_matching 'does not save' "$out")" -eq 1 ] || fail "not one line about the data folder: $out"
! grep -q 'log file' <<<"$out" || fail "the log file adds its own line: $out"
! grep -q 'could not save' <<<"$out" || fail "the save error still comes: $out"

# A second game on the same folder (here the lock is held by flock(1)) plays without saving.
mkdir -p "$work/shared"
out=$(flock "$work/shared/stumpcut.lock" timeout -k 5 120 "$exe" --platform null --frames 5 \
    --data-dir "$work/shared" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "a second game exited $code: $out"
[ "$(lines_matching 'in use by another running game; this run does not save' "$out")" -eq 1 ] ||
    fail "the second game does not say it does not save: $out"
[ -z "$(ls "$work/shared" | grep -v '^stumpcut.lock$')" ] || fail "the second game wrote: $(ls "$work/shared")"

# ---- scene and template files ----

broken_assets() { rm -rf "$work/assets"; cp -r "$assets" "$work/assets"; }
edit_game_scene() {
    python3 - "$work/assets/Scenes/Game.scene.json" "$1" <<'EOF_PY'
import json, sys
path, how = sys.argv[1], sys.argv[2]
scene = json.load(open(path))
objects = scene["objects"]
if how == "wrong-type":
    saw = next(o for o in objects if o["name"] == "Chainsaw")
    next(c for c in saw["components"] if c["type"] == "Chainsaw")["m_shakeAmount"] = "a lot"
elif how == "deep":
    objects.append("DEEP") # written as text below: too deep for the json module
elif how == "ui-without-rect":
    objects.append({"name": "Label", "transform": {}, "components": [{"type": "Engine::Image"}]})
deep = '{"name": "Deep", "children": [' * 10000 + '{"name": "Leaf"}' + "]}" * 10000
open(path, "w").write(json.dumps(scene).replace('"DEEP"', deep))
EOF_PY
}

# The game scene is loaded after start: broken, it stops the run like a broken boot asset does,
# with or without the autoplay.
broken_assets
edit_game_scene wrong-type
for mode in "--frames 300" "--autoplay"; do
    # shellcheck disable=SC2086
    out=$(run $mode --data-dir "$work/scene-data" --asset-dir "$work/assets")
    code=$?
    [ "$code" -eq 1 ] || fail "a broken game scene ($mode) exited $code: $out"
    [ "$(lines_matching '^stumpcut: .*Game.scene.json.*m_shakeAmount.*not loaded; stopping$' "$out")" -eq 1 ] ||
        fail "no one line naming the broken scene ($mode): $out"
done

broken_assets
edit_game_scene deep
out=$(run --frames 60 --data-dir "$work/scene-data" --asset-dir "$work/assets")
code=$?
[ "$code" -eq 1 ] || fail "a scene nested 10,000 deep exited $code: $(tail -c 400 <<<"$out")"
grep -q 'Game.scene.json.*nested .*256 levels' <<<"$out" || fail "the deep scene is not named: $(tail -c 400 <<<"$out")"

broken_assets
edit_game_scene ui-without-rect
out=$(run --frames 60 --data-dir "$work/scene-data" --asset-dir "$work/assets")
code=$?
[ "$code" -eq 1 ] || fail "a UI component on a plain transform exited $code: $out"
[ "$(lines_matching 'Game.scene.json, object "Label": components\[0\] Engine::Image needs a "rectTransform"' "$out")" -eq 1 ] ||
    fail "no one line naming file, object and component: $out"

# ---- the command line ----

touch "$work/a-picture-file"
while IFS='|' read -r args expected; do
    # shellcheck disable=SC2086
    out=$("$exe" $args 2>&1)
    code=$?
    [ "$code" -eq 2 ] || fail "'$args' exited $code: $out"
    [ "$(wc -l <<<"$out")" -eq 1 ] || fail "'$args' says more than one line: $out"
    [ "${#out}" -lt 200 ] || fail "'$args' says too much: $out"
    grep -q -- "$expected" <<<"$out" || fail "'$args' does not say '$expected': $out"
done <<EOF
--size 00x00|--size wants WxH with sides from 16 to 8192
--size 720x99999|--size wants WxH
--out $work/a-picture-file --screenshot-every 10|--out .*a-picture-file" cannot be a folder
--out $work/a-picture-file/pictures --screenshot-every 10|cannot be a folder: .*a-picture-file" is a file
--fixed-dt nan|--fixed-dt wants seconds per frame
--fixed-dt 1e308|--fixed-dt wants seconds per frame
--fixed-dt -1|--fixed-dt wants seconds per frame
--frames -1|--frames: wants a frame count from 0
--screenshot-every 0|--screenshot-every: wants a frame count from 1
--no-such-flag|stumpcut: .*no-such-flag
EOF

# The autoplay gives up on a play that cannot end: a scene without a start screen to tap.
out=$(run --autoplay --scene RenderCheck --data-dir "$work/stuck-data")
code=$?
[ "$code" -eq 1 ] || fail "a stuck autoplay exited $code: $out"
[ "$(lines_matching '^stumpcut: the autoplay did not end within 30000 frames; stopping$' "$out")" -eq 1 ] ||
    fail "the autoplay did not say it gave up: $out"

echo "stumpcut bad inputs: all checks passed"
