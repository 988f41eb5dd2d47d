#!/usr/bin/env python3
"""Writes the gameplay kit's showcase scene (assets/Scenes/Kit.scene.json) and its assets
(assets/Resources/Kit/): a leader running a closed spline under a pattern (the run, a pause, a hop),
a flock of agents following it on the ground, markers placed along the path, the translucent
ghost that replays the leader's first lap on the later ones, edge indicators for whoever runs out of
the close-up camera's view, and a live ranking of the runners by distance covered.

    python3 tools/generate_kit_scene.py           # writes the files
    python3 tools/generate_kit_scene.py --check   # exits 1 if a committed file differs
"""

import json
import math
import os
import sys

import generated_files  # noqa: E402  (next to this script)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RADIUS = 7.0          # the track is a circle of four Bezier curves
HEIGHT = 0.5          # the leader's and the agents' height above the ground
LAP_SECONDS = 8.0
PAUSE_SECONDS = 0.5
HOP_SECONDS = 0.6
HOP_HEIGHT = 1.2
AGENT_ROWS, AGENT_COLUMNS = 6, 6
AGENT_SPACING = 0.9
MARKERS = 16
TRACK_ID = 1
# Close on the track's near half, so runners leave the view on the far side and the indicators show.
CAMERA_POSITION = [0, 9, -11]
CAMERA_ROTATION = [50, 0, 0]
RANKING_CELLS = 5
CELL_SIZE = (380, 46)
# Handle length that makes a cubic Bezier quarter follow a circle closely.
HANDLE = RADIUS * 4.0 / 3.0 * math.tan(math.pi / 8.0)


def r(v):
    return round(v + 0.0, 4)


def vec(*v):
    return [r(x) for x in v]


def track_points():
    points = []
    for quarter in range(4):
        a = math.pi / 2 * quarter
        b = math.pi / 2 * (quarter + 1)
        knot = (math.cos(a) * RADIUS, math.sin(a) * RADIUS)
        end = (math.cos(b) * RADIUS, math.sin(b) * RADIUS)
        leave = (knot[0] - math.sin(a) * HANDLE, knot[1] + math.cos(a) * HANDLE)
        arrive = (end[0] + math.sin(b) * HANDLE, end[1] - math.cos(b) * HANDLE)
        if quarter == 0:
            points.append(vec(knot[0], HEIGHT, knot[1]))
        points += [vec(leave[0], HEIGHT, leave[1]), vec(arrive[0], HEIGHT, arrive[1]), vec(end[0], HEIGHT, end[1])]
    return points


def renderer(mesh, material):
    return {"type": "Engine::MeshRenderer", "m_mesh": {"asset": "Kit/Meshes/" + mesh},
            "m_material": {"asset": "Kit/Materials/" + material}}


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def text(value, size, color, alignment):
    return {"type": "Engine::Text", "m_text": value, "m_font": "Arial.ttf", "m_fontSize": size, "m_color": color,
            "m_alignment": alignment, "m_raycastTarget": False, "m_bestFit": True, "m_minSize": 12,
            "m_maxSize": size}


def ui_templates(files):
    # An arrow: a disc-like square body with a tip along its up direction, so its turn shows the way.
    files["assets/Resources/Kit/Indicator.prefab.json"] = {
        "name": "Indicator", "active": False, "rectTransform": rect((0.5, 0.5), (0.5, 0.5), size=(34, 34)),
        "components": [{"type": "Engine::Image", "m_color": "#e8542eff", "m_raycastTarget": False}],
        "children": [{"name": "Tip", "rectTransform": rect((0.5, 1), (0.5, 1), (0, 8), (14, 16)),
                      "components": [{"type": "Engine::Image", "m_color": "#ffffffff", "m_raycastTarget": False}]}]}
    cell = "RankingCell"
    files["assets/Resources/Kit/RankingCell.prefab.json"] = {
        "name": cell, "rectTransform": rect((0, 1), (0, 1), size=CELL_SIZE, pivot=(0, 1)),
        "components": [
            {"type": "Engine::Image", "m_color": "#1d2433c0", "m_raycastTarget": False},
            {"type": "PXGameplay::RankingCell", "m_background": {"ref": cell + ":Engine::Image"},
             "m_icon": {"ref": "Icon:Engine::Image"}, "m_nameText": {"ref": "Name:Engine::Text"},
             "m_pointsText": {"ref": "Points:Engine::Text"},
             "m_positionText": {"ref": "Icon/Position:Engine::Text"},
             "m_colorLocalPlayerDifferent": True, "m_otherBackgroundColor": "#1d2433c0",
             "m_playeBackgroundrColor": "#c8501ee0", "m_otherTextColor": "#f2f2f2ff",
             "m_playerTextColor": "#ffffffff", "m_normalColor": "#5a6275ff"},
        ],
        "children": [
            {"name": "Icon", "rectTransform": rect((0, 0.5), (0, 0.5), (24, 0), (36, 36)),
             "components": [{"type": "Engine::Image", "m_raycastTarget": False}],
             "children": [{"name": "Position", "rectTransform": rect((0, 0), (1, 1)),
                           "components": [text("1", 24, "#10131aff", "MiddleCenter")]}]},
            {"name": "Name", "rectTransform": rect((0, 0), (1, 1), (48, 0), (-150, -8), pivot=(0, 0.5)),
             "components": [text("", 26, "#f2f2f2ff", "MiddleLeft")]},
            {"name": "Points", "rectTransform": rect((1, 0.5), (1, 0.5), (-8, 0), (110, 38), pivot=(1, 0.5)),
             "components": [text("0pts", 24, "#ffe27aff", "MiddleRight")]},
        ],
    }


