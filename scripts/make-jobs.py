#!/usr/bin/env python3
"""Writes the painting jobs, content/scenes/Job1.json .. Job5.json: every file there was made by
this script, and the JSON stays the content. Run it again after changing a layout here, or after
the first job's services changed (they are copied from content/scenes/FirstJob.json).

    python3 scripts/make-jobs.py

Each job is a roofless house of wall pieces (both display kinds, alternating) on rings of
rectilinear outlines, its owner, the player's painter in front of it with an empty tank, the
follow camera, the paint supply (a pipe filling buckets into its stack, or two at the biggest
house, a few loose buckets, and a decorative pour where one fits), and a yard that tells the jobs
apart. The yard next to the walls is a colour that every paint colour stands out against; the
lawn, field or snow lies further out. Pipes and pours stand well clear of the walls and of the
camera's line to the painter, so they block no place to paint from.
"""

import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENES = os.path.join(ROOT, "content", "scenes")

# The first job's objects that every level scene holds as they are.
SHARED_OBJECTS = ["Services", "GameManager", "Paint Materials", "Particle Effects", "Joystick", "GameCanvas",
                  "Confetti Points"]
# The first job's own level objects, which each job makes for itself.
LEVEL_OBJECTS = ["Main Camera", "Ground", "House", "House Owner", "Player", "Yard Decor", "Pipe"]
# Its loose buckets are named "Bucket 1", "Bucket 2", ...
LEVEL_OBJECT_PREFIXES = ["Bucket "]

WALL_THICKNESS = 0.3
PAINT_PER_SQUARE_METRE = 5.5
# The camera looks down at the painter from this offset (up and back), close and low enough that
# its body, face and level label read on a phone; walls between them fade (the camera's
# OccluderFader, copied from the first job).
CAMERA_OFFSET = (0.0, 11.0, -11.5)
CAMERA_PITCH = 42.0


def r(value):
    """Rounded for the file: no float noise."""
    value = round(value, 3)
    return int(value) if value == int(value) else value


def vec(*values):
    return [r(v) for v in values]


def inside(point, outline):
    """Even-odd test of a point (x, z) against a polygon."""
    x, z = point
    hit = False
    for i in range(len(outline)):
        (x1, z1), (x2, z2) = outline[i], outline[(i + 1) % len(outline)]
        if (z1 > z) != (z2 > z) and x < x1 + (z - z1) * (x2 - x1) / (z2 - z1):
            hit = not hit
    return hit


def outward(a, b, outline):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    nx, nz = dz / length, -dx / length
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    if inside((mid[0] + nx * 0.1, mid[1] + nz * 0.1), outline):
        nx, nz = -nx, -nz
    return nx, nz


def yaw_for(normal):
    """The yaw that turns a wall's local +x (its painted side) to the outward normal."""
    return math.degrees(math.atan2(-normal[1], normal[0]))


def box(name, position, scale, material, layer=None, collider=True, shadows=True, rotation=None):
    obj = {"name": name, "position": vec(*position)}
    if rotation is not None:
        obj["rotation"] = vec(*rotation)
    obj["scale"] = vec(*scale)
    renderer = {"type": "MeshRenderer", "mesh": "Cube", "materials": ["materials/" + material]}
    if not shadows:
        renderer["castShadows"] = False
    obj["components"] = [renderer] + ([{"type": "BoxCollider"}] if collider else [])
    if layer:
        obj["layer"] = layer
    return obj


