"""A small glTF 2.0 binary (.glb) writer and the low-poly shapes the model families build from.

Everything is flat-shaded: every triangle has its own three vertices carrying the face normal.
Axes are glTF's: +Y up, +Z the model's front, +X its left side. Shapes are convex solids, so each
face is turned to point away from the solid's centre. Output is byte-for-byte deterministic: no
clock, no randomness, floats written as 32-bit values in a fixed order."""

import json
import math
import struct
import zlib

# The one saturated palette every model draws from (linear-ish RGB, 0..1).
PALETTE = {
    "red": (0.86, 0.08, 0.07), "orange": (0.98, 0.45, 0.05), "yellow": (0.99, 0.78, 0.05),
    "lime": (0.45, 0.85, 0.1), "green": (0.1, 0.62, 0.22), "teal": (0.0, 0.62, 0.6),
    "cyan": (0.1, 0.75, 0.95), "blue": (0.08, 0.3, 0.9), "navy": (0.06, 0.1, 0.4),
    "purple": (0.5, 0.15, 0.8), "pink": (0.95, 0.3, 0.6), "brown": (0.45, 0.25, 0.1),
    "white": (0.93, 0.93, 0.92), "silver": (0.7, 0.72, 0.75), "grey": (0.4, 0.42, 0.45),
    "dark": (0.12, 0.12, 0.14), "black": (0.04, 0.04, 0.05), "olive": (0.35, 0.42, 0.15),
    "sand": (0.85, 0.72, 0.45), "skin": (0.92, 0.68, 0.52), "cream": (0.95, 0.9, 0.75),
    "glass": (0.25, 0.45, 0.6), "gold": (0.95, 0.7, 0.1), "mint": (0.55, 0.95, 0.75),
}


def color(name_or_rgb):
    return PALETTE[name_or_rgb] if isinstance(name_or_rgb, str) else tuple(name_or_rgb)


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _normalise(v):
    length = math.sqrt(_dot(v, v))
    return (0.0, 1.0, 0.0) if length < 1e-12 else (v[0] / length, v[1] / length, v[2] / length)


class Part:
    """Flat-shaded triangles of one material: positions, normals and texture coordinates."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []

    def triangle(self, a, b, c, outward=None, uv=None):
        normal = _cross(_sub(b, a), _sub(c, a))
        if outward is not None and _dot(normal, outward) < 0:
            b, c = c, b
            normal = (-normal[0], -normal[1], -normal[2])
            if uv:
                uv = (uv[0], uv[2], uv[1])
        if _dot(normal, normal) < 1e-14:
            return
        normal = _normalise(normal)
        self.positions += [a, b, c]
        self.normals += [normal] * 3
        self.uvs += list(uv) if uv else [(0.0, 0.0)] * 3

    def solid(self, faces):
        """A convex solid from faces (lists of corner points): each is fanned into triangles that
        face away from the solid's centre."""
        points = [p for face in faces for p in face]
        centre = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
        for face in faces:
            fc = tuple(sum(p[i] for p in face) / len(face) for i in range(3))
            outward = _sub(fc, centre)
            for i in range(1, len(face) - 1):
                self.triangle(face[0], face[i], face[i + 1], outward)
        return self

    def extend(self, other):
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        return self


def transform_points(faces, offset=(0, 0, 0), rotate_y=0.0, rotate_x=0.0, rotate_z=0.0):
    """Faces turned (x, then z, then y, degrees) and moved."""
    cx, sx = math.cos(math.radians(rotate_x)), math.sin(math.radians(rotate_x))
    cy, sy = math.cos(math.radians(rotate_y)), math.sin(math.radians(rotate_y))
    cz, sz = math.cos(math.radians(rotate_z)), math.sin(math.radians(rotate_z))

    def move(p):
        x, y, z = p
        y, z = y * cx - z * sx, y * sx + z * cx
        x, y = x * cz - y * sz, x * sz + y * cz
        x, z = x * cy + z * sy, -x * sy + z * cy
        return (x + offset[0], y + offset[1], z + offset[2])

    return [[move(p) for p in face] for face in faces]


