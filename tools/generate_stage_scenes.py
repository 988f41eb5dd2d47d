#!/usr/bin/env python3
"""Writes the stage scenes (assets/Scenes/Clearing, Stump*, Forest .scene.json), their meshes and
materials (assets/Resources/Stages/) and the lists, difficulty table and palettes the stage
generator reads (assets/Resources/Levels/).

A stage is three scenes chained along the ground (+z, away from the camera): the clearing the stump
stands in, one stump and the forest behind. Each scene has one root object carrying a SceneRoot whose
start and end points chain it to the scene before; the numbers are chosen so that, with the handler's
offset, the stump's root lands on the origin, where the saw and the camera views of the game scene
expect it. A stump is a design: its rings (3 to 7), its cut path (round, oval or lobed), its wedges per
ring (pieces sized to the ring) and the carving its cutting reveals. Stage materials are shared by
every stage; the game paints them with the level's palette when a stage loads.

    python3 tools/generate_stage_scenes.py           # writes the files
    python3 tools/generate_stage_scenes.py --check   # exits 1 if a committed file differs
"""

import json
import math
import os
import sys

import generated_files  # noqa: E402  (next to this script)
import generate_game_scene as game  # noqa: E402  (the rings are built by the game scene's code)

FOLDER = "Stages"
# The handler adds this between the origin and the first root, and between one root's end point and
# the next root's start point.
SCENE_START_OFFSET = (0.0, 0.0, 0.5)
# The clearing is laid out about the stump's place: its start point is the offset itself, so the
# first root lands on the origin. Its end point is where the stump's front begins.
CLEARING_START = SCENE_START_OFFSET
STUMP_FRONT = 2.0         # every stump scene's start point is this far in front of its middle
CLEARING_END = (0.0, 0.0, -STUMP_FRONT - SCENE_START_OFFSET[2])
STUMP_BACK = 2.0
FOREST_START = (0.0, 0.0, -14.0)  # the forest's first row stands this far behind its start point
FOREST_ROWS = 4

# What a carving is built from: unit primitives scaled per part.
PRIMITIVES = {
    "Sphere": {"primitive": "sphere", "radius": 0.5, "segments": 24, "rings": 14},
    "Cylinder": {"primitive": "cylinder", "radius": 0.5, "height": 1.0, "segments": 28},
    "Cone": {"primitive": "cone", "radius": 0.5, "height": 1.0, "segments": 28},
    "Box": {"primitive": "box", "size": [1, 1, 1]},
}


def part(name, mesh, at, scale, rotation=None, material="Carving"):
    """One primitive of a carving; `at` is measured up from the plinth's top."""
    return {"name": name, "transform": game.transform(at, rotation, scale),
            "components": [game.renderer(mesh, material, FOLDER)]}


def mushroom():
    spots = [(0, 0.73, -0.57), (0.42, 0.69, -0.41), (-0.42, 0.69, -0.41)]
    return [part("Stem", "Cylinder", (0, 0.25, 0), (0.36, 0.5, 0.36)),
            part("Cap", "Sphere", (0, 0.6, 0), (1.3, 0.6, 1.3))] + [
        part("Spot%d" % n, "Sphere", p, (0.16, 0.12, 0.1), material="Bark") for n, p in enumerate(spots)]


def heart():
    return [part("Left", "Sphere", (-0.22, 0.64, 0), (0.52, 0.52, 0.34)),
            part("Right", "Sphere", (0.22, 0.64, 0), (0.52, 0.52, 0.34)),
            part("Point", "Cone", (0, 0.37, 0), (0.98, 0.56, 0.5), (0, 0, 180))]


def fir_tree():
    return [part("Trunk", "Cylinder", (0, 0.1, 0), (0.22, 0.2, 0.22), material="Bark"),
            part("Low", "Cone", (0, 0.42, 0), (1.2, 0.5, 1.2)),
            part("Middle", "Cone", (0, 0.72, 0), (0.9, 0.45, 0.9)),
            part("Top", "Cone", (0, 1.0, 0), (0.6, 0.4, 0.6))]


def house():
    return [part("Walls", "Box", (0, 0.275, 0), (0.9, 0.55, 0.7)),
            part("Roof", "Box", (0, 0.55, 0), (0.6, 0.6, 0.8), (0, 0, 45)),
            part("Chimney", "Box", (0.22, 0.85, 0.1), (0.12, 0.26, 0.12)),
            part("Door", "Box", (0, 0.16, -0.36), (0.2, 0.32, 0.04), material="Bark"),
            part("WindowLeft", "Box", (-0.27, 0.34, -0.36), (0.16, 0.16, 0.04), material="Bark"),
            part("WindowRight", "Box", (0.27, 0.34, -0.36), (0.16, 0.16, 0.04), material="Bark")]


