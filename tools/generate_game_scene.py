#!/usr/bin/env python3
"""Writes the game scene (assets/Scenes/Game.scene.json) and its meshes, materials and animations
(assets/Resources/Game/).

The stump is a stack of rings, top first. Each ring is a wooden core with the cross-section
material, a closed cut path of control points round it (a child of the core's mesh), a trigger that
catches the saw between cuts, and wedges of wood and bark that fall one group per control point.
Under the rings stands the carved shape the cutting reveals. The numbers live at the top of this
file; the output is committed and the same script always writes the same bytes.

    python3 tools/generate_game_scene.py           # writes the files
    python3 tools/generate_game_scene.py --check   # exits 1 if a committed file differs
"""

import json
import math
import os
import sys

import generated_files  # noqa: E402  (next to this script)

RINGS = 5
RING_HEIGHT = 0.3
STUMP_BASE = 0.6          # height of the carving's plinth; the rings stand on it
CORE_RADIUS = 0.55        # the ring's mesh that the cross-section cuts
WOOD_OUTER = 1.0
BARK_OUTER = 1.1
PATH_RADIUS = 1.22        # the saw rides just outside the bark
WEDGES = 8                # wedges per ring: one group per control point passed
# Between rings the finger drags the saw down onto the next ring's trigger. The trigger is a big
# sphere hung below the ring's start point, so that a rough drag that wanders sideways still meets
# it, while its top stays clear of the saw where the last ring's cut ended: the saw must come down
# about half a ring before it touches.
SAW_RADIUS = 0.2
TRIGGER_DROP = 1.2        # the sphere's centre below the ring's start point
TRIGGER_RADIUS = TRIGGER_DROP + RING_HEIGHT * 0.5 - SAW_RADIUS
# The dragged saw stays this far in from and out from the path, and between the plinth and the top
# ring: inside the stump view, and never wider than the trigger's reach at the ring's height.
DRAG_INWARD = 0.25
DRAG_OUTWARD = 0.45
SAW_START = (3.2, 3.4, -1.6)

WOOD_COLOURS = ([0.78, 0.56, 0.33, 1], [0.70, 0.48, 0.27, 1])
BARK_COLOUR = [0.36, 0.24, 0.15, 1]


def r(v):
    """Rounds for stable, readable files."""
    return round(v + 0.0, 4)


def vec(*v):
    return [r(x) for x in v]


def ring_y(i):
    """Centre height of ring i, top first."""
    return STUMP_BASE + (RINGS - 1 - i) * RING_HEIGHT + RING_HEIGHT * 0.5


def mesh_files():
    files = {
        "Meshes/Core": {"primitive": "cylinder", "radius": CORE_RADIUS, "height": RING_HEIGHT, "segments": 40},
        "Meshes/Ground": {"primitive": "plane", "width": 60, "depth": 60},
        "Meshes/Plinth": {"primitive": "cylinder", "radius": BARK_OUTER, "height": STUMP_BASE, "segments": 40},
        "Meshes/CarvingBody": {"primitive": "cone", "radius": 0.5, "height": 1.0, "segments": 32},
        "Meshes/CarvingTop": {"primitive": "sphere", "radius": 0.22, "segments": 24, "rings": 12},
        "Meshes/Trunk": {"primitive": "cylinder", "radius": BARK_OUTER, "height": 3.0, "segments": 32},
        "Meshes/Crown": {"primitive": "cone", "radius": 2.2, "height": 4.0, "segments": 32},
        "Meshes/Box": {"primitive": "box", "size": [1, 1, 1]},
        "Meshes/Bush": {"primitive": "sphere", "radius": 0.7, "segments": 16, "rings": 10},
    }
    step = 360.0 / WEDGES
    for k in range(WEDGES):
        a0, a1 = k * step, (k + 1) * step
        files["Meshes/Wood%d" % k] = {"primitive": "ringSegment", "innerRadius": CORE_RADIUS,
                                      "outerRadius": WOOD_OUTER, "height": RING_HEIGHT, "startAngle": r(a0),
                                      "endAngle": r(a1), "segments": 6}
        files["Meshes/Bark%d" % k] = {"primitive": "ringSegment", "innerRadius": WOOD_OUTER,
                                      "outerRadius": BARK_OUTER, "height": RING_HEIGHT, "startAngle": r(a0),
                                      "endAngle": r(a1), "segments": 6}
    return files


