"""The other vehicles: the tank (tracks, turret), motorbike, bicycle (with pedals), helicopter
(MainRotor, TailRotor), the train's engine and wagon, the boat, and the fairground's Ferris wheel
(Wheel turning about X, Cabin0..7) and the wind turbine (Rotor turning about Z)."""

import math

from glb import Model, box, frustum, prism, cylinder, ball


def tank():
    model = Model("vehicles.py")
    paint = model.material("Paint", "olive", roughness=0.9)
    dark = model.material("Trim", "dark")
    track = model.material("Track", "black", roughness=1.0)
    model.node("Body", [(paint, prism([(-3.0, 0.45), (3.0, 0.45), (3.4, 0.9), (2.9, 1.3), (-3.0, 1.3), (-3.2, 0.9)], 1.5)),
                        (dark, box((0, 1.32, -2.6), (2.0, 0.1, 0.6)))])
    for side, x in (("L", 1.35), ("R", -1.35)):
        parts = [(track, prism([(-3.1, 0.05), (3.1, 0.05), (3.5, 0.55), (3.2, 0.85), (-3.2, 0.85), (-3.5, 0.55)], 0.32, x=x))]
        for i in range(6):
            parts.append((dark, cylinder((x, 0.4, -2.5 + i), 0.32, 0.66, axis="x", segments=8)))
        model.node("Track" + side, parts)
    turret = model.node("Turret", [(paint, frustum((0, 0.35, 0), (2.2, 2.6), (1.7, 1.9), 0.7, (0, -0.1))),
                                   (dark, cylinder((0.5, 0.8, -0.4), 0.25, 0.2, axis="y", segments=8))],
                        translation=(0, 1.3, -0.3))
    model.node("Barrel", [(paint, cylinder((0, 0, 1.7), 0.14, 3.4, axis="z", segments=8)),
                          (dark, cylinder((0, 0, 3.4), 0.2, 0.4, axis="z", segments=8))], parent=turret,
               translation=(0, 0.4, 1.0))
    for side, x in (("L", 0.9), ("R", -0.9)):
        model.node("HeadLight" + side, [(model.material("HeadLight", "cream", emission="cream"),
                                         box((0, 0, 0), (0.2, 0.15, 0.05)))], translation=(x, 1.1, 3.15))
    return model


def motorbike():
    model = Model("vehicles.py")
    paint = model.material("Paint", "blue", metallic=0.3, roughness=0.3)
    dark = model.material("Trim", "dark")
    chrome = model.material("Chrome", "silver", metallic=0.9, roughness=0.2)
    tyre = model.material("Tyre", "black")
    model.node("Body", [(paint, prism([(-0.3, 0.55), (0.45, 0.55), (0.55, 0.95), (0.2, 1.05), (-0.2, 0.9)], 0.16)),
                        (dark, box((0, 0.98, -0.4), (0.26, 0.1, 0.6))),
                        (chrome, box((0, 0.5, -0.1), (0.25, 0.25, 0.4))),
                        (paint, box((0, 0.85, -0.75), (0.2, 0.12, 0.35))),
                        (chrome, box((0, 0.75, 0.62), (0.06, 0.55, 0.06), rotate_x=-25)),
                        (dark, box((0, 1.05, 0.55), (0.7, 0.05, 0.05)))])
    for name, z in (("WheelF", 0.72), ("WheelR", -0.72)):
        model.node(name, [(tyre, cylinder((0, 0, 0), 0.32, 0.14, axis="x", segments=12)),
                          (chrome, cylinder((0, 0, 0), 0.16, 0.16, axis="x", segments=6))], translation=(0, 0.32, z))
    model.node("HeadLight", [(model.material("HeadLight", "cream", emission="cream"), box((0, 0, 0), (0.15, 0.15, 0.05)))],
               translation=(0, 0.95, 0.62))
    model.node("BrakeLight", [(model.material("BrakeLight", "red", emission=(0.7, 0.02, 0.02)), box((0, 0, 0), (0.15, 0.06, 0.04)))],
               translation=(0, 0.88, -0.95))
    return model


def bicycle():
    model = Model("vehicles.py")
    paint = model.material("Paint", "yellow", metallic=0.3, roughness=0.3)
    dark = model.material("Trim", "dark")
    tyre = model.material("Tyre", "black")
    model.node("Frame", [(paint, box((0, 0.62, 0.05), (0.05, 0.05, 0.75), rotate_x=8)),
                         (paint, box((0, 0.55, -0.22), (0.05, 0.5, 0.05), rotate_x=-15)),
                         (paint, box((0, 0.6, 0.5), (0.05, 0.6, 0.05), rotate_x=-15)),
                         (paint, box((0, 0.45, -0.4), (0.05, 0.05, 0.45), rotate_x=-20)),
                         (dark, box((0, 0.85, -0.28), (0.14, 0.05, 0.26))),
                         (dark, box((0, 0.92, 0.58), (0.55, 0.04, 0.04)))])
    for name, z in (("WheelF", 0.55), ("WheelR", -0.55)):
        model.node(name, [(tyre, cylinder((0, 0, 0), 0.34, 0.05, axis="x", segments=14)),
                          (dark, cylinder((0, 0, 0), 0.05, 0.07, axis="x", segments=6))], translation=(0, 0.34, z))
    crank = model.node("Pedals", [(dark, cylinder((0, 0, 0), 0.09, 0.1, axis="x", segments=8)),
                                  (dark, box((0.07, -0.09, 0), (0.03, 0.18, 0.03))),
                                  (dark, box((-0.07, 0.09, 0), (0.03, 0.18, 0.03)))], translation=(0, 0.32, -0.05))
    for side, x, y in (("L", 0.12, -0.18), ("R", -0.12, 0.18)):
        model.node("Pedal" + side, [(dark, box((0, 0, 0), (0.1, 0.03, 0.08)))], parent=crank, translation=(x, y, 0))
    return model