def box_faces(centre, size):
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    cx, cy, cz = centre
    c = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    return [[c[0], c[1], c[3], c[2]], [c[4], c[5], c[7], c[6]], [c[0], c[1], c[5], c[4]],
            [c[2], c[3], c[7], c[6]], [c[0], c[2], c[6], c[4]], [c[1], c[3], c[7], c[5]]]


def box(centre, size, **turn):
    """A box; turned (degrees, see transform_points) about its own centre."""
    if not turn:
        return Part().solid(box_faces(centre, size))
    return Part().solid(transform_points(box_faces((0, 0, 0), size), offset=centre, **turn))


def frustum(centre, bottom, top, height, top_offset=(0.0, 0.0)):
    """A box whose top (width, depth) differs from its bottom: cabins, roofs, tapering towers."""
    cx, cy, cz = centre
    y0, y1 = cy - height / 2, cy + height / 2
    bx, bz = bottom[0] / 2, bottom[1] / 2
    tx, tz = top[0] / 2, top[1] / 2
    ox, oz = top_offset
    b = [(cx - bx, y0, cz - bz), (cx + bx, y0, cz - bz), (cx + bx, y0, cz + bz), (cx - bx, y0, cz + bz)]
    t = [(cx + ox - tx, y1, cz + oz - tz), (cx + ox + tx, y1, cz + oz - tz),
         (cx + ox + tx, y1, cz + oz + tz), (cx + ox - tx, y1, cz + oz + tz)]
    return Part().solid([b, t] + [[b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i]] for i in range(4)])


def prism(profile, half_width, top_half_width=None, x=0.0):
    """A convex side profile [(z, y), ...] extruded across the model (along X). With
    `top_half_width` the sides lean in towards the top (a car's glasshouse)."""
    ys = [p[1] for p in profile]
    low, high = min(ys), max(ys)
    top = half_width if top_half_width is None else top_half_width

    def half(y):
        return half_width + (top - half_width) * ((y - low) / (high - low) if high > low else 0)

    left = [(x + half(y), y, z) for z, y in profile]
    right = [(x - half(y), y, z) for z, y in profile]
    n = len(profile)
    sides = [[left[i], left[(i + 1) % n], right[(i + 1) % n], right[i]] for i in range(n)]
    return Part().solid([left, right] + sides)


def cylinder(centre, radius, length, axis="x", segments=10, radius2=None):
    """A cylinder (a cone frustum with `radius2`) along an axis."""
    r2 = radius if radius2 is None else radius2
    ring0, ring1 = [], []
    for i in range(segments):
        a = 2 * math.pi * (i + 0.5) / segments
        u, v = math.cos(a), math.sin(a)
        ring0.append((-length / 2, u * radius, v * radius))
        ring1.append((length / 2, u * r2, v * r2))

    def place(p):
        s, u, v = p
        if axis == "x":
            q = (s, u, v)
        elif axis == "y":
            q = (u, s, v)
        else:
            q = (u, v, s)
        return (q[0] + centre[0], q[1] + centre[1], q[2] + centre[2])

    ring0 = [place(p) for p in ring0]
    ring1 = [place(p) for p in ring1]
    faces = [ring0, ring1] if r2 > 1e-6 else [ring0]
    for i in range(segments):
        j = (i + 1) % segments
        faces.append([ring0[i], ring0[j], ring1[j], ring1[i]] if r2 > 1e-6 else [ring0[i], ring0[j], ring1[0]])
    if r2 <= 1e-6:
        tip = place((length / 2, 0.0, 0.0))
        faces = [ring0] + [[ring0[i], ring0[(i + 1) % segments], tip] for i in range(segments)]
    return Part().solid(faces)


