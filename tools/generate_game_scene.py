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
LOBE_SWELL = 0.35         # how far a lobe of a lobed ring reaches out past the round one
OVAL = (1.2, 0.85)        # an oval ring's stretch across and along the view

WOOD_COLOURS = ([0.78, 0.56, 0.33, 1], [0.70, 0.48, 0.27, 1])
BARK_COLOUR = [0.36, 0.24, 0.15, 1]


def r(v):
    """Rounds for stable, readable files."""
    return round(v + 0.0, 4)


def vec(*v):
    return [r(x) for x in v]


def ring_y(i, rings=RINGS):
    """Centre height of ring i, top first."""
    return STUMP_BASE + (rings - 1 - i) * RING_HEIGHT + RING_HEIGHT * 0.5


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
    for i in range(RINGS):
        ring(i, CLASSIC, files)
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


def renderer(mesh, material, folder="Game"):
    return {"type": "Engine::MeshRenderer", "m_mesh": {"asset": folder + "/Meshes/" + mesh},
            "m_material": {"asset": folder + "/Materials/" + material}}


def transform(position=None, rotation=None, scale=None):
    """A transform that names only what differs from the default."""
    out = {}
    for key, value in (("position", position), ("rotation", rotation), ("scale", scale)):
        if value is not None:
            out[key] = vec(*value)
    return out


def piece(name, mesh, material, offset, size, mesh_scale=None, folder="Game"):
    """A wedge that falls as one rigid body. Its object sits at the wedge's middle, so its local
    position points outwards (the direction it is flung); the mesh is drawn about the ring's axis."""
    return {
        "name": name,
        "transform": {"position": vec(*offset)},
        "components": [
            {"type": "Engine::BoxCollider", "m_size": vec(size, RING_HEIGHT * 0.9, size)},
            {"type": "Engine::Rigidbody", "m_mass": 1, "m_isKinematic": True},
        ],
        "children": [
            {"name": "Mesh", "transform": transform((-offset[0], 0, -offset[2]), scale=mesh_scale),
             "components": [renderer(mesh, material, folder)]},
        ],
    }


CLASSIC = {
    # The stump the capture footage shows: five even round rings of eight wedges over a cone and a ball.
    "rings": 5, "wedges": 8, "shape": "round", "scale": 1.0, "taper": 0.0, "folder": "Game",
    "pieceSize": 0.32,
}


def ring_size(design, i):
    """How much wider than the classic ring i is: lower rings are a little wider on a tapered stump."""
    n = design["rings"]
    return design["scale"] * (1.0 + design["taper"] * (i / (n - 1) - 0.5 if n > 1 else 0.0))


def ring_shape(design, i):
    """(x stretch, z stretch, outward swell at an angle in degrees) of ring i's outline."""
    if design["shape"] == "oval":
        return OVAL[0], OVAL[1], lambda a: 0.0
    if design["shape"] == "lobed":
        lobes = design["lobes"]
        return 1.0, 1.0, lambda a: LOBE_SWELL * (0.5 + 0.5 * math.cos(math.radians(lobes * a)))
    return 1.0, 1.0, lambda a: 0.0


def wedge_meshes(design, k, swell):
    """The wood and bark meshes of wedge k and their names; a classic stump names them by wedge."""
    wedges = design["wedges"]
    step = 360.0 / wedges
    a0, a1 = k * step, (k + 1) * step
    outer = WOOD_OUTER + swell
    if design["folder"] == "Game":
        names = ("Wood%d" % k, "Bark%d" % k)
    else:
        names = tuple("%s%d_%d_%d" % (kind, wedges, k, round(outer * 100)) for kind in ("Wood", "Bark"))
    wood = {"primitive": "ringSegment", "innerRadius": CORE_RADIUS, "outerRadius": r(outer),
            "height": RING_HEIGHT, "startAngle": r(a0), "endAngle": r(a1), "segments": 6}
    bark = {"primitive": "ringSegment", "innerRadius": r(outer), "outerRadius": r(outer + BARK_OUTER - WOOD_OUTER),
            "height": RING_HEIGHT, "startAngle": r(a0), "endAngle": r(a1), "segments": 6}
    return names, {"Meshes/" + names[0]: wood, "Meshes/" + names[1]: bark}