def helicopter():
    model = Model("vehicles.py")
    paint = model.material("Paint", "red", metallic=0.3, roughness=0.3)
    glass = model.material("Glass", "glass", metallic=0.2, roughness=0.1)
    dark = model.material("Trim", "dark")
    model.node("Body", [(paint, prism([(-1.2, 0.5), (1.0, 0.5), (1.9, 1.0), (1.3, 2.0), (-1.0, 2.0), (-1.5, 1.4)], 0.95, 0.7)),
                        (glass, prism([(0.9, 1.0), (1.85, 1.05), (1.25, 1.9), (0.6, 1.95)], 0.9, 0.65)),
                        (paint, frustum((0, 1.45, -3.1), (0.5, 3.4), (0.25, 3.4), 0.5, (0, 0))),
                        (paint, box((0, 2.0, -4.6), (0.1, 1.0, 0.6))),
                        (dark, box((0.7, 0.1, 0), (0.08, 0.08, 2.8))), (dark, box((-0.7, 0.1, 0), (0.08, 0.08, 2.8))),
                        (dark, box((0.6, 0.3, 0.6), (0.06, 0.4, 0.06))), (dark, box((-0.6, 0.3, 0.6), (0.06, 0.4, 0.06))),
                        (dark, box((0.6, 0.3, -0.6), (0.06, 0.4, 0.06))), (dark, box((-0.6, 0.3, -0.6), (0.06, 0.4, 0.06))),
                        (dark, cylinder((0, 2.15, 0), 0.2, 0.3, axis="y", segments=8))])
    blade = model.material("Blade", "dark")
    model.node("MainRotor", [(blade, box((0, 0, 0), (9.0, 0.05, 0.28))), (blade, box((0, 0, 0), (0.28, 0.05, 9.0))),
                             (dark, cylinder((0, 0, 0), 0.18, 0.2, axis="y", segments=8))], translation=(0, 2.35, 0))
    model.node("TailRotor", [(blade, box((0, 0, 0), (0.05, 1.4, 0.15))), (blade, box((0, 0, 0), (0.05, 0.15, 1.4)))],
               translation=(0.12, 2.0, -4.6))
    return model


def train_engine():
    model = Model("vehicles.py")
    paint = model.material("Paint", "red", metallic=0.2, roughness=0.5)
    dark = model.material("Trim", "dark")
    glass = model.material("Glass", "glass")
    stripe = model.material("Stripe", "yellow")
    model.node("Body", [(paint, box((0, 2.0, -0.8), (2.9, 2.6, 7.6))),
                        (paint, prism([(3.0, 0.7), (4.9, 0.7), (4.9, 1.6), (3.6, 3.3), (3.0, 3.3)], 1.45)),
                        (glass, prism([(3.55, 2.3), (4.1, 2.3), (3.62, 3.15), (3.3, 3.15)], 1.4)),
                        (stripe, box((0, 1.3, 0), (2.92, 0.25, 9.8))),
                        (dark, box((0, 0.45, 0), (2.4, 0.5, 9.6))),
                        (dark, box((0, 3.4, -0.8), (2.6, 0.15, 7.4)))])
    for i, z in enumerate((-3.5, -2.0, 2.0, 3.5)):
        model.node("Wheel%d" % i, [(dark, cylinder((0, 0, 0), 0.45, 2.7, axis="x", segments=10))], translation=(0, 0.45, z))
    model.node("HeadLight", [(model.material("HeadLight", "cream", emission="cream"), box((0, 0, 0), (0.5, 0.3, 0.05)))],
               translation=(0, 1.2, 4.93))
    return model


def wagon():
    model = Model("vehicles.py")
    paint = model.material("Paint", "green", roughness=0.6)
    dark = model.material("Trim", "dark")
    glass = model.material("Glass", "glass")
    parts = [(paint, box((0, 1.9, 0), (2.8, 2.6, 8.8))), (dark, box((0, 3.3, 0), (2.6, 0.2, 8.6))),
             (dark, box((0, 0.45, 0), (2.2, 0.5, 8.4)))]
    for i in range(5):
        for x in (-1.41, 1.41):
            parts.append((glass, box((x, 2.3, -3.2 + i * 1.6), (0.04, 0.8, 1.0))))
    model.node("Body", parts)
    for i, z in enumerate((-3.2, -2.0, 2.0, 3.2)):
        model.node("Wheel%d" % i, [(dark, cylinder((0, 0, 0), 0.45, 2.6, axis="x", segments=10))], translation=(0, 0.45, z))
    return model