def star():
    centre = 0.75
    arms = []
    for k in range(5):
        # Arm k points at 90 + 72k degrees in the plane that faces the camera.
        phi = math.radians(90 + 72 * k)
        at = (0.45 * math.cos(phi), centre + 0.45 * math.sin(phi), 0)
        arms.append(part("Arm%d" % k, "Cone", at, (0.38, 0.5, 0.26), (0, 0, 72 * k)))
    return [part("Middle", "Cylinder", (0, centre, 0), (0.52, 0.26, 0.52), (90, 0, 0))] + arms


def snowman():
    return [part("Base", "Sphere", (0, 0.35, 0), (0.7, 0.7, 0.7)),
            part("Body", "Sphere", (0, 0.86, 0), (0.54, 0.54, 0.54)),
            part("Head", "Sphere", (0, 1.28, 0), (0.4, 0.4, 0.4)),
            part("Nose", "Cone", (0, 1.27, -0.28), (0.1, 0.22, 0.1), (-90, 0, 0), material="Bark"),
            part("EyeLeft", "Sphere", (-0.08, 1.35, -0.18), (0.06, 0.06, 0.06), material="Bark"),
            part("EyeRight", "Sphere", (0.08, 1.35, -0.18), (0.06, 0.06, 0.06), material="Bark"),
            part("Button0", "Sphere", (0, 0.92, -0.26), (0.07, 0.07, 0.07), material="Bark"),
            part("Button1", "Sphere", (0, 0.78, -0.26), (0.07, 0.07, 0.07), material="Bark")]


def cactus():
    return [part("Pot", "Cylinder", (0, 0.15, 0), (0.6, 0.3, 0.6), material="Bark"),
            part("Stem", "Cylinder", (0, 0.9, 0), (0.36, 1.2, 0.36)),
            part("StemTop", "Sphere", (0, 1.5, 0), (0.36, 0.36, 0.36)),
            part("LeftOut", "Cylinder", (-0.3, 0.75, 0), (0.2, 0.3, 0.2), (0, 0, 90)),
            part("LeftUp", "Cylinder", (-0.45, 0.95, 0), (0.2, 0.4, 0.2)),
            part("LeftTop", "Sphere", (-0.45, 1.15, 0), (0.2, 0.2, 0.2)),
            part("RightOut", "Cylinder", (0.3, 0.95, 0), (0.2, 0.3, 0.2), (0, 0, 90)),
            part("RightUp", "Cylinder", (0.45, 1.1, 0), (0.2, 0.3, 0.2)),
            part("RightTop", "Sphere", (0.45, 1.25, 0), (0.2, 0.2, 0.2))]


def rocket():
    fins = []
    for k, a in enumerate((30, 150, 270)):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        fins.append(part("Fin%d" % k, "Box", (0.32 * c, 0.35, 0.32 * s), (0.36, 0.42, 0.06), (0, -a, 0)))
    return [part("Body", "Cylinder", (0, 0.8, 0), (0.5, 1.1, 0.5)),
            part("Nose", "Cone", (0, 1.6, 0), (0.5, 0.5, 0.5)),
            part("Window", "Sphere", (0, 1.05, -0.23), (0.22, 0.22, 0.1), material="Bark")] + fins


# The stumps, easy to hard: (scene name, rings, cut path, lobes, wedges a ring, size, carving).
STUMPS = [
    ("StumpMushroom", 3, "round", 0, 8, 0.95, mushroom),
    ("StumpHeart", 3, "oval", 0, 8, 1.0, heart),
    ("StumpFirTree", 4, "round", 0, 10, 1.0, fir_tree),
    ("StumpHouse", 4, "lobed", 4, 12, 1.0, house),
    ("StumpStar", 5, "lobed", 5, 15, 1.05, star),
    ("StumpSnowman", 5, "oval", 0, 10, 1.05, snowman),
    ("StumpCactus", 6, "lobed", 3, 12, 1.1, cactus),
    ("StumpRocket", 7, "round", 0, 12, 1.15, rocket),
]


def design(rings, shape, lobes, wedges, size):
    return {"rings": rings, "wedges": wedges, "shape": shape, "lobes": lobes, "scale": size,
            "taper": 0.08, "folder": FOLDER}