def canvas():
    cells = []
    for k in range(RANKING_CELLS):
        cells.append({"template": "Kit/RankingCell", "name": "Cell%d" % k,
                      "rectTransform": rect((0, 1), (0, 1), (0, -k * (CELL_SIZE[1] + 4)), CELL_SIZE, (0, 1))})
    # The local player's own line, set apart below the others.
    cells.append({"template": "Kit/RankingCell", "name": "Extra",
                  "rectTransform": rect((0, 1), (0, 1), (0, -RANKING_CELLS * (CELL_SIZE[1] + 4) - 14), CELL_SIZE,
                                        (0, 1))})
    panel = "Canvas/Ranking/"
    return {
        "name": "Canvas", "rectTransform": {},
        "components": [{"type": "Engine::Canvas", "m_sortingOrder": 1},
                       {"type": "Engine::CanvasScaler", "m_referenceResolution": [720, 1280],
                        "m_screenMatchMode": "Expand"}],
        "children": [
            {"name": "Indicators", "rectTransform": rect((0, 0), (1, 1)),
             "components": [{"type": "OnScreenIndicators", "m_indicatorModel": {"template": "Kit/Indicator"},
                             "m_rotate": True, "m_scaleWithDistance": True, "m_edgeBuffer": 40,
                             "m_minScale": 0.6, "m_maxScale": 1.2}]},
            {"name": "Ranking", "rectTransform": rect((0, 1), (0, 1), (16, -16), (CELL_SIZE[0], 400), (0, 1)),
             "components": [{"type": "PXGameplay::RealTimeRankingWidget",
                             "m_elements": [{"ref": panel + "Cell%d:PXGameplay::RankingCell" % k}
                                            for k in range(RANKING_CELLS)],
                             "m_extraElement": {"ref": panel + "Extra:PXGameplay::RankingCell"}}],
             "children": cells},
        ],
    }