def ring(name, outline, base, height, longest, kinds, base_material=None, walls=None, skip=()):
    """Walls along a closed outline: each edge in equal pieces no longer than `longest`, painted
    side out, and a pillar at every corner. Edges listed in `skip` (by index) get no wall."""
    walls = [] if walls is None else walls
    pieces = []
    for i in range(len(outline)):
        if i in skip:
            continue
        a, b = outline[i], outline[(i + 1) % len(outline)]
        normal = outward(a, b, outline)
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        count = max(1, math.ceil(length / longest - 1e-6))
        for k in range(count):
            t0, t1 = k / count, (k + 1) / count
            x = a[0] + (b[0] - a[0]) * (t0 + t1) / 2
            z = a[1] + (b[1] - a[1]) * (t0 + t1) / 2
            pieces.append((x, z, length / count, normal))
    for index, (x, z, length, normal) in enumerate(pieces):
        kind = kinds[index % len(kinds)]
        needed = round(PAINT_PER_SQUARE_METRE * length * height)
        wall = {
            "template": kind,
            "name": f"{name} {index + 1}",
            "position": vec(x, base + height / 2, z),
            "rotation": vec(0, yaw_for(normal), 0),
            "scale": vec(WALL_THICKNESS, height, length),
            "components": [
                {
                    "type": "PaintablePart",
                    "neededPaint": needed,
                    "treshold": round(needed / 10),
                    "completeReward": 5,
                }
            ],
        }
        if base_material:
            wall["components"].append(
                {"type": "MeshRenderer", "object": "Base", "materials": ["materials/" + base_material]}
            )
        walls.append(wall)
    for index, (x, z) in enumerate(outline):
        walls.append(
            box(f"{name} Corner {index + 1}", (x, base + height / 2 + 0.005, z), (0.3, height + 0.01, 0.3),
                base_material or "House", layer="Block")
        )
    return walls


def place(template, name, position, rotation=0.0, scale=None):
    """A template's copy; a position of two numbers is (x, z) on the ground."""
    if len(position) == 2:
        position = (position[0], 0, position[1])
    obj = {"template": template, "name": name, "position": vec(*position)}
    if rotation:
        obj["rotation"] = vec(0, rotation, 0)
    if scale is not None:
        obj["scale"] = vec(*scale)
    return obj


def fence(name, start, end, gap=None):
    """Fence sections from start to end (on a line of constant x or z), leaving out the span
    `gap` (a pair of distances along the line) for a gate."""
    sections = []
    dx, dz = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dz)
    count = max(1, round(length / 2.0))
    yaw = -math.degrees(math.atan2(dz, dx))
    for k in range(count):
        along = (k + 0.5) * length / count
        if gap and gap[0] - 1.0 < along < gap[1] + 1.0:
            continue
        x = start[0] + dx * along / length
        z = start[1] + dz * along / length
        sections.append(place("FenceSection", f"{name} {k + 1}", (x, 0, z), yaw, (length / count / 2.0, 1, 1)))
    return sections


def interior(outline):
    """A solid block filling the house's footprint, so nobody walks inside (not drawn)."""
    xs = [p[0] for p in outline]
    zs = [p[1] for p in outline]
    blocks = []
    # Cover the outline with the boxes of its rows between distinct z values.
    levels = sorted(set(zs))
    for z0, z1 in zip(levels, levels[1:]):
        zm = (z0 + z1) / 2
        cuts = []
        for i in range(len(outline)):
            (x1, za), (x2, zb) = outline[i], outline[(i + 1) % len(outline)]
            if x1 == x2 and min(za, zb) <= zm <= max(za, zb):
                cuts.append(x1)
        cuts.sort()
        for x0, x1 in zip(cuts[0::2], cuts[1::2]):
            blocks.append(
                {
                    "name": f"Inside {len(blocks) + 1}",
                    "layer": "Block",
                    "position": vec((x0 + x1) / 2, 1.0, zm),
                    "scale": vec(x1 - x0 - 0.2, 2.0, z1 - z0 - 0.2),
                    "components": [{"type": "BoxCollider"}],
                }
            )
    del xs
    return blocks


def yard(name, centre, size, material):
    """A flat patch of ground drawn just above the ground, not a collider."""
    return box(name, (centre[0], 0.005, centre[1]), (size[0], 0.01, size[1]), material, collider=False, shadows=False)


