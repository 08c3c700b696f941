#!/usr/bin/env python3
"""Writes the city both gameplay scenes play in, and the free-roam scene:

    scenes/prefabs/City.json             the world: ground, an 8 x 8 grid of blocks with two-way
                                         roads, markings, sidewalks, street lights and buildings by
                                         district, a park with a pond, a fairground, a snowy and a
                                         desert quarter, the world's edge, and traffic on every road
    scenes/prefabs/CityTrafficCar.json   the car the city's traffic drives
    scenes/GamePlay.json                 free roam: the city plus the dev player (walk, drive, fly)
    scenes/CityFromAbove.json            the city under a camera high above it (a window test's view)

A scene takes the world with one object: {"type": "PrefabInstance", "fields": {"prefab":
"prefabs/City.json"}}. Deterministic (a fixed seed); run it again after changing the layout here:

    python3 tools/scenes/city.py [--out FOLDER]

With --out the files go to FOLDER (prefabs/ inside it) instead of scenes/, for the test that checks
the committed files are what this writes."""

import argparse
import copy
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import blocks as b  # noqa: E402
import gensandbox  # noqa: E402

SEED = 20261226
BLOCKS = 8                 # blocks along each side
PITCH = 64.0               # metres from one road's centre line to the next
ROAD_HALF = 5.0            # half the carriageway: one 3.5 m lane and a margin each way
SIDEWALK = 3.0
LOT_HALF = PITCH / 2 - ROAD_HALF - SIDEWALK    # half the buildable square inside the sidewalks
MOUTH = ROAD_HALF + 1.0    # where a lane meets a junction: the stop line
HALF_CITY = BLOCKS / 2 * PITCH
EDGE = HALF_CITY + 70.0    # the world's edge: a bank and a wall all round
WORLD = "City"

ASPHALT = b.material("Asphalt", [0.2, 0.2, 0.22, 1])
GRASS = b.material("Grass", [0.36, 0.56, 0.28, 1])
LAWN = b.material("Lawn", [0.42, 0.66, 0.3, 1])
PAVEMENT = b.material("Pavement", [0.66, 0.64, 0.6, 1])
PLAZA = b.material("Plaza", [0.74, 0.7, 0.62, 1])
SNOW = b.material("Snow", [0.93, 0.95, 0.98, 1])
SAND = b.material("Sand", [0.86, 0.74, 0.5, 1])
WATER = b.material("Water", [0.18, 0.45, 0.7, 1])
YELLOW_PAINT = b.material("LineYellow", [0.95, 0.78, 0.15, 1])
WHITE_PAINT = b.material("LineWhite", [0.94, 0.94, 0.94, 1])
BANK = b.material("Bank", [0.3, 0.48, 0.25, 1])
WALL = b.material("Wall", [0.55, 0.52, 0.48, 1])

TOWERS = [("city/TowerBlue", (16, 16), 48), ("city/TowerRed", (14, 14), 36),
          ("city/TowerTeal", (18, 18), 60), ("city/TowerSand", (12, 16), 28)]
SHOPS = ["city/Shop0", "city/Shop1", "city/Shop2"]
HOUSES = ["city/House0", "city/House1", "city/House2"]

PARK = (5, 2)
FAIRGROUND = (2, 5)


class Grid:
    """A square city of n x n blocks centred on (ox, oz). `prefix` tells its objects apart from the
    other city's; `exits` are extra roads out of its junctions, {(i, j): [(dx, dz)]}."""

    def __init__(self, n, ox=0.0, oz=0.0, prefix="", exits=None):
        self.n, self.ox, self.oz, self.prefix, self.exits = n, ox, oz, prefix, exits or {}

    def x(self, i):
        return self.ox + (i - self.n / 2) * PITCH

    def z(self, j):
        return self.oz + (j - self.n / 2) * PITCH

    def block_centre(self, bx, bz):
        return (self.ox + (bx - self.n / 2 + 0.5) * PITCH, self.oz + (bz - self.n / 2 + 0.5) * PITCH)

    def ways(self, i, j):
        """The roads leaving junction (i, j): the grid's own, and its exits."""
        ways = []
        if i < self.n:
            ways.append((1, 0))
        if i > 0:
            ways.append((-1, 0))
        if j < self.n:
            ways.append((0, 1))
        if j > 0:
            ways.append((0, -1))
        return ways + self.exits.get((i, j), [])