def scene_root(start, end):
    return {"type": "PXGameplay::SceneRoot", "m_startPosition": game.vec(*start),
            "m_endPosition": game.vec(*end), "m_endPointForward": [0, 0, 1]}


def stump_scene(name, rings, shape, lobes, wedges, size, carving, meshes):
    d = design(rings, shape, lobes, wedges, size)
    stump = game.stump_object(d, carving(), meshes)
    # The root is the stump itself, so the references inside it keep their paths; the tree stands on it.
    stump["components"].insert(0, scene_root((0, 0, -STUMP_FRONT), (0, 0, STUMP_BACK)))
    stump["children"].append(game.tree_object(d))
    return {"name": name, "objects": [stump]}


def clearing_scene():
    children = [{"name": "Ground", "components": [game.renderer("Ground", "Ground", FOLDER)]}] + game.bushes(FOLDER)
    return {"name": "Clearing", "objects": [
        {"name": "Clearing", "components": [scene_root(CLEARING_START, CLEARING_END)], "children": children}]}


def forest_scene():
    """Rows of firs behind the stump, each a trunk under two cones, their places and sizes spread by a
    fixed rule so the file never changes."""
    trees = []
    for row in range(FOREST_ROWS):
        count = 7 + row * 2
        for n in range(count):
            jitter = math.sin(row * 12.9898 + n * 78.233) * 43758.5453 % 1.0
            x = (n - (count - 1) / 2.0) * (30.0 / count) + (jitter - 0.5) * 1.4
            z = row * 3.5 + jitter * 1.2
            s = 0.8 + 0.5 * ((jitter * 7.0) % 1.0)
            trees.append({"name": "Fir%d_%d" % (row, n), "transform": game.transform((x, 0, z), scale=(s, s, s)),
                          "children": [
                              part("Trunk", "Cylinder", (0, 0.6, 0), (0.35, 1.2, 0.35), material="Bark"),
                              part("Low", "Cone", (0, 1.9, 0), (2.4, 2.2, 2.4), material="Leaves"),
                              part("High", "Cone", (0, 3.1, 0), (1.7, 1.8, 1.7), material="Leaves")]})
    end = (0.0, 0.0, FOREST_ROWS * 3.5)
    return {"name": "Forest", "objects": [
        {"name": "Forest", "components": [scene_root((0, 0, FOREST_START[2]), end)], "children": trees}]}


def material_files():
    # The colours of the first palette; the game paints these with each level's palette.
    first = PALETTES[0][1]
    return {
        "Materials/Ground": {"shader": "Lit", "color": first["ground"]},
        "Materials/Leaves": {"shader": "Lit", "color": first["leaves"]},
        "Materials/Bark": {"shader": "Lit", "color": first["bark"]},
        "Materials/WoodLight": {"shader": "Lit", "color": first["wood"]},
        "Materials/WoodDark": {"shader": "Lit", "color": first["wood"]},
        "Materials/Carving": {"shader": "Lit", "color": first["carving"]},
        "Materials/Cut": {"shader": "CrossSection", "color": first["wood"],
                          "vectors": {"_PlanePosition": [0, 100, 0, 1]},  # above everything: uncut
                          "colors": {"_CrossColor": first["wood"]}},
    }


# Palettes in the order levels take them: (asset name, colours).
PALETTES = [
    ("Summer", {"ground": [0.45, 0.72, 0.33, 1], "sky": [0.58, 0.8, 0.95, 1], "bark": [0.36, 0.24, 0.15, 1],
                "wood": [0.78, 0.56, 0.33, 1], "carving": [0.97, 0.84, 0.6, 1], "leaves": [0.26, 0.6, 0.28, 1]}),
    ("Autumn", {"ground": [0.72, 0.55, 0.25, 1], "sky": [0.98, 0.8, 0.6, 1], "bark": [0.3, 0.16, 0.1, 1],
                "wood": [0.85, 0.5, 0.3, 1], "carving": [1.0, 0.88, 0.4, 1], "leaves": [0.85, 0.35, 0.12, 1]}),
    ("Winter", {"ground": [0.9, 0.94, 0.98, 1], "sky": [0.66, 0.74, 0.86, 1], "bark": [0.32, 0.3, 0.32, 1],
                "wood": [0.86, 0.74, 0.58, 1], "carving": [0.55, 0.8, 1.0, 1], "leaves": [0.2, 0.42, 0.36, 1]}),
    ("Dusk", {"ground": [0.3, 0.44, 0.34, 1], "sky": [0.5, 0.36, 0.62, 1], "bark": [0.22, 0.14, 0.2, 1],
              "wood": [0.72, 0.48, 0.42, 1], "carving": [1.0, 0.62, 0.72, 1], "leaves": [0.16, 0.3, 0.3, 1]}),
    ("Spring", {"ground": [0.6, 0.82, 0.4, 1], "sky": [0.72, 0.9, 0.96, 1], "bark": [0.45, 0.3, 0.2, 1],
                "wood": [0.92, 0.72, 0.5, 1], "carving": [1.0, 0.98, 0.9, 1], "leaves": [0.95, 0.7, 0.8, 1]}),
]