def ground(material, centre=(0.0, 4.0), size=90.0):
    return {
        "name": "Ground",
        "tag": "Ground",
        "layer": "Ground",
        "position": vec(centre[0], -0.5, centre[1]),
        "scale": vec(size, 1, size),
        "components": [
            {"type": "BoxCollider"},
            {"type": "MeshRenderer", "mesh": "Cube", "castShadows": False, "materials": ["materials/" + material]},
        ],
    }


def camera(first_camera, player, offset=CAMERA_OFFSET, pitch=CAMERA_PITCH):
    """The first job's camera (its components and children), placed to follow this job's painter."""
    extra = [dict(c) for c in first_camera["components"] if c["type"] not in ("Camera", "FixedCamFollow")]
    for component in extra:
        # The aspect correction keeps the width in view at the painter's distance.
        if component["type"] == "PerspCamScaler":
            component["shiftCo"] = r(math.hypot(*offset))
    return {
        "name": "Main Camera",
        "tag": "MainCamera",
        "position": vec(player[0] + offset[0], offset[1], player[1] + offset[2]),
        "rotation": vec(pitch, 0, 0),
        "components": [
            {"type": "Camera", "fieldOfView": 50},
            {
                "type": "FixedCamFollow",
                "target": "Player",
                "smoothTime": 0.18,
                "lookAtTarget": False,
                "lockX": False,
                "isRotatingByPosition": False,
            },
        ]
        + extra,
        "children": first_camera.get("children", []),
    }


def player(position, **overrides):
    """The player's painter as the first job has it: its level records and an empty tank."""
    obj = {"template": "PlayerPainter", "name": "Player", "position": vec(position[0], 0, position[1])}
    if overrides:
        component = {"type": "Player"}
        component.update(overrides)
        obj["components"] = [component]
    return obj


def supply(pipes, buckets, pour=None):
    """The job's paint: pipes ((x, z), yaw) whose stacks lie in front of their pour, loose buckets
    at (x, z), and a decorative pour ((x, z), yaw) or none."""
    objects = []
    for index, (position, yaw) in enumerate(pipes):
        objects.append(place("Pipe", "Pipe" if index == 0 else f"Pipe {index + 1}", position, yaw))
    for index, (x, z) in enumerate(buckets):
        objects.append(place("Bucket", f"Bucket {index + 1}", (x, 0.5, z)))
    if pour:
        objects.append(place("DecorativePour", "Decorative Pour", pour[0], pour[1]))
    return objects


def owner(position, yaw):
    return place("HouseOwner", "House Owner", (position[0], 0, position[1]), yaw)


def workers(player, fields):
    """The crew's three workers beside the painter's start; each removes itself unless hired."""
    crew = []
    for index, (dx, dz) in enumerate([(-2.5, -1.0), (2.5, -1.0), (0.0, -2.5)]):
        component = {"type": "WorkerAI", "painterID": f"Worker{index + 1}"}
        component.update(fields)
        crew.append({"template": "Worker", "name": f"Worker{index + 1}",
                     "position": vec(player[0] + dx, 0, player[1] + dz), "components": [component]})
    return crew


def house(master, children, position=(0.0, 0.0)):
    return {
        "name": "House",
        "position": vec(position[0], 0, position[1]),
        "components": [
            {"type": master, "owner": "House Owner", "setMaterialOnAdd": True, "paintColor": "RED"}
        ],
        "children": children,
    }


BOTH_KINDS = ["Wall", "WallLine"]


