#!/usr/bin/env python3
"""Writes the capture scene (assets/Scenes/Capture.scene.json) and its animations and timeline
(assets/Resources/Capture/) from the game scene's own generator, so the footage shows the same stump,
rings, pieces, materials, saw and camera views as the play.

The live play is replaced by one timeline that plays it the way the game does: the tree is felled and
the camera glides from the tree to the stump, the saw comes in and runs round every ring, top first,
throwing chips; each wedge flies off as the saw passes the control point that ends it, the ring's core
is cut at the saw's height and goes when the lap ends, the saw moves out of view, the camera glides
to the carving as it rises and turns, and a cue where the game shows its level-complete screen calls
TriggerCompleteEvent. Everything plays only while a finger is held on the full-screen touch area.

    python3 tools/generate_capture_scene.py           # writes the files
    python3 tools/generate_capture_scene.py --check   # exits 1 if a committed file differs
"""

import json
import math
import os
import sys

import generated_files  # noqa: E402  (next to this script)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import generate_game_scene as game  # noqa: E402  (the play's scene, built by the same code)

# Timings of the play (src/game): the saw's first move, the camera's smoothing rate,
# the push on a wedge that breaks off, the saw's move away and the delay before the reveal.
SAW_FIRST_MOVE = 1.0
CAMERA_SMOOTHING = 1.5    # per second; the camera closes this share of the gap each second
CAMERA_GLIDE = 3.0        # seconds sampled of a glide; what is left of it after that is a hair
PIECE_SPEED = 7.0         # the wedge's impulse over its mass
GRAVITY = 9.81
SAW_AWAY_DISTANCE = 10.0
SAW_AWAY_TIME = 1.0
REVEAL_DELAY = 0.35
RING_TIME = 1.6           # seconds for the saw to go round one ring
DRAG_TIME = 0.3           # seconds the saw takes down to the next ring
FLY_TIME = 0.8            # seconds of a wedge's flight; by then it is under the ground
SAMPLE = 0.1              # seconds between keys of sampled motion
STEPS = 16                # keys per ring lap
PLAY_STOP_TIME = 0.3
TREE, STUMP, REVEAL = 0, 1, 2  # the camera's views, as the game numbers them
UNCUT = 100.0             # a cut plane above everything: the core shows whole


def r(v):
    return round(v + 0.0, 4)


def curve(path, prop, keys, tangents="linear"):
    grown = []
    for t, v in keys:
        if grown and t <= grown[-1][0] + 1e-6:
            continue  # a lap ends where the next begins; key times must grow
        grown.append((t, v))
    return {"path": path, "property": prop, "keys": [[r(t), r(v)] for t, v in grown], "tangents": tangents}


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


def glide(start, view_from, view_to):
    """The camera's keys from one view to the next, smoothed as the game's camera controller does."""
    keys = {}
    channels = [("localPosition." + a, "position", i) for i, a in enumerate("xyz")]
    channels += [("localEulerAngles." + a, "rotation", i) for i, a in enumerate("xyz")]
    for prop, field, i in channels:
        a, b = view_from[field][i], view_to[field][i]
        keys[prop] = [(start, a)]
    keys["fieldOfView"] = [(start, view_from["FOV"])]
    steps = int(round(CAMERA_GLIDE / SAMPLE))
    for n in range(1, steps + 1):
        share = 1.0 - math.exp(-CAMERA_SMOOTHING * n * SAMPLE) if n < steps else 1.0
        for prop, field, i in channels:
            a, b = view_from[field][i], view_to[field][i]
            keys[prop].append((start + n * SAMPLE, a + (b - a) * share))
        keys["fieldOfView"].append((start + n * SAMPLE, view_from["FOV"] + (view_to["FOV"] - view_from["FOV"]) * share))
    return keys


