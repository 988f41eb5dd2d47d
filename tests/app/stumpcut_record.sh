#!/usr/bin/env bash
# Recording the capture scene as the ad networks take it: --record FILE.mp4 writes one H.264 stream at
# the capture frame rate with the frames the progress line counted, and one AAC stream as long; a frame
# pulled back out matches the PNG of the same frame from a --record DIR run. A file that cannot be
# written is one line and exit 1 with no file left behind. Skipped (exit 77) only when this build or
# this machine has no FFmpeg.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
for tool in ffprobe ffmpeg; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool (bash scripts/setup installs ffmpeg)"; exit 77; }
done
record=(--headless --scene Capture --autoplay --size 360x640)

# Both recordings at once: they share nothing but the machine.
"$exe" "${record[@]}" --record "$work/out.mp4" --data-dir "$work/data-video" >"$work/video.out" 2>"$work/video.err" &
video_pid=$!
"$exe" "${record[@]}" --record "$work/frames" --data-dir "$work/data-png" >"$work/png.out" 2>"$work/png.err"
png_code=$?
wait "$video_pid"
video_code=$?
if grep -q "no video encoder" "$work/video.err"; then
    echo "SKIP: this build has no video encoder (the FFmpeg libraries were missing when it was configured)"
    exit 77
fi
[ "$video_code" -eq 0 ] || fail "--record out.mp4 exited $video_code: $(tail -n 3 "$work/video.err")"
[ "$png_code" -eq 0 ] || fail "--record DIR exited $png_code: $(tail -n 3 "$work/png.err")"

frames=$(grep -o 'recorded [0-9]* of' "$work/video.err" | tail -n 1 | tr -dc '0-9')
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "no progress line: $(tail -n 3 "$work/video.err")"
grep -q "^stumpcut: wrote $work/out.mp4 ([0-9.]* s, $frames frames, [0-9.]* MB" "$work/video.err" ||
    fail "no last line naming the file, its length and size: $(tail -n 1 "$work/video.err")"
python3 - "$work/out.mp4" "$frames" <<'EOF_PY' || fail "the video's streams are not as recorded"
import json, subprocess, sys
path, frames = sys.argv[1], int(sys.argv[2])
probe = json.loads(subprocess.run(
    ["ffprobe", "-v", "error", "-count_frames", "-show_entries",
     "stream=codec_type,codec_name,avg_frame_rate,nb_read_frames,duration,width,height", "-of", "json", path],
    check=True, capture_output=True, text=True).stdout)
video = [s for s in probe["streams"] if s["codec_type"] == "video"]
sound = [s for s in probe["streams"] if s["codec_type"] == "audio"]
assert len(video) == 1 and len(sound) == 1, probe
v, a = video[0], sound[0]
assert v["codec_name"] == "h264" and (v["width"], v["height"]) == (360, 640), v
assert v["avg_frame_rate"] == "30/1", v
assert int(v["nb_read_frames"]) == frames, (v, frames)
assert a["codec_name"] == "aac", a
# The sound is as long as the pictures, give or take one AAC frame.
assert abs(float(a["duration"]) - frames / 30.0) < 0.05, (a, frames)
assert abs(float(v["duration"]) - frames / 30.0) < 0.001, (v, frames)
EOF_PY
[ "$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['frameCount'])" "$work/frames/capture.json")" \
    -eq "$frames" ] || fail "the PNG run recorded another number of frames than the video"

# Frame n of the video against the PNG of frame n: close (compression), and a far frame is not.
psnr() { ffmpeg -hide_banner -i "$1" -i "$2" -lavfi psnr -f null - 2>&1 | grep -o 'average:[0-9.]*' | cut -d: -f2; }
middle=$((frames / 2))
ffmpeg -v error -i "$work/out.mp4" -vf "select=eq(n\,$((middle - 1)))" -frames:v 1 "$work/middle.png" ||
    fail "no frame $middle in the video"
same=$(psnr "$work/middle.png" "$(printf "$work/frames/frame-%06d.png" "$middle")")
other=$(psnr "$work/middle.png" "$work/frames/frame-000001.png")
python3 -c "import sys; s, o = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if s > 33 and s > o + 6 else 1)" \
    "$same" "$other" || fail "frame $middle of the video is not the PNG's (PSNR $same dB; against frame 1: $other dB)"

# Files that cannot be written: one line, exit 1, nothing left that looks like a video.
printf 'not a folder' >"$work/file"
ln -s /dev/full "$work/full.mp4"
for target in "$work/file/out.mp4" "$work/full.mp4"; do
    out=$("$exe" "${record[@]}" --record "$target" --data-dir "$work/data-bad" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 1 ] || fail "--record $target exited $code: $out"
    [ "$(grep -c '^stumpcut: .*out.mp4\|^stumpcut: .*full.mp4' <<<"$out")" -eq 1 ] ||
        fail "not one line naming $target: $out"
    grep -q "wrote" <<<"$out" && fail "a failed recording claims success: $out"
    [ ! -e "$target" ] || [ "$target" = "$work/full.mp4" ] || fail "a broken $target was left behind"
done
out=$("$exe" --headless --scene Capture --autoplay --size 361x640 --record "$work/odd.mp4" --data-dir "$work/data-bad" 2>&1)
[ $? -eq 1 ] && grep -q "even width and height" <<<"$out" || fail "an odd size was not refused in one line: $out"
echo "stumpcut record: $frames frames, video and sound as recorded (frame $middle at $same dB)"