def ball(centre, radius, rings=4, segments=8, squash=1.0):
    """A low-poly sphere (a UV sphere of few rings)."""
    points = []
    for r in range(1, rings):
        phi = math.pi * r / rings
        ring = []
        for s in range(segments):
            theta = 2 * math.pi * s / segments
            ring.append((centre[0] + radius * math.sin(phi) * math.cos(theta),
                         centre[1] + radius * math.cos(phi) * squash,
                         centre[2] + radius * math.sin(phi) * math.sin(theta)))
        points.append(ring)
    top = (centre[0], centre[1] + radius * squash, centre[2])
    bottom = (centre[0], centre[1] - radius * squash, centre[2])
    faces = []
    for s in range(segments):
        t = (s + 1) % segments
        faces.append([top, points[0][t], points[0][s]])
        faces.append([bottom, points[-1][s], points[-1][t]])
        for r in range(len(points) - 1):
            faces.append([points[r][s], points[r][t], points[r + 1][t], points[r + 1][s]])
    return Part().solid(faces)


def textured_box(centre, size, tile):
    """A box whose four sides carry texture coordinates repeating every `tile` metres (a tower's
    window grid); top and bottom map to one corner of the texture."""
    part = Part()
    faces = box_faces(centre, size)
    for index, face in enumerate(faces):
        fc = tuple(sum(p[i] for p in face) / 4 for i in range(3))
        outward = _sub(fc, centre)
        vertical = abs(outward[1]) < 1e-9

        def uv(p):
            if not vertical:
                return (0.02, 0.02)
            along = p[0] if abs(outward[0]) < 1e-9 else p[2]
            return (along / tile[0], (centre[1] - p[1]) / tile[1])
        for i in (1, 2):
            a, b, c = face[0], face[i], face[i + 1]
            part.triangle(a, b, c, outward, (uv(a), uv(b), uv(c)))
    return part


def png(width, height, pixel):
    """A PNG image (8-bit RGBA) from pixel(x, y) -> (r, g, b, a), row 0 at the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")


def quat_axis_angle(axis, degrees):
    """A rotation as glTF writes it: (x, y, z, w)."""
    ax = _normalise(axis)
    half = math.radians(degrees) / 2
    s = math.sin(half)
    return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(half))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def euler(x=0.0, y=0.0, z=0.0):
    """A rotation from degrees about X, then Y, then Z of the parent's axes."""
    return quat_mul(quat_axis_angle((0, 0, 1), z), quat_mul(quat_axis_angle((0, 1, 0), y),
                                                             quat_axis_angle((1, 0, 0), x)))


