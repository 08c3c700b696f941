"""The car family: one model for every vehicle name the game knows (core/CarNames.h), from a few
body styles with their own silhouettes. Every car has the same node names, so the game finds its
parts the same way on each:

    Body                      paint ("Paint", which the garage's colour replaces), glass, trim
    WheelFL WheelFR WheelRL WheelRR (and WheelML WheelMR on six-wheelers), at the wheel centres,
                              spinning about X
    HeadLightL HeadLightR     emissive "HeadLight"
    BrakeLightL BrakeLightR   emissive "BrakeLight"
    extras by style: Spoiler, LightBar, Ladder, SpareWheel"""

from glb import Model, box, frustum, prism, cylinder, ball

# name -> (style, paint); "_2" and "_3" variants share a style with another paint.
CARS = [
    ("MiniCar", "mini", "cyan"), ("RedRacer", "sports", "red"), ("BlueRacer", "sports", "blue"),
    ("ODRacer", "wedge", "orange"), ("ODRacer2", "wedge", "lime"), ("BugatiRacer", "hyper", "navy"),
    ("BugatiRacer2", "hyper", "red"), ("BugatiRacer3", "hyper", "purple"), ("Jeep", "jeep", "olive"),
    ("Jeep2", "jeep", "orange"), ("SinRacer", "sports", "teal"), ("YellowRacer", "sports", "yellow"),
    ("RRRacer", "sedan", "dark"), ("RRRacer2", "sedan", "silver"), ("RosRacer", "wedge", "pink"),
    ("RKWhite", "sedan", "white"), ("NisaRacer", "sports", "silver"), ("PRRacer", "coupe", "green"),
    ("RKWhiteRacer", "coupe", "white"), ("OldCar", "old", "cream"), ("RXRRacer", "wedge", "purple"),
    ("Van", "van", "white"), ("BrownHiper", "hyper", "brown"), ("RedHiper", "hyper", "red"),
    ("AmbulanceTraffic", "ambulance", "white"), ("SchoolBus", "schoolbus", "yellow"),
    ("FireTruck", "firetruck", "red"), ("BigTruck", "bigtruck", "blue"), ("GarbageTruck", "garbage", "green"),
    ("SimpleBus", "bus", "cyan"), ("T_Car1", "hatch", "red"), ("T_Car2", "hatch", "blue"),
    ("T_Car3", "sedan", "green"), ("T_Car4", "sedan", "orange"), ("T_Car5", "hatch", "yellow"),
    ("T_Car6", "van", "teal"), ("Jamni_Racer", "coupe", "gold"),
    ("MiniCar_2", "mini", "pink"), ("RedRacer_2", "sports", "black"), ("BlueRacer_2", "sports", "cyan"),
    ("ODRacer_2", "wedge", "yellow"), ("ODRacer2_2", "wedge", "blue"), ("BugatiRacer_2", "hyper", "teal"),
    ("BugatiRacer2_2", "hyper", "yellow"), ("BugatiRacer3_2", "hyper", "lime"), ("Jeep_2", "jeep", "sand"),
    ("Jeep2_2", "jeep", "red"), ("SinRacer_2", "sports", "orange"), ("YellowRacer_2", "sports", "purple"),
    ("RRRacer_2", "sedan", "navy"), ("RRRacer2_2", "sedan", "brown"), ("RosRacer_2", "wedge", "white"),
    ("RKWhite_2", "sedan", "red"), ("NisaRacer_2", "sports", "green"), ("PRRacer_2", "coupe", "yellow"),
    ("RKWhiteRacer_2", "coupe", "blue"), ("OldCar_2", "old", "teal"), ("RXRRacer_2", "wedge", "green"),
    ("Van_2", "van", "orange"), ("BrownHiper_2", "hyper", "silver"), ("RedHiper_2", "hyper", "black"),
    ("Jamni_Racer_2", "coupe", "red"), ("Jamni_Racer_3", "coupe", "cyan"), ("Jeep2_3", "jeep", "blue"),
    ("MonsterTruck", "monster", "lime"),
]