def ring(i, design=CLASSIC, meshes=None):
    """Ring i of a stump, top first; the meshes it needs are added to `meshes`."""
    name = "Ring%d" % i
    base = "Stump/" + name
    folder = design["folder"]
    wedges = design["wedges"]
    step = 360.0 / wedges
    size = ring_size(design, i)
    sx, sz, swell = ring_shape(design, i)
    scale = None if (size, sx, sz) == (1.0, 1.0, 1.0) else (size * sx, 1, size * sz)
    points = []
    for k in range(wedges + 1):
        a = k * step
        radius = PATH_RADIUS + swell(a)
        # Points are in the core's frame, which carries the ring's stretch.
        points.append(vec(math.cos(math.radians(a)) * radius, 0, math.sin(math.radians(a)) * radius))
    children = [
        {"name": "Core", **({"transform": transform(scale=scale)} if scale else {}),
         "components": [renderer("Core", "WoodDark", folder)], "children": [
            {"name": "CutPath", "components": [
                {"type": "Engine::SplinePath", "m_points": points, "m_interpolation": "CatmullRom"}]}]},
    ]
    groups = []
    wood = "WoodLight" if i % 2 == 0 else "WoodDark"
    stretch = scale or (1, 1, 1)
    for k in range(wedges):
        mid = (k + 0.5) * step
        grow = swell(mid)
        names, files = wedge_meshes(design, k, grow)
        if meshes is not None:
            meshes.update(files)
        c, s = math.cos(math.radians(mid)), math.sin(math.radians(mid))
        for kind, mesh, material, inner, outer in (
                ("Wood", names[0], wood, CORE_RADIUS, WOOD_OUTER + grow),
                ("Bark", names[1], "Bark", WOOD_OUTER + grow, BARK_OUTER + grow)):
            middle = (inner + outer) * 0.5
            offset = (c * middle * stretch[0], 0.0, s * middle * stretch[2])
            # A box as wide as the wedge is thick and long, within what a thrown piece should be.
            side = design.get("pieceSize") or min(0.45, max(0.12, 0.5 * ((outer - inner) + middle * math.radians(step)) * size))
            children.append(piece("%s%d" % (kind, k), mesh, material, offset, side, scale, folder))
        # Passing control point k + 1 lets go of the wedge that ends there.
        groups.append({"physicsAfter": k + 1, "physicsObjects": [
            {"ref": "%s/Wood%d:Engine::Rigidbody" % (base, k)},
            {"ref": "%s/Bark%d:Engine::Rigidbody" % (base, k)}]})
    start_x = (PATH_RADIUS + swell(0.0)) * stretch[0]
    return {
        "name": name,
        "transform": {"position": vec(0, ring_y(i, design["rings"]), 0)},
        "components": [
            {"type": "Engine::SphereCollider", "m_isTrigger": True, "m_radius": r(TRIGGER_RADIUS),
             "m_center": vec(start_x, -TRIGGER_DROP, 0)},
            {"type": "Sliceable", "m_sliceMesh": {"ref": base + "/Core:Engine::MeshRenderer"},
             "m_destroyObjects": [{"ref": base + "/Core"}], "m_objects": groups},
        ],
        "children": children,
    }


def drag_limits(design):
    """World x and y the dragged saw stays within between this stump's rings: in from and out from
    every ring's start point, between the plinth and the top ring."""
    starts = []
    for i in range(design["rings"]):
        sx, _, swell = ring_shape(design, i)
        starts.append((PATH_RADIUS + swell(0.0)) * sx * ring_size(design, i))
    top = ring_y(0, design["rings"]) + RING_HEIGHT
    return vec(min(starts) - DRAG_INWARD, STUMP_BASE), vec(max(starts) + DRAG_OUTWARD, top)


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
            {"type": "Chainsaw",
             "m_woodChipVFX": [{"ref": "Chainsaw/Chips:Engine::ParticleSystem"}],
             "m_chainsawMesh": {"ref": "Chainsaw/Saw:Engine::Transform"},
             "m_originalPosition": [0, 0, 0], "m_shakeAmount": 0.03, "m_shakeSpeed": 0.05},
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


def stump_object(design, carving, meshes=None):
    """The stump of a design with its carving's parts under "Carving" (standing on the plinth)."""
    n = design["rings"]
    folder = design["folder"]
    children = [ring(i, design, meshes) for i in range(n)]
    sx, sz, swell = ring_shape(design, n - 1)
    size = ring_size(design, n - 1)
    plinth = {"name": "Plinth", "transform": {"position": vec(0, STUMP_BASE * 0.5, 0)},
              "components": [renderer("Plinth", "Bark", folder)]}
    if (size, sx, sz, swell(0.0)) != (1.0, 1.0, 1.0, 0.0):
        grow = size * (1.0 + LOBE_SWELL * 0.5 / BARK_OUTER if design["shape"] == "lobed" else 1.0)
        plinth["transform"]["scale"] = vec(grow * sx, 1, grow * sz)
    children.append(plinth)
    children.append({"name": "Carving", "transform": {"position": vec(0, STUMP_BASE, 0)}, "children": carving})
    stump = {"type": "Stump", "m_cutMaterial": {"asset": folder + "/Materials/Cut"},
             "m_sliceables": [{"ref": "Stump/Ring%d:Sliceable" % i} for i in range(n)]}
    if folder != "Game":
        stump["m_dragMin"], stump["m_dragMax"] = drag_limits(design)
    return {"name": "Stump", "components": [
        {"type": "Engine::Animator", "m_controller": {"asset": "Game/Animations/Stump"}}, stump],
        "children": children}


