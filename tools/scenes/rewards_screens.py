#!/usr/bin/env python3
"""Writes the menu's reward screens into scenes/MenuScene_VN.json: the daily-rewards strip of seven
days with its double-reward offer, the timed reward, and the slot wheel with its reward panel,
plus the objects that connect them to the game (the rewarded-video buttons' panel, the timed
reward's log line, the doubled daily reward's payout). The rest of the menu scene is left as it
is: only the roots this writes are replaced (or added at the end). Run it again after changing
the layout here:

    python3 tools/scenes/rewards_screens.py

With --check it writes nothing and fails when the committed scene differs from what it would write.
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MENU = os.path.join(ROOT, "scenes", "MenuScene_VN.json")

# What the menu pays for each day of the daily reward; the screen shows the same figures.
DAILY_COINS = [500, 1000, 1500, 2000, 2500, 3000, 5000]
TIMED_PRIZES = [("Coins", 100), ("Coins", 250), ("Coins", 500)]
TIMED_INTERVAL_SECONDS = 4 * 3600
SLOT_PRIZES = [100, 250, 500, 150, 1000, 200, 300, 2000]

# Reward types of the rewarded-video table that these screens offer.
REWARD_SLOT_SPIN = 1
REWARD_DAILY_DOUBLE = 14

PANEL = "#22364D"
BUTTON = "#F2B233"
DARK = "#14202E"
LIGHT = "#FFFFFF"


def rect(size, position=(0, 0), **extra):
    fields = {"sizeDelta": list(size), "anchoredPosition": list(position)}
    fields.update(extra)
    return {"type": "RectTransform", "fields": fields}


def label(name, text, size, position=(0, 0), font=40, color=LIGHT):
    return {
        "name": name,
        "components": [
            rect(size, position),
            {"type": "Text", "fields": {"text": text, "fontSize": font, "alignment": "MiddleCenter",
                                        "color": color, "raycastTarget": False}},
        ],
    }


def panel(name, size, position, color=PANEL, children=(), components=(), active=True):
    node = {
        "name": name,
        "components": [rect(size, position), {"type": "Image", "fields": {"color": color}}] + list(components),
        "children": list(children),
    }
    if not active:
        node["active"] = False
    return node


def button(name, text, size, position, calls):
    node = panel(name, size, position, BUTTON, [label("Label", text, size, font=40, color=DARK)],
                 [{"type": "Button", "fields": {"onClick": calls}}])
    return node


def call(target, component, operation, argument=None):
    bound = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        bound["argument"] = argument
    return bound


def rewarded_video(reward_type):
    return call("/RewardOffers", "IapPanel", "ShowRewardedAd", reward_type)


def daily_rewards():
    path = "/Rewards/DailyRewards"
    cell = 190
    days = [panel("Day%d" % (d + 1), (cell - 10, 150), ((d - 3) * cell - 170, 0), DARK,
                  [label("Text", "", (cell - 10, 150), font=32)]) for d in range(7)]
    offer = panel("Offer", (560, 190), (0, 200), PANEL, [
        label("Title", "Double your daily reward?", (540, 60), (0, 50), font=36),
        button("Double", "Watch a video", (260, 80), (-135, -40), [rewarded_video(REWARD_DAILY_DOUBLE)]),
        button("NoThanks", "No thanks", (220, 80), (145, -40), [call(path, "DailyRewardsScreen", "CloseOffer")]),
    ], active=False)
    screen = {"type": "DailyRewardsScreen", "fields": {
        "rewardUnits": ["Coins"] * 7,
        "rewardAmounts": DAILY_COINS,
        "offerPanel": path + "/Offer",
        "claimButton": path + "/Claim",
        "statusText": path + "/Status",
        "dayTexts": ["%s/Day%d/Text" % (path, d + 1) for d in range(7)],
    }}
    return panel("DailyRewards", (1740, 190), (0, -430), PANEL, days + [
        label("Status", "", (340, 60), (700, 45), font=30),
        button("Claim", "Claim", (300, 80), (700, -35), [call(path, "DailyRewardsScreen", "ClaimPrize")]),
        offer,
    ], [screen])


def timed_rewards():
    path = "/Rewards/TimedRewards"
    screen = {"type": "TimedRewardsScreen", "fields": {
        "rewardUnits": [unit for unit, _ in TIMED_PRIZES],
        "rewardAmounts": [amount for _, amount in TIMED_PRIZES],
        "claimIntervalSeconds": TIMED_INTERVAL_SECONDS,
        "claimButton": path + "/Claim",
        "statusText": path + "/Status",
    }}
    return panel("TimedRewards", (420, 200), (-720, 400), PANEL, [
        label("Status", "", (400, 70), (0, 45), font=32),
        button("Claim", "Free gift", (300, 80), (0, -45), [call(path, "TimedRewardsScreen", "ClaimPrize")]),
    ], [screen])


def slot_spin():
    path = "/Rewards/SlotSpin"
    sections = len(SLOT_PRIZES)
    step = 360 // sections
    # Section j sits at the wheel angle j × step; its label is drawn upright at the top when there.
    labels = []
    for j, prize in enumerate(SLOT_PRIZES):
        turn = math.radians(j * step)
        position = (round(105 * math.sin(turn), 2), round(105 * math.cos(turn), 2))
        node = label("Section%d" % j, str(prize), (120, 50), position, font=30, color=DARK)
        node["rotation"] = [0, 0, -j * step]
        labels.append(node)
    wheel = panel("SlotWheel", (300, 300), (0, 30), BUTTON, labels, [{"type": "SpiningManager", "fields": {
        "section": sections,
        "PrizeName": SLOT_PRIZES,
        "RewardPannel": path + "/RewardPannel",
        "winText": path + "/RewardPannel/WinText",
        "winimage": path + "/RewardPannel/WinImage",
    }}])
    reward = panel("RewardPannel", (340, 220), (0, 30), DARK, [
        panel("WinImage", (100, 100), (0, 40), BUTTON),
        label("WinText", "", (330, 70), (0, -60), font=44),
    ], active=False)
    return panel("SlotSpin", (360, 480), (770, 80), PANEL, [
        label("Pointer", "v", (60, 50), (0, 210), font=44),
        wheel,
        button("Spin", "Spin for a video", (330, 80), (0, -190), [rewarded_video(REWARD_SLOT_SPIN)]),
        reward,
    ])


def roots():
    rewards = {
        "name": "Rewards",
        "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}},
        ],
        "children": [daily_rewards(), timed_rewards(), slot_spin()],
    }
    offers = {"name": "RewardOffers", "components": [
        {"type": "IapPanel"},
        {"type": "IntegrationTimedRewards"},
        {"type": "DailyRewardDouble"},
    ]}
    return [rewards, offers]


def main():
    with open(MENU) as f:
        committed = f.read()
    scene = json.loads(committed)
    made = roots()
    names = {node["name"] for node in made}
    kept = [node for node in scene["objects"] if node["name"] not in names]
    scene["objects"] = kept + made
    text = json.dumps(scene, indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        if text != committed:
            sys.exit("scenes/MenuScene_VN.json differs from its reward screens: run python3 tools/scenes/rewards_screens.py")
        return
    with open(MENU, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
