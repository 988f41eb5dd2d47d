#!/usr/bin/env bash
# The game in a real window under a real X server, played with real mouse events: click play, hold on
# the stump until the saw has cut the first ring, drag down towards the next, release; then SIGTERM, and
# the --report line must show the cut and the process must end cleanly within a second. Without a
# display an Xvfb of its own is started; the test is skipped (exit 77) only when Xvfb cannot start.
set -u
exe="$1"
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- game output:"; cat "$work/out" "$work/err" 2>/dev/null | tail -n 30
    exit 1
}
command -v xdotool >/dev/null || fail "xdotool is missing (bash scripts/setup installs it)"

if [ -z "${DISPLAY:-}" ]; then
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: no display and no Xvfb to start one (bash scripts/setup installs xvfb)"
        exit 77
    fi
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "SKIP: Xvfb could not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
        exit 77
    fi
    export DISPLAY=":$(head -n 1 "$work/display")"
fi
unset WAYLAND_DISPLAY

# Small, so any screen holds it and a software renderer keeps up.
"$exe" --platform window --report --size 360x640 --data-dir "$work/data" >"$work/out" 2>"$work/err" &
game_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^stumpcut$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window opened"
    sleep 0.1
done
[ -n "$window" ] || fail "no game window within 10 s"
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
[ "$WIDTH" -eq 360 ] && [ "$HEIGHT" -eq 640 ] || fail "the window is ${WIDTH}x${HEIGHT}"
# Points of the window, from its top-left corner.
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
# Waits up to $2 seconds for a line of the game's log.
wait_for() {
    for _ in $(seq $(($2 * 10))); do
        grep -q "$1" "$work/out" "$work/err" && return 0
        sleep 0.1
    done
    return 1
}

wait_for "pushed StartScreen" 15 || fail "no start screen within 15 s"
sleep 0.5 # the start screen's entrance
at 180 437 # the start button: bottom centre of the canvas, 660 of its 2208 units up (535 to 785)
xdotool click 1
wait_for "replaced the top with GameScreen" 3 || fail "the click on the start button did not start a play"
sleep 5 # the tree's turn, the camera to the stump, the saw onto the first ring (about 5 s)
at 180 320
# A ring takes about 7 s of holding. Held in spells with short lifts, so a press that came before the
# saw was on the ring is followed by one that counts.
for _ in 1 2 3; do
    xdotool mousedown 1
    sleep 3.5
    xdotool mouseup 1
    sleep 0.2
done
xdotool mousedown 1
sleep 2
for step in $(seq 20); do
    at 180 $((320 + 4 * step))
    sleep 0.03
done
xdotool mouseup 1
sleep 0.5

kill -TERM "$game_pid"
ended=""
for _ in $(seq 10); do
    kill -0 "$game_pid" 2>/dev/null || { ended=1; break; }
    sleep 0.1
done
[ -n "$ended" ] || fail "the game still ran 1 s after SIGTERM"
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "the game exited $code after SIGTERM"
line=$(grep '^{' "$work/out" | tail -n 1)
python3 - "$line" <<'EOF_PY' || fail "the report does not show a cut ring: $line"
import json, sys
report = json.loads(sys.argv[1])
assert report["slicesCut"] >= 1, report
assert report["piecesReleased"] >= 1, report
EOF_PY
echo "stumpcut window: $line"