def material_files():
    return {
        "Materials/Cut": {"shader": "CrossSection", "color": WOOD_COLOURS[0],
                          "vectors": {"_PlanePosition": [0, 100, 0, 1]},  # above everything: uncut
                          "colors": {"_CrossColor": [0.93, 0.76, 0.5, 1]}},
        "Materials/WoodLight": {"shader": "Lit", "color": WOOD_COLOURS[0]},
        "Materials/WoodDark": {"shader": "Lit", "color": WOOD_COLOURS[1]},
        "Materials/Bark": {"shader": "Lit", "color": BARK_COLOUR},
        "Materials/Grass": {"shader": "Lit", "color": [0.45, 0.72, 0.33, 1]},
        "Materials/Leaves": {"shader": "Lit", "color": [0.26, 0.6, 0.28, 1]},
        "Materials/Carving": {"shader": "Lit", "color": [0.95, 0.8, 0.55, 1]},
        "Materials/SawBody": {"shader": "Lit", "color": [0.95, 0.45, 0.1, 1]},
        "Materials/SawBlade": {"shader": "Lit", "color": [0.72, 0.75, 0.78, 1]},
        "Materials/SawDark": {"shader": "Lit", "color": [0.16, 0.16, 0.18, 1]},
        "Materials/Chips": {"shader": "Lit", "color": [0.95, 0.78, 0.5, 1]},
    }


def animation_files():
    fall = 2.4  # the tree's fall ends here; the camera then turns to the stump
    return {
        # The standing tree is felled: the camera looks at it, it tips over and sinks away, and the
        # play begins on the stump that is left.
        "Animations/TreeIntro.anim": {
            "loop": False,
            "length": fall + 0.2,
            "curves": [
                {"path": "Top", "property": "localEulerAngles.z",
                 "keys": [[0, 0], [0.8, 0], [fall - 0.3, 88]], "tangents": "smooth"},
                {"path": "Top", "property": "localPosition.y",
                 "keys": [[0, 0], [fall - 0.3, 0], [fall, -6]], "tangents": "linear"},
            ],
            "events": [
                {"time": 0.05, "method": "TransitionToTree"},
                {"time": fall, "method": "TransitionToStump"},
            ],
        },
        # Behind the start screen the tree stands still; the play asks for the intro.
        "Animations/TreeStanding.anim": {"loop": True, "length": 1.0, "curves": []},
        "Animations/Tree.controller": {
            "layers": [{"name": "Base Layer", "defaultState": "TreeStanding",
                        "states": [{"name": "TreeStanding", "clip": "Game/Animations/TreeStanding"},
                                   {"name": "TreeIntro", "clip": "Game/Animations/TreeIntro"}]}],
        },
        "Animations/ChainsawIdle.anim": {
            "loop": True,
            "curves": [{"path": "Saw", "property": "localEulerAngles.z",
                        "keys": [[0, 0], [0.5, 3], [1.0, 0]], "tangents": "smooth"}],
        },
        "Animations/ChainsawShake.anim": {
            "loop": True,
            "curves": [{"path": "Saw/Blade", "property": "localScale.y",
                        "keys": [[0, 0.05], [0.05, 0.07], [0.1, 0.05]], "tangents": "linear"}],
        },
        "Animations/Chainsaw.controller": {
            "layers": [{"name": "Base Layer", "defaultState": "ChainsawIdle",
                        "states": [{"name": "ChainsawIdle", "clip": "Game/Animations/ChainsawIdle"},
                                   {"name": "ChainsawShake", "clip": "Game/Animations/ChainsawShake"}]}],
        },
        "Animations/StumpIdle.anim": {"loop": True, "length": 1.0, "curves": []},
        # The carving rises a little from the plinth and turns once, so the player sees it whole.
        "Animations/TreeReveal.anim": {
            "loop": False,
            "curves": [
                {"path": "Carving", "property": "localPosition.y",
                 "keys": [[0, STUMP_BASE], [0.6, STUMP_BASE + 0.25], [1.2, STUMP_BASE + 0.1]], "tangents": "smooth"},
                {"path": "Carving", "property": "localEulerAngles.y",
                 "keys": [[0, 0], [2.0, 360]], "tangents": "smooth"},
            ],
            "events": [{"time": 2.6, "method": "ShowLevelComplete"}],
            "length": 2.6,
        },
        "Animations/Stump.controller": {
            "layers": [{"name": "Base Layer", "defaultState": "StumpIdle",
                        "states": [{"name": "StumpIdle", "clip": "Game/Animations/StumpIdle"},
                                   {"name": "TreeReveal", "clip": "Game/Animations/TreeReveal"}]}],
        },
    }