# length, width, ride (body bottom), body height, wheel radius, wheelbase, cabin
# (rear z, front z, roof rear z, roof front z, height) as fractions/metres.
STYLES = {
    "mini":   dict(length=3.3, width=1.65, ride=0.28, body=0.55, wheel=0.3, base=2.1,
                   cabin=(-1.35, 0.55, -1.25, 0.05, 0.62)),
    "hatch":  dict(length=3.9, width=1.75, ride=0.3, body=0.6, wheel=0.32, base=2.5,
                   cabin=(-1.75, 0.6, -1.7, -0.1, 0.58)),
    "sedan":  dict(length=4.7, width=1.85, ride=0.3, body=0.65, wheel=0.35, base=2.9,
                   cabin=(-1.3, 0.85, -0.8, 0.2, 0.55)),
    "coupe":  dict(length=4.4, width=1.85, ride=0.22, body=0.55, wheel=0.35, base=2.6,
                   cabin=(-1.2, 0.6, -0.8, -0.05, 0.45)),
    "sports": dict(length=4.4, width=1.95, ride=0.18, body=0.5, wheel=0.36, base=2.7,
                   cabin=(-1.3, 0.55, -0.85, -0.1, 0.4), spoiler=True),
    "wedge":  dict(length=4.5, width=2.0, ride=0.16, body=0.48, wheel=0.36, base=2.7,
                   cabin=(-1.0, 0.9, -0.7, 0.1, 0.38), spoiler=True, wedge=True),
    "hyper":  dict(length=4.6, width=2.1, ride=0.14, body=0.46, wheel=0.37, base=2.75,
                   cabin=(-0.9, 0.75, -0.55, 0.05, 0.36), wing=True, wedge=True),
    "old":    dict(length=4.4, width=1.8, ride=0.35, body=0.6, wheel=0.36, base=2.7,
                   cabin=(-1.1, 0.4, -0.8, 0.1, 0.62), old=True),
    "jeep":   dict(length=4.2, width=1.95, ride=0.55, body=0.75, wheel=0.5, base=2.6,
                   cabin=(-1.9, 0.45, -1.9, 0.25, 0.75), spare=True, rack=True),
    "van":    dict(length=4.9, width=1.95, ride=0.35, body=0.8, wheel=0.36, base=3.0,
                   cabin=(-2.4, 1.4, -2.4, 0.95, 1.05), boxy=True),
    "ambulance": dict(length=5.4, width=2.1, ride=0.38, body=0.85, wheel=0.38, base=3.3,
                      cabin=(-2.65, 1.6, -2.65, 1.2, 1.3), boxy=True, lightbar=("red", "blue"),
                      stripe="red"),
    "schoolbus": dict(length=9.5, width=2.4, ride=0.4, body=1.0, wheel=0.5, base=5.6,
                      cabin=(-4.7, 3.4, -4.7, 3.3, 1.45), boxy=True, bus=True, stripe="black", nose=1.3),
    "bus":    dict(length=10.5, width=2.5, ride=0.35, body=1.1, wheel=0.5, base=6.0,
                   cabin=(-5.2, 5.2, -5.2, 5.1, 1.5), boxy=True, bus=True, stripe="white"),
    "firetruck": dict(length=8.0, width=2.4, ride=0.45, body=1.2, wheel=0.52, base=4.4,
                      cabin=(2.2, 3.8, 2.3, 3.6, 1.0), ladder=True, lightbar=("red", "red"), stripe="white",
                      six=True),
    "bigtruck": dict(length=9.0, width=2.5, ride=0.5, body=0.5, wheel=0.52, base=5.6,
                     cabin=(2.3, 4.3, 2.4, 4.1, 1.5), cargo="white", six=True),
    "garbage": dict(length=8.0, width=2.45, ride=0.5, body=0.5, wheel=0.52, base=4.6,
                    cabin=(2.1, 3.8, 2.2, 3.6, 1.4), cargo="lime", six=True, garbage=True),
    "monster": dict(length=4.6, width=2.3, ride=1.2, body=0.7, wheel=0.85, base=3.0,
                    cabin=(-0.9, 0.7, -0.8, 0.35, 0.7), bed=True),
}


