#!/usr/bin/env python3
"""Writes the capture scene (assets/Scenes/Capture.scene.json) and its animations and timeline
(assets/Resources/Capture/) from the game scene, so the footage shows the same stump, saw and camera.

The live play is replaced by one timeline: the saw runs once round every ring, top first, the ring's
pieces fly outward as it passes, then the tree top lifts away for the reveal and a cue near the end
calls TriggerCompleteEvent. Everything plays only while a finger is held on the full-screen touch area.

    python3 tools/generate_capture_scene.py           # writes the files
    python3 tools/generate_capture_scene.py --check   # exits 1 if a committed file differs
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RING_TIME = 2.0        # seconds for the saw to go round one ring
FLY_TIME = 0.8         # seconds a piece takes to fly off
FLY_DISTANCE = 2.5
FLY_DROP = 2.0
REVEAL_TIME = 1.5
PATH_RADIUS = 1.22
STEPS = 16             # keys per ring lap
PLAY_STOP_TIME = 0.3


def r(v):
    return round(v + 0.0, 4)


def curve(path, prop, keys):
    grown = []
    for t, v in keys:
        if grown and t <= grown[-1][0] + 1e-6:
            continue  # a lap ends where the next begins; key times must grow
        grown.append((t, v))
    keys = grown
    return {"path": path, "property": prop, "keys": [[r(t), r(v)] for t, v in keys], "tangents": "linear"}


def strip(obj, drop):
    """A copy of a scene object without the components whose type is in `drop`."""
    out = {k: v for k, v in obj.items() if k not in ("components", "children")}
    comps = [c for c in obj.get("components", []) if c["type"] not in drop]
    if comps:
        out["components"] = comps
    kids = [strip(c, drop) for c in obj.get("children", [])]
    if kids:
        out["children"] = kids
    return out


def build():
    game = json.load(open(os.path.join(ROOT, "assets/Scenes/Game.scene.json")))
    objs = {o["name"]: o for o in game["objects"]}
    live = {"CameraController", "Stump", "Sliceable", "Tree", "Chainsaw", "Engine::SplineController",
            "Engine::SplinePath", "Engine::BoxCollider", "Engine::SphereCollider", "Engine::Rigidbody",
            "GameAudio"}

    stump = objs["Stump"]
    rings = [c for c in stump["children"] if c["name"].startswith("Ring")]
    saw_start = objs["Chainsaw"]["transform"]["position"]

    # The content: the saw laps each ring; pieces fly off as the saw passes them.
    saw_curves = {"x": [], "y": [], "z": []}
    stump_curves = []
    t = 0.0
    lead_in = 1.0
    for axis, value in zip("xyz", saw_start):
        saw_curves[axis].append((0.0, value))
    t = lead_in
    for ring in rings:
        ry = ring.get("transform", {}).get("position", [0, 0, 0])[1]
        lap_start = t
        for step in range(STEPS + 1):
            a = 2 * math.pi * step / STEPS
            saw_curves["x"].append((t + RING_TIME * step / STEPS, PATH_RADIUS * math.cos(a)))
            saw_curves["y"].append((t + RING_TIME * step / STEPS, ry))
            saw_curves["z"].append((t + RING_TIME * step / STEPS, PATH_RADIUS * math.sin(a)))
        for piece in ring.get("children", []):
            if not piece["name"].startswith(("Wood", "Bark")):
                continue
            px, py, pz = piece.get("transform", {}).get("position", [0, 0, 0])
            angle = math.atan2(pz, px) % (2 * math.pi)
            leave = lap_start + RING_TIME * angle / (2 * math.pi)
            length = math.hypot(px, pz) or 1.0
            dx, dz = px / length * FLY_DISTANCE, pz / length * FLY_DISTANCE
            path = ring["name"] + "/" + piece["name"]
            for prop, start, delta in (("x", px, dx), ("y", py, -FLY_DROP), ("z", pz, dz)):
                stump_curves.append(curve(path, "localPosition." + prop,
                                          [(0.0, start), (leave, start), (leave + FLY_TIME, start + delta)]))
        t += RING_TIME
    end_of_cut = t
    for axis, value in zip("xyz", saw_start):
        saw_curves[axis].append((end_of_cut + 1.0, value))
    saw_clip = {"loop": False,
                "curves": [curve("", "localPosition." + a, saw_curves[a]) for a in "xyz"]}
    stump_clip = {"loop": False, "curves": stump_curves}

    tree = objs["Tree"]
    reveal_start = end_of_cut + 0.5
    tree_y = tree["transform"]["position"][1]
    reveal_clip = {"loop": False, "curves": [
        curve("Top", "localPosition.y", [(0.0, 0.0), (reveal_start, 0.0), (reveal_start + REVEAL_TIME, 12.0)]),
    ]}
    duration = reveal_start + REVEAL_TIME + 1.0
    timeline = {
        "duration": r(duration),
        "wrapMode": "Hold",
        "tracks": [
            {"type": "animation", "name": "Saw", "path": "Chainsaw",
             "clips": [{"clip": "Capture/SawLaps", "start": 0}]},
            {"type": "animation", "name": "Pieces", "path": "Stump",
             "clips": [{"clip": "Capture/PiecesFly", "start": 0}]},
            {"type": "animation", "name": "Reveal", "path": "Tree",
             "clips": [{"clip": "Capture/Reveal", "start": 0}]},
            {"type": "event", "name": "Cues",
             "events": [{"time": r(duration - 0.5), "method": "TriggerCompleteEvent"}]},
        ],
    }

    content = {
        "name": "Content",
        "components": [
            {"type": "Engine::Timeline", "m_asset": {"asset": "Capture/Capture"}, "m_playOnAwake": False},
            {"type": "CPICompletedEvent"},
        ],
        "children": [
            strip(stump, live),
            strip(tree, live | {"Engine::Animator"}),  # its intro calls into the live game
            {"name": "Chainsaw", "transform": {"position": saw_start},
             "children": [strip(c, live) for c in objs["Chainsaw"].get("children", [])
                          if c["name"] == "Saw"]},
        ],
    }

    def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0)):
        return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "anchoredPosition": list(pos),
                "sizeDelta": list(size), "pivot": [0.5, 0.5]}

    hint_in = {"loop": False, "curves": [curve("", "localScale.x", [(0, 0), (0.25, 1)]),
                                         curve("", "localScale.y", [(0, 0), (0.25, 1)])]}
    hint_out = {"loop": False, "curves": [curve("", "localScale.x", [(0, 1), (0.2, 0)]),
                                          curve("", "localScale.y", [(0, 1), (0.2, 0)])]}
    hint_controller = {"layers": [{"name": "Base Layer", "defaultState": "CPI_FTUE_In", "states": [
        {"name": "CPI_FTUE_In", "clip": "Capture/HintIn"},
        {"name": "CPI_FTUE_Out", "clip": "Capture/HintOut"}]}]}

    canvas = {
        "name": "Canvas",
        "rectTransform": {},
        "components": [
            {"type": "Engine::Canvas"},
            {"type": "Engine::CanvasScaler", "m_referenceResolution": [1242, 2208], "m_screenMatchMode": "Expand"},
            {"type": "Engine::GraphicRaycaster"},
            {"type": "CPICanvas", "m_levelCompleteScreen": {"ref": "Canvas/LevelComplete"}},
        ],
        "children": [
            {"name": "TouchArea", "rectTransform": rect((0, 0), (1, 1)),
             "components": [{"type": "Engine::Image", "m_color": [1, 1, 1, 0]},
                            {"type": "PXGameplay::TouchArea"}]},
            {"name": "Hint", "rectTransform": rect((0.5, 0), (0.5, 0), (0, 360), (1100, 160)),
             "components": [
                 {"type": "Engine::Text", "m_text": "Hold to play", "m_fontSize": 96, "m_fontStyle": "Bold",
                  "m_alignment": "MiddleCenter", "m_color": [1, 1, 1, 1], "m_horizontalOverflow": "Overflow",
                  "m_raycastTarget": False},
                 # Lifting the finger ramps the global time scale down to 0 while the hint grows back:
                 # on scaled time it would stop part-way.
                 {"type": "Engine::Animator", "m_controller": {"asset": "Capture/Hint"},
                  "m_updateMode": "UnscaledTime"},
                 {"type": "PXCore::UI::UIAnimator", "m_animStates": [
                     {"animationName": "CPI_FTUE_In"}, {"animationName": "CPI_FTUE_Out"}]},
                 {"type": "CPIFTUE"}]},
            {"name": "LevelComplete", "rectTransform": rect((0, 0), (1, 1)),
             "components": [{"type": "Engine::Image", "m_color": [0, 0, 0, 0.55]},
                            {"type": "CPILevelCompleteScreen"}],
             "children": [
                 {"name": "Title", "rectTransform": rect((0.5, 0.5), (0.5, 0.5), (0, 300), (1100, 200)),
                  "components": [{"type": "Engine::Text", "m_text": "LEVEL COMPLETE", "m_fontSize": 120,
                                  "m_fontStyle": "Bold", "m_alignment": "MiddleCenter", "m_color": [1, 1, 1, 1],
                                  "m_horizontalOverflow": "Overflow"}]},
                 {"name": "Continue", "rectTransform": rect((0.5, 0.5), (0.5, 0.5), (0, -200), (600, 180)),
                  "components": [
                      {"type": "Engine::Image", "m_color": [1, 0.82, 0.25, 1]},
                      {"type": "Engine::Button", "m_onClick": [
                          {"target": {"ref": "Canvas/LevelComplete:CPILevelCompleteScreen"},
                           "method": "PressedContinue"}]}],
                  "children": [
                      {"name": "Label", "rectTransform": rect((0, 0), (1, 1)),
                       "components": [{"type": "Engine::Text", "m_text": "CONTINUE", "m_fontSize": 80,
                                       "m_fontStyle": "Bold", "m_alignment": "MiddleCenter",
                                       "m_color": [0.2, 0.12, 0.05, 1], "m_raycastTarget": False}]}]}]},
        ],
    }

    scene = {
        "name": "Capture",
        "objects": [
            strip(objs["Game Camera"], live),
            strip(objs["Sun"], live),
            strip(objs["Ground"], live),
            *[strip(o, live) for name, o in objs.items() if name.startswith("Bush")],
            content,
            {"name": "CaptureDirector",
             "components": [{"type": "CPIAnimationPlayer", "m_gameObjects": [{"ref": "Content"}],
                             "m_playStopTime": PLAY_STOP_TIME}]},
            canvas,
            {"name": "EventSystem", "components": [{"type": "Engine::EventSystem"}]},
        ],
    }
    res = "assets/Resources/Capture/"
    return {
        "assets/Scenes/Capture.scene.json": scene,
        res + "Capture.timeline.json": timeline,
        res + "SawLaps.anim.json": saw_clip,
        res + "PiecesFly.anim.json": stump_clip,
        res + "Reveal.anim.json": reveal_clip,
        res + "HintIn.anim.json": hint_in,
        res + "HintOut.anim.json": hint_out,
        res + "Hint.controller.json": hint_controller,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    differ = False
    for rel, data in build().items():
        text = json.dumps(data, indent=2) + "\n"
        path = os.path.join(ROOT, rel)
        if args.check:
            if not os.path.exists(path) or open(path).read() != text:
                print(rel + " differs", file=sys.stderr)
                differ = True
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
