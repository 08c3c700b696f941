"""The articulated low-poly character (the player and the pedestrians) and its node animations.

    Hips                     the root joint, at the top of the legs
      Torso                  Head, UpperArmL > LowerArmL, UpperArmR > LowerArmR
      UpperLegL > LowerLegL, UpperLegR > LowerLegR

Limbs hang from their joints, so a rotation of a joint swings the limb below it. Clips: idle,
walk, run, jump, fall, seated and five idle variations (idle_look, idle_stretch, idle_wave,
idle_watch, idle_shift). Pedestrians share the shape in other outfits (material variants)."""

from glb import Model, box, ball, euler

# name -> (shirt, trousers, shoes, hair, skin)
OUTFITS = [
    ("Player", "orange", "navy", "dark", "brown", "skin"),
    ("Pedestrian0", "cyan", "grey", "white", "black", "skin"),
    ("Pedestrian1", "pink", "dark", "black", "gold", (0.75, 0.52, 0.38)),
    ("Pedestrian2", "lime", "blue", "brown", "brown", (0.55, 0.36, 0.24)),
    ("Pedestrian3", "purple", "sand", "dark", "black", "skin"),
    ("Pedestrian4", "yellow", "green", "red", "dark", (0.45, 0.3, 0.2)),
    ("Pedestrian5", "white", "red", "black", "orange", "skin"),
]

HIP_HEIGHT = 0.95


def character(shirt, trousers, shoes, hair, skin):
    model = Model("characters.py")
    m_shirt = model.material("Shirt", shirt)
    m_legs = model.material("Trousers", trousers)
    m_shoes = model.material("Shoes", shoes)
    m_hair = model.material("Hair", hair)
    m_skin = model.material("Skin", skin)
    n = {}
    n["Hips"] = model.node("Hips", [(m_legs, box((0, 0.02, 0), (0.36, 0.18, 0.22)))], translation=(0, HIP_HEIGHT, 0))
    n["Torso"] = model.node("Torso", [(m_shirt, box((0, 0.27, 0), (0.42, 0.5, 0.24))),
                                      (m_skin, box((0, 0.56, 0), (0.1, 0.08, 0.1)))], parent=n["Hips"],
                            translation=(0, 0.1, 0))
    n["Head"] = model.node("Head", [(m_skin, ball((0, 0.13, 0), 0.14, rings=4, segments=8, squash=1.15)),
                                    (m_hair, box((0, 0.25, -0.02), (0.26, 0.08, 0.27))),
                                    (m_hair, box((0, 0.16, -0.12), (0.26, 0.18, 0.06))),
                                    (m_shoes, box((0.05, 0.14, 0.135), (0.035, 0.035, 0.01))),
                                    (m_shoes, box((-0.05, 0.14, 0.135), (0.035, 0.035, 0.01)))],
                           parent=n["Torso"], translation=(0, 0.6, 0))
    for side, x in (("L", 1), ("R", -1)):
        n["UpperArm" + side] = model.node("UpperArm" + side, [(m_shirt, box((0, -0.14, 0), (0.11, 0.3, 0.12)))],
                                          parent=n["Torso"], translation=(x * 0.27, 0.48, 0), rotation=euler(z=x * 6))
        n["LowerArm" + side] = model.node("LowerArm" + side, [(m_skin, box((0, -0.13, 0), (0.09, 0.27, 0.09))),
                                                              (m_skin, box((0, -0.3, 0.01), (0.08, 0.08, 0.1)))],
                                          parent=n["UpperArm" + side], translation=(0, -0.29, 0))
        n["UpperLeg" + side] = model.node("UpperLeg" + side, [(m_legs, box((0, -0.21, 0), (0.15, 0.44, 0.16)))],
                                          parent=n["Hips"], translation=(x * 0.1, -0.02, 0))
        n["LowerLeg" + side] = model.node("LowerLeg" + side, [(m_legs, box((0, -0.2, 0), (0.13, 0.42, 0.14))),
                                                              (m_shoes, box((0, -0.44, 0.05), (0.14, 0.09, 0.27)))],
                                          parent=n["UpperLeg" + side], translation=(0, -0.44, 0))
    add_clips(model, n)
    return model


def swing(node, times, angles, axis="x", base=None):
    """A rotation channel from Euler angles (degrees about `axis`) at `times`."""
    values = []
    for a in angles:
        values.append(euler(**{axis: a}) if base is None else euler(**dict(base, **{axis: a})))
    return (node, "rotation", times, values, "LINEAR")


