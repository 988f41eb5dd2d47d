#!/usr/bin/env bash
# The executable's pictures with no display at all: frames on a schedule, chosen frames, the options'
# errors, and the one-line exit 2 when no window can be opened.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

out=$("$exe" --headless --frames 120 --screenshot-every 60 --out "$work/shots" --data-dir "$work/data" 2>&1) \
    || fail "headless run exited $?: $out"
for f in frame-000060.png frame-000120.png; do
    [ -s "$work/shots/$f" ] || fail "no $f in: $(ls "$work/shots" 2>&1)"
done
[ "$(ls "$work/shots" | wc -l)" -eq 2 ] || fail "unexpected pictures: $(ls "$work/shots")"
[ "$(png_size "$work/shots/frame-000060.png")" = "720x1280" ] || fail "picture size $(png_size "$work/shots/frame-000060.png")"
grep -q "wrote 2 pictures to $work/shots" <<<"$out" || fail "no line saying where the pictures are: $out"

out=$("$exe" --headless --scene RenderCheck --size 360x640 --frames 4 --screenshot-at 3,1 --out "$work/at" \
    --data-dir "$work/data" 2>&1) || fail "--screenshot-at run exited $?: $out"
[ "$(ls "$work/at" | tr '\n' ' ')" = "frame-000001.png frame-000003.png " ] || fail "chosen frames: $(ls "$work/at")"
[ "$(png_size "$work/at/frame-000003.png")" = "360x640" ] || fail "--size not followed"
# A scene of meshes, particles and text is no flat picture (a flat one packs into a few hundred bytes).
[ "$(stat -c %s "$work/at/frame-000003.png")" -gt 20000 ] || fail "the reference scene's picture is nearly empty"

out=$("$exe" --platform window --frames 3 --data-dir "$work/data" 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "a window without a display exited $code: $out"
[ "$(grep -c "^stumpcut:" <<<"$out")" -eq 1 ] && grep -q "display" <<<"$out" || fail "not one clear line: $out"

out=$("$exe" --platform null --frames 3 --screenshot-every 1 --out "$work/none" --data-dir "$work/data" 2>&1) \
    || fail "null platform run exited $?: $out"
[ ! -e "$work/none" ] || fail "the null platform wrote pictures"
grep -q "no pictures" <<<"$out" || fail "the null platform did not say it writes no pictures: $out"

for bad in "--safe-area 10" "--safe-area 700,700" "--screenshot-at 1,x --out $work/x" "--screenshot-at 5" \
    "--headless --platform window" "--platform mars"; do
    # shellcheck disable=SC2086
    out=$("$exe" $bad --frames 1 --data-dir "$work/data" 2>&1)
    [ $? -eq 2 ] || fail "\"$bad\" did not exit 2: $out"
done
echo "stumpcut pictures: all checks passed"
