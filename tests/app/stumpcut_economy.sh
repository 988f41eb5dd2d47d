#!/usr/bin/env bash
# The coins across runs, as a player meets them: each autoplay run completes a level and is paid 100
# coins, which the next run still has; a run that starts three hours after the away clock's stamp
# offers the offline earnings, which the autoplay takes before playing.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$exe" --headless --autoplay --size 180x320 --data-dir "$work/data" 2>/dev/null | tail -n 1; }
member() { python3 -c 'import json, sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$1" "$2"; }

first=$(run) || fail "the first run failed: $first"
[ "$(member "$first" coins)" = 100 ] || fail "the first run did not end with 100 coins: $first"
[ "$(member "$first" offlineEarningsPaid)" = 0 ] || fail "the first run paid offline earnings: $first"
second=$(run) || fail "the second run failed: $second"
[ "$(member "$second" coins)" = 200 ] || fail "the second run did not end with 200 coins: $second"
[ "$(member "$second" offlineEarningsPaid)" = 0 ] || fail "a run straight after another paid offline earnings: $second"

# The stored bucket as the game writes it, with the away clock's stamp moved three hours back.
bucket() {
    python3 - "$work/data/prefs.json" "$1" <<'EOF_PY'
import base64, gzip, json, sys, time
path, action = sys.argv[1], sys.argv[2]
prefs = json.load(open(path))
entry = json.loads(prefs["entries"]["BUCKET_GAMEPLAYSUBMODULE"]["s"])
inner = json.loads(gzip.decompress(base64.b64decode(entry["data"])))
if action == "money":
    print(inner["simple_bank_money"])
else:
    inner["while_away_time_stamp"] = int(time.time()) - 3 * 3600
    entry["data"] = base64.b64encode(gzip.compress(json.dumps(inner).encode())).decode()
    prefs["entries"]["BUCKET_GAMEPLAYSUBMODULE"]["s"] = json.dumps(entry)
    json.dump(prefs, open(path, "w"))
EOF_PY
}
bucket back-date || fail "the stored bucket cannot be read"
third=$(run) || fail "the run after time away failed: $third"
# 10 coins a minute at level 0, for at most 7200 s.
[ "$(member "$third" offlineEarningsPaid)" = 1200 ] || fail "three hours away did not pay 1200: $third"
[ "$(member "$third" coins)" = 1500 ] || fail "the run after time away did not end with 1500 coins: $third"
[ "$(bucket money)" = 1500 ] || fail "the stored money is not \"1500\": $(bucket money)"
echo "stumpcut economy: all checks passed"
