#!/usr/bin/env python3
"""Writes the game's models (assets/models/**/*.glb) from the families in this folder:

    python3 tools/models/generate.py              rewrites assets/models
    python3 tools/models/generate.py --out DIR    writes them under DIR instead (the check test)

Each family module has models(): a list of (path below assets/models, glb.Model)."""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))

import cars  # noqa: E402
import vehicles  # noqa: E402
import city  # noqa: E402
import characters  # noqa: E402

FAMILIES = [cars, vehicles, city, characters]
LINEUP_COLUMNS = 10


def lineup(paths):
    """A scene of every vehicle and character in rows, three-quarter on, under one camera: the
    player shows it with --scene ModelLineup, and a window test screenshots it."""
    shown = [p for p in paths if p.startswith(("cars/", "characters/")) or
             p in ("vehicles/Motorbike.glb", "vehicles/Bicycle.glb", "vehicles/Helicopter.glb",
                   "vehicles/TrainEngine.glb", "vehicles/Wagon.glb", "vehicles/Boat.glb")]
    objects = [
        {"name": "Environment", "components": [{"type": "RenderEnvironment", "fields": {"fogStart": 0.9}}]},
        {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "fields": {"intensity": 1.0}}]},
        {"name": "Ground", "position": [0, -0.05, 0], "scale": [200, 0.1, 200],
         "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                        {"type": "MeshRenderer", "fields": {"material": {"name": "LineupGround",
                                                                          "colors": {"_Color": [0.55, 0.6, 0.62, 1]}}}}]},
        {"name": "Camera", "position": [0, 66, -52], "rotation": [55, 0, 0],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClipPlane": 400}}]},
    ]
    rows = (len(shown) + LINEUP_COLUMNS - 1) // LINEUP_COLUMNS
    for i, path in enumerate(shown):
        row, column = divmod(i, LINEUP_COLUMNS)
        name = path[:-len(".glb")]
        objects.append({"name": name.replace("/", "_"),
                        "position": [(column - (LINEUP_COLUMNS - 1) / 2) * 9.5, 0, (rows / 2 - row) * 8.0 - 4.0],
                        "rotation": [0, 150, 0],
                        # The people at twice their size, to be seen beside the buses.
                        "scale": [2, 2, 2] if path.startswith("characters/") else [1, 1, 1],
                        "components": [{"type": "ModelInstance", "fields": {"model": name}}]})
    return {"objects": objects}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=None)
    args = parser.parse_args()
    out = args.out or os.path.join(ROOT, "assets", "models")
    scene = os.path.join(args.out, "ModelLineup.json") if args.out else os.path.join(ROOT, "scenes", "ModelLineup.json")
    written = 0
    paths = []
    for family in FAMILIES:
        for path, model in family.models():
            paths.append(path)
            target = os.path.join(out, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(model.to_bytes())
            written += 1
    with open(scene, "w") as f:
        json.dump(lineup(paths), f, indent=1)
        f.write("\n")
    print("wrote %d models to %s and the line-up %s" % (written, out, scene))


if __name__ == "__main__":
    main()