def renderer(mesh, material):
    return {"type": "Engine::MeshRenderer", "m_mesh": {"asset": "Game/Meshes/" + mesh},
            "m_material": {"asset": "Game/Materials/" + material}}


def piece(name, mesh, material, mid_angle, radius):
    """A wedge that falls as one rigid body. Its object sits at the wedge's middle, so its local
    position points outwards (the direction it is flung); the mesh is drawn about the ring's axis."""
    d = (math.cos(math.radians(mid_angle)) * radius, 0.0, math.sin(math.radians(mid_angle)) * radius)
    return {
        "name": name,
        "transform": {"position": vec(*d)},
        "components": [
            {"type": "Engine::BoxCollider", "m_size": vec(0.32, RING_HEIGHT * 0.9, 0.32)},
            {"type": "Engine::Rigidbody", "m_mass": 1, "m_isKinematic": True},
        ],
        "children": [
            {"name": "Mesh", "transform": {"position": vec(-d[0], 0, -d[2])},
             "components": [renderer(mesh, material)]},
        ],
    }


def ring(i):
    name = "Ring%d" % i
    base = "Stump/" + name
    step = 360.0 / WEDGES
    points = []
    for k in range(WEDGES + 1):
        a = math.radians(k * step)
        points.append(vec(math.cos(a) * PATH_RADIUS, 0, math.sin(a) * PATH_RADIUS))
    children = [
        {"name": "Core", "components": [renderer("Core", "WoodDark")], "children": [
            {"name": "CutPath", "components": [
                {"type": "Engine::SplinePath", "m_points": points, "m_interpolation": "CatmullRom"}]}]},
    ]
    groups = []
    wood = "WoodLight" if i % 2 == 0 else "WoodDark"
    for k in range(WEDGES):
        mid = (k + 0.5) * step
        children.append(piece("Wood%d" % k, "Wood%d" % k, wood, mid, (CORE_RADIUS + WOOD_OUTER) * 0.5))
        children.append(piece("Bark%d" % k, "Bark%d" % k, "Bark", mid, (WOOD_OUTER + BARK_OUTER) * 0.5))
        # Passing control point k + 1 lets go of the wedge that ends there.
        groups.append({"physicsAfter": k + 1, "physicsObjects": [
            {"ref": "%s/Wood%d:Engine::Rigidbody" % (base, k)},
            {"ref": "%s/Bark%d:Engine::Rigidbody" % (base, k)}]})
    return {
        "name": name,
        "transform": {"position": vec(0, ring_y(i), 0)},
        "components": [
            {"type": "Engine::SphereCollider", "m_isTrigger": True, "m_radius": r(TRIGGER_RADIUS),
             "m_center": vec(PATH_RADIUS, -TRIGGER_DROP, 0)},
            {"type": "Sliceable", "m_sliceMesh": {"ref": base + "/Core:Engine::MeshRenderer"},
             "m_destroyObjects": [{"ref": base + "/Core"}], "m_objects": groups},
        ],
        "children": children,
    }


