#!/usr/bin/env python3
"""The fortune wheel screen as scene objects, and the fixture scene that shows it.

`fortune_wheel_screen(...)` returns the screen's objects (a list of scene-file objects with their
components, fields and children), ready to be placed in a scene's "objects" or under a parent's
"children". Its objects refer to one another by id, all starting with `prefix`, so the fragment
works wherever it is put; give two copies in one scene different prefixes.

Run as a program it writes scenes/FortuneWheelFixture.json (the ad objects of ServicesFixture and
the screen, for scenario scripts) and tests/fixtures/FortuneWheel_screen.json (the screen alone, for
the wheel's tests); with --check it only compares and fails when a committed file differs.
"""

import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FIXTURE = ROOT / "scenes" / "FortuneWheelFixture.json"
TEST_FIXTURE = ROOT / "tests" / "fixtures" / "FortuneWheel_screen.json"
SERVICES = ROOT / "scenes" / "ServicesFixture.json"

DEFAULT_PRIZES = ["spin", "3000", "1000", "pan", "skateboard", "100", "jackpot", "2000", "lost", "150"]
# Cubic ease-out: fast start, slow stop (1 - (1 - t)^3).
EASE_OUT = [[0, 0, 0, 3], [1, 1, 0, 0]]

RADIUS = 4.0  # where the parts meet the pointer, in the wheel's units
PEG_RADIUS = RADIUS + 0.6
LIGHT_RADIUS = RADIUS + 1.4


def _round(value):
    return round(value, 4)


def _ui(name, size, position=(0, 0), components=(), children=(), active=True, ident=None):
    obj = {"name": name}
    if ident:
        obj["id"] = ident
    if not active:
        obj["active"] = False
    obj["layer"] = "UI"
    obj["components"] = [{"type": "RectTransform", "fields": {"sizeDelta": list(size), "anchoredPosition": list(position)}}]
    obj["components"] += list(components)
    if children:
        obj["children"] = list(children)
    return obj


def _text(text, size=40, color="#FFFFFF"):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": "MiddleCenter", "color": color,
                                       "raycastTarget": False}}


def _button(target, operation):
    return {"type": "Button", "fields": {"onClick": [{"target": target, "component": "FortuneWheel",
                                                      "operation": operation}]}}


def _part(prefix, index, prize, angle_per_part):
    chord = 2 * RADIUS * math.sin(math.radians(angle_per_part) / 2) * 0.9
    label = f"#{prefix}-part{index}-label"
    return {
        "name": f"Part{index}",
        "rotation": [0, 0, _round(-index * angle_per_part)],
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, RADIUS, 0],
                                               "size": [_round(chord), 1, 1]}},
            {"type": "WheelPart", "fields": {"valueText": label}},
        ],
        # The fifth child is the prize's picture.
        "children": [
            {"name": "Slice", "components": [{"type": "Image", "fields": {"sprite": "wheel/slice"}}]},
            {"name": "Edge", "components": [{"type": "Image", "fields": {"sprite": "wheel/edge"}}]},
            {"name": "Value", "id": label[1:], "position": [0, RADIUS - 1, 0], "components": [_text(prize, 28)]},
            {"name": "Shine", "components": [{"type": "Image", "fields": {"sprite": "wheel/shine"}}]},
            {"name": "Prize", "position": [0, RADIUS - 2, 0],
             "components": [{"type": "Image", "fields": {"sprite": f"wheel/prize_{prize}"}}]},
        ],
    }


def _peg(index, angle_per_part):
    return {
        "name": f"Peg{index}",
        "rotation": [0, 0, _round(-(index + 0.5) * angle_per_part)],
        "components": [
            {"type": "SphereCollider", "fields": {"center": [0, PEG_RADIUS, 0], "radius": 0.15}},
            {"type": "Image", "fields": {"sprite": "wheel/peg"}},
            {"type": "DotForSound", "fields": {}},
        ],
    }