def build():
    # The persistent part of the play (camera, sun, saw) and the classic stump in its clearing.
    objs = {o["name"]: o for o in game.scene()["objects"] + game.classic_stage_objects()}
    live = {"CameraController", "Stump", "Sliceable", "Tree", "Chainsaw", "Engine::SplineController",
            "Engine::SplinePath", "Engine::BoxCollider", "Engine::SphereCollider", "Engine::Rigidbody",
            "GameAudio", "ChainsawSkin"}  # the footage shows the saw as it ships
    game_clips = game.animation_files()
    views = next(c for c in objs["Game Camera"]["components"] if c["type"] == "CameraController")["m_views"]

    # The tree is felled as in the play (its clip's curves, not its calls into the live game); the
    # camera looks at the tree, then glides to the stump when the fall ends.
    intro = game_clips["Animations/TreeIntro.anim"]
    fall_end = next(e["time"] for e in intro["events"] if e["method"] == "TransitionToStump")
    fell_clip = {"loop": False, "length": intro["length"], "curves": intro["curves"]}
    camera = {prop: keys for prop, keys in glide(fall_end, views[TREE], views[STUMP]).items()}

    # The saw comes in to the top ring's start point as the camera turns to the stump; it laps each
    # ring and is dragged down to the next, then moves out of view.
    saw_start = game.SAW_START
    saw = {a: [(0.0, v), (fall_end, v)] for a, v in zip("xyz", saw_start)}
    first_cut = fall_end + SAW_FIRST_MOVE
    chips = []
    stump_curves = []
    t = first_cut
    for i in range(game.RINGS):
        ring = "Ring%d" % i
        ry = game.ring_y(i)
        lap_start = t
        for step in range(STEPS + 1):
            a = 2 * math.pi * step / STEPS
            at = t + RING_TIME * step / STEPS
            saw["x"].append((at, game.PATH_RADIUS * math.cos(a)))
            saw["y"].append((at, ry))
            saw["z"].append((at, game.PATH_RADIUS * math.sin(a)))
        lap_end = lap_start + RING_TIME
        chips += [{"time": r(lap_start), "method": "Play"}, {"time": r(lap_end), "method": "Stop"}]
        # The core shows its cut face at the saw's height while the saw goes round, and is gone after.
        core = ring + "/Core"
        stump_curves.append(curve(core, "material.vector._PlanePosition.y",
                                  [(0.0, UNCUT), (lap_start, ry)], "constant"))
        stump_curves.append(curve(core, "active", [(0.0, 1.0), (lap_end, 0.0)], "constant"))
        for k in range(game.WEDGES):
            # Passing control point k + 1 lets go of wedge k, flung outwards and falling.
            leave = lap_start + RING_TIME * (k + 1) / game.WEDGES
            for kind in ("Wood", "Bark"):
                piece = next(c for c in objs["Stump"]["children"][i]["children"] if c["name"] == "%s%d" % (kind, k))
                px, py, pz = piece["transform"]["position"]
                length = math.hypot(px, pz)
                dx, dz = px / length, pz / length
                flight = [n * SAMPLE for n in range(int(round(FLY_TIME / SAMPLE)) + 1)]
                path = "%s/%s%d" % (ring, kind, k)
                stump_curves.append(curve(path, "localPosition.x",
                                          [(0.0, px)] + [(leave + f, px + dx * PIECE_SPEED * f) for f in flight]))
                stump_curves.append(curve(path, "localPosition.y",
                                          [(0.0, py)] + [(leave + f, py - 0.5 * GRAVITY * f * f) for f in flight]))
                stump_curves.append(curve(path, "localPosition.z",
                                          [(0.0, pz)] + [(leave + f, pz + dz * PIECE_SPEED * f) for f in flight]))
        t = lap_end
        if i + 1 < game.RINGS:
            for a, v in zip("xyz", (game.PATH_RADIUS, game.ring_y(i + 1), 0.0)):
                saw[a].append((t + DRAG_TIME, v))
            t += DRAG_TIME
    end_of_cut = t
    last = (game.PATH_RADIUS, game.ring_y(game.RINGS - 1), 0.0)
    saw["x"].append((end_of_cut + SAW_AWAY_TIME, last[0] + SAW_AWAY_DISTANCE))
    saw_clip = {"loop": False, "curves": [curve("", "localPosition." + a, saw[a]) for a in "xyz"]}

    # The reveal: the carving rises and turns (the play's clip, its curves on the stump) while the
    # camera glides to it; the cue comes where the play shows its level-complete screen.
    reveal = game_clips["Animations/TreeReveal.anim"]
    reveal_start = end_of_cut + REVEAL_DELAY
    complete_at = reveal_start + next(e["time"] for e in reveal["events"] if e["method"] == "ShowLevelComplete")
    reveal_clip = {"loop": False, "length": reveal["length"], "curves": reveal["curves"]}
    for prop, keys in glide(reveal_start, views[STUMP], views[REVEAL]).items():
        camera[prop] = camera[prop] + keys
    camera_clip = {"loop": False, "curves": [
        curve("", prop, keys, "linear") if prop != "fieldOfView" else
        dict(curve("", prop, keys), type="Engine::Camera") for prop, keys in camera.items()]}
    cut_clip = {"loop": False, "curves": stump_curves}
    duration = complete_at + 0.5
    timeline = {
        "duration": r(duration),
        "wrapMode": "Hold",
        "tracks": [
            {"type": "animation", "name": "Camera", "clips": [{"clip": "Capture/CameraGlides", "start": 0}]},
            {"type": "animation", "name": "Fell", "path": "Tree", "clips": [{"clip": "Capture/TreeFell", "start": 0}]},
            {"type": "animation", "name": "Saw", "path": "Chainsaw",
             "clips": [{"clip": "Capture/SawLaps", "start": 0}]},
            {"type": "event", "name": "Chips", "path": "Chainsaw/Chips", "events": chips},
            {"type": "animation", "name": "Cut", "path": "Stump",
             "clips": [{"clip": "Capture/RingsCut", "start": 0}]},
            {"type": "animation", "name": "Reveal", "path": "Stump",
             "clips": [{"clip": "Capture/CarvingReveal", "start": r(reveal_start)}]},
            {"type": "event", "name": "Cues", "events": [{"time": r(complete_at), "method": "TriggerCompleteEvent"}]},
        ],
    }

    stump = strip(objs["Stump"], live)
    # Each core carries the cut material from the start, as the play gives it when its ring is cut.
    for ring in stump["children"]:
        for child in ring.get("children", []):
            if child["name"] == "Core":
                child["components"] = [game.renderer("Core", "Cut")]
    content = {
        "name": "Content",
        "components": [
            {"type": "Engine::Timeline", "m_asset": {"asset": "Capture/Capture"}, "m_playOnAwake": False,
             "m_bindings": [{"track": "Camera", "target": {"ref": "Game Camera"}}]},
            {"type": "CPICompletedEvent"},
        ],
        "children": [
            stump,
            strip(objs["Tree"], live | {"Engine::Animator"}),  # its intro calls into the live game
            strip(objs["Chainsaw"], live),
        ],
    }
    camera_object = strip(objs["Game Camera"], live)
    camera_object["transform"] = {"position": views[TREE]["position"], "rotation": views[TREE]["rotation"]}
    for c in camera_object["components"]:
        if c["type"] == "Engine::Camera":
            c["m_fieldOfView"] = views[TREE]["FOV"]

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
            camera_object,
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
        res + "CameraGlides.anim.json": camera_clip,
        res + "TreeFell.anim.json": fell_clip,
        res + "SawLaps.anim.json": saw_clip,
        res + "RingsCut.anim.json": cut_clip,
        res + "CarvingReveal.anim.json": reveal_clip,
        res + "HintIn.anim.json": hint_in,
        res + "HintOut.anim.json": hint_out,
        res + "Hint.controller.json": hint_controller,
    }


def outputs(root):
    return {os.path.join(root, rel): json.dumps(data, indent=2) + "\n" for rel, data in build().items()}


def main():
    return generated_files.run(__doc__.splitlines()[0], outputs, "generate_capture_scene.py")


if __name__ == "__main__":
    sys.exit(main())