def materials(model, paint):
    return {
        "paint": model.material("Paint", paint, metallic=0.3, roughness=0.35),
        "glass": model.material("Glass", "glass", metallic=0.2, roughness=0.1),
        "trim": model.material("Trim", "dark"),
        "tyre": model.material("Tyre", "black", roughness=0.95),
        "rim": model.material("Rim", "silver", metallic=0.8, roughness=0.3),
        "head": model.material("HeadLight", "cream", emission="cream"),
        "brake": model.material("BrakeLight", "red", emission=(0.7, 0.02, 0.02)),
    }


def body_profile(s):
    """The lower body's side profile (z, y), convex: a sloped nose and tail."""
    half, y0, y1 = s["length"] / 2, s["ride"], s["ride"] + s["body"]
    if s.get("boxy") or s.get("six"):
        return [(-half, y0), (half - 0.05, y0), (half, y0 + 0.1), (half, y1), (-half, y1)]
    if s.get("wedge"):
        return [(-half, y0 + 0.05), (-half + 0.2, y0), (half - 0.3, y0), (half, y0 + 0.12),
                (half - 0.2, y0 + s["body"] * 0.45), (-half + 0.15, y1), (-half, y1 - 0.05)]
    if s.get("old"):
        return [(-half, y0 + 0.2), (-half + 0.3, y0), (half - 0.3, y0), (half, y0 + 0.2),
                (half - 0.1, y1 - 0.15), (half - 0.4, y1), (-half + 0.4, y1), (-half + 0.05, y1 - 0.2)]
    return [(-half, y0 + 0.1), (-half + 0.15, y0), (half - 0.2, y0), (half, y0 + s["body"] * 0.4),
            (half - 0.3, y1), (-half + 0.05, y1)]


def cabin(s, m):
    rear, front, roof_rear, roof_front, height = s["cabin"]
    y = s["ride"] + s["body"]
    half = s["width"] / 2 - 0.08
    lean = 0.0 if s.get("boxy") or s.get("bus") or s.get("six") else 0.16
    glass = prism([(rear, y), (front, y), (roof_front, y + height), (roof_rear, y + height)], half, half - lean)
    roof = prism([(roof_rear - 0.03, y + height - 0.02), (roof_front + 0.03, y + height - 0.02),
                  (roof_front - 0.05, y + height + 0.06), (roof_rear + 0.05, y + height + 0.06)],
                 half - lean + 0.03)
    parts = [(m["glass"], glass), (m["paint"], roof)]
    if s.get("bus"):
        # Pillars between the side windows.
        count = int((front - rear) / 1.1)
        for i in range(count + 1):
            z = rear + (front - rear) * i / count
            parts.append((m["paint"], box((0, y + height / 2, z), (s["width"] - 0.1, height, 0.14))))
    return parts