def cottage():
    """Job1: a small cottage in a meadow, a gravel yard and a path, trees and flower beds."""
    outline = [(-4, -3.5), (4, -3.5), (4, 3.5), (-4, 3.5)]
    walls = ring("Wall", outline, 0, 2.2, 4.2, BOTH_KINDS)
    scenery = [
        ground("Meadow"),
        yard("Yard", (0, 0), (14, 13), "Gravel"),
        yard("Path", (0, -10.5), (2.2, 8), "Gravel"),
        place("Tree", "Tree 1", (-10, -5)),
        place("Tree", "Tree 2", (-11, 4), 40, (1.2, 1.3, 1.2)),
        place("Tree", "Tree 3", (10.5, 6), 80),
        place("Tree", "Tree 4", (12, -2), 20, (0.9, 1.0, 0.9)),
        place("Tree", "Tree 5", (-6, 11), 10, (1.1, 1.2, 1.1)),
        place("FlowerBed", "Flowers 1", (-4.5, -9)),
        place("FlowerBed", "Flowers 2", (4.5, -9), 180),
        place("FlowerBed", "Flowers 3", (8.5, -7.5), 90),
        place("Bush", "Bush 1", (6, 9)),
        place("Bush", "Bush 2", (-9, 8.5), 0, (1.3, 1.0, 1.3)),
    ]
    return {
        "house": house("WallMaster", walls + interior(outline)),
        "owner": owner((7.5, -6), -60),
        "player": (0, -9),
        "scenery": scenery,
        # The pipe on the cottage's west side, its stack towards the house; a rain pour by the east.
        "supply": supply(pipes=[((-9, 0.3), 90)], buckets=[(-1.8, -6.2), (0, -6.0), (1.8, -6.2)],
                         pour=((9, 1.5), -90)),
    }


def l_house():
    """Job2: an L-shaped house on paving stones, with a hedge-lined lawn and a road in front."""
    outline = [(-7, -4), (7, -4), (7, 1.5), (0, 1.5), (0, 7), (-7, 7)]
    walls = ring("Wall", outline, 0, 2.2, 4.8, BOTH_KINDS)
    scenery = [
        ground("LawnDark"),
        yard("Paving", (0, 1.5), (19, 16), "Flagstones"),
        yard("Road", (0, -16), (90, 6), "Asphalt"),
        yard("Road Line", (0, -16), (90, 0.25), "RoadLine"),
        yard("Drive", (-3.5, -9.5), (3, 7), "Flagstones"),
        box("Hedge 1", (-12.5, 0.6, 2), (1.2, 1.2, 16), "Hedge", layer="Block"),
        box("Hedge 2", (12.5, 0.6, 5.5), (1.2, 1.2, 9), "Hedge", layer="Block"),
        box("Hedge 3", (0, 0.6, 12.5), (26, 1.2, 1.2), "Hedge", layer="Block"),
        place("Tree", "Tree 1", (6, 7.5), 30),
        place("Tree", "Tree 2", (10.5, -6), 70, (0.9, 1.0, 0.9)),
        place("Tree", "Tree 3", (-15, -8), 0, (1.3, 1.4, 1.3)),
        place("Bush", "Bush 1", (3.5, 9.5)),
        place("Bush", "Bush 2", (-11, -7)),
        place("FlowerBed", "Flowers 1", (9.5, 1)),
    ]
    return {
        "house": house("WallMaster", walls + interior(outline)),
        "owner": owner((10, -7.5), -40),
        "player": (0, -9.5),
        "scenery": scenery,
        # The pipe in the courtyard the L's wings close round; buckets on the paving out front.
        "supply": supply(pipes=[((3.6, 4.6), 90)], buckets=[(1.5, -6.4), (3, -6.7), (4.5, -6.4), (-9.5, 2.5)]),
    }


