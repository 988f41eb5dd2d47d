#!/usr/bin/env bash
# Saw skins from the outside. Two autoplay runs on one data folder: the second level wins the Forest saw
# (owned 1, then 2) and prefs.json holds the skin lists as savedList records under the catalogue's
# sub-key, with the equipped id. Then a save written in that stored form with the Lava saw equipped:
# the game plays with it, and the start screen's picture shows the saw in its red.
set -u
exe="$1"
tools="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

first=$("$exe" --platform null --autoplay --data-dir "$work/data" 2>/dev/null | tail -n 1) || fail "first run failed: $first"
second=$("$exe" --platform null --autoplay --data-dir "$work/data" 2>/dev/null | tail -n 1) || fail "second run failed: $second"
python3 - "$first" "$second" "$work/data/prefs.json" <<'EOF_PY' || fail "the skins are not stored as played: $first / $second"
import base64, gzip, json, sys
first, second = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert (first["skinsOwned"], first["skinEquipped"]) == (1, "saw_classic"), first
assert (second["skinsOwned"], second["skinEquipped"]) == (2, "saw_forest"), second
entries = json.load(open(sys.argv[3]))["entries"]
bucket = json.loads(entries["BUCKET_GAMEPLAYSUBMODULE"]["s"])
stored = json.loads(gzip.decompress(base64.b64decode(bucket["data"]))) if bucket.get("compressed") else bucket
owned = ["saw_classic", "saw_forest"]
for key, items in (("unlocked_items", owned), ("seen_cosmetics", owned), ("skipped_items", [])):
    text = stored[key + "saw"]
    assert isinstance(text, str) and json.loads(text) == {"savedList": items}, (key, text)
    assert text == json.dumps({"savedList": items}, separators=(",", ":")), (key, text)
assert stored["current_cosmeticsaw"] == second["skinEquipped"], stored
EOF_PY

python3 "$tools/write_skin_save.py" --data-dir "$work/lava" --skin saw_lava || fail "no save written"
python3 "$tools/write_skin_save.py" --data-dir "$work/lava" --skin saw_lava 2>/dev/null && fail "a save was written over"
python3 "$tools/write_skin_save.py" --data-dir "$work/other" --skin saw_none 2>/dev/null && fail "an unknown skin was written"
line=$("$exe" --platform null --autoplay --data-dir "$work/lava" 2>/dev/null | tail -n 1) || fail "the run on the written save failed: $line"
grep -q '"skinsOwned": 2, "skinEquipped": "saw_lava"' <<<"$line" || fail "the written save's skin is not worn: $line"

# Strongly red pixels, where only the Lava saw's body has that colour.
red_pixels() {
    TESTING_DIR="$(dirname "$0")/../testing" python3 - "$1" <<'EOF_PY'
import os, sys
sys.path.insert(0, os.environ["TESTING_DIR"])
from png_pixels import png_pixels
width, height, channels, rows = png_pixels(open(sys.argv[1], "rb").read())
count = sum(1 for row in rows for x in range(0, width * channels, channels)
            if row[x] > 150 and row[x + 1] < 70 and row[x + 2] < 60)
print(count)
EOF_PY
}
for save in lava fresh; do
    "$exe" --headless --frames 40 --screenshot-at 30 --data-dir "$work/$save" --out "$work/$save-shots" >/dev/null 2>&1 ||
        fail "the $save start screen's picture was not written"
done
lava=$(red_pixels "$work/lava-shots/frame-000030.png")
fresh=$(red_pixels "$work/fresh-shots/frame-000030.png")
[ "$lava" -gt 200 ] && [ "$fresh" -lt 20 ] || fail "the saw's red: $lava pixels with Lava, $fresh with the default"
echo "ok: $first / $second / $line; red pixels $lava with Lava, $fresh without"
