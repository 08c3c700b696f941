"""The city: towers with window textures, shops, houses, trees, street lights, props (cones, bins,
benches, hydrants, barriers) and ramps."""

from glb import Model, box, frustum, prism, cylinder, ball, textured_box, png

WINDOW_TILE = (3.0, 3.2)  # metres a window takes on a tower's face


def window_texture(frame, glass, lit):
    """A 16×16 window: a frame round a pane, some panes lit (the pattern repeats on the faces)."""
    def pixel(x, y):
        if x < 3 or x > 12 or y < 3 or y > 12:
            return (*frame, 255)
        if x == 8:
            return tuple(max(c - 30, 0) for c in frame) + (255,)
        return (*(lit if (x + y) % 7 == 0 else glass), 255)
    return png(16, 16, pixel)


TOWERS = [
    ("TowerBlue", (30, 70, 160), (60, 140, 210), (255, 230, 140), (16, 48, 16)),
    ("TowerRed", (170, 40, 30), (70, 110, 150), (255, 220, 120), (14, 36, 14)),
    ("TowerTeal", (20, 140, 130), (40, 90, 120), (250, 240, 170), (18, 60, 18)),
    ("TowerSand", (200, 170, 110), (60, 100, 140), (255, 220, 140), (12, 28, 16)),
]


def tower(frame, glass, lit, size):
    model = Model("city.py")
    facade = model.material("Facade", "white", texture=window_texture(frame, glass, lit))
    roof = model.material("Roof", "grey")
    w, h, d = size
    model.node("Building", [(facade, textured_box((0, h / 2, 0), size, WINDOW_TILE)),
                            (roof, box((0, h + 0.3, 0), (w + 0.4, 0.6, d + 0.4))),
                            (roof, box((w * 0.2, h + 1.5, -d * 0.2), (3, 2.4, 3)))])
    return model


def shop(paint, awning):
    model = Model("city.py")
    wall = model.material("Paint", paint)
    glass = model.material("Glass", "glass", metallic=0.2, roughness=0.1)
    canopy = model.material("Awning", awning)
    sign = model.material("Sign", "white", emission=(0.6, 0.6, 0.5))
    model.node("Building", [(wall, box((0, 2.5, 0), (10, 5, 8))), (glass, box((0, 1.5, 4.01), (8, 2.4, 0.05))),
                            (canopy, box((0, 3.2, 4.6), (9, 0.15, 1.3), rotate_x=-12)),
                            (model.material("Roof", "grey"), box((0, 5.15, 0), (10.4, 0.3, 8.4)))])
    model.node("Sign", [(sign, box((0, 0, 0), (5, 0.8, 0.15)))], translation=(0, 4.2, 4.1))
    return model


def house(paint, roof_colour):
    model = Model("city.py")
    wall = model.material("Paint", paint)
    roof = model.material("Roof", roof_colour)
    glass = model.material("Glass", "glass")
    door = model.material("Door", "brown")
    model.node("Building", [(wall, box((0, 1.5, 0), (7, 3, 6))),
                            (roof, prism([(-3.4, 3.0), (3.4, 3.0), (0, 5.2)], 3.8)),
                            (door, box((0, 1.0, 3.01), (1.0, 2.0, 0.05))),
                            (glass, box((-2.2, 1.7, 3.01), (1.2, 1.0, 0.05))),
                            (glass, box((2.2, 1.7, 3.01), (1.2, 1.0, 0.05)))])
    model.node("Chimney", [(model.material("Brick", "red"), box((0, 0, 0), (0.6, 1.6, 0.6)))], translation=(-2.0, 4.6, -1.0))
    return model


def tree(kind):
    model = Model("city.py")
    bark = model.material("Bark", "brown")
    leaves = model.material("Leaves", "green" if kind != "pine" else "teal")
    model.node("Trunk", [(bark, cylinder((0, 1.2, 0), 0.22, 2.4, axis="y", segments=6, radius2=0.16))])
    if kind == "pine":
        crown = [(leaves, cylinder((0, 2.2 + i * 1.1, 0), 1.8 - i * 0.45, 1.8, axis="y", segments=8, radius2=0.0))
                 for i in range(3)]
    else:
        crown = [(leaves, ball((0, 3.4, 0), 1.6, rings=4, segments=8)),
                 (model.material("Leaves2", "lime"), ball((0.7, 3.9, 0.4), 0.9, rings=3, segments=6))]
    model.node("Crown", crown)
    return model


