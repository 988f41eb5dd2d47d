#!/usr/bin/env python3
"""Writes the chainsaw's skins (assets/Resources/Cosmetics/Saws/): for each skin its catalogue entry,
the template the saw's visual is built from, its materials and its display picture.

Every skin is the same set of boxes (blade, chain, body, handle, grip, and two trim details) in its own
colours. The picture is ray cast from those very boxes, so it always shows the skin as the game builds it. The first skin is the default, the saw as the game scene has always drawn it.

    python3 tools/generate_saw_skins.py           # writes the files
    python3 tools/generate_saw_skins.py --check   # exits 1 if a committed file differs
"""

import json
import os
import struct
import sys
import zlib

import generated_files  # noqa: E402  (next to this script)

FOLDER = "Cosmetics/Saws"
PICTURE_SIZE = 256

# id, display name, body, trim, blade (RGBA, 0..1). Catalogue order is unlock order.
SKINS = [
    ("saw_classic", "Classic", [0.95, 0.45, 0.1, 1], [0.16, 0.16, 0.18, 1], [0.72, 0.75, 0.78, 1]),
    ("saw_forest", "Forest", [0.2, 0.55, 0.25, 1], [0.95, 0.8, 0.2, 1], [0.72, 0.75, 0.78, 1]),
    ("saw_midnight", "Midnight", [0.12, 0.18, 0.45, 1], [0.9, 0.15, 0.2, 1], [0.3, 0.32, 0.36, 1]),
    ("saw_candy", "Candy", [0.95, 0.45, 0.7, 1], [1.0, 1.0, 1.0, 1], [0.85, 0.88, 0.9, 1]),
    ("saw_lava", "Lava", [0.75, 0.1, 0.05, 1], [1.0, 0.7, 0.1, 1], [0.2, 0.2, 0.22, 1]),
    ("saw_frost", "Frost", [0.6, 0.85, 0.95, 1], [0.2, 0.4, 0.8, 1], [0.95, 0.97, 1.0, 1]),
]
DARK = [0.16, 0.16, 0.18, 1]

# name, centre, size, colour slot. The blade reaches in towards the stump (-x); the body, handle and
# grip sit behind it. Blade and Chain keep their names: the shake animation scales "Saw/Blade".
PARTS = [
    ("Blade", (-0.35, 0, 0), (0.8, 0.05, 0.16), "blade"),
    ("Chain", (-0.35, 0, 0), (0.84, 0.03, 0.19), "dark"),
    ("Body", (0.22, 0.06, 0), (0.42, 0.3, 0.26), "body"),
    ("Handle", (0.3, 0.27, 0), (0.3, 0.06, 0.08), "dark"),
    ("Grip", (0.5, 0.08, 0), (0.08, 0.26, 0.08), "dark"),
    # The trim: a band round the body and a guard at the blade's tip.
    ("Band", (0.22, 0.1, 0), (0.44, 0.07, 0.28), "trim"),
    ("Tip", (-0.77, 0, 0), (0.06, 0.08, 0.2), "trim"),
]


def r(v):
    return round(v + 0.0, 4)


def colours(skin):
    _, _, body, trim, blade = skin
    return {"body": body, "trim": trim, "blade": blade, "dark": DARK}


def material_path(skin, slot):
    return "%s/%s/%s" % (FOLDER, skin[0], slot.capitalize())


def template(skin):
    children = []
    for name, pos, size, slot in PARTS:
        material = "Game/Materials/SawDark" if slot == "dark" else material_path(skin, slot)
        children.append({"name": name, "transform": {"position": [r(v) for v in pos], "scale": [r(v) for v in size]},
                         "components": [{"type": "Engine::MeshRenderer", "m_mesh": {"asset": "Game/Meshes/Box"},
                                         "m_material": {"asset": material}}]})
    return {"name": "Skin", "children": children}