def body(model, s, m):
    half, y1 = s["length"] / 2, s["ride"] + s["body"]
    parts = [(m["paint"], prism(body_profile(s), s["width"] / 2))]
    parts += cabin(s, m)
    # Bumpers and the dark sill.
    parts.append((m["trim"], box((0, s["ride"] + 0.12, half + 0.03), (s["width"] - 0.1, 0.18, 0.12))))
    parts.append((m["trim"], box((0, s["ride"] + 0.12, -half - 0.03), (s["width"] - 0.1, 0.18, 0.12))))
    parts.append((m["trim"], box((0, s["ride"] + 0.03, 0), (s["width"] + 0.02, 0.08, s["base"] - 0.4))))
    if s.get("stripe"):
        stripe = model.material("Stripe", s["stripe"])
        parts.append((stripe, box((0, s["ride"] + s["body"] * 0.55, 0), (s["width"] + 0.02, 0.16, s["length"] - 0.3))))
    if s.get("spoiler"):
        parts.append((m["trim"], box((0, y1 + 0.18, -half + 0.2), (s["width"] - 0.2, 0.05, 0.3))))
        for x in (-0.5, 0.5):
            parts.append((m["trim"], box((x, y1 + 0.08, -half + 0.22), (0.06, 0.18, 0.1))))
    if s.get("wing"):
        parts.append((m["paint"], box((0, y1 + 0.32, -half + 0.25), (s["width"], 0.06, 0.45))))
        for x in (-0.6, 0.6):
            parts.append((m["trim"], box((x, y1 + 0.15, -half + 0.3), (0.06, 0.32, 0.12))))
        # Side intakes behind the doors.
        for x in (-1, 1):
            parts.append((m["trim"], box((x * s["width"] / 2, s["ride"] + s["body"] * 0.5, -0.6), (0.04, 0.22, 0.9))))
    if s.get("old"):
        # Round fenders over the wheels and chrome bumpers.
        chrome = model.material("Chrome", "silver", metallic=0.9, roughness=0.2)
        for z in (s["base"] / 2, -s["base"] / 2):
            for x in (-1, 1):
                parts.append((m["paint"], cylinder((x * (s["width"] / 2 - 0.18), s["wheel"] + 0.12, z), s["wheel"] + 0.15,
                                                   0.4, axis="x", segments=10)))
        parts.append((chrome, box((0, s["ride"] + 0.15, half + 0.06), (s["width"], 0.12, 0.1))))
        parts.append((chrome, box((0, s["ride"] + 0.15, -half - 0.06), (s["width"], 0.12, 0.1))))
    if s.get("rack"):
        y = y1 + s["cabin"][4] + 0.12
        for x in (-0.7, 0.7):
            parts.append((m["trim"], box((x, y, -0.8), (0.06, 0.06, 1.8))))
        parts.append((m["trim"], box((0, s["ride"] + 0.3, half + 0.15), (s["width"] * 0.8, 0.35, 0.1))))
    if s.get("bed"):
        rear = s["cabin"][0]
        for x in (-1, 1):
            parts.append((m["paint"], box((x * (s["width"] / 2 - 0.05), y1 + 0.2, (rear - half) / 2), (0.1, 0.4, half + rear))))
        parts.append((m["trim"], box((0, s["ride"] - 0.25, 0), (0.3, 0.3, s["base"]))))
    if s.get("six") or s.get("cargo"):
        # A cab ahead of a load bed: the cab is the body's front, the load behind it.
        front = s["cabin"][0] - 0.1
        load_len = front + half - 0.2
        centre = (front - half + 0.2) / 2 - 0.1
        if s.get("cargo"):
            cargo = model.material("Cargo", s["cargo"])
            height = 2.7 if not s.get("garbage") else 2.3
            shape = box((0, y1 + height / 2, centre), (s["width"], height, load_len)) if not s.get("garbage") else \
                frustum((0, y1 + height / 2, centre), (s["width"], load_len), (s["width"] - 0.2, load_len - 0.8), height,
                        (0, 0.3))
            parts.append((cargo, shape))
        cab_y = y1
        parts.append((m["paint"], box((0, cab_y + 0.35, (s["cabin"][0] + half) / 2), (s["width"], 0.7, half - s["cabin"][0]))))
        if s.get("ladder") is None and s.get("firetruck") is None and not s.get("cargo"):
            pass
    if s.get("ladder"):
        # Equipment lockers along the sides of the fire truck.
        for x in (-1, 1):
            parts.append((m["trim"], box((x * (s["width"] / 2 + 0.01), y1 + 0.2, -1.0), (0.02, 0.5, 4.5))))
    return parts


