#!/usr/bin/env python3
"""Writes scenes/Sandbox.json, the kit sandbox: ground, a ramp, a road loop with two-way traffic,
a lake, a train loop, and one of each vehicle (car, tank, motorbike, bicycle, helicopter, train,
boat) beside a walking character. The engines, the rotor, the tyres and the tank's gun sound
through their own audio sources. What is drawn comes from the generated models (assets/models,
tools/models/); the bodies, colliders and wheels are the sandbox's own. Run it again after
changing the layout here:

    python3 tools/gensandbox.py

The road loop's lanes are the ones of tests/fixtures/traffic_loop.json, so the traffic tests and
the sandbox drive the same roads."""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LANES = os.path.join(ROOT, "tests", "fixtures", "traffic_loop.json")
OUT = os.path.join(ROOT, "scenes", "Sandbox.json")

HELP = "WASD walk or drive   Shift sprint / nitro   Space jump / hand brake / fire   F get in or out   ` console"
ROAD_WIDTH = 8.0
LAKE_X = (100.0, 220.0)   # the lake: water at y = 0, its floor 4 m down
LAKE_DEPTH = 4.0
TRAIN_TRACK = [(-180, -100), (-90, -100), (-90, 100), (-180, 100)]


def material(name, color, **extra):
    m = {"name": name, "colors": {"_Color": list(color)}}
    m.update(extra)
    return m


ASPHALT = material("Asphalt", [0.18, 0.18, 0.2, 1])
GRASS = material("Grass", [0.33, 0.5, 0.26, 1], textures={"_MainTex": "checker"}, scales={"_MainTex": [120, 120]})
CONCRETE = material("Concrete", [0.62, 0.6, 0.56, 1])
WATER = material("Water", [0.16, 0.36, 0.55, 1])
RAIL = material("Rail", [0.35, 0.3, 0.28, 1])
TYRE = material("Tyre", [0.08, 0.08, 0.08, 1])


