#!/usr/bin/env python3
"""Writes scenes/GarageFixture.json: the garage screens on their own, for the garage's tests and
scenario until the real menu scene takes them in. Three vehicles (0 owned, 1 and 2 for sale), stat
bars, the not-enough-coins and success panels, the purchase cut scene, the orbit camera, the level
selection with three lockable level buttons, the video store with two offers and the paint shop.
Ads come from the mediation manager's stand-in, as in ServicesFixture; the tests' copy
(tests/fixtures/GarageTest_scene.json) leaves the mediation out for a facade of their own. Run it again after changing
the layout here:

    python3 tools/scenes/garage_screens.py

With --check it writes nothing and fails when a committed file differs from what it would write.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUTPUTS = [
    (os.path.join(ROOT, "scenes", "GarageFixture.json"), True),
    # The same screens without the ad mediation, for the tests' own facade.
    (os.path.join(ROOT, "tests", "fixtures", "GarageTest_scene.json"), False),
]

PRICES = [0, 1500, 4000]
STATS = [[40, 55, 30], [70, 60, 65], [95, 85, 90]]
LEVELS = 3
OFFERS = [(2, 300), (3, 800)]  # (videos needed, coins paid), offers numbered from 1
DECALS = ["white", "black", "checker", "grid", "checker"]  # 4 is the wood grain
CUT_SCENE_SECONDS = 3.0

GARAGE = "/Garage"
BODY = {"name": "CarBody", "colors": {"_Color": [1, 1, 1, 1]}}


def obj(name, components=(), children=(), active=True, **extra):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def ui(name, components=(), children=(), active=True):
    return obj(name, [comp("RectTransform")] + list(components), children, active, layer="UI")


def label(name, text="", active=True):
    return ui(name, [comp("Text", text=text)], active=active)


def call(target, component, operation, argument=None):
    binding = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        binding["argument"] = argument
    return binding


def button(name, *bindings, active=True, interactable=True, children=()):
    fields = {"onClick": list(bindings)}
    if not interactable:
        fields["interactable"] = False
    return ui(name, [comp("Image"), comp("Button", **fields)], children, active)


def garage_op(operation, argument=None):
    return call(GARAGE, "PlayerSelectionVN", operation, argument)


def ads_manager(mediation):
    if not mediation:
        # The tests put a facade of their own here.
        return obj("AdsManager", [comp("Data_VN"), comp("IapPanel")])
    ids = {k: "live/" + v for k, v in [("banner1", "banner-1"), ("banner2", "banner-2"),
                                        ("interstitialID", "interstitial"), ("rewardedVideo", "rewarded"),
                                        ("bigBannerID", "medium-banner"),
                                        ("rewardInterstitial", "rewarded-interstitial"),
                                        ("appOpenID", "app-open")]}
    ids["admobAppID"] = "cd-app"
    return obj("AdsManager", [
        comp("Vantor_Admob", disbaleLogMode=False, AndroidAdmob_ID=ids, ADSSwitch="ADSSwitch",
             UpdatePanel="/AdsManager/UpdatePanel", AdWindow="/AdsManager/AdWindow"),
        comp("Data_VN"),
        comp("IapPanel"),
    ], [
        ui("AdWindow", [comp("Text", text="Ad is loading...")], active=False),
        ui("UpdatePanel", [comp("Text", text="A new version is available")], active=False),
    ])


def stat_bar(i):
    return ui(f"Bar{i}", [comp("filled")], [
        ui("Fill", [comp("Image", type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        label("Value", "0 /100"),
    ])


def garage_canvas():
    return ui("GarageCanvas", [comp("CanvasGroup")], [
        ui("NextBack", children=[
            button("Next", garage_op("OnNextPressed")),
            button("Back", garage_op("OnBackPressed")),
        ]),
        ui("Lock", [comp("Image")]),
        ui("PriceTag", [comp("Image")], [label("Price")]),
        button("Buy", garage_op("UnlockSelectedDog")),
        button("TestDrive", call("/AdsManager", "IapPanel", "ShowRewardedAd", 5)),
        button("Play", garage_op("Ps_PlayEvent")),
        button("Home", garage_op("BackToMainCanvas")),
        label("Coins"),
        label("Coins2"),
        ui("Bars", children=[stat_bar(i) for i in range(len(STATS[0]))]),
        ui("NotCash", children=[
            label("Message", "Not enough coins"),
            button("Watch", call("/AdsManager", "IapPanel", "ShowRewardedAd", 16)),
            button("Close", garage_op("OffNoCash")),
        ], active=False),
        ui("Success", children=[label("Message", "Unlocked!")], active=False),
        ui("Fade", [comp("Image")], active=False),
    ], active=False)


def level_selection():
    levels = []
    for n in range(1, LEVELS + 1):
        levels.append(button(f"Level{n}", garage_op("SetLevelValue", n), interactable=False, children=[
            label("Number", str(n)),
            ui("Lock", [comp("Image")]),
        ]))
        levels[-1]["components"].append(comp("LockingManager_VN", ID=n))
    return ui("LevelSelection", children=[
        label("Coins"),
        button("Back", garage_op("BackFromLevelScreen")),
        ui("Levels", children=levels),
    ], active=False)


def store():
    offers = []
    for n, (needed, coins) in enumerate(OFFERS, start=1):
        offers.append(ui(f"Offer{n}", children=[
            label("Count", f"0 / {needed}"),
            label("Reward", str(coins)),
            button("Watch", call("/Store", "StoreScript", "ShowRewardedAd", n)),
        ]))
    paths = [f"/Store/Offer{n}" for n in range(1, len(OFFERS) + 1)]
    return ui("Store", [comp("StoreScript",
                             numberOfvideo=[needed for needed, _ in OFFERS],
                             reward=[coins for _, coins in OFFERS],
                             watchvideoCount=[p + "/Count" for p in paths],
                             rewardText=[p + "/Reward" for p in paths],
                             money="/Store/Money", cashtext="/Store/Cash")],
              [label("Money"), label("Cash")] + offers)


def paint():
    chrome = {"name": "CarChrome", "colors": {"_Color": [0.8, 0.8, 0.8, 1]}}
    return obj("Paint", [comp("ChangeColor",
                              decalTextures=DECALS,
                              decalSizeSlider="/Paint/DecalSize",
                              paintableMeshes=["/Cars/Car0/Body"],
                              bodyMaterials=[BODY["name"], chrome],
                              CarColorPickerToUse="/Paint/CarPicker",
                              DecalColorPickerToUse="/Paint/DecalPicker")], [
        ui("CarPicker", [comp("CUIColorPicker", changeColor="/Paint")]),
        ui("DecalPicker", [comp("CUIColorPicker", changeColor="/Paint", isDecal=True)]),
        ui("DecalSize", [comp("Slider", minValue=1, maxValue=10, value=2)]),
        # Named with the index of the body material they stand for.
        ui("Materials", children=[button(str(i), call("/Paint", "ChangeColor", "SetBodyMaterial",
                                                      f"/Paint/Materials/{i}")) for i in range(2)]),
    ])


def cars():
    vehicles = []
    for i in range(len(PRICES)):
        children = []
        if i == 0:
            children.append(obj("Body", [comp("MeshFilter", primitive="Cube"),
                                         comp("MeshRenderer", material=BODY)]))
        vehicles.append(obj(f"Car{i}", children=children, active=(i == 0)))
    return obj("Cars", children=vehicles)


def scene(mediation):
    bars = [f"/Garage/GarageCanvas/Bars/Bar{i}" for i in range(len(STATS[0]))]
    canvas = "/Garage/GarageCanvas"
    selection = comp(
        "PlayerSelectionVN",
        SpecificationValue=[{"Values": s} for s in STATS],
        sp_bar=bars,
        Prices=PRICES,
        selectedDogArray=[f"/Cars/Car{i}" for i in range(len(PRICES))],
        nextBtn=canvas + "/NextBack/Next",
        backBtn=canvas + "/NextBack/Back",
        dogSelectionCanvas=canvas,
        menuCanvas="/Garage/Menu",
        levelSelectionCanvas="/Garage/LevelSelection",
        lockSprite=canvas + "/Lock",
        LOADING="/Garage/Loading",
        Play=canvas + "/Play",
        notCash=canvas + "/NotCash",
        successPannel=canvas + "/Success",
        unlockPlayerButton=canvas + "/Buy",
        TestDriveButton=canvas + "/TestDrive",
        MainNextBack=canvas + "/NextBack",
        coinText=canvas + "/Coins",
        coinText2=canvas + "/Coins2",
        ls_cointext="/Garage/LevelSelection/Coins",
        PriceText=canvas + "/PriceTag/Price",
        FakeLoading="/Garage/FakeLoading",
        FadeInorout=canvas + "/Fade",
        Timeline="/CutScene",
        Director="/CutScene",
        CutSceanCamera="/CutSceneCamera",
        GrageUi=canvas,
        Manuui="/Garage/Menu",
        MainCamera="/GarageCamera",
        CurrentPlayer="/Cars/Car0",
    )
    return {"objects": [
        ads_manager(mediation),
        obj("GarageCamera", [comp("Camera"),
                             comp("CameraRotate", targetObject="/Cars", CameraObject="/GarageCamera",
                                  Canvas_=canvas, Canvas_Chrackter="/Garage/Menu")],
            position=[0, 1.5, -5]),
        obj("CutSceneCamera", [comp("Camera")], active=False),
        obj("CutScene", [comp("CutScenePlayer", duration=CUT_SCENE_SECONDS)], active=False),
        cars(),
        ui("Garage", [comp("Canvas", renderMode="ScreenSpaceOverlay"), selection], [
            ui("Menu", [comp("CanvasGroup")], [
                button("Garage", garage_op("RedirectToDogSelection")),
                button("Tutorial", garage_op("ForTutorialPlay")),
            ]),
            garage_canvas(),
            level_selection(),
            ui("Loading", children=[obj("Loader", [comp("SceneLoader")])], active=False),
            ui("FakeLoading", [comp("Image")], active=False),
        ]),
        store(),
        paint(),
    ]}


def text_of(mediation):
    return json.dumps(scene(mediation), indent=1) + "\n"


def main(check):
    stale = []
    for path, mediation in OUTPUTS:
        text = text_of(mediation)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() == text:
                        continue
            except FileNotFoundError:
                pass
            stale.append(os.path.relpath(path, ROOT))
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    for path in stale:
        print(f"{path} differs from what tools/scenes/garage_screens.py writes; run python3 tools/scenes/garage_screens.py")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main("--check" in sys.argv[1:]))