def add_wheels(model, s, m):
    r, half_track = s["wheel"], s["width"] / 2 - s["wheel"] * 0.35
    width = max(0.22, r * 0.6)
    tyre = cylinder((0, 0, 0), r, width, axis="x", segments=12)
    rim = cylinder((0, 0, 0), r * 0.55, width + 0.04, axis="x", segments=6)
    axles = [("F", s["base"] / 2), ("R", -s["base"] / 2)]
    if s.get("six"):
        axles.append(("M", -s["base"] / 2 + r * 2.3))
    for label, z in axles:
        for side, x in (("L", half_track), ("R", -half_track)):
            model.node("Wheel" + label + side, [(m["tyre"], tyre), (m["rim"], rim)], translation=(x, r, z))


def add_lights(model, s, m):
    half, y0 = s["length"] / 2, s["ride"]
    x = s["width"] / 2 - 0.3
    head_y = y0 + s["body"] * (0.45 if s.get("wedge") else 0.65)
    tail_y = y0 + s["body"] * 0.7
    for side, sx in (("L", x), ("R", -x)):
        model.node("HeadLight" + side, [(m["head"], box((0, 0, 0), (0.32, 0.12, 0.06)))], translation=(sx, head_y, half + 0.01))
        model.node("BrakeLight" + side, [(m["brake"], box((0, 0, 0), (0.3, 0.1, 0.06)))],
                   translation=(sx, tail_y, -half - 0.01))


def add_extras(model, s, m):
    y1 = s["ride"] + s["body"]
    roof = y1 + s["cabin"][4]
    if s.get("lightbar"):
        a, b = s["lightbar"]
        left = model.material("BeaconA", a, emission=a)
        right = model.material("BeaconB", b, emission=b)
        z = (s["cabin"][2] + s["cabin"][3]) / 2 if not s.get("ladder") else (s["cabin"][2] + s["cabin"][3]) / 2
        model.node("LightBar", [(left, box((0.3, 0, 0), (0.5, 0.14, 0.25))), (right, box((-0.3, 0, 0), (0.5, 0.14, 0.25)))],
                   translation=(0, roof + 0.12, z if s.get("ladder") else s["cabin"][3] - 0.4))
    if s.get("ladder"):
        steel = model.material("Ladder", "silver", metallic=0.8, roughness=0.3)
        length = s["length"] * 0.8
        parts = [(steel, box((x, 0, 0), (0.08, 0.12, length))) for x in (-0.45, 0.45)]
        for i in range(12):
            parts.append((steel, box((0, 0, -length / 2 + (i + 0.5) * length / 12), (0.9, 0.05, 0.05))))
        model.node("Ladder", parts, translation=(0, y1 + 0.55, -0.3), rotation=None)
    if s.get("spare"):
        model.node("SpareWheel", [(m["tyre"], cylinder((0, 0, 0), s["wheel"] * 0.85, 0.25, axis="z", segments=12)),
                                  (m["rim"], cylinder((0, 0, 0), s["wheel"] * 0.45, 0.3, axis="z", segments=6))],
                   translation=(0, s["ride"] + s["body"] * 0.8, -s["length"] / 2 - 0.15))
    if s.get("garbage"):
        model.node("Hopper", [(m["trim"], box((0, 0, 0), (s["width"] - 0.1, 1.6, 0.6)))],
                   translation=(0, y1 + 0.9, -s["length"] / 2 + 0.1))


def car(name, style, paint):
    s = STYLES[style]
    model = Model("cars.py")
    m = materials(model, paint)
    model.node("Body", body(model, s, m))
    add_wheels(model, s, m)
    add_lights(model, s, m)
    add_extras(model, s, m)
    return model


def models():
    """(relative path, Model) for every car."""
    return [("cars/%s.glb" % name, car(name, style, paint)) for name, style, paint in CARS]
