#!/usr/bin/env python3
"""Writes scenes/MainMenuFixture.json: the main menu canvas, the mode and level chooser with three
short level lists, and the daily-rewards strip, wired as the menu scene will have them, beside the
garage screens and ad objects of tools/scenes/garage_screens.py and the boot scene's sound manager,
for the main-menu scenario (tests/scenarios/main-menu.txt). The real menu layout is not
this file's. Run it again after changing the layout here or the garage's:

    python3 tools/scenes/main_menu_fixture.py

With --check it writes nothing and fails when the committed scene differs from what it would write.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import garage_screens  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "scenes", "MainMenuFixture.json")

DAILY_COINS = [500, 1000, 1500, 2000, 2500, 3000, 5000]
LEVELS_PER_SET = 4


def obj(name, components=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def text(value=""):
    return {"type": "Text", "fields": {"text": value}}


def button(target, component, operation, argument=None):
    call = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        call["argument"] = argument
    return {"type": "Button", "fields": {"onClick": [call]}}


def menu():
    m = "/MainMenu"
    marks = ["SoundOn", "SoundOff", "ExitDialog", "Settings", "Modes", "MusicOff", "MusicOn",
             "Low", "Medium", "High", "Arrow", "Steering", "Tilt"]
    shown = {"SoundOff", "MusicOn"}
    children = [obj(name, active=name in shown) for name in marks]
    children += [
        obj("Volume", [{"type": "Slider", "fields": {"value": 1, "onValueChanged": [
            {"target": m, "component": "MainMenuVN", "operation": "SettingVolume"}]}}]),
        obj("Coins", [text()]),
        obj("Quit", [button(m, "MainMenuVN", "QuitBtnEvent")]),
        obj("Yes", [button(m, "MainMenuVN", "Yes")]),
        obj("No", [button(m, "MainMenuVN", "No")]),
        obj("NextControl", [button(m, "MainMenuVN", "ControlClick", 1)]),
        obj("LowQuality", [button(m, "MainMenuVN", "QualityClick", 2)]),
    ]
    fields = {
        "soundOn": m + "/SoundOn", "soundOff": m + "/SoundOff", "ExitDialog": m + "/ExitDialog",
        "settingPannel": m + "/Settings", "Modes": m + "/Modes", "MusicOffBtn": m + "/MusicOff",
        "MusicOnBtn": m + "/MusicOn", "volume_value": m + "/Volume", "CoinText": m + "/Coins",
        "lMark": m + "/Low", "MMark": m + "/Medium", "HMark": m + "/High",
        "arrow": m + "/Arrow", "steering": m + "/Steering", "tild": m + "/Tilt",
    }
    return obj("MainMenu", [{"type": "MainMenuVN", "fields": fields}], children)


def level_button(set_index, level):
    # A level button hands its level to the garage screen, which starts the gameplay scene.
    play = {"target": "/Garage", "component": "PlayerSelectionVN", "operation": "SetLevelValue", "argument": level}
    return obj(f"Level{level}", [
        {"type": "Button", "fields": {"interactable": False, "onClick": [play]}},
        {"type": "LevelLockingCheck", "fields": {"ID": level, "LockingValue": 2}},
    ], [obj("Done", active=False), obj("Next", active=False), obj("Lock")])


def chooser():
    c = "/LevelSelection"
    lists = [obj(f"Levels{s}", children=[level_button(s, n) for n in range(1, LEVELS_PER_SET + 1)])
             for s in range(3)]
    children = [obj("Modes")] + lists + [
        obj("Snow", [button(c, "LevelSelection_VN", "ChallangeMode", 1)], [obj("Lock")]),
        obj("Desert", [button(c, "LevelSelection_VN", "ChallangeMode", 2)], [obj("Lock")]),
        obj("Loading", children=[obj("Loader", [{"type": "SceneLoader"}])], active=False),
    ]
    fields = {
        "Levels": [f"{c}/Levels{s}" for s in range(3)], "Modes": c + "/Modes",
        "Desertmode": c + "/Desert", "snowmode": c + "/Snow", "loading": c + "/Loading",
    }
    return obj("LevelSelection", [{"type": "LevelSelection_VN", "fields": fields}], children)


def daily_rewards():
    d = "/DailyRewards"
    return obj("DailyRewards", [{"type": "DailyRewardsScreen", "fields": {
        "rewardUnits": ["Coins"] * len(DAILY_COINS), "rewardAmounts": DAILY_COINS,
        "offerPanel": d + "/Offer", "claimButton": d + "/Claim", "statusText": d + "/Status",
        "dayTexts": [f"{d}/Day{n}" for n in range(1, len(DAILY_COINS) + 1)],
    }}], [obj(f"Day{n}", [text()]) for n in range(1, len(DAILY_COINS) + 1)] + [
        obj("Status", [text()]),
        obj("Claim", [button(d, "DailyRewardsScreen", "ClaimPrize")]),
        obj("Offer", active=False),
    ])


def sound_manager():
    return obj("SoundManager", [
        {"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False}},
        {"type": "SoundManagerVN", "fields": {
            "resource": "/SoundManager/Effects", "menuSound": "sounds/menu_music", "BgSound": "sounds/menu_music",
            "click": "sounds/click", "timer": "sounds/timer_tick", "LevelComplete": "sounds/level_complete",
            "levelFail": "sounds/level_fail"}},
    ], [obj("Effects", [{"type": "AudioSource", "fields": {"playOnAwake": False}}])]) | {"tag": "SoundManager"}


def scene():
    return {"objects": [sound_manager(), menu(), chooser(), daily_rewards()] + garage_screens.scene(True)["objects"]}


def main():
    written = json.dumps(scene(), indent=2) + "\n"
    if "--check" in sys.argv[1:]:
        with open(OUT) as f:
            if f.read() != written:
                sys.exit(f"{OUT} differs: run python3 tools/scenes/main_menu_fixture.py")
        return
    with open(OUT, "w") as f:
        f.write(written)


if __name__ == "__main__":
    main()