# The second city lies north across the river, joined by a highway from the middle of the first's
# northern road to the middle of its southern one.
SECOND_BLOCKS = 4
SECOND_CENTRE_Z = HALF_CITY + 310.0 + SECOND_BLOCKS / 2 * PITCH
CITY = Grid(BLOCKS, exits={(BLOCKS // 2, BLOCKS): [(0, 1)]})
SECOND = Grid(SECOND_BLOCKS, oz=SECOND_CENTRE_Z, prefix="North", exits={(SECOND_BLOCKS // 2, 0): [(0, -1)]})
NORTH_EDGE = SECOND_CENTRE_Z + SECOND_BLOCKS / 2 * PITCH + 70.0


def road_line(i):
    return CITY.x(i)


def block_centre(bx, bz):
    return CITY.block_centre(bx, bz)


def district(bx, bz, grid=CITY):
    n = grid.n
    if grid is CITY:
        if bx <= 1 and bz >= n - 2:
            return "snow"
        if bx >= n - 2 and bz <= 1:
            return "desert"
        if (bx, bz) == PARK:
            return "park"
        if (bx, bz) == FAIRGROUND:
            return "fairground"
    ring = max(abs(bx - (n - 1) / 2), abs(bz - (n - 1) / 2))
    if ring < 1:
        return "downtown"
    if ring < 2:
        return "shops"
    return "houses"


LOT_MATERIAL = {"snow": SNOW, "desert": SAND, "park": LAWN, "fairground": PLAZA, "downtown": PLAZA,
                "shops": PLAZA, "houses": LAWN}


# -- Streets -------------------------------------------------------------------------------------

def roads(g):
    """Asphalt, centre lines and stop lines of a grid."""
    out = []
    p = g.prefix
    for i in range(g.n + 1):
        z, x = g.z(i), g.x(i)
        out.append(b.road_strip(p + "EastWest%d" % i, (g.x(0) - ROAD_HALF, z), (g.x(g.n) + ROAD_HALF, z),
                                2 * ROAD_HALF, ASPHALT))
        out.append(b.road_strip(p + "NorthSouth%d" % i, (x, g.z(0) - ROAD_HALF), (x, g.z(g.n) + ROAD_HALF),
                                2 * ROAD_HALF, ASPHALT))
        for j in range(g.n):
            out.append(b.centre_line(p + "LineEW%d_%d" % (i, j), (g.x(j) + MOUTH, z), (g.x(j + 1) - MOUTH, z),
                                     YELLOW_PAINT))
            out.append(b.centre_line(p + "LineNS%d_%d" % (i, j), (x, g.z(j) + MOUTH), (x, g.z(j + 1) - MOUTH),
                                     YELLOW_PAINT))
    for i in range(g.n + 1):
        for j in range(g.n + 1):
            centre = (g.x(i), g.z(j))
            for way in g.ways(i, j):
                at = (centre[0] + way[0] * MOUTH, centre[1] + way[1] * MOUTH)
                # The stop line lies across the lane coming in, on its right: the left of `way`.
                out.append(b.stop_line(p + "Stop%d_%d%s" % (i, j, b.way_name(way)), at, (-way[0], -way[1]),
                                       ROAD_HALF, WHITE_PAINT))
    return out


def traffic_lanes(g):
    """Both directions of every road between junctions, and the turns across every junction (grouped
    under the junction that gives them right of way)."""
    lanes = []
    p = g.prefix
    for i in range(g.n + 1):
        for j in range(g.n):
            z, x = g.z(i), g.x(i)
            for name, start, end, d in (("E", (g.x(j), z), (g.x(j + 1), z), (1, 0)),
                                        ("W", (g.x(j + 1), z), (g.x(j), z), (-1, 0)),
                                        ("N", (x, g.z(j)), (x, g.z(j + 1)), (0, 1)),
                                        ("S", (x, g.z(j + 1)), (x, g.z(j)), (0, -1))):
                first = b.lane_point(start, d, MOUTH)
                last = b.lane_point(end, d, -MOUTH)
                axis = "EW" if name in "EW" else "NS"
                lanes.append(b.lane(p + "%s%d_%d%s" % (axis, i, j, name), [first, last], speed_limit=50))
    for i in range(g.n + 1):
        for j in range(g.n + 1):
            name = p + "X%d_%d" % (i, j)
            lanes.append({"name": name, "components": [{"type": "TrafficJunction"}],
                          "children": b.junction_lanes(name, (g.x(i), g.z(j)), g.ways(i, j), MOUTH)})
    return lanes


def highway_lanes():
    """The two lanes of the highway between the cities."""
    south, north = (CITY.x(CITY.n // 2), CITY.z(CITY.n)), (SECOND.x(SECOND.n // 2), SECOND.z(0))
    return [b.lane("HighwayN", [b.lane_point(south, (0, 1), MOUTH), b.lane_point(north, (0, 1), -MOUTH)], 70),
            b.lane("HighwayS", [b.lane_point(north, (0, -1), MOUTH), b.lane_point(south, (0, -1), -MOUTH)], 70)]


def street_lights(g):
    """One light a block side, on the sidewalk, its lamp over the road."""
    out = []
    kerb = ROAD_HALF + 0.8
    for i in range(g.n + 1):
        for j in range(g.n):
            midx, midz = (g.x(j) + g.x(j + 1)) / 2, (g.z(j) + g.z(j + 1)) / 2
            side = -1 if (i + j) % 2 else 1
            if not (i == 0 and side < 0) and not (i == g.n and side > 0):
                out.append(b.street_light(g.prefix + "LightEW%d_%d" % (i, j), (midx, 0.15, g.z(i) + side * kerb),
                                          (0, -side)))
                out.append(b.street_light(g.prefix + "LightNS%d_%d" % (i, j), (g.x(i) - side * kerb, 0.15, midz),
                                          (side, 0)))
    return out


# -- Blocks --------------------------------------------------------------------------------------

def block(bx, bz, rng, g=CITY):
    kind = district(bx, bz, g)
    cx, cz = g.block_centre(bx, bz)
    slab = 2 * (LOT_HALF + SIDEWALK)
    children = [b.box("Sidewalk", (0, 0.075, 0), (slab, 0.15, slab), PAVEMENT, shadows=False),
                b.box("Lot", (0, 0.16, 0), (2 * LOT_HALF, 0.02, 2 * LOT_HALF), LOT_MATERIAL[kind], shadows=False),
                b.solid("SidewalkCollider", (0, 0.075, 0), (slab, 0.15, slab))]
    children[-1]["components"].append(b.nav_box((slab, 0.15, slab)))
    children += CONTENTS[kind](rng)
    return b.group(g.prefix + "Block%d_%d" % (bx, bz), children, (cx, 0, cz))


def towers(rng, choices=TOWERS):
    out = []
    for k, (x, z) in enumerate([(-12, -12), (12, -12), (-12, 12), (12, 12)]):
        asset, footprint, height = rng.choice(choices)
        out.append(b.building("Tower%d" % k, asset, (x, 0.17, z), footprint, height, rng.choice([0, 90, 180, 270])))
    return out


def shops(rng, shop_assets=SHOPS, centre=True):
    out = []
    k = 0
    for side in range(4):
        heading = side * 90.0
        rad = math.radians(heading)
        front = (math.sin(rad), math.cos(rad))
        across = (front[1], -front[0])
        for n in (-1, 0, 1):
            x = front[0] * (LOT_HALF - 5) + across[0] * n * 13
            z = front[1] * (LOT_HALF - 5) + across[1] * n * 13
            out.append(b.building("Shop%d" % k, rng.choice(shop_assets), (x, 0.17, z), (10, 8), 5.3, heading))
            k += 1
    if centre and rng.random() < 0.6:
        asset, footprint, height = rng.choice(TOWERS[1:])
        out.append(b.building("Tower", asset, (0, 0.17, 0), footprint, height, 0))
    return out


def houses(rng, trees=("city/TreeRound", "city/TreePine")):
    """Three houses along each of two streets of the block, fronts to the street, gardens behind."""
    out = []
    k = 0
    for z in (-15, 15):
        heading = 0.0 if z > 0 else 180.0
        for x in (-15, 0, 15):
            out.append(b.building("House%d" % k, rng.choice(HOUSES), (x, 0.17, z), (7, 6), 5.2, heading))
            gz = z - math.copysign(8.0, z)
            out.append(b.model("Tree%d" % k, rng.choice(trees),
                               (x + rng.uniform(-2, 2), 0.17, gz + rng.uniform(-0.8, 0.8)), rng.uniform(0, 360),
                               layer=b.LAYER_DETAIL))
            k += 1
    return out


def park(rng):
    out = [b.box("Pond", (4, 0.18, -3), (22, 0.02, 14), WATER, shadows=False)]
    k = 0
    for x in range(-20, 21, 8):
        for z in (-20, 20):
            out.append(b.model("Tree%d" % k, rng.choice(["city/TreeRound", "city/TreePine"]),
                               (x + rng.uniform(-1, 1), 0.17, z + rng.uniform(-1, 1)), rng.uniform(0, 360),
                               layer=b.LAYER_DETAIL))
            k += 1
    for z in range(-12, 13, 8):
        out.append(b.model("Tree%d" % k, "city/TreeRound", (-18 + rng.uniform(-1, 1), 0.17, z), rng.uniform(0, 360),
                           layer=b.LAYER_DETAIL))
        k += 1
    for n, x in enumerate((-4, 4, 12)):
        out.append(b.model("Bench%d" % n, "props/Bench", (x, 0.17, 6.5), 180, layer=b.LAYER_DETAIL))
    return out


def fairground(rng):
    out = [b.building("FerrisWheel", "vehicles/FerrisWheel", (0, 0.17, 0), (6, 4), 20, 90)]
    for n, (x, z) in enumerate([(-16, -16), (16, -16), (-16, 16), (16, 16)]):
        out.append(b.model("Tree%d" % n, "city/TreeRound", (x, 0.17, z), rng.uniform(0, 360), layer=b.LAYER_DETAIL))
    for n, x in enumerate((-10, -6, 6, 10)):
        out.append(b.model("Bench%d" % n, "props/Bench", (x, 0.17, -8), 0, layer=b.LAYER_DETAIL))
    return out


def snow(rng):
    return houses(rng, trees=("city/TreePine",))


def desert(rng):
    sand_tower = [t for t in TOWERS if t[0] == "city/TowerSand"]
    return shops(rng, ["city/Shop0"], centre=False) + [
        b.building("Tower", sand_tower[0][0], (0, 0.17, 0), sand_tower[0][1], sand_tower[0][2], 0)]


CONTENTS = {"downtown": towers, "shops": shops, "houses": houses, "park": park, "fairground": fairground,
            "snow": snow, "desert": desert}


# -- The world's edge ----------------------------------------------------------------------------

def ground_and_edge():
    """The ground out to the edge, a grass bank rising all round it, and a wall on its crest that
    turns back whatever drives up the bank. The world reaches further north, round the second city."""
    south, north, half_x = -EDGE, NORTH_EDGE, EDGE
    mid_z = (south + north) / 2
    size = (2 * half_x + 40, 1, north - south + 40)
    out = [b.box("Ground", (0, -0.5, mid_z), size, GRASS, shadows=False),
           b.solid("GroundCollider", (0, -0.5, mid_z), size)]
    # People walk the cities, the ring round the first and the highway; the banks are left out.
    walk = 2 * (RAIL_RING + 4)
    out[-1]["components"].append(b.nav_box((walk, 1, north - south - 20)))
    slope, run = 18.0, 26.0
    rise = run * math.tan(math.radians(slope))
    # Each side: its heading (outwards), how far out it stands from the middle, and how long it is.
    sides = (("North", 0, north - mid_z, 2 * half_x), ("South", 180, mid_z - south, 2 * half_x),
             ("East", 90, half_x, north - south), ("West", 270, half_x, north - south))
    for name, heading, out_at, span in sides:
        rad = math.radians(heading)
        out_dir = (math.sin(rad), math.cos(rad))
        length = span + 2 * run
        mid = out_at + run / 2
        centre = (out_dir[0] * mid, rise / 2 - 0.5, mid_z + out_dir[1] * mid)
        bank_size = (length, 1.0, run / math.cos(math.radians(slope)))
        out.append({"name": "Bank" + name, "position": b.rounded(centre), "rotation": [-slope, heading, 0],
                    "components": [{"type": "BoxCollider", "fields": {"size": b.rounded(bank_size)}}],
                    "children": [b.box("Mesh", (0, 0, 0), bank_size, BANK, shadows=False)]})
        wall_at = out_at + run + 1
        wall = (out_dir[0] * wall_at, rise + 2, mid_z + out_dir[1] * wall_at)
        wall_size = (length + 4, 5, 2)
        out.append(b.box("Wall" + name, wall, wall_size, WALL, heading))
        out.append(b.solid("WallCollider" + name, wall, (wall_size[0], 40, wall_size[2]), heading))
    return out


# -- Landmarks round the city ---------------------------------------------------------------------

RAIL_RING = HALF_CITY + 16.0     # the railway circling the city, just outside its last road
BELT = (RAIL_RING + 8.0, EDGE)   # the strip between the railway and the world's edge
RAIL = b.material("Rail", [0.36, 0.3, 0.28, 1])
RUNWAY_MARK = WHITE_PAINT


def railway():
    """A loop of track round the city (the train kit's TrainTrack) with a station on the west side."""
    r, cut = RAIL_RING, 24.0
    corners = [(-r + cut, -r), (r - cut, -r), (r, -r + cut), (r, r - cut), (r - cut, r), (-r + cut, r),
               (-r, r - cut), (-r, -r + cut)]
    track = {"name": "Track", "components": [{"type": "TrainTrack", "fields": {"closed": True}}],
             "children": [{"name": "P%d" % i, "position": b.rounded([x, 0.1, z])} for i, (x, z) in enumerate(corners)]}
    rails = []
    for i, start in enumerate(corners):
        end = corners[(i + 1) % len(corners)]
        rails.append(b.road_strip("Rail%d" % i, start, end, 3.0, RAIL))
    station = [b.box("Platform", (-r - 5, 0.5, 0), (5, 1, 60), PAVEMENT),
               b.solid("PlatformCollider", (-r - 5, 0.5, 0), (5, 1, 60)),
               b.box("Roof", (-r - 5.5, 4.2, 0), (6, 0.3, 40), b.material("StationRoof", [0.75, 0.2, 0.15, 1])),
               b.box("PillarN", (-r - 7.5, 2.5, 15), (0.4, 3.4, 0.4), WALL),
               b.box("PillarS", (-r - 7.5, 2.5, -15), (0.4, 3.4, 0.4), WALL)]
    return [track, b.group("Rails", rails), b.group("Station", station)]


def airport():
    """A runway along the south of the city and a helipad at its end."""
    z = -(BELT[0] + BELT[1]) / 2
    out = [b.road_strip("Runway", (-240, z), (240, z), 30, ASPHALT)]
    for n, x in enumerate(range(-220, 221, 40)):
        out.append(b.box("Mark%d" % n, (x, 0.05, z), (18, 0.01, 1.0), RUNWAY_MARK, layer=b.LAYER_DETAIL, shadows=False))
    out.append(b.box("HeliPad", (275, 0.05, z), (16, 0.1, 16), PAVEMENT, shadows=False))
    out.append(b.box("HeliMark", (275, 0.11, z), (8, 0.01, 1.5), YELLOW_PAINT, shadows=False))
    return out


def beach(rng):
    """Sand along the east, the sea beyond it up to the bank, and boats on it."""
    x0, x1 = BELT
    out = [b.box("Sand", ((x0 + x1) / 2, 0.03, 0), (x1 - x0, 0.06, 500), SAND, shadows=False),
           b.box("Sea", ((x0 + 14 + x1 + 30) / 2, 0.08, 0), (x1 + 30 - x0 - 14, 0.02, 500), WATER, shadows=False)]
    for n in range(5):
        out.append(b.model("Boat%d" % n, "vehicles/Boat", (x0 + 26 + rng.uniform(0, 8), 0.1, -180 + n * 85),
                           rng.uniform(0, 360)))
    return out


def hills(rng):
    """Wind turbines along the north, on low grassy mounds."""
    z = (BELT[0] + BELT[1]) / 2
    out = []
    for n, x in enumerate((-200, -100, 100, 200)):
        out.append(b.box("Mound%d" % n, (x, -1.2, z), (30, 4, 24), BANK, heading=rng.uniform(-15, 15), shadows=False))
        out.append(b.model("Turbine%d" % n, "vehicles/WindTurbine", (x, 0.8, z), 180))
    return out


def stunt_area():
    """Ramps in a row on the west, after the station: each a model on a sloping collider."""
    x = -(BELT[0] + BELT[1]) / 2
    slope = math.degrees(math.atan2(1.2, 6.0))
    out = [b.box("StuntPad", (x, 0.03, -150), (36, 0.06, 160), PLAZA, shadows=False)]
    for n, z in enumerate(range(-210, -89, 30)):
        ramp = b.model("Ramp%d" % n, "props/Ramp", (x, 0.06, z), -90)
        ramp["children"] = [{"name": "Slope", "position": [0, 0.45, 0], "rotation": [0, 0, round(slope, 3)],
                             "components": [{"type": "BoxCollider", "fields": {"size": [6.1, 0.3, 4.0]}}]}]
        out.append(ramp)
    return out


RIVER = (CITY.z(CITY.n) + 110.0, CITY.z(CITY.n) + 150.0)   # the river's south and north banks, z


def highway():
    """The road between the cities, over the river on a bridge with railings."""
    x = CITY.x(CITY.n // 2)
    start, end = CITY.z(CITY.n) + ROAD_HALF, SECOND.z(0) - ROAD_HALF
    river_mid, river_width = (RIVER[0] + RIVER[1]) / 2, RIVER[1] - RIVER[0]
    out = [b.road_strip("Highway", (x, start), (x, end), 2 * ROAD_HALF, ASPHALT),
           b.centre_line("HighwayLine", (x, start + MOUTH), (x, end - MOUTH), YELLOW_PAINT),
           b.box("River", (0, 0.06, river_mid), (2 * EDGE + 40, 0.02, river_width), WATER, shadows=False),
           b.box("BridgeDeck", (x, 0.1, river_mid), (2 * ROAD_HALF + 2, 0.2, river_width + 16), WALL, shadows=False),
           b.road_strip("BridgeRoad", (x, RIVER[0] - 8), (x, RIVER[1] + 8), 2 * ROAD_HALF, ASPHALT)]
    out[-1]["position"][1] = 0.21
    for side in (-1, 1):
        rail = (x + side * (ROAD_HALF + 0.8), 0.7, river_mid)
        out.append(b.box("Railing%d" % (side + 1), rail, (0.3, 1.0, river_width + 16), WALL))
        out.append(b.solid("RailingCollider%d" % (side + 1), rail, (0.3, 1.0, river_width + 16)))
    return out


def second_city(rng):
    """Four by four blocks north of the river: shops round a small downtown, no landmarks."""
    blocks = [block(bx, bz, rng, SECOND) for bz in range(SECOND.n) for bx in range(SECOND.n)]
    return [b.group("NorthBlocks", blocks), b.group("NorthStreets", roads(SECOND)),
            b.group("NorthLights", street_lights(SECOND)), b.group("Highway", highway())]


def landmarks(rng):
    return [b.group("Railway", railway()), b.group("Airport", airport()), b.group("Beach", beach(rng)),
            b.group("Hills", hills(rng)), b.group("StuntArea", stunt_area())]


# -- Traffic -------------------------------------------------------------------------------------

def traffic_car():
    """The traffic kit's test car with the generated traffic car model on it."""
    with open(gensandbox.LANES) as f:
        fixture = json.load(f)
    _, _, _, car = gensandbox.traffic(fixture)
    return car


def traffic():
    network = {"name": "Roads", "components": [{"type": "TrafficNetwork", "fields": {"joinDistance": 0.5}}],
               "children": traffic_lanes(CITY) + traffic_lanes(SECOND) + highway_lanes()}
    root = "/" + WORLD + "/"
    return [network,
            {"name": "TrafficManager", "components": [{"type": "TrafficManager", "fields": {
                "network": root + "Roads", "carPrefabs": ["CityTrafficCar.json"]}}]},
            {"name": "TrafficCars"},
            {"name": "TrafficSpawn", "components": [{"type": "TrafficSpawner", "fields": {
                "manager": root + "TrafficManager", "trafficParent": root + "TrafficCars", "followMainCamera": True,
                "density": 14, "lowQualityDensity": 6, "minRadius": 45, "maxRadius": 150, "despawnRadius": 190,
                "spacing": 14}}]}]


NAV_FILE = "nav/City"   # assets/nav/City.navmesh, baked by tools/scenes/bake_city_nav.txt


def navigation():
    """The city's nav mesh, loaded from its baked file rather than baked at every start."""
    return {"name": "Navigation", "components": [{"type": "NavMeshSurface", "fields": {
        "bakeOnStart": False, "bakedMesh": NAV_FILE, "voxelSize": 0.3, "voxelHeight": 0.2}}]}


def world():
    rng = random.Random(SEED)
    city = [b.group("Blocks", [block(bx, bz, rng) for bz in range(BLOCKS) for bx in range(BLOCKS)]),
            b.group("Streets", roads(CITY)), b.group("StreetLights", street_lights(CITY))] + landmarks(rng)
    city += second_city(rng)
    # Everything but the traffic stands still: drawn as merged meshes, a few per block.
    scenery = b.group("Scenery", ground_and_edge() + city)
    scenery["components"] = [{"type": "StaticBatcher", "fields": {"cellSize": PITCH}}]
    return {"name": WORLD, "children": [scenery] + traffic() + [navigation()]}


# -- The free-roam scene -------------------------------------------------------------------------

# What the sandbox's dev player brings along: the walker, the vehicles with cameras, and the HUD.
PLAYER_OBJECTS = ["Environment", "Sun", "Player", "PlayerCamera", "VehicleCamera", "Car", "Tank", "Motorbike",
                  "Bicycle", "BikeCamera", "Heli", "HeliCamera", "DrivingControls", "HUD", "MapCamera", "MiniMap",
                  "Sandbox"]
VEHICLES = ["/Car", "/Tank", "/Motorbike", "/Bicycle", "/Heli"]
# The player starts on the sidewalk of the downtown crossing, the vehicles parked along the kerb.
START = (road_line(4) + 7.5, road_line(4) + 12)
PLACES = {"Player": (START[0], 0.2, START[1]), "Car": (START[0] - 4, 0.12, START[1] + 2),
          "Tank": (START[0] - 4, 0.12, START[1] + 12), "Motorbike": (START[0] + 0.5, 0.2, START[1] + 6),
          "Bicycle": (START[0] + 0.5, 0.2, START[1] + 9)}


def cameras_for_the_city(objects):
    """Far enough to see down a few blocks; small detail and buildings culled sooner."""
    cull = [0.0] * 32
    cull[b.LAYER_DETAIL] = 160.0
    cull[b.LAYER_BUILDINGS] = 380.0
    for obj in objects:
        for component in obj["components"]:
            if component["type"] == "Camera" and not component.get("fields", {}).get("orthographic"):
                component.setdefault("fields", {}).update({"farClipPlane": 450, "layerCullDistances": cull})


def free_roam():
    sandbox = gensandbox.scene()
    objects = {o["name"]: o for o in sandbox["objects"]}
    kept = [copy.deepcopy(objects[name]) for name in PLAYER_OBJECTS]
    by_name = {o["name"]: o for o in kept}
    for name, place in PLACES.items():
        if len(place) == 2:
            place = (place[0], 0.3, place[1])
        by_name[name]["position"] = b.rounded(place)
    # The helicopter waits on the airport's helipad.
    by_name["Heli"]["position"] = b.rounded((275, 0.25, -(BELT[0] + BELT[1]) / 2))
    by_name["PlayerCamera"]["position"] = b.rounded((START[0], 2.2, START[1] - 5))
    by_name["Sandbox"]["components"][0]["fields"]["vehicles"] = VEHICLES
    for component in by_name["HUD"]["components"]:
        if component["type"] == "NavMarkers":
            component["fields"]["targets"] = ["/Heli", "/Tank"]
    by_name["Environment"]["components"][0]["fields"] = {"fogStart": 0.45}
    by_name["MapCamera"]["components"][0]["fields"]["farClipPlane"] = 500
    cameras_for_the_city(kept)
    world_object = {"name": "World", "components": [{"type": "PrefabInstance",
                                                     "fields": {"prefab": "prefabs/City.json"}}]}
    return {"objects": [world_object] + kept}


def from_above():
    """The whole city from a camera high above its south side, sun and fog as in free roam."""
    return {"objects": [
        {"name": "Environment", "components": [{"type": "RenderEnvironment", "fields": {"fogStart": 0.6}}]},
        {"name": "Sun", "rotation": [50, -35, 0],
         "components": [{"type": "Light", "fields": {"intensity": 1.0, "shadows": "Soft"}}]},
        {"name": "World", "components": [{"type": "PrefabInstance", "fields": {"prefab": "prefabs/City.json"}}]},
        {"name": "Camera", "position": [-60, 230, -330], "rotation": [38, 12, 0],
         "components": [{"type": "Camera", "fields": {"farClipPlane": 900}}]},
    ]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "scenes"))
    args = parser.parse_args()
    write(os.path.join(args.out, "prefabs", "City.json"), world())
    write(os.path.join(args.out, "prefabs", "CityTrafficCar.json"), traffic_car())
    write(os.path.join(args.out, "GamePlay.json"), free_roam())
    write(os.path.join(args.out, "CityFromAbove.json"), from_above())
    print("wrote City.json, CityTrafficCar.json, GamePlay.json and CityFromAbove.json to", args.out)


if __name__ == "__main__":
    main()