def box_visual(name, position, size, mat, rotation=None, extra_components=()):
    """A visible box: a unit cube scaled to `size`, so colliders go on a separate object."""
    obj = {"name": name, "position": list(position), "scale": list(size),
           "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                          {"type": "MeshRenderer", "fields": {"material": mat}}] + list(extra_components)}
    if rotation:
        obj["rotation"] = list(rotation)
    return obj


def shape(name, primitive, position, scale, mat, rotation=None):
    obj = {"name": name, "position": list(position), "scale": list(scale),
           "components": [{"type": "MeshFilter", "fields": {"primitive": primitive}},
                          {"type": "MeshRenderer", "fields": {"material": mat}}]}
    if rotation:
        obj["rotation"] = list(rotation)
    return obj


def solid_box(name, center, size, mat=None, rotation=None):
    """A static box that is seen and collided with."""
    obj = {"name": name, "position": list(center),
           "components": [{"type": "BoxCollider", "fields": {"size": list(size)}}]}
    if rotation:
        obj["rotation"] = list(rotation)
    if mat:
        obj["children"] = [box_visual("Mesh", [0, 0, 0], size, mat)]
    return obj


def model(name, asset, position=(0, 0, 0), rotation=None, **fields):
    """An object showing a generated model (see tools/models/)."""
    fields = dict(fields)
    fields["model"] = asset
    obj = {"name": name, "position": list(position), "components": [{"type": "ModelInstance", "fields": fields}]}
    if rotation:
        obj["rotation"] = list(rotation)
    return obj


def walker_controller(asset):
    """The walking character's animator controller: idle, walk and run blended by the speed the
    ThirdPersonController feeds (its walk and sprint speeds are where walk and run play at full
    weight); jump while a jump rises, fall in the air otherwise, back to the blend on landing."""
    clip = lambda name: "%s/%s" % (asset, name)
    landed = [{"mode": "If", "parameter": "grounded"}]
    return {
        "name": "Walker",
        "parameters": [{"name": "speed", "type": "Float", "default": 0},
                       {"name": "grounded", "type": "Bool", "default": True},
                       {"name": "jumping", "type": "Bool", "default": False}],
        "states": [{"name": "Locomotion", "blendParameter": "speed",
                    "blendTree": [{"motion": clip("idle"), "threshold": 0}, {"motion": clip("walk"), "threshold": 2},
                                  {"motion": clip("run"), "threshold": 5.5}]},
                   {"name": "Jump", "motion": clip("jump")},
                   {"name": "Fall", "motion": clip("fall")}],
        "transitions": [
            {"from": "Locomotion", "to": "Jump", "duration": 0.1,
             "conditions": [{"mode": "If", "parameter": "jumping"}]},
            {"from": "Locomotion", "to": "Fall", "duration": 0.25,
             "conditions": [{"mode": "IfNot", "parameter": "grounded"}]},
            {"from": "Jump", "to": "Locomotion", "duration": 0.15, "conditions": landed},
            {"from": "Jump", "to": "Fall", "hasExitTime": True, "exitTime": 1, "duration": 0.2},
            {"from": "Fall", "to": "Locomotion", "duration": 0.15, "conditions": landed}],
        "defaultState": "Locomotion"}


def walker_body(name, asset):
    """A character model with an Animator on the same object, so that its clips' node paths (below
    the model's root) are the nodes the instance built."""
    body = model(name, asset)
    body["components"].append({"type": "Animator", "fields": {"controller": walker_controller(asset)}})
    return body


def wheel(name, position, radius=0.36, asset=None, node=None, path=None, **fields):
    """A wheel on a ray; with a model, its tyre is the model's wheel node, steered and spun by the
    wheel (wheelModel), so the body's model leaves its own wheels out."""
    fields = dict(fields)
    fields["radius"] = radius
    if asset is None:
        tyre = shape("Tyre", "Cylinder", [0, 0, 0], [radius * 2, 0.13, radius * 2], TYRE, [0, 0, 90])
    else:
        tyre = model("Tyre", asset, node=node)
        fields["wheelModel"] = path + "/" + name + "/Tyre"
    return {"name": name, "position": list(position), "components": [{"type": "CarWheel", "fields": fields}],
            "children": [tyre]}


def speaker(clip=None, **fields):
    """An AudioSource that waits to be played by the sound component beside it."""
    fields = dict(fields)
    fields["playOnAwake"] = False
    if clip:
        fields["clip"] = clip
    return {"type": "AudioSource", "fields": fields}


def engine_sound(position=(0, 0.6, 1.2), **fields):
    """The engine loop, pitched by the revs of the vehicle's controller."""
    return {"name": "EngineSound", "position": list(position),
            "components": [speaker("sounds/engine_loop", loop=True), {"type": "EngineSound", "fields": dict(fields)}]}


def skid_sound(**fields):
    """Tyre squeal while the vehicle's wheels slide."""
    return {"name": "SkidSound", "position": [0, 0.2, 0],
            "components": [speaker("sounds/skid_loop", loop=True), {"type": "SkidSound", "fields": dict(fields)}]}


CAR_WHEEL_NODES = {"FL": "WheelFL", "FR": "WheelFR", "RL": "WheelRL", "RR": "WheelRR"}


def car_wheels(path, asset=None):
    """The four wheels; with a car model their tyres are its wheel nodes (none for the tank's tracks)."""
    def one(label, position):
        if asset is None:
            return wheel(label, position)
        if asset == "tracks":
            return {"name": label, "position": list(position),
                    "components": [{"type": "CarWheel", "fields": {"radius": 0.36}}]}
        return wheel(label, position, asset=asset, node=CAR_WHEEL_NODES[label], path=path)
    return [one("FL", [-0.8, 0.45, 1.35]), one("FR", [0.8, 0.45, 1.35]),
            one("RL", [-0.8, 0.45, -1.35]), one("RR", [0.8, 0.45, -1.35])]


def car_model(asset, paint=None):
    """A car model's body without its wheels (the wheel objects show those)."""
    fields = {"skipNodes": list(CAR_WHEEL_NODES.values())}
    if paint:
        fields["paint"] = list(paint)
    return model("Model", asset, [0, -0.02, 0], **fields)


def wheel_refs(path):
    return {"FrontLeftWheel": path + "/FL", "FrontRightWheel": path + "/FR",
            "RearLeftWheel": path + "/RL", "RearRightWheel": path + "/RR"}


def player_car(name, position, asset, heading=0.0, extra_components=(), extra_children=(), engine=None,
               wheels=None):
    path = "/" + name
    fields = dict(wheel_refs(path))
    fields["engineStartDelay"] = 0.5
    return {"name": name, "tag": "Vehicle", "position": list(position), "rotation": [0, heading, 0],
            "components": [
                {"type": "BoxCollider", "fields": {"center": [0, 0.55, 0], "size": [1.8, 0.7, 4.2]}},
                {"type": "Rigidbody", "fields": {"mass": 1200, "angularDrag": 0.05}},
                {"type": "CarController", "fields": fields}] + list(extra_components),
            "children": car_wheels(path, wheels or asset) + [car_model(asset)] + list(extra_children) +
                        [engine_sound(**(engine or {})), skid_sound()]}


def road_centre_line(lanes):
    """The road runs between the outer and inner lanes: average the matching points."""
    outer = lanes["OuterEast"] + lanes["OuterWest"]
    inner = list(reversed(lanes["InnerEast"])) + list(reversed(lanes["InnerWest"]))
    return [((a[0] + b[0]) / 2, (a[2] + b[2]) / 2) for a, b in zip(outer, inner)]


def road_segments(points):
    segments = []
    for i in range(len(points)):
        (x0, z0), (x1, z1) = points[i], points[(i + 1) % len(points)]
        length = math.hypot(x1 - x0, z1 - z0)
        if length < 0.01:
            continue
        heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
        segments.append(box_visual("Road%d" % len(segments), [(x0 + x1) / 2, 0.02, (z0 + z1) / 2],
                                   [ROAD_WIDTH, 0.04, length + ROAD_WIDTH * 0.35], ASPHALT, [0, heading, 0]))
    return segments


def traffic(fixture):
    objects = {o["name"]: o for o in fixture["objects"]}
    roads = objects["Roads"]
    lanes = {lane["name"]: [p["position"] for p in lane["children"]] for lane in roads["children"]}
    prefab = json.loads(json.dumps(fixture["prefabs"]["TrafficCar"]))
    for child in prefab["children"]:
        child["children"] = [model("Tyre", "cars/T_Car3", node=CAR_WHEEL_NODES.get(child["name"], "WheelFL"))]
    prefab["children"].append(model("Model", "cars/T_Car3", [0, -0.05, 0], skipNodes=list(CAR_WHEEL_NODES.values())))
    spawner = objects["TrafficSpawn"]
    spawner["components"][0]["fields"].update({"density": 10, "lowQualityDensity": 4})
    return roads, lanes, [objects["TrafficManager"], objects["TrafficCars"], spawner], prefab


def scene():
    with open(LANES) as f:
        fixture = json.load(f)
    roads, lanes, traffic_objects, traffic_car = traffic(fixture)
    lake_width = LAKE_X[1] - LAKE_X[0]
    lake_centre = (LAKE_X[0] + LAKE_X[1]) / 2
    land_width = LAKE_X[0] + 300.0

    objects = [
        {"name": "Environment", "components": [{"type": "RenderEnvironment", "fields": {"fogStart": 0.5}}]},
        {"name": "Sun", "rotation": [50, -35, 0],
         "components": [{"type": "Light", "fields": {"intensity": 1.0, "shadows": "Soft"}}]},
        # Land west of the lake (deep enough to be the lake's west bank), the lake floor, and a
        # wall round the whole sandbox so nothing drives off the edge of the world.
        solid_box("Ground", [LAKE_X[0] - land_width / 2, -3, 0], [land_width, 6, 600], GRASS),
        solid_box("WallWest", [LAKE_X[0] - land_width - 1, 1, 0], [2, 4, 600], CONCRETE),
        solid_box("WallNorth", [LAKE_X[0] - land_width / 2, 1, 301], [land_width, 4, 2], CONCRETE),
        solid_box("WallSouth", [LAKE_X[0] - land_width / 2, 1, -301], [land_width, 4, 2], CONCRETE),
        solid_box("LakeFloor", [lake_centre, -LAKE_DEPTH - 0.5, 0], [lake_width, 1, 600], CONCRETE),
        solid_box("LakeWallEast", [LAKE_X[1] + 1, -1, 0], [2, 8, 600], CONCRETE),
        solid_box("LakeWallNorth", [lake_centre, -1, 301], [lake_width, 8, 2], CONCRETE),
        solid_box("LakeWallSouth", [lake_centre, -1, -301], [lake_width, 8, 2], CONCRETE),
        box_visual("Water", [lake_centre, -0.05, 0], [lake_width, 0.1, 600], WATER),
        solid_box("Ramp", [0, 0.9, 22], [6, 0.4, 12], CONCRETE, rotation=[-9, 0, 0]),
        {"name": "Road", "children": road_segments(road_centre_line(lanes))},
        roads,
    ] + traffic_objects

    # The walking character and its camera: what the player starts as.
    objects.append({"name": "Player", "tag": "Player", "position": [0, 0.05, -4],
                    "components": [
                        {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}},
                        {"type": "Rigidbody", "fields": {"mass": 70}},
                        {"type": "ThirdPersonController", "fields": {"cameraTransform": "/PlayerCamera"}}],
                    "children": [walker_body("Body", "characters/Player")]})
    objects.append({"name": "PlayerCamera", "position": [0, 2, -9],
                    "components": [{"type": "Camera", "fields": {"farClipPlane": 800}},
                                   {"type": "ThirdPersonCamera", "fields": {"target": "/Player"}}]})
    # The vehicle camera (cars, tank, boat), off until a vehicle is taken.
    objects.append({"name": "VehicleCamera", "position": [0, 3, -12],
                    "components": [{"type": "Camera", "enabled": False, "fields": {"farClipPlane": 800}},
                                   {"type": "CarCamera", "enabled": False,
                                    "fields": {"playerCar": "/Car", "distance": 7, "height": 2.5}},
                                   {"type": "WeaponCameraEffect", "enabled": False}]})

    objects.append(player_car("Car", [4.5, 0.1, -4], "cars/RedRacer"))
    objects.append(player_car(
        "Tank", [-8, 0.1, -4], "cars/Tank", wheels="tracks",
        extra_components=[{"type": "DamageManager", "fields": {"maxHitPoints": 400, "destroyOnDeath": False}}],
        extra_children=[{"name": "Launcher", "position": [0, 1.4, 1.2], "active": True,
                         "components": [{"type": "WeaponLauncher", "enabled": False,
                                         "fields": {"owner": "/Tank", "damage": 60, "blastRadius": 4,
                                                    "impulse": 800, "fireInterval": 0.8}},
                                        speaker(),
                                        {"type": "WeaponLauncherSound", "fields": {"shot": "sounds/shot"}}],
                         "children": []}],
        # A heavy diesel: lower and slower to rev than the car.
        engine={"minPitch": 0.5, "maxPitch": 1.3, "response": 6}))

    bike_wheel = {"suspensionSpring": 20000, "suspensionDamper": 2000, "forwardFriction": 1.2, "sidewaysFriction": 1.2}
    objects.append({"name": "Motorbike", "position": [12, 0.05, -4],
                    "components": [
                        {"type": "BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [0.4, 0.6, 1.8]}},
                        {"type": "Rigidbody", "fields": {"mass": 200, "angularDrag": 0.05}},
                        {"type": "BikeSettings", "fields": {"mainBody": "/Motorbike/Body", "riderModel": "/Motorbike/Rider",
                                                             "firstBrakeLight": "/Motorbike/BrakeLight",
                                                             "brakeParticles": "/Motorbike/BrakeParticles",
                                                             # One loop for all three, pitched by the bike.
                                                             "idleSound": "sounds/engine_loop",
                                                             "highSound": "sounds/engine_loop",
                                                             "lowSound": "sounds/engine_loop"}},
                        {"type": "BikeController", "fields": {"frontWheel": "/Motorbike/Front", "rearWheel": "/Motorbike/Rear"}}],
                    "children": [
                        dict(model("Body", "vehicles/Motorbike", skipNodes=["WheelF", "WheelR", "BrakeLight"])),
                        {"name": "Rider", "active": False},
                        box_visual("BrakeLight", [0, 0.85, -0.8], [0.2, 0.08, 0.05], material("BrakeRed", [1, 0.05, 0.05, 1])),
                        {"name": "BrakeParticles", "active": False},
                        wheel("Front", [0, 0.45, 0.72], 0.32, "vehicles/Motorbike", "WheelF", "/Motorbike", **bike_wheel),
                        wheel("Rear", [0, 0.45, -0.72], 0.32, "vehicles/Motorbike", "WheelR", "/Motorbike",
                              **dict(bike_wheel, forwardFriction=1.6)),
                        engine_sound([0, 0.5, 0.2], maxVolume=0.7),
                        skid_sound()]})
    objects[-1]["children"][2]["active"] = False
    cycle_wheel = {"suspensionSpring": 9000, "suspensionDamper": 900}
    objects.append({"name": "Bicycle", "position": [15, 0.05, -4],
                    "components": [
                        {"type": "BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [0.3, 0.5, 1.5]}},
                        {"type": "Rigidbody", "fields": {"mass": 90, "angularDrag": 0.05}},
                        {"type": "BikeController", "fields": {"isBicycle": True, "frontWheel": "/Bicycle/Front",
                                                               "rearWheel": "/Bicycle/Rear", "brakeTorque": 250}}],
                    "children": [
                        model("Frame", "vehicles/Bicycle", [0, -0.02, 0], skipNodes=["WheelF", "WheelR"]),
                        wheel("Front", [0, 0.45, 0.6], 0.34, "vehicles/Bicycle", "WheelF", "/Bicycle", **cycle_wheel),
                        wheel("Rear", [0, 0.45, -0.6], 0.34, "vehicles/Bicycle", "WheelR", "/Bicycle", **cycle_wheel),
                        skid_sound(maxVolume=0.4)]})
    objects.append({"name": "BikeCamera", "position": [12, 2, -10],
                    "components": [{"type": "Camera", "enabled": False, "fields": {"farClipPlane": 800}},
                                   {"type": "BikeCamera", "enabled": False,
                                    "fields": {"target": "/Motorbike", "distance": 5, "height": 1.2, "angle": 15}}]})

    objects.append(solid_box("HeliPad", [-40, 0.05, -20], [14, 0.1, 14], CONCRETE))
    objects.append({"name": "Heli", "position": [-40, 0.15, -20],
                    "components": [
                        {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 2, 6]}},
                        {"type": "Rigidbody", "fields": {"mass": 1500, "angularDrag": 0.5}},
                        {"type": "HelicopterController"},
                        speaker("sounds/rotor_loop", loop=True),
                        {"type": "HelicopterSound"}],
                    "children": [
                        model("Model", "vehicles/Helicopter", [0, -0.1, 0], skipNodes=["MainRotor", "TailRotor"]),
                        {"name": "MainRotor", "position": [0, 2.25, 0], "components": [{"type": "RotorController"}],
                         "children": [model("Blade", "vehicles/Helicopter", node="MainRotor")]},
                        {"name": "TailRotor", "position": [-0.12, 1.9, -4.6],
                         "components": [{"type": "RotorController", "fields": {"axis": [1, 0, 0], "speedFactor": 4}}],
                         "children": [model("Blade", "vehicles/Helicopter", node="TailRotor")]}]})
    objects.append({"name": "HeliCamera", "position": [-40, 6, -32],
                    "components": [{"type": "Camera", "enabled": False, "fields": {"farClipPlane": 1000}},
                                   {"type": "HeliFollowCamera", "enabled": False, "fields": {"target": "/Heli"}}]})

    track = {"name": "Track", "components": [{"type": "TrainTrack", "fields": {"closed": True}}],
             "children": [{"name": "P%d" % i, "position": [x, 0, z]} for i, (x, z) in enumerate(TRAIN_TRACK)]}
    rails = []
    for i, (x0, z0) in enumerate(TRAIN_TRACK):
        x1, z1 = TRAIN_TRACK[(i + 1) % len(TRAIN_TRACK)]
        length = math.hypot(x1 - x0, z1 - z0)
        heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
        rails.append(box_visual("Rail%d" % i, [(x0 + x1) / 2, 0.05, (z0 + z1) / 2], [2.6, 0.1, length], RAIL, [0, heading, 0]))
    objects += [track, {"name": "Rails", "children": rails}]
    for i in (1, 2):
        objects.append({"name": "Wagon%d" % i, "position": [-180, 0, -100 + 12 * i],
                        "components": [{"type": "Rigidbody", "fields": {"isKinematic": True}},
                                       {"type": "BoxCollider", "fields": {"center": [0, 1.6, 0], "size": [2.8, 3, 9]}}],
                        "children": [model("Body", "vehicles/Wagon")]})
    objects.append({"name": "TrainExit", "position": [-176, 0, -100]})
    objects.append({"name": "Train", "position": [-180, 0, -100],
                    "components": [
                        {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 20000}},
                        {"type": "BoxCollider", "fields": {"center": [0, 1.8, 0], "size": [3, 3.4, 10]}},
                        {"type": "TrainController", "fields": {"track": "/Track", "Tpspos": "/TrainExit",
                                                                "maxSpeed": 20, "acceleration": 3, "startDistance": 10}},
                        {"type": "WagonManager", "fields": {"wagons": ["/Wagon1", "/Wagon2"], "spacing": 11}}],
                    "children": [model("Body", "vehicles/TrainEngine", [0, 0.1, 0])]})

    objects.append({"name": "Boat", "position": [120, 0.6, 0], "rotation": [0, 90, 0],
                    "components": [
                        {"type": "BoxCollider", "fields": {"center": [0, 0.3, 0], "size": [2, 0.8, 4.5]}},
                        {"type": "Rigidbody", "fields": {"mass": 800}},
                        {"type": "CarController", "fields": {"engineStartDelay": 0}},
                        {"type": "BoatController", "fields": {"waterLevel": 0}}],
                    "children": [model("Hull", "vehicles/Boat", [0, -0.1, 0]),
                                 engine_sound([0, 0.5, -2.0], minPitch=0.6, maxPitch=1.6)]})

    # The on-screen driving controls (keyboard and gamepad drive through them too), the way in and
    # out of the vehicles, and a line of HUD text that says what the enter key does here.
    objects.append({"name": "DrivingControls", "components": [{"type": "DrivingControls"}]})
    objects.append({"name": "HUD", "components": [
        {"type": "RectTransform"},
        {"type": "NavMarkers", "fields": {"player": "/Player", "playerCamera": "/PlayerCamera", "canvas": "/HUD",
                                          "targets": ["/Heli", "/Train", "/Boat"], "markerTemplate": "/HUD/Marker"}},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}}],
        "children": [
            {"name": "Prompt", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                                     "anchoredPosition": [0, 60], "sizeDelta": [1000, 70]}},
                {"type": "Text", "fields": {"text": "", "fontSize": 44, "alignment": "MiddleCenter",
                                            "color": "#FFFFFF", "raycastTarget": False}}]},
            # A marker over each far vehicle, copied from this hidden template by the markers.
            {"name": "Marker", "active": False, "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [26, 26]}},
                {"type": "Image", "fields": {"color": "#F2B233", "raycastTarget": False}}],
             "children": [{"name": "Distance", "components": [
                 {"type": "RectTransform", "fields": {"anchoredPosition": [0, 34], "sizeDelta": [200, 40]}},
                 {"type": "Text", "fields": {"text": "", "fontSize": 26, "alignment": "MiddleCenter",
                                             "color": "#FFFFFF", "raycastTarget": False}}]}]},
            {"name": "Help", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                     "anchoredPosition": [30, -24], "sizeDelta": [1400, 50]}},
                {"type": "Text", "fields": {"text": HELP, "fontSize": 28, "alignment": "UpperLeft",
                                            "color": "#FFFFFFCC", "raycastTarget": False}}]}]})
    # The minimap: the sandbox seen from above in the top right corner, following the player.
    objects.append({"name": "MapCamera", "components": [{"type": "Camera", "fields": {
        "orthographic": True, "depth": 5, "rect": [0.79, 0.6, 0.19, 0.34], "clearFlags": "SolidColor",
        "backgroundColor": "#1C2C3E", "farClipPlane": 400}}]})
    objects.append({"name": "MiniMap", "components": [{"type": "MiniMap", "fields": {
        "target": "/Player", "mapCamera": "/MapCamera", "zoom": 2.5, "mapSize": [360, 360]}}]})
    objects.append({"name": "Sandbox", "components": [{"type": "SandboxDrive", "fields": {
        "walker": "/Player", "walkerCamera": "/PlayerCamera", "vehicleCamera": "/VehicleCamera",
        "bikeCamera": "/BikeCamera", "followCamera": "/HeliCamera", "prompt": "/HUD/Prompt", "miniMap": "/MiniMap",
        "markers": "/HUD",
        "vehicles": ["/Car", "/Tank", "/Motorbike", "/Bicycle", "/Heli", "/Train", "/Boat"]}}]})

    return {"objects": objects, "prefabs": {"TrafficCar": traffic_car}}


def main():
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