def chainsaw():
    box = lambda name, pos, size, mat, children=None: dict(
        {"name": name, "transform": {"position": vec(*pos), "scale": vec(*size)},
         "components": [renderer("Box", mat)]}, **({"children": children} if children else {}))
    return {
        "name": "Chainsaw",
        "transform": {"position": vec(*SAW_START)},
        "components": [
            {"type": "Engine::SplineController", "m_speed": 0, "m_orientToPath": False,
             "m_onControlPointPassed": [{"target": {"ref": "Chainsaw:Chainsaw"}, "method": "OnCPChanged"}],
             "m_onEndReached": [{"target": {"ref": "Chainsaw:Chainsaw"}, "method": "CutFinished"}]},
            {"type": "Engine::Animator", "m_controller": {"asset": "Game/Animations/Chainsaw"}},
            {"type": "Engine::SphereCollider", "m_radius": SAW_RADIUS},
            {"type": "Engine::Rigidbody", "m_isKinematic": True, "m_useGravity": False},
            {"type": "Chainsaw", "m_stump": {"ref": "Stump:Stump"},
             "m_woodChipVFX": [{"ref": "Chainsaw/Chips:Engine::ParticleSystem"}],
             "m_chainsawMesh": {"ref": "Chainsaw/Saw:Engine::Transform"},
             "m_originalPosition": [0, 0, 0], "m_shakeAmount": 0.03, "m_shakeSpeed": 0.05,
             "m_dragMin": vec(PATH_RADIUS - DRAG_INWARD, STUMP_BASE),
             "m_dragMax": vec(PATH_RADIUS + DRAG_OUTWARD, ring_y(0) + RING_HEIGHT)},
            # The equipped skin replaces the parts under "Saw" (the boxes below are the default skin).
            {"type": "ChainsawSkin", "m_saw": {"ref": "Chainsaw/Saw:Engine::Transform"}},
        ],
        "children": [
            {"name": "Saw", "children": [
                # The blade reaches in towards the stump (-x); body, handle and pull cord behind it.
                box("Blade", (-0.35, 0, 0), (0.8, 0.05, 0.16), "SawBlade"),
                box("Chain", (-0.35, 0, 0), (0.84, 0.03, 0.19), "SawDark"),
                box("Body", (0.22, 0.06, 0), (0.42, 0.3, 0.26), "SawBody"),
                box("Handle", (0.3, 0.27, 0), (0.3, 0.06, 0.08), "SawDark"),
                box("Grip", (0.5, 0.08, 0), (0.08, 0.26, 0.08), "SawDark"),
            ]},
            {"name": "Chips", "transform": {"position": vec(-0.15, 0, 0), "rotation": [-30, -90, 0]},
             "components": [{
                 "type": "Engine::ParticleSystem", "m_material": {"asset": "Game/Materials/Chips"},
                 "m_emissionRate": 70, "m_startLifetime": 0.8, "m_startSpeed": 3.0, "m_startSize": 0.06,
                 "m_startColor": [0.97, 0.8, 0.52, 1], "m_endColor": [0.75, 0.52, 0.3, 0.2],
                 "m_gravityModifier": 1.0, "m_shapeAngle": 35, "m_renderMode": "Cube", "m_loop": True,
                 "m_playOnAwake": False}]},
        ],
    }