def norm(v):
    length = sum(c * c for c in v) ** 0.5
    return tuple(c / length for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


VIEW = norm((0.45, -0.6, 1.0))   # looking at the saw from the front, above and to the right
LIGHT = norm((-0.3, 1.0, -0.6))  # towards the light


def hit(origin, box):
    """Where the ray from origin along VIEW enters the box (its distance and face normal), or None."""
    (_, pos, size, _) = box
    near, far, normal = -1e9, 1e9, None
    for axis in range(3):
        lo, hi = pos[axis] - size[axis] / 2, pos[axis] + size[axis] / 2
        if abs(VIEW[axis]) < 1e-9:
            if not lo <= origin[axis] <= hi:
                return None
            continue
        t0, t1 = (lo - origin[axis]) / VIEW[axis], (hi - origin[axis]) / VIEW[axis]
        face = -1 if VIEW[axis] > 0 else 1
        if t0 > t1:
            t0, t1 = t1, t0
        if t0 > near:
            near, normal = t0, tuple(face if i == axis else 0 for i in range(3))
        far = min(far, t1)
        if near > far:
            return None
    return near, normal


def picture(skin):
    """The skin's own boxes, ray cast from a three-quarter view, lit from above, on a transparent ground."""
    cols = colours(skin)
    right = norm((VIEW[2], 0.0, -VIEW[0]))
    up = cross(VIEW, right)
    corners = [tuple(p[1][a] + sx * p[2][a] / 2 for a, sx in enumerate(signs))
               for p in PARTS for signs in [(a, b, c) for a in (-1, 1) for b in (-1, 1) for c in (-1, 1)]]
    us, vs = [dot(c, right) for c in corners], [dot(c, up) for c in corners]
    span = max(max(us) - min(us), max(vs) - min(vs)) / 0.9
    mu, mv = (max(us) + min(us)) / 2, (max(vs) + min(vs)) / 2
    pixels = []
    for row in range(PICTURE_SIZE):
        line = []
        v = mv + (0.5 - (row + 0.5) / PICTURE_SIZE) * span
        for col in range(PICTURE_SIZE):
            u = mu + ((col + 0.5) / PICTURE_SIZE - 0.5) * span
            origin = tuple(right[a] * u + up[a] * v - VIEW[a] * 5 for a in range(3))
            best = None
            for part in PARTS:
                found = hit(origin, part)
                if found and (best is None or found[0] < best[0]):
                    best = (found[0], found[1], part[3])
            if best is None:
                line.append((0, 0, 0, 0))
            else:
                shade = 0.5 + 0.6 * max(0.0, dot(best[1], LIGHT))
                line.append(tuple(min(255, int(c * shade * 255)) for c in cols[best[2]][:3]) + (255,))
        pixels.append(line)
    return png(pixels)


def png(pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def outputs(root):
    res = os.path.join(root, "assets", "Resources")
    files = {}
    for skin in SKINS:
        base = os.path.join(res, FOLDER, skin[0])
        for slot in ("body", "trim", "blade"):
            files[os.path.join(res, material_path(skin, slot) + ".mat.json")] = {"shader": "Lit", "color": colours(skin)[slot]}
        files[os.path.join(base, "Skin.prefab.json")] = template(skin)
        files[os.path.join(base, skin[0] + ".asset.json")] = {
            "type": "PXGameplay::CosmeticData", "clientID": skin[0], "localKey": skin[1],
            "gameObject": {"template": "%s/%s/Skin" % (FOLDER, skin[0])},
            "displayImage": {"asset": "%s/%s/Picture" % (FOLDER, skin[0])}}
        files[os.path.join(base, "Picture.png")] = picture(skin)
    return {path: data if isinstance(data, bytes) else (json.dumps(data, indent=2) + "\n").encode()
            for path, data in files.items()}


def main():
    return generated_files.run(__doc__.splitlines()[0], outputs, "generate_saw_skins.py")


if __name__ == "__main__":
    sys.exit(main())