class Model:
    """One .glb: materials, meshes, a node tree and node animations."""

    def __init__(self, generator):
        self.generator = generator
        self.materials = []
        self.material_index = {}
        self.images = []
        self.meshes = []
        self.nodes = []
        self.roots = []
        self.animations = []

    def material(self, name, rgb, emission=None, texture=None, texture_uri=None, metallic=0.0, roughness=0.8,
                 alpha=1.0):
        """The material of this name (made on first use). `texture` is PNG bytes kept in the file;
        `texture_uri` names an image file beside it."""
        if name in self.material_index:
            return self.material_index[name]
        pbr = {"baseColorFactor": [*color(rgb), alpha], "metallicFactor": metallic, "roughnessFactor": roughness}
        if texture is not None or texture_uri is not None:
            self.images.append((name, texture, texture_uri))
            pbr["baseColorTexture"] = {"index": len(self.images) - 1}
        entry = {"name": name, "pbrMetallicRoughness": pbr}
        if emission is not None:
            entry["emissiveFactor"] = list(color(emission))
        if alpha < 1.0:
            entry["alphaMode"] = "BLEND"
        self.materials.append(entry)
        self.material_index[name] = len(self.materials) - 1
        return self.material_index[name]

    def mesh(self, name, parts):
        """A mesh from {material index: Part}; parts of one material are merged."""
        merged = {}
        for material, part in parts:
            merged.setdefault(material, Part()).extend(part)
        self.meshes.append((name, sorted(merged.items())))
        return len(self.meshes) - 1

    def node(self, name, parts=None, parent=None, translation=None, rotation=None, scale=None):
        entry = {"name": name}
        if parts:
            entry["mesh"] = self.mesh(name, parts)
        if translation is not None and any(abs(v) > 1e-9 for v in translation):
            entry["translation"] = [float(v) for v in translation]
        if rotation is not None:
            entry["rotation"] = [float(v) for v in rotation]
        if scale is not None:
            entry["scale"] = [float(v) for v in scale]
        self.nodes.append(entry)
        index = len(self.nodes) - 1
        if parent is None:
            self.roots.append(index)
        else:
            self.nodes[parent].setdefault("children", []).append(index)
        return index

    def animation(self, name, channels, loop=False):
        """`channels`: (node index, "rotation"|"translation"|"scale", times, values, "LINEAR"|"STEP").
        `loop` is kept in the animation's extras, where the game's loader reads it."""
        self.animations.append((name, channels, loop))

    def to_bytes(self):
        binary = bytearray()
        views, accessors = [], []

        def view(data, target=None):
            while len(binary) % 4:
                binary.append(0)
            entry = {"buffer": 0, "byteOffset": len(binary), "byteLength": len(data)}
            if target:
                entry["target"] = target
            binary.extend(data)
            views.append(entry)
            return len(views) - 1

        def accessor(values, kind, target=34962, bounds=False):
            width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
            flat = [float(c) for v in values for c in ((v,) if width == 1 else v)]
            entry = {"bufferView": view(struct.pack("<%df" % len(flat), *flat), target), "componentType": 5126,
                     "count": len(values), "type": kind}
            if bounds:
                columns = [flat[i::width] for i in range(width)]
                entry["min"] = [struct.unpack("<f", struct.pack("<f", min(c)))[0] for c in columns]
                entry["max"] = [struct.unpack("<f", struct.pack("<f", max(c)))[0] for c in columns]
            accessors.append(entry)
            return len(accessors) - 1

        meshes = []
        for name, parts in self.meshes:
            primitives = []
            for material, part in parts:
                count = len(part.positions)
                attributes = {"POSITION": accessor(part.positions, "VEC3", bounds=True),
                              "NORMAL": accessor(part.normals, "VEC3")}
                if any(uv != (0.0, 0.0) for uv in part.uvs):
                    attributes["TEXCOORD_0"] = accessor(part.uvs, "VEC2")
                index_type, fmt = (5123, "<%dH") if count < 65536 else (5125, "<%dI")
                indices = {"bufferView": view(struct.pack(fmt % count, *range(count)), 34963),
                           "componentType": index_type, "count": count, "type": "SCALAR"}
                accessors.append(indices)
                primitives.append({"attributes": attributes, "indices": len(accessors) - 1, "material": material})
            meshes.append({"name": name, "primitives": primitives})

        images, textures = [], []
        for name, data, uri in self.images:
            if data is not None:
                images.append({"name": name, "bufferView": view(data), "mimeType": "image/png"})
            else:
                images.append({"name": name, "uri": uri})
            textures.append({"source": len(images) - 1, "sampler": 0})

        animations = []
        for name, channels, loop in self.animations:
            samplers, targets = [], []
            for node, path, times, values, interpolation in channels:
                kind = "VEC4" if path == "rotation" else "VEC3"
                samplers.append({"input": accessor(times, "SCALAR", None, bounds=True),
                                 "output": accessor(values, kind, None), "interpolation": interpolation})
                targets.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
            entry = {"name": name, "channels": targets, "samplers": samplers}
            if loop:
                entry["extras"] = {"loop": True}
            animations.append(entry)

        doc = {"asset": {"version": "2.0", "generator": "CityDrive tools/models/" + self.generator},
               "scene": 0, "scenes": [{"nodes": self.roots}], "nodes": self.nodes}
        if meshes:
            doc["meshes"] = meshes
        if self.materials:
            doc["materials"] = self.materials
        if textures:
            doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]
            doc["images"] = images
            doc["textures"] = textures
        if animations:
            doc["animations"] = animations
        doc["accessors"] = accessors
        doc["bufferViews"] = views
        while len(binary) % 4:
            binary.append(0)
        doc["buffers"] = [{"byteLength": len(binary)}]
        text = json.dumps(doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(binary)
        return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
                struct.pack("<II", len(binary), 0x004E4942) + bytes(binary))