def tree_object(design):
    """The standing tree on top of the stump, felled by its intro."""
    folder = design["folder"]
    top = STUMP_BASE + design["rings"] * RING_HEIGHT
    size = ring_size(design, 0)
    trunk = {"name": "Trunk", "transform": {"position": [0, 1.5, 0]}, "components": [renderer("Trunk", "Bark", folder)]}
    if size != 1.0:
        trunk["transform"]["scale"] = vec(size, 1, size)
    return {"name": "Tree", "transform": {"position": vec(0, top, 0)}, "components": [
        {"type": "Engine::Animator", "m_controller": {"asset": "Game/Animations/Tree"}},
        {"type": "Tree"}],
        "children": [{"name": "Top", "children": [
            trunk,
            {"name": "Crown", "transform": {"position": [0, 4.6, 0]}, "components": [renderer("Crown", "Leaves", folder)]},
        ]}]}


BUSHES = [(-4, 3, 1.0), (5, 5, 1.3), (-6, -2, 0.8), (6.5, -1, 0.9), (-2, 8, 1.4)]


def bushes(folder="Game"):
    return [{"name": "Bush%d" % n, "transform": {"position": vec(x, 0.4 * s, z), "scale": vec(s, s, s)},
             "components": [renderer("Bush", "Leaves", folder)]} for n, (x, z, s) in enumerate(BUSHES)]


def classic_stage_objects():
    """The ground, the classic stump with its cone-and-ball carving, its tree and the bushes round it:
    what the capture footage shows."""
    carving = [
        {"name": "Body", "transform": {"position": vec(0, 0.5, 0)}, "components": [renderer("CarvingBody", "Carving")]},
        {"name": "Head", "transform": {"position": vec(0, 1.15, 0)}, "components": [renderer("CarvingTop", "Carving")]},
    ]
    return [{"name": "Ground", "components": [renderer("Ground", "Grass")]},
            stump_object(CLASSIC, carving), tree_object(CLASSIC)] + bushes()


VIEWS = [
    {"description": "Tree", "position": [0, 5.2, -15], "rotation": [6, 0, 0], "FOV": 55},
    {"description": "Stump", "position": [2.2, 5.0, -6.6], "rotation": [28, -16, 0], "FOV": 50},
    {"description": "Reveal", "position": [0, 3.4, -6.2], "rotation": [16, 0, 0], "FOV": 45},
    {"description": "Initial", "position": [3, 7, -14], "rotation": [18, -10, 0], "FOV": 55},
]
SKY = [0.58, 0.8, 0.95, 1]


def scene():
    """What stays while stages come and go: the camera (its background is the sky), the sun, the saw,
    the sound and the painter that colours each stage with its level's palette. The stump stands at
    the origin; the stage scenes put it there."""
    objects = [
        {"name": "Game Camera", "tag": "MainCamera", "transform": {"position": VIEWS[3]["position"],
                                                                   "rotation": VIEWS[3]["rotation"]},
         "components": [{"type": "Engine::Camera", "m_fieldOfView": 55, "m_backgroundColor": SKY},
                        {"type": "CameraController", "m_views": VIEWS}]},
        {"name": "Sun", "transform": {"position": [0, 10, 0], "rotation": [50, -35, 0]},
         "components": [{"type": "Engine::Light", "m_color": [1, 0.96, 0.86, 1], "m_intensity": 0.9}]},
        chainsaw(),
        {"name": "GameAudio", "components": [dict({"type": "GameAudio"}, **{
            field: {"audioClip": {"asset": "Sounds/" + clip}, "volume": volume}
            for field, clip, volume in [("m_idle", "ChainsawIdle", 0.5), ("m_cut", "ChainsawCut", 0.8),
                                        ("m_crack", "WoodCrack", 0.9), ("m_chime", "RevealChime", 1.0),
                                        ("m_music", "MusicMain", 0.6)]})]},
        {"name": "StagePainter", "components": [dict({"type": "StagePainter", "m_camera": {"ref": "Game Camera:Engine::Camera"}}, **{
            field: {"asset": "Stages/Materials/" + material} for field, material in STAGE_PAINT})]},
    ]
    return {"name": "Game", "objects": objects}


# The stage materials a palette colours, by the painter's field.
STAGE_PAINT = [("m_ground", "Ground"), ("m_leaves", "Leaves"), ("m_bark", "Bark"), ("m_woodLight", "WoodLight"),
               ("m_woodDark", "WoodDark"), ("m_cut", "Cut"), ("m_carving", "Carving")]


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
