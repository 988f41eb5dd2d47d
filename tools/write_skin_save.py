#!/usr/bin/env python3
"""Writes a data folder whose save owns the default saw and one more skin, with that skin equipped: the
save store's own stored form (prefs.json, the gameplay bucket compressed as the game writes it), so a
run of the game on that folder starts with the skin on the saw.

    python3 tools/write_skin_save.py --data-dir DIR --skin saw_lava
    build/dev/app/stumpcut --headless --autoplay --data-dir DIR --screenshot-at 700 --out PICTURES
"""

import argparse
import base64
import gzip
import json
import os
import sys

import generate_saw_skins  # noqa: E402  (next to this script): the catalogue's ids

BUCKET_KEY = "BUCKET_GAMEPLAYSUBMODULE"
SUB_KEY = "saw"  # the catalogue's sub-key in the boot scene
STORE_VERSION = "0.0.1.0"


def saved_list(items):
    return json.dumps({"savedList": items}, separators=(",", ":"))


def bucket(skin):
    default = generate_saw_skins.SKINS[0][0]
    owned = [default] if skin == default else [default, skin]
    values = {"unlocked_items" + SUB_KEY: saved_list(owned), "seen_cosmetics" + SUB_KEY: saved_list(owned),
              "skipped_items" + SUB_KEY: saved_list([]), "current_cosmetic" + SUB_KEY: skin}
    data = base64.b64encode(gzip.compress(json.dumps(values, separators=(",", ":")).encode())).decode()
    return json.dumps({"version": STORE_VERSION, "compressed": True, "data": data}, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", required=True, help="the folder to write prefs.json into (made if missing)")
    parser.add_argument("--skin", required=True, help="the skin's id, for example saw_lava")
    args = parser.parse_args()
    ids = [skin[0] for skin in generate_saw_skins.SKINS]
    if args.skin not in ids:
        print("write_skin_save: no skin \"%s\"; the skins are %s" % (args.skin, ", ".join(ids)), file=sys.stderr)
        return 2
    prefs = os.path.join(args.data_dir, "prefs.json")
    if os.path.exists(prefs):
        print("write_skin_save: %s exists; give a fresh folder" % prefs, file=sys.stderr)
        return 2
    os.makedirs(args.data_dir, exist_ok=True)
    with open(prefs, "w") as f:
        json.dump({"version": 1, "entries": {BUCKET_KEY: {"s": bucket(args.skin)}}}, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