def mesh_files(meshes):
    files = dict(meshes)
    for name, data in PRIMITIVES.items():
        files["Meshes/" + name] = data
    files["Meshes/Core"] = {"primitive": "cylinder", "radius": game.CORE_RADIUS, "height": game.RING_HEIGHT,
                            "segments": 40}
    files["Meshes/Plinth"] = {"primitive": "cylinder", "radius": game.BARK_OUTER, "height": game.STUMP_BASE,
                              "segments": 40}
    files["Meshes/Trunk"] = {"primitive": "cylinder", "radius": game.BARK_OUTER, "height": 3.0, "segments": 32}
    files["Meshes/Crown"] = {"primitive": "cone", "radius": 2.2, "height": 4.0, "segments": 32}
    files["Meshes/Bush"] = {"primitive": "sphere", "radius": 0.7, "segments": 16, "rings": 10}
    files["Meshes/Ground"] = {"primitive": "plane", "width": 80, "depth": 80}
    return files


# The first levels are hand-made, easy to harder; the later ones draw a stump from the pool of the
# difficulty their row of the table names (the last row repeats).
OVERRIDE_STAGES = ["StumpMushroom", "StumpFirTree", "StumpStar"]
POOLS = [("easy", ["StumpMushroom", "StumpHeart", "StumpFirTree"]),
         ("medium", ["StumpHouse", "StumpStar", "StumpSnowman"]),
         ("hard", ["StumpCactus", "StumpRocket"])]
DIFFICULTY_NAMES = ["Easy", "Medium", "Hard"]
# One row a stage, counted from the first level (the hand-made ones' rows say what they are).
DIFFICULTY_ROWS = [0, 0, 1, 0, 1, 1, 2, 1, 2, 2]


def level_files():
    ref = lambda name: {"m_name": name}
    files = {
        "Levels/OverrideStages": {
            "type": "PXGameplay::MultiSceneListData", "isDifficultyScaleData": False,
            "levels": [{"clientId": "level_%d" % (n + 1), "scenes": [ref(name)]}
                       for n, name in enumerate(OVERRIDE_STAGES)]},
        "Levels/StumpPools": {
            "type": "PXGameplay::MultiSceneListData", "isDifficultyScaleData": True,
            "stageDifficultyData": {"asset": "Levels/StageDifficulty"},
            "levels": [{"clientId": pool, "scenes": [ref(name) for name in names]} for pool, names in POOLS]},
        "Levels/StageDifficulty": {
            "type": "PXGameplay::StageDifficultyData", "difficultyList": DIFFICULTY_NAMES,
            "levels": [{"difficulties": [d]} for d in DIFFICULTY_ROWS]},
    }
    for name, colours in PALETTES:
        files["Levels/Palettes/" + name] = dict({"type": "StumpPalette"}, **colours)
    return files


def build():
    """{path under the repository: data}."""
    meshes = {}
    scenes = [clearing_scene()] + [stump_scene(*s, meshes) for s in STUMPS] + [forest_scene()]
    out = {}
    for s in scenes:
        out["assets/Scenes/%s.scene.json" % s["name"]] = s
    res = "assets/Resources/" + FOLDER + "/"
    for name, data in mesh_files(meshes).items():
        out[res + name + ".mesh.json"] = data
    for name, data in material_files().items():
        out[res + name + ".mat.json"] = data
    for name, data in level_files().items():
        out["assets/Resources/" + name + ".asset.json"] = data
    return out


def outputs(root):
    return {os.path.join(root, rel): json.dumps(data, indent=2) + "\n" for rel, data in build().items()}


def main():
    return generated_files.run(__doc__.splitlines()[0], outputs, "generate_stage_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