def street_light():
    model = Model("city.py")
    pole = model.material("Pole", "dark", metallic=0.7, roughness=0.4)
    lamp = model.material("Lamp", "cream", emission=(1.0, 0.9, 0.6))
    model.node("Pole", [(pole, cylinder((0, 3.0, 0), 0.1, 6.0, axis="y", segments=6, radius2=0.07)),
                        (pole, box((0, 6.0, 0.6), (0.1, 0.1, 1.3)))])
    model.node("Lamp", [(lamp, box((0, 0, 0), (0.35, 0.12, 0.6)))], translation=(0, 5.92, 1.15))
    return model


def props():
    out = []
    cone = Model("city.py")
    orange, white = cone.material("Paint", "orange"), cone.material("Stripe", "white")
    cone.node("Cone", [(orange, box((0, 0.025, 0), (0.4, 0.05, 0.4))),
                       (orange, cylinder((0, 0.38, 0), 0.16, 0.66, axis="y", segments=8, radius2=0.03)),
                       (white, cylinder((0, 0.42, 0), 0.12, 0.1, axis="y", segments=8, radius2=0.105))])
    out.append(("props/Cone.glb", cone))
    bin_ = Model("city.py")
    bin_.node("Bin", [(bin_.material("Paint", "green"), cylinder((0, 0.5, 0), 0.3, 1.0, axis="y", segments=8, radius2=0.33)),
                      (bin_.material("Lid", "dark"), cylinder((0, 1.03, 0), 0.35, 0.06, axis="y", segments=8))])
    out.append(("props/Bin.glb", bin_))
    bench = Model("city.py")
    wood, iron = bench.material("Wood", "brown"), bench.material("Iron", "dark")
    bench.node("Bench", [(wood, box((0, 0.45, 0), (1.8, 0.06, 0.45))), (wood, box((0, 0.8, -0.22), (1.8, 0.35, 0.05), rotate_x=-10)),
                         (iron, box((0.8, 0.22, 0), (0.06, 0.45, 0.4))), (iron, box((-0.8, 0.22, 0), (0.06, 0.45, 0.4)))])
    out.append(("props/Bench.glb", bench))
    hydrant = Model("city.py")
    red = hydrant.material("Paint", "red")
    hydrant.node("Hydrant", [(red, cylinder((0, 0.35, 0), 0.14, 0.7, axis="y", segments=8)),
                             (red, ball((0, 0.72, 0), 0.15, rings=3, segments=8)),
                             (hydrant.material("Cap", "yellow"), cylinder((0, 0.45, 0), 0.07, 0.45, axis="x", segments=6))])
    out.append(("props/Hydrant.glb", hydrant))
    barrier = Model("city.py")
    stripe_r, stripe_w = barrier.material("Paint", "red"), barrier.material("Stripe", "white")
    parts = [(stripe_r if i % 2 == 0 else stripe_w, box((-1.0 + 0.25 + i * 0.5, 0.8, 0), (0.5, 0.25, 0.08))) for i in range(4)]
    parts += [(barrier.material("Leg", "dark"), box((x, 0.4, 0), (0.08, 0.8, 0.5))) for x in (-0.9, 0.9)]
    barrier.node("Barrier", parts)
    out.append(("props/Barrier.glb", barrier))
    ramp = Model("city.py")
    ramp.node("Ramp", [(ramp.material("Paint", "yellow"), prism([(-3.0, 0.0), (3.0, 0.0), (3.0, 1.2)], 2.0)),
                       (ramp.material("Stripe", "dark"), prism([(2.4, 0.97), (3.0, 1.21), (3.0, 1.24), (2.4, 1.0)], 2.01))])
    out.append(("props/Ramp.glb", ramp))
    return out


def models():
    out = [("city/%s.glb" % name, tower(frame, glass, lit, size)) for name, frame, glass, lit, size in TOWERS]
    out += [("city/Shop%d.glb" % i, shop(p, a)) for i, (p, a) in enumerate([("cream", "red"), ("mint", "blue"), ("pink", "yellow")])]
    out += [("city/House%d.glb" % i, house(p, r)) for i, (p, r) in enumerate([("white", "red"), ("sand", "brown"), ("cyan", "navy")])]
    out += [("city/TreeRound.glb", tree("round")), ("city/TreePine.glb", tree("pine")), ("city/StreetLight.glb", street_light())]
    return out + props()