def scene():
    stump_children = [ring(i) for i in range(RINGS)]
    stump_children.append({"name": "Plinth", "transform": {"position": vec(0, STUMP_BASE * 0.5, 0)},
                           "components": [renderer("Plinth", "Bark")]})
    stump_children.append({"name": "Carving", "transform": {"position": vec(0, STUMP_BASE, 0)}, "children": [
        {"name": "Body", "transform": {"position": vec(0, 0.5, 0)}, "components": [renderer("CarvingBody", "Carving")]},
        {"name": "Head", "transform": {"position": vec(0, 1.15, 0)}, "components": [renderer("CarvingTop", "Carving")]},
    ]})
    views = [
        {"description": "Tree", "position": [0, 5.2, -15], "rotation": [6, 0, 0], "FOV": 55},
        {"description": "Stump", "position": [2.2, 5.0, -6.6], "rotation": [28, -16, 0], "FOV": 50},
        {"description": "Reveal", "position": [0, 3.4, -6.2], "rotation": [16, 0, 0], "FOV": 45},
        {"description": "Initial", "position": [3, 7, -14], "rotation": [18, -10, 0], "FOV": 55},
    ]
    top = STUMP_BASE + RINGS * RING_HEIGHT
    objects = [
        {"name": "Game Camera", "tag": "MainCamera", "transform": {"position": views[3]["position"],
                                                                   "rotation": views[3]["rotation"]},
         "components": [{"type": "Engine::Camera", "m_fieldOfView": 55, "m_backgroundColor": [0.58, 0.8, 0.95, 1]},
                        {"type": "CameraController", "m_views": views}]},
        {"name": "Sun", "transform": {"position": [0, 10, 0], "rotation": [50, -35, 0]},
         "components": [{"type": "Engine::Light", "m_color": [1, 0.96, 0.86, 1], "m_intensity": 0.9}]},
        {"name": "Ground", "components": [renderer("Ground", "Grass")]},
        {"name": "Stump", "components": [
            {"type": "Engine::Animator", "m_controller": {"asset": "Game/Animations/Stump"}},
            {"type": "Stump", "m_cutMaterial": {"asset": "Game/Materials/Cut"},
             "m_sliceables": [{"ref": "Stump/Ring%d:Sliceable" % i} for i in range(RINGS)]}],
         "children": stump_children},
        {"name": "Tree", "transform": {"position": vec(0, top, 0)}, "components": [
            {"type": "Engine::Animator", "m_controller": {"asset": "Game/Animations/Tree"}},
            {"type": "Tree"}],
         "children": [{"name": "Top", "children": [
             {"name": "Trunk", "transform": {"position": [0, 1.5, 0]}, "components": [renderer("Trunk", "Bark")]},
             {"name": "Crown", "transform": {"position": [0, 4.6, 0]}, "components": [renderer("Crown", "Leaves")]},
         ]}]},
        chainsaw(),
        {"name": "GameAudio", "components": [dict({"type": "GameAudio"}, **{
            field: {"audioClip": {"asset": "Sounds/" + clip}, "volume": volume}
            for field, clip, volume in [("m_idle", "ChainsawIdle", 0.5), ("m_cut", "ChainsawCut", 0.8),
                                        ("m_crack", "WoodCrack", 0.9), ("m_chime", "RevealChime", 1.0),
                                        ("m_music", "MusicMain", 0.6)]})]},
    ]
    for n, (x, z, s) in enumerate([(-4, 3, 1.0), (5, 5, 1.3), (-6, -2, 0.8), (6.5, -1, 0.9), (-2, 8, 1.4)]):
        objects.append({"name": "Bush%d" % n, "transform": {"position": vec(x, 0.4 * s, z), "scale": vec(s, s, s)},
                        "components": [renderer("Bush", "Leaves")]})
    return {"name": "Game", "objects": objects}


def outputs(root):
    res = os.path.join(root, "assets", "Resources", "Game")
    files = {}
    for name, data in mesh_files().items():
        files[os.path.join(res, name + ".mesh.json")] = data
    for name, data in material_files().items():
        files[os.path.join(res, name + ".mat.json")] = data
    for name, data in animation_files().items():
        files[os.path.join(res, name + ".json")] = data
    files[os.path.join(root, "assets", "Scenes", "Game.scene.json")] = scene()
    return {path: json.dumps(data, indent=2) + "\n" for path, data in files.items()}


def main():
    return generated_files.run(__doc__.splitlines()[0], outputs, "generate_game_scene.py")


if __name__ == "__main__":
    sys.exit(main())