def barn():
    """Job3: a long barn in a farmyard of dark earth, fields of wheat, hay bales and a silo."""
    outline = [(-11, -3.5), (11, -3.5), (11, 3.5), (-11, 3.5)]
    walls = ring("Wall", outline, 0, 2.3, 5.6, BOTH_KINDS, base_material="BarnBoards")
    scenery = [
        ground("Field"),
        yard("Farmyard", (0, -1), (30, 16), "Soil"),
        yard("Track", (0, -13), (4, 10), "Soil"),
        place("HayBale", "Hay 1", (-13.5, -6), 90),
        place("HayBale", "Hay 2", (-13.5, -8.2), 90),
        place("HayBale", "Hay 3", (14, 6.5)),
        place("HayBale", "Hay 4", (16.2, 6.5)),
        {
            "name": "Silo",
            "layer": "Block",
            "position": vec(17, 3.5, -1),
            "scale": vec(3.4, 7, 3.4),
            "components": [
                {"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["materials/Silo"]},
                {"type": "CapsuleCollider", "radius": 0.5, "height": 1.0},
            ],
            "children": [
                {
                    "name": "Top",
                    "position": vec(0, 0.5, 0),
                    "scale": vec(1.02, 0.3, 1.02),
                    "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["materials/Roof"]}],
                }
            ],
        },
        place("Tree", "Tree 1", (-19, 8), 0, (1.3, 1.4, 1.3)),
        place("Tree", "Tree 2", (20, -10), 50),
    ]
    scenery += fence("Fence Back", (-16, 8.5), (16, 8.5))
    scenery += fence("Fence Left", (-16, -10), (-16, 8.5))
    return {
        "house": house("WallMaster", walls + interior(outline)),
        "owner": owner((-8, -8), 40),
        "player": (0, -9),
        "scenery": scenery,
        # The pipe in the farmyard before the barn's east half; a trough pour by the silo.
        "supply": supply(pipes=[((7.5, -8), -90)], buckets=[(-3, -6.6), (-1.5, -6.9), (1.5, -6.9), (-13, 1)],
                         pour=((13.5, -6), 180)),
    }


def two_storey():
    """Job4: a two-storey house in the snow: the upper storey is a second ring of walls set back
    on the ground floor's flat roof, which the painter reaches from the ground."""
    lower = [(-5.5, -5), (5.5, -5), (5.5, 5), (-5.5, 5)]
    setback = 0.8
    upper = [(-5.5 + setback, -5 + setback), (5.5 - setback, -5 + setback), (5.5 - setback, 5 - setback),
             (-5.5 + setback, 5 - setback)]
    walls = ring("Ground Floor", lower, 0, 2.2, 4.0, BOTH_KINDS, base_material="HouseGrey")
    walls = ring("Upper Floor", upper, 2.25, 1.8, 4.0, ["WallLine", "Wall"], base_material="HouseGrey", walls=walls)
    # The ground floor's flat roof between the two rings.
    roof_y = 2.24
    walls += [
        box("Terrace Front", (0, roof_y, -5 + setback / 2), (11, 0.06, setback), "Terrace", collider=False),
        box("Terrace Back", (0, roof_y, 5 - setback / 2), (11, 0.06, setback), "Terrace", collider=False),
        box("Terrace Left", (-5.5 + setback / 2, roof_y, 0), (setback, 0.06, 10 - 2 * setback), "Terrace",
            collider=False),
        box("Terrace Right", (5.5 - setback / 2, roof_y, 0), (setback, 0.06, 10 - 2 * setback), "Terrace",
            collider=False),
    ]
    scenery = [
        ground("Snow"),
        yard("Shovelled", (0, 0), (16, 15), "Flagstones"),
        yard("Path", (0, -11), (2.4, 7), "Flagstones"),
        place("PineTree", "Pine 1", (-10, -6)),
        place("PineTree", "Pine 2", (-11.5, 3), 0, (1.2, 1.3, 1.2)),
        place("PineTree", "Pine 3", (10.5, 7)),
        place("PineTree", "Pine 4", (11.5, -4), 0, (0.9, 1.0, 0.9)),
        place("PineTree", "Pine 5", (-4, 11.5), 0, (1.1, 1.1, 1.1)),
        place("PineTree", "Pine 6", (5, 12)),
        place("Snowman", "Snowman", (-6.5, -10.5), 20),
    ]
    return {
        "house": house("WallMaster", walls + interior(lower)),
        "owner": owner((8.5, -8), -50),
        "player": (0, -9.5),
        "player_fields": {"checkRadius": 3.0},
        "scenery": scenery,
        # The biggest house has a pipe at each side, their stacks along the walls.
        "supply": supply(pipes=[((-9.5, -2.5), 0), ((9.5, 1.5), 180)], buckets=[(-2.5, -8), (2.5, -8), (0, 9)]),
    }


def garage_house():
    """Job5: a house with a garage at its side, a driveway, and a picket fence round the lawn."""
    # The garage stands a metre forward of the house; its front is the door, not a wall.
    outline = [(-6, -3), (3, -3), (3, -4), (8, -4), (8, 1.5), (3, 1.5), (3, 6), (-6, 6)]
    house_walls = ring("Wall", outline, 0, 2.2, 4.6, BOTH_KINDS, skip=(2,))
    door = box("Garage Door", (5.5, 1.1, -4), (4.6, 2.2, 0.3), "GarageDoor", layer="Block")
    scenery = [
        ground("LawnDark"),
        yard("Terrace", (1, 1.5), (18, 13), "Concrete"),
        yard("Driveway", (5.5, -10), (4.4, 11), "Asphalt"),
        yard("Walk", (-1.5, -10), (2, 8), "Concrete"),
        place("Tree", "Tree 1", (-9.5, 9)),
        place("Tree", "Tree 2", (10, 9.5), 60, (0.9, 1.0, 0.9)),
        place("Bush", "Bush 1", (-10, -6)),
        place("Bush", "Bush 2", (10.5, 3)),
        place("FlowerBed", "Flowers 1", (-6, -8.5)),
    ]
    # The fence runs round the lawn; the front has the gate to the walk and the drive's opening.
    scenery += fence("Fence Back", (-13, 12), (13, 12))
    scenery += fence("Fence Left", (-13, -14), (-13, 12))
    scenery += fence("Fence Right", (13, -14), (13, 12))
    scenery += fence("Fence Front Left", (-13, -14), (-3, -14))
    scenery += fence("Fence Front Right", (8, -14), (13, -14))
    return {
        "house": house("WallMaster", house_walls + [door] + interior(outline)),
        "owner": owner((-9, -7), 50),
        "player": (-1.5, -9),
        "scenery": scenery,
        # The pipe beside the driveway, its stack on the drive; a downpipe pour by the west wall.
        "supply": supply(pipes=[((10.5, -8), -90)], buckets=[(-4.5, -6), (-3, -6.3), (0, -6)],
                         pour=((-8.5, 3), 90)),
    }


JOBS = {"Job1": cottage, "Job2": l_house, "Job3": barn, "Job4": two_storey, "Job5": garage_house}


def shared_objects():
    with open(os.path.join(SCENES, "FirstJob.json")) as file:
        first = json.load(file)["objects"]
    names = [obj.get("name") for obj in first]
    unknown = [n for n in names if n not in SHARED_OBJECTS and n not in LEVEL_OBJECTS
               and not any(n.startswith(prefix) for prefix in LEVEL_OBJECT_PREFIXES)]
    if unknown:
        sys.exit(f"make-jobs: the first job has objects this script does not know: {unknown}; "
                 "add them to SHARED_OBJECTS or LEVEL_OBJECTS")
    missing = [n for n in SHARED_OBJECTS if n not in names]
    if missing:
        sys.exit(f"make-jobs: the first job lacks {missing}")
    return {obj["name"]: obj for obj in first if obj.get("name") in SHARED_OBJECTS + ["Main Camera"]}


def scene(job, shared):
    position = job["player"]
    objects = [shared["Services"],
               camera(shared["Main Camera"], position, job.get("camera_offset", CAMERA_OFFSET),
                      job.get("camera_pitch", CAMERA_PITCH)),
               shared["GameManager"], shared["Paint Materials"], shared["Particle Effects"]]
    objects += job["scenery"]
    objects.append(job["house"])
    objects.append(job["owner"])
    objects += job["supply"]
    objects.append(player(position, **job.get("player_fields", {})))
    objects += workers(position, job.get("player_fields", {}))
    objects += [shared["Joystick"], shared["GameCanvas"], shared["Confetti Points"]]
    return {"objects": objects}


def main():
    shared = shared_objects()
    for name, make in JOBS.items():
        path = os.path.join(SCENES, name + ".json")
        with open(path, "w") as file:
            json.dump(scene(make(), shared), file, indent=2)
            file.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