def boat():
    model = Model("vehicles.py")
    hull = model.material("Paint", "white", roughness=0.4)
    stripe = model.material("Stripe", "blue")
    glass = model.material("Glass", "glass")
    dark = model.material("Trim", "dark")
    model.node("Hull", [(hull, prism([(-2.2, 0.1), (1.6, 0.0), (2.5, 0.6), (2.3, 0.85), (-2.2, 0.85)], 1.0)),
                        (stripe, prism([(-2.21, 0.6), (2.36, 0.6), (2.3, 0.72), (-2.21, 0.72)], 1.01)),
                        (glass, prism([(-0.4, 0.85), (0.5, 0.85), (0.2, 1.35), (-0.4, 1.35)], 0.8, 0.7)),
                        (dark, box((0, 1.0, -1.6), (1.4, 0.3, 0.6))),
                        (dark, box((0, 0.55, -2.35), (0.4, 0.8, 0.3)))])
    model.node("Propeller", [(dark, box((0, 0, 0), (0.5, 0.08, 0.05))), (dark, box((0, 0, 0), (0.08, 0.5, 0.05)))],
               translation=(0, 0.1, -2.45))
    return model


def ferris_wheel():
    model = Model("vehicles.py")
    steel = model.material("Steel", "white", metallic=0.6, roughness=0.4)
    paint = model.material("Paint", "pink")
    base = model.material("Base", "navy")
    radius = 9.0
    model.node("Stand", [(base, box((0, 0.3, 0), (6, 0.6, 4))),
                         (steel, box((1.2, 5.3, 1.2), (0.3, 10.6, 0.3), rotate_x=-13)),
                         (steel, box((1.2, 5.3, -1.2), (0.3, 10.6, 0.3), rotate_x=13)),
                         (steel, box((-1.2, 5.3, 1.2), (0.3, 10.6, 0.3), rotate_x=-13)),
                         (steel, box((-1.2, 5.3, -1.2), (0.3, 10.6, 0.3), rotate_x=13))])
    parts = [(steel, cylinder((0, 0, 0), 0.6, 2.8, axis="x", segments=8))]
    for i in range(16):
        a = 2 * math.pi * i / 16
        for x in (-1.1, 1.1):
            # Rim segments and spokes.
            parts.append((paint, box((x, math.cos(a) * radius, math.sin(a) * radius), (0.2, 0.25, 3.6),
                                     rotate_x=-math.degrees(a))))
            if i % 2 == 0:
                parts.append((steel, box((x, math.cos(a) * radius / 2, math.sin(a) * radius / 2), (0.12, radius, 0.12),
                                         rotate_x=-math.degrees(a))))
    wheel = model.node("Wheel", parts, translation=(0, 10.5, 0))
    colours = ["red", "yellow", "cyan", "lime", "orange", "purple", "blue", "green"]
    for i in range(8):
        a = 2 * math.pi * i / 8
        cabin = model.material("Cabin%d" % i, colours[i])
        model.node("Cabin%d" % i, [(cabin, box((0, -1.0, 0), (1.8, 1.4, 1.4))), (steel, box((0, -0.15, 0), (0.1, 0.5, 0.1)))],
                   parent=wheel, translation=(0, math.cos(a) * radius, math.sin(a) * radius))
    return model


def wind_turbine():
    model = Model("vehicles.py")
    white = model.material("Paint", "white", roughness=0.5)
    red = model.material("Tip", "red")
    model.node("Tower", [(white, cylinder((0, 15, 0), 1.1, 30, axis="y", segments=10, radius2=0.6)),
                         (white, box((0, 30.4, -0.3), (1.4, 1.4, 3.2)))])
    parts = [(white, cylinder((0, 0, 0.3), 0.55, 1.0, axis="z", segments=8, radius2=0.1))]
    for i in range(3):
        a = 120 * i
        rad = math.radians(a)
        parts.append((white, box((math.sin(rad) * 6.5, math.cos(rad) * 6.5, 0), (0.9, 12, 0.2), rotate_z=-a)))
        parts.append((red, box((math.sin(rad) * 12.9, math.cos(rad) * 12.9, 0), (0.6, 0.8, 0.22), rotate_z=-a)))
    model.node("Rotor", parts, translation=(0, 30.4, 1.5))
    return model


def models():
    return [("cars/Tank.glb", tank()), ("vehicles/Motorbike.glb", motorbike()), ("vehicles/Bicycle.glb", bicycle()),
            ("vehicles/Helicopter.glb", helicopter()), ("vehicles/TrainEngine.glb", train_engine()),
            ("vehicles/Wagon.glb", wagon()), ("vehicles/Boat.glb", boat()), ("vehicles/FerrisWheel.glb", ferris_wheel()),
            ("vehicles/WindTurbine.glb", wind_turbine())]
