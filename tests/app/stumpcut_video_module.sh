#!/usr/bin/env bash
# The codec libraries stay out of every start but a video recording's: the executable does not link
# them (its video writer module does), and a run whose module is missing says so in one line naming the
# file and exits 1, while recording into a folder of pictures still works without it.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
module="$(dirname "$exe")/libstumpcut_video.so"
[ -f "$module" ] || fail "no video module next to the executable ($module)"
needed=$(readelf -d "$exe" | grep NEEDED)
grep -q 'libav\|libswscale\|libx264' <<<"$needed" && fail "the executable links codec libraries: $needed"

# A copy of the executable without the module beside it.
cp "$exe" "$work/stumpcut"
out=$("$work/stumpcut" --headless --scene Capture --autoplay --size 360x640 --record "$work/out.mp4" \
    --data-dir "$work/data" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 1 ] || fail "a missing module exited $code: $out"
[ "$(grep -c . <<<"$out")" -eq 1 ] || fail "not one line: $out"
grep -q "^stumpcut: $work/out.mp4: the video writer module cannot be loaded (.*libstumpcut_video.so" <<<"$out" ||
    fail "the line does not name the file and the module: $out"
[ ! -e "$work/out.mp4" ] || fail "a video file was left behind"
"$work/stumpcut" --headless --frames 3 --record "$work/frames" --data-dir "$work/data" >/dev/null 2>&1 ||
    fail "recording pictures needs the video module"
[ -f "$work/frames/frame-000003.png" ] || fail "no pictures recorded without the module"
echo "stumpcut video module: loaded only to record a video; a missing one is one line and exit 1"