def gait(n, period, leg, knee, arm, bounce, lean):
    t = [period * i / 4 for i in range(5)]
    channels = [
        swing(n["UpperLegL"], t, [-leg, 0, leg, 0, -leg]), swing(n["UpperLegR"], t, [leg, 0, -leg, 0, leg]),
        swing(n["LowerLegL"], t, [knee * 0.3, knee, knee * 0.2, knee * 0.5, knee * 0.3]),
        swing(n["LowerLegR"], t, [knee * 0.2, knee * 0.5, knee * 0.3, knee, knee * 0.2]),
        swing(n["UpperArmL"], t, [arm, 0, -arm, 0, arm], base={"z": 6}),
        swing(n["UpperArmR"], t, [-arm, 0, arm, 0, -arm], base={"z": -6}),
        swing(n["LowerArmL"], t, [-arm * 0.8] * 5), swing(n["LowerArmR"], t, [-arm * 0.8] * 5),
        swing(n["Torso"], t, [lean] * 5),
        (n["Hips"], "translation", t, [(0, HIP_HEIGHT - (bounce if i % 2 else 0), 0) for i in range(5)], "LINEAR"),
    ]
    return channels


def add_clips(model, n):
    model.animation("idle", [swing(n["Torso"], [0, 1.5, 3], [0, 2, 0]),
                             swing(n["Head"], [0, 1.5, 3], [0, -3, 0]),
                             swing(n["UpperArmL"], [0, 1.5, 3], [0, 3, 0], base={"z": 6}),
                             swing(n["UpperArmR"], [0, 1.5, 3], [0, 3, 0], base={"z": -6})], loop=True)
    model.animation("walk", gait(n, 1.0, 28, -40, 24, 0.03, 4), loop=True)
    model.animation("run", gait(n, 0.6, 50, -95, 55, 0.07, 14), loop=True)
    model.animation("jump", [swing(n["UpperLegL"], [0, 0.2, 0.6], [0, -50, -20]),
                             swing(n["UpperLegR"], [0, 0.2, 0.6], [0, -20, -10]),
                             swing(n["LowerLegL"], [0, 0.2, 0.6], [0, 80, 30]),
                             swing(n["LowerLegR"], [0, 0.2, 0.6], [0, 40, 20]),
                             swing(n["UpperArmL"], [0, 0.2, 0.6], [0, -150, -120], base={"z": 10}),
                             swing(n["UpperArmR"], [0, 0.2, 0.6], [0, -150, -120], base={"z": -10})])
    model.animation("fall", [swing(n["UpperArmL"], [0, 0.4, 0.8], [70, 90, 70], axis="z"),
                             swing(n["UpperArmR"], [0, 0.4, 0.8], [-70, -90, -70], axis="z"),
                             swing(n["UpperLegL"], [0, 0.4, 0.8], [-20, -35, -20]),
                             swing(n["UpperLegR"], [0, 0.4, 0.8], [10, 20, 10]),
                             swing(n["LowerLegL"], [0, 0.4, 0.8], [30, 50, 30]),
                             swing(n["LowerLegR"], [0, 0.4, 0.8], [40, 20, 40])], loop=True)
    model.animation("seated", [swing(n["UpperLegL"], [0, 1], [-90, -90]), swing(n["UpperLegR"], [0, 1], [-90, -90]),
                               swing(n["LowerLegL"], [0, 1], [90, 90]), swing(n["LowerLegR"], [0, 1], [90, 90]),
                               swing(n["UpperArmL"], [0, 1], [-45, -45], base={"z": 6}),
                               swing(n["UpperArmR"], [0, 1], [-45, -45], base={"z": -6}),
                               swing(n["LowerArmL"], [0, 1], [-30, -30]), swing(n["LowerArmR"], [0, 1], [-30, -30]),
                               (n["Hips"], "translation", [0, 1], [(0, 0.55, 0.05), (0, 0.55, 0.05)], "LINEAR")],
                    loop=True)
    model.animation("idle_look", [swing(n["Head"], [0, 1, 2, 3, 4], [0, 40, 40, -40, 0], axis="y")])
    model.animation("idle_stretch", [swing(n["UpperArmL"], [0, 1, 2, 3], [6, 170, 170, 6], axis="z"),
                                     swing(n["UpperArmR"], [0, 1, 2, 3], [-6, -170, -170, -6], axis="z"),
                                     swing(n["Torso"], [0, 1, 2, 3], [0, -8, -8, 0])])
    model.animation("idle_wave", [swing(n["UpperArmR"], [0, 0.5, 2.5, 3], [-6, -150, -150, -6], axis="z"),
                                  swing(n["LowerArmR"], [0, 0.5, 1, 1.5, 2, 2.5, 3], [0, 0, -30, 30, -30, 0, 0], axis="z")])
    model.animation("idle_watch", [swing(n["UpperArmL"], [0, 0.6, 2, 2.6], [0, -60, -60, 0]),
                                   swing(n["LowerArmL"], [0, 0.6, 2, 2.6], [0, -80, -80, 0]),
                                   swing(n["Head"], [0, 0.6, 2, 2.6], [0, 25, 25, 0])])
    model.animation("idle_shift", [swing(n["Hips"], [0, 1, 2, 3], [0, 6, -6, 0], axis="z"),
                                   swing(n["Torso"], [0, 1, 2, 3], [0, -6, 6, 0], axis="z")])


def models():
    return [("characters/%s.glb" % name, character(*look)) for name, *look in OUTFITS]