def fortune_wheel_screen(prefix="fw", name="FortuneWheel", prizes=None, lights=12, duration=4, speed_multiplier=3,
                         timed_turn=True, available_turn=True, coins_turn=True, cost=300, free_spin_every=(0, 30, 0),
                         curve=None):
    """The wheel screen's objects. `free_spin_every` is (hours, minutes, seconds)."""
    prizes = list(DEFAULT_PRIZES if prizes is None else prizes)
    angle_per_part = 360 // len(prizes) if prizes else 0
    ref = lambda what: f"#{prefix}-{what}"

    parts = [_part(prefix, i, prize, angle_per_part) for i, prize in enumerate(prizes)]
    pegs = [_peg(i, angle_per_part) for i in range(len(prizes))]
    for i, peg in enumerate(pegs):
        peg["id"] = f"{prefix}-peg{i}"
        peg["components"][2]["fields"]["pointSprite"] = f"#{prefix}-peg{i}"
    wheel = {
        "name": "Wheel", "id": f"{prefix}-wheel",
        "components": [{"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
        "children": [
            {"name": "Parts", "id": f"{prefix}-parts", "children": parts},
            {"name": "Pegs", "children": pegs},
        ],
    }
    # The pointer stands still over the top of the wheel: the parts' triggers pass under it and the
    # pegs knock against it, so it is a body that forces cannot move.
    pointer = {
        "name": "Pointer", "position": [0, RADIUS + 0.3, 0],
        "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": False, "useGravity": False, "constraints": "FreezeAll"}},
            {"type": "BoxCollider", "fields": {"size": [0.2, 0.8, 1]}},
        ],
    }
    ring = {
        "name": "Lights", "id": f"{prefix}-lights",
        "children": [
            {"name": f"Light{i}", "components": [{"type": "DotLight", "fields": {"spRend": f"#{prefix}-dot{i}"}}],
             "children": [{"name": "Dot", "id": f"{prefix}-dot{i}", "position": [0, LIGHT_RADIUS, 0],
                           "components": [{"type": "Image", "fields": {"sprite": "wheel/dot_off"}}]}]}
            for i in range(lights)
        ],
    }
    root_ref = ref("root")
    win_panel = _ui("WinPanel", (900, 700), ident=f"{prefix}-win", active=False, children=[
        _ui("Message", (860, 200), (0, 180), [_text("", 44)], ident=f"{prefix}-win-text"),
        _ui("Prize", (240, 240), (0, -20), [{"type": "Image", "fields": {}}], ident=f"{prefix}-win-image"),
        _ui("JackPot", (320, 240), (0, -20), [{"type": "Image", "fields": {"sprite": "wheel/jackpot"}}],
            ident=f"{prefix}-win-jackpot", active=False),
        _ui("Collect", (300, 100), (-170, -260), [{"type": "Image", "fields": {"color": "#F2B233"}},
                                                  _button(root_ref, "GiveReward")],
            children=[_ui("Label", (300, 100), components=[_text("Collect", 40, "#14202E")])]),
        _ui("Double", (300, 100), (170, -260), [{"type": "Image", "fields": {"color": "#7FA7D9"}},
                                                _button(root_ref, "WatchVideoSpinReward")],
            ident=f"{prefix}-double", children=[_ui("Label", (300, 100), components=[_text("2x Video", 40, "#14202E")])]),
        _ui("TryAgain", (300, 100), (0, -260), [{"type": "Image", "fields": {"color": "#F2B233"}},
                                               _button(root_ref, "onClickSpinNow")],
            ident=f"{prefix}-try-again", active=False,
            children=[_ui("Label", (300, 100), components=[_text("Try Again", 40, "#14202E")])]),
    ])
    spin_button = _ui(
        "SpinButton", (420, 130), (0, -420),
        [{"type": "Image", "fields": {"color": "#F2B233"}}, _button(root_ref, "onClickSpinNow"),
         {"type": "TimerForSpin", "fields": {"timerText": ref("label"), "time": list(free_spin_every)}}],
        ident=f"{prefix}-spin", children=[
            _ui("Label", (420, 130), components=[_text("Spin And Win", 40, "#14202E")], ident=f"{prefix}-label"),
            _ui("VideoIcon", (80, 80), (170, 0), [{"type": "Image", "fields": {"sprite": "wheel/video"}}],
                ident=f"{prefix}-video", active=False),
        ])
    canvas = {
        "name": "Canvas", "layer": "UI",
        "components": [
            {"type": "RectTransform", "fields": {}},
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 5}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}},
        ],
        "children": [
            _ui("Coins", (400, 90), (-700, 460), [_text("0", 48), {"type": "AudioSource", "fields": {"playOnAwake": False}}],
                ident=f"{prefix}-coins"),
            _ui("CoinsAnim", (120, 120), (-880, 460), [{"type": "Image", "fields": {"sprite": "wheel/coins"}}],
                ident=f"{prefix}-coins-anim", active=False),
            _ui("Arrow", (90, 120), (0, 330), [{"type": "Image", "fields": {"sprite": "wheel/arrow"}}],
                ident=f"{prefix}-arrow"),
            _ui("Selected", (600, 80), (0, -300), [_text("", 44)], ident=f"{prefix}-selected-text"),
            _ui("SelectedImage", (120, 120), (300, -300), [{"type": "Image", "fields": {}}],
                ident=f"{prefix}-selected-image", active=False),
            spin_button,
            win_panel,
            _ui("WinEffects", (1920, 1080), ident=f"{prefix}-effects", active=False,
                components=[{"type": "Image", "fields": {"sprite": "wheel/confetti"}}]),
        ],
    }
    wheel_fields = {
        "prizes": prizes,
        "winParticles": [ref("effects")],
        "tingSound": "sounds/click",
        "CounterSound": "sounds/coin",
        "speedMultiplier": speed_multiplier,
        "duration": duration,
        "timedTurn": timed_turn,
        "availableTurn": available_turn,
        "coinsTurn": coins_turn,
        "cost": cost,
        "illuminatiDots": ["wheel/dot_off", "wheel/dot_on"],
        "animationCurve": EASE_OUT if curve is None else curve,
        "spinButton": ref("spin"),
        "Arrow": ref("arrow"),
        "VideoIcon": ref("video"),
        "CoinsAnim": ref("coins-anim"),
        "coinsText": ref("coins"),
        "selectedText": ref("selected-text"),
        "selectedImage": ref("selected-image"),
        "timer4Spin": ref("spin"),
        "wheelToRotate": ref("wheel"),
        "wheelPartsParent": ref("parts"),
        "lightsParent": ref("lights"),
        "winPanel": ref("win"),
        "DoubleRewardButton": ref("double"),
        "TryAgainButton": ref("try-again"),
        "winPanalText": ref("win-text"),
        "winPanalImage": ref("win-image"),
        "winPanalJackPotImage": ref("win-jackpot"),
    }
    return [{
        "name": name, "id": f"{prefix}-root",
        "components": [{"type": "FortuneWheel", "fields": wheel_fields}],
        "children": [wheel, pointer, ring, canvas],
    }]


def fixture_scene():
    services = json.loads(SERVICES.read_text())
    return {"objects": services["objects"] + fortune_wheel_screen()}


def render(scene):
    return json.dumps(scene, indent=1) + "\n"


def outputs():
    return {FIXTURE: render(fixture_scene()), TEST_FIXTURE: render({"objects": fortune_wheel_screen()})}


def main(argv):
    stale = 0
    for path, text in outputs().items():
        if "--check" not in argv:
            path.write_text(text)
        elif not path.exists() or path.read_text() != text:
            print(f"{path.relative_to(ROOT)} differs from its generator; run: python3 tools/scenes/fortune_wheel.py")
            stale = 1
    return stale


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