def build():
    files = {}
    ui_templates(files)
    materials = {
        "Leader": {"shader": "Lit", "color": [0.86, 0.2, 0.16, 1]},
        "Agent": {"shader": "Lit", "color": [0.98, 0.78, 0.2, 1]},
        "Marker": {"shader": "Lit", "color": [0.95, 0.95, 0.95, 1]},
        "Ghost": {"shader": "Transparent", "color": [0.45, 0.75, 1.0, 0.45]},
        "Line": {"shader": "Unlit", "color": [0.25, 0.3, 0.85, 1]},
        "Grass": {"shader": "Lit", "color": [0.42, 0.62, 0.3, 1]},
    }
    for name, data in materials.items():
        files["assets/Resources/Kit/Materials/%s.mat.json" % name] = data
    meshes = {
        "Ground": {"primitive": "plane", "width": 40, "depth": 40},
        "Leader": {"primitive": "sphere", "radius": 0.5},
        "Agent": {"primitive": "sphere", "radius": 0.3},
        "Marker": {"primitive": "box", "size": [0.25, 0.6, 0.25]},
    }
    for name, data in meshes.items():
        files["assets/Resources/Kit/Meshes/%s.mesh.json" % name] = data
    files["assets/Resources/Kit/Marker.prefab.json"] = {
        "name": "Marker", "transform": {"position": [0, 0, 0]},
        "children": [{"name": "Post", "transform": {"position": [0, -0.2, 0]},
                      "components": [renderer("Marker", "Marker")]}]}

    start = track_points()[0]
    leader = {
        "name": "Leader",
        "transform": {"position": start},
        "components": [
            {"type": "Engine::Rigidbody", "m_isKinematic": True, "m_useGravity": False},
            {"type": "PXGameplay::PatternMovement", "m_type": "SPLINE", "m_duration": LAP_SECONDS,
             "m_spline": {"ref": "Track:PXGameplay::Spline"}, "m_orientateToSplineDirection": True,
             "m_curve": {"m_keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                    {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}},
            {"type": "PXGameplay::PatternMovement", "m_type": "DELAY", "m_duration": PAUSE_SECONDS},
            {"type": "PXGameplay::PatternMovement", "m_type": "POSITION", "m_duration": HOP_SECONDS,
             "m_initial": [0, 0, 0], "m_end": [0, HOP_HEIGHT, 0],
             "m_MovementTransform": {"ref": "Leader/Body:Engine::Transform"},
             "m_curve": {"m_keys": [{"time": 0, "value": 0, "inTangent": 4, "outTangent": 4},
                                    {"time": 0.5, "value": 1, "inTangent": 0, "outTangent": 0},
                                    {"time": 1, "value": 0, "inTangent": -4, "outTangent": -4}]}},
            {"type": "PXGameplay::Pattern"},
            {"type": "PXGameplay::RankedPlayer"},
        ],
        "children": [{"name": "Body", "transform": {"position": [0, 0, 0]},
                      "components": [renderer("Leader", "Leader")]}],
    }
    agents = []
    for row in range(AGENT_ROWS):
        for column in range(AGENT_COLUMNS):
            x = start[0] + 2.0 + column * AGENT_SPACING
            z = start[2] - 2.5 + row * AGENT_SPACING
            agents.append({
                "name": "Agent%d" % (row * AGENT_COLUMNS + column),
                "transform": {"position": vec(x, HEIGHT - 0.2, z)},
                "components": [
                    renderer("Agent", "Agent"),
                    {"type": "Engine::SphereCollider", "m_radius": 0.3},
                    {"type": "Engine::Rigidbody", "m_useGravity": False, "m_drag": 0},
                    {"type": "PXGameplay::FlockAgent"},
                    {"type": "PXGameplay::RankedPlayer"},
                ],
            })
    scene = {
        "name": "Kit",
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera",
             "transform": {"position": CAMERA_POSITION, "rotation": CAMERA_ROTATION},
             "components": [{"type": "Engine::Camera", "m_fieldOfView": 50,
                             "m_backgroundColor": [0.62, 0.8, 0.94, 1]}]},
            {"name": "Sun", "transform": {"position": [0, 10, 0], "rotation": [55, -30, 0]},
             "components": [{"type": "Engine::Light", "m_color": [1, 0.97, 0.9, 1], "m_intensity": 0.9}]},
            {"name": "Ground", "transform": {"position": [0, 0, 0]}, "components": [renderer("Ground", "Grass")]},
            {"name": "Track", "transform": {"position": [0, 0, 0]},
             "components": [
                 {"type": "PXGameplay::Spline", "m_points": track_points(),
                  "m_modes": ["Mirrored"] * 5, "m_loop": True, "m_distributedEvaluation": True},
                 {"type": "PXGameplay::SplineDrawer", "m_spline": {"ref": "Track:PXGameplay::Spline"},
                  "m_lineMat": {"asset": "Kit/Materials/Line"},
                  "m_lineCurve": {"m_keys": [{"time": 0, "value": 0.12}, {"time": 1, "value": 0.12}]}},
                 {"type": "PXGameplay::SplinePlacer", "m_spline": {"ref": "Track:PXGameplay::Spline"},
                  "m_density": MARKERS, "m_objectToSpawn": {"template": "Kit/Marker"},
                  "m_faceDirection": True, "m_rotationDirection": "UP"},
             ]},
            leader,
            {"name": "Ghost", "transform": {"position": start},
             "components": [{"type": "PXGameplay::GhostPlayer", "m_fixedUpdate": False},
                            {"type": "PXGameplay::KitGhostCopy"}],
             "children": [{"name": "Body", "transform": {"position": [0, 0, 0], "scale": [1.1, 1.1, 1.1]},
                           "components": [renderer("Leader", "Ghost")]}]},
            {"name": "Flock", "transform": {"position": [0, 0, 0]}, "children": agents},
            {"name": "Showcase", "transform": {"position": [0, 0, 0]},
             "components": [
                 {"type": "PXGameplay::KitShowcase", "m_leader": {"ref": "Leader:Engine::Rigidbody"},
                  "m_pattern": {"ref": "Leader:PXGameplay::Pattern"},
                  "m_ghost": {"ref": "Ghost:PXGameplay::GhostPlayer"},
                  "m_ghostCopy": {"ref": "Ghost:PXGameplay::KitGhostCopy"},
                  "m_trackId": TRACK_ID, "m_hopMovement": 2},
             ]},
            canvas(),
        ],
    }
    files["assets/Scenes/Kit.scene.json"] = scene
    return files


def outputs(root):
    return {os.path.join(root, rel): json.dumps(data, indent=2) + "\n" for rel, data in build().items()}


def main():
    return generated_files.run(__doc__.splitlines()[0], outputs, "generate_kit_scene.py")


if __name__ == "__main__":
    sys.exit(main())
