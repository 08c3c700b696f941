"""Building blocks for generated scenes: materials, boxes, models, colliders, and the pieces of a
street (a road, its lanes and markings, a junction and the lanes that cross it). Every function
returns plain scene-file objects (see platform/runtime/SceneFile.h), so a layout is a loop over
these."""

import math

# Layers the cameras cull by distance (see the cameras' layerCullDistances): small street detail
# goes first, then the buildings; the ground and roads are drawn out to the far plane.
LAYER_DETAIL = 8
LAYER_BUILDINGS = 9

RIGHT_HAND_LANE_OFFSET = 2.5   # metres from a road's centre line to the middle of each lane


def material(name, color, **extra):
    m = {"name": name, "colors": {"_Color": list(color)}}
    m.update(extra)
    return m


def rounded(values):
    return [round(v, 3) for v in values]


def box(name, position, size, mat, heading=0.0, layer=None, shadows=True):
    """A visible unit cube scaled to `size`; what collides is a separate solid()."""
    fields = {"material": mat}
    if not shadows:
        fields["castShadows"] = False
    obj = {"name": name, "position": rounded(position), "scale": rounded(size),
           "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                          {"type": "MeshRenderer", "fields": fields}]}
    if heading:
        obj["rotation"] = [0, round(heading, 3), 0]
    if layer is not None:
        obj["layer"] = layer
    return obj


def solid(name, center, size, heading=0.0, tilt=0.0):
    """An invisible static collider box."""
    obj = {"name": name, "position": rounded(center),
           "components": [{"type": "BoxCollider", "fields": {"size": rounded(size)}}]}
    if heading or tilt:
        obj["rotation"] = [round(tilt, 3), round(heading, 3), 0]
    return obj


def model(name, asset, position, heading=0.0, layer=None, **fields):
    """An object showing a generated model (tools/models/)."""
    fields = dict(fields)
    fields["model"] = asset
    obj = {"name": name, "position": rounded(position),
           "components": [{"type": "ModelInstance", "fields": fields}]}
    if heading:
        obj["rotation"] = [0, round(heading, 3), 0]
    if layer is not None:
        obj["layer"] = layer
    return obj


NAV_WALKABLE = 0
NAV_OBSTACLE = 1


def nav_box(size, center=(0, 0, 0), area=NAV_WALKABLE):
    """The box a nav mesh bake takes for this object: walked on, or walked round."""
    return {"type": "NavMeshSource", "fields": {"center": rounded(center), "size": rounded(size), "area": area}}


def building(name, asset, position, footprint, height, heading=0.0):
    """A building model standing on its own static collider (its footprint turned with it), which
    people walk round."""
    obj = model(name, asset, position, heading, layer=LAYER_BUILDINGS)
    center = [0, round(height / 2, 3), 0]
    size = [footprint[0], height, footprint[1]]
    obj["components"].append({"type": "BoxCollider", "fields": {"center": center, "size": rounded(size)}})
    obj["components"].append(nav_box(size, center, NAV_OBSTACLE))
    return obj


def group(name, children, position=(0, 0, 0)):
    return {"name": name, "position": rounded(position), "children": children}


def heading_of(direction):
    """Degrees about Y from +Z to `direction` (x, z)."""
    return math.degrees(math.atan2(direction[0], direction[1]))


def right_of(direction):
    """The right-hand side of travel along `direction` (x, z), seen from above with +Y up."""
    return (direction[1], -direction[0])


def road_strip(name, start, end, width, mat):
    """An asphalt strip from `start` to `end` (x, z), lying just above the ground."""
    (x0, z0), (x1, z1) = start, end
    length = math.hypot(x1 - x0, z1 - z0)
    return box(name, [(x0 + x1) / 2, 0.02, (z0 + z1) / 2], [width, 0.04, length], mat,
               heading_of((x1 - x0, z1 - z0)), shadows=False)


def centre_line(name, start, end, mat):
    """The double line between the two directions of a road."""
    (x0, z0), (x1, z1) = start, end
    length = math.hypot(x1 - x0, z1 - z0)
    return box(name, [(x0 + x1) / 2, 0.045, (z0 + z1) / 2], [0.45, 0.01, length], mat,
               heading_of((x1 - x0, z1 - z0)), layer=LAYER_DETAIL, shadows=False)


def stop_line(name, at, direction, half_road, mat):
    """The white bar across the lane a car waits at before a junction."""
    rx, rz = right_of(direction)
    cx, cz = at[0] + rx * half_road / 2, at[1] + rz * half_road / 2
    return box(name, [cx, 0.045, cz], [half_road - 0.4, 0.01, 0.5], mat, heading_of(direction),
               layer=LAYER_DETAIL, shadows=False)


def lane(name, points, speed_limit=40):
    """A one-way traffic lane through `points` (x, z); its ends join lanes that start or end there."""
    return {"name": name, "components": [{"type": "TrafficLane", "fields": {"speedLimit": speed_limit}}],
            "children": [{"name": "P%d" % i, "position": rounded([x, 0, z])} for i, (x, z) in enumerate(points)]}


def lane_point(centre, direction, along, offset=RIGHT_HAND_LANE_OFFSET):
    """The point `along` metres from `centre` in `direction`, on the right-hand lane of that direction."""
    rx, rz = right_of(direction)
    return (centre[0] + direction[0] * along + rx * offset, centre[1] + direction[1] * along + rz * offset)


def turn_points(start, start_dir, end, end_dir, steps=4):
    """A quadratic curve from `start` heading `start_dir` to `end` heading `end_dir`."""
    # The control point: where the two headings' lines cross (they are perpendicular here).
    if abs(start_dir[0]) > 0.5:
        control = (end[0], start[1])
    else:
        control = (start[0], end[1])
    points = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        points.append((a * start[0] + b * control[0] + c * end[0], a * start[1] + b * control[1] + c * end[1]))
    return points


def junction_lanes(prefix, centre, ways, mouth):
    """The lanes across a junction at `centre` whose roads leave in the directions `ways` (unit (x, z)):
    from each way in, straight on, left and right onto every other way out; no U-turns."""
    lanes = []
    for d_in in ways:
        heading_in = (-d_in[0], -d_in[1])            # travelling towards the centre
        start = lane_point(centre, d_in, mouth, -RIGHT_HAND_LANE_OFFSET)
        for d_out in ways:
            if d_out == d_in:
                continue
            end = lane_point(centre, d_out, mouth)
            if d_out == heading_in:
                points = [start, end]
            else:
                points = turn_points(start, heading_in, end, d_out)
            lanes.append(lane("%s_%s_%s" % (prefix, way_name(d_in), way_name(d_out)), points, speed_limit=25))
    return lanes


def way_name(direction):
    return {(1, 0): "E", (-1, 0): "W", (0, 1): "N", (0, -1): "S"}[direction]


def street_light(name, position, facing):
    return model(name, "city/StreetLight", position, heading_of(facing), layer=LAYER_DETAIL)
