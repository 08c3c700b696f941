/*
 * Plays through the garage: browsing, buying, test drives, cut scenes and the start of a level.
 * The tests use the garage scene of three vehicles, store preferences before Start, then press
 * buttons or call the garage's methods and move the time on. Results are read from the active
 * objects, the stored preferences and the recorded ad and analytics calls. Many waits come in
 * pairs just before and just after a delay ends, so a changed duration fails on one side. The last
 * tests add the two sound sources that a cut scene silences and restores.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "frontend/GarageScene.h"
#include "frontend/SoundManagerVN.h"
#include "frontend/filled.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace frontend_test {
namespace {

constexpr const char* kCanvas = "/Garage/GarageCanvas";

// Builds the full path of an object below the garage canvas, so the tests can name just the last
// part.
std::string At(const char* child) {
    return std::string(kCanvas) + "/" + child;
}

// The path must lead to an object with a Button, because the component is used without a check.
bool Interactable(GarageScene& s, const std::string& path) {
    return s.Object(path).GetComponent<cd::Button>()->interactable;
}

// Vehicle 1 costs 1500, vehicle 2 4000 (the fixture's prices).
TEST(PlayerSelectionVN, BuyingTakesThePriceOnceAndStoresTheVehicle) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int balance;
        int vehicle;
        bool bought;
        int balanceAfter;
    };
    // The limit is exact: 1500 coins buy vehicle 1 and leave 0, while 1499 buy nothing. A negative
    // balance is left as it is, and the largest int shows that the price is taken away without
    // overflow.
    for (const Case& c :
         {Case{5000, 1, true, 3500}, Case{1500, 1, true, 0}, Case{1499, 1, false, 1499}, Case{0, 2, false, 0},
          Case{-100, 1, false, -100}, Case{kMax, 2, true, kMax - 4000}}) {
        SCOPED_TRACE(testing::Message() << "balance " << c.balance << ", vehicle " << c.vehicle);
        GarageScene s;
        PrefsManager::SetCoinsValue(c.balance);
        s.Start();
        s.Object(kCanvas).SetActive(true);
        s.garage().ShowPlayerNow(c.vehicle);
        EXPECT_TRUE(s.Shown(At("Buy")));
        EXPECT_TRUE(s.Shown(At("Lock")));
        EXPECT_FALSE(s.Shown(At("Play")));

        // From 5000 coins the press leaves 3500. A second charge by the next call would leave
        // 2000, which the balance check would catch.
        s.Object(At("Buy")).GetComponent<cd::Button>()->Press();
        s.garage().UnlockSelectedDog();  // bought already: nothing more is taken
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.balanceAfter);
        EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), c.vehicle) << "stored when shown, bought or not";
        // The panel for too few coins shows exactly when the purchase failed; the rest of the loop
        // covers successful purchases only.
        EXPECT_EQ(s.Shown(At("NotCash")), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(PrefsManager::GetPlayerState(c.vehicle), 0);
            EXPECT_FALSE(s.Shown("/CutScene"));
            continue;
        }
        EXPECT_EQ(PrefsManager::GetPlayerState(c.vehicle), 1);
        EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), c.vehicle);
        EXPECT_TRUE(s.Shown(At("Play")));
        EXPECT_FALSE(s.Shown(At("Buy")));
        EXPECT_FALSE(s.Shown(At("TestDrive")));
        // The cut scene (3 s) runs with the garage camera away; its end shows the success panel
        // for 6 s.
        EXPECT_TRUE(s.Shown("/CutScene"));
        EXPECT_FALSE(s.Shown("/GarageCamera"));
        EXPECT_FLOAT_EQ(s.garage().GrageUi->alpha, 0.0f);
        // The garage ends the cut scene 0.9 s early, at 2.1 s, so this is just after it.
        s.w.Seconds(2.2);
        EXPECT_FALSE(s.Shown("/CutScene"));
        EXPECT_TRUE(s.Shown("/GarageCamera"));
        EXPECT_TRUE(s.Shown(At("Success")));
        EXPECT_FALSE(s.Shown(At("Lock")));
        EXPECT_FALSE(s.Shown(At("PriceTag")));
        // The success panel runs from 2.1 s to 8.1 s. The checks fall at 8.0 s, when it still
        // shows, and at 8.3 s, when it is gone.
        s.w.Seconds(5.8);
        EXPECT_TRUE(s.Shown(At("Success")));
        s.w.Seconds(0.3);
        EXPECT_FALSE(s.Shown(At("Success")));
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.balanceAfter);
    }
}

TEST(PlayerSelectionVN, APriceThatWouldPayThePlayerSellsNothing) {
    GarageScene s;
    PrefsManager::SetCoinsValue(100);
    s.Start();
    s.garage().ShowPlayerNow(1);
    // Subtracting -500 would raise the balance from 100 to 600, so the price is refused, nothing
    // is unlocked and the reason is logged.
    s.garage().UnlockDog(-500);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 0);
    EXPECT_TRUE(s.w.log->Contains("Garage: vehicle 1 has a negative price -500; not sold"));
}

// The garage opens on the vehicle bought last, and comes back from level selection to the
// selected one; a stored number that is no vehicle of the list shows vehicle 0.
TEST(PlayerSelectionVN, AStoredVehicleOutsideTheListShowsVehicleZero) {
    // 3 is the first number past the list of 0 to 2, -1 lies just below it, and the last one is
    // far outside.
    for (int stored : {3, -1, 1000000}) {
        SCOPED_TRACE(stored);
        {
            GarageScene s;
            PrefsManager::SetLastJeepUnlock(stored);
            s.Start();
            // Opening the garage from the menu uses the vehicle bought last. The correction is
            // also stored as the selected vehicle, so the bad number does not travel further.
            s.Object("/Garage/Menu/Garage").GetComponent<cd::Button>()->Press();
            EXPECT_EQ(s.VehicleShown(), 0);
            EXPECT_EQ(s.garage().selectedPlayerValue, 0);
            EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 0);
            EXPECT_TRUE(s.w.log->Contains("Garage: the vehicle bought last, " + std::to_string(stored) +
                                          " is not a vehicle of the list (0 to 2); showing vehicle 0"));
        }
        {
            GarageScene s;
            PrefsManager::SetSelectedPlayerValue(stored);
            s.Start();
            // Coming back from level selection reads the selected vehicle instead, a different key
            // with its own log message.
            s.garage().BackFromLevelScreen();
            EXPECT_EQ(s.VehicleShown(), 0);
            EXPECT_EQ(s.garage().selectedPlayerValue, 0);
            EXPECT_TRUE(s.Shown(At("Play")));
            EXPECT_TRUE(s.w.log->Contains("Garage: the selected vehicle " + std::to_string(stored) +
                                          " is not a vehicle of the list"));
        }
    }
}

TEST(PlayerSelectionVN, BrowsingShowsLocksAndStoresTheVehicleOnShow) {
    GarageScene s;
    PrefsManager::SetPlayerState(0, 0);  // vehicle 0 is owned whatever its key holds
    PrefsManager::SetLastJeepUnlock(0);
    s.Start();
    s.garage().RedirectToDogSelection();
    EXPECT_TRUE(s.Shown(kCanvas));
    EXPECT_FALSE(s.Shown("/Garage/Menu"));
    EXPECT_FALSE(s.Shown(At("Fade"))) << "the first vehicle shows without a fade";
    EXPECT_TRUE(s.Shown(At("Play")));
    EXPECT_FALSE(s.Shown(At("Lock")));
    EXPECT_FALSE(s.Shown(At("NextBack/Back")));
    EXPECT_TRUE(s.Shown(At("NextBack/Next")));

    s.garage().OnBackPressed();  // nothing before vehicle 0
    // A change of vehicle would happen after the fade's 1 ms, so one frame is enough to show that
    // none was started.
    s.w.Frames(1);
    EXPECT_EQ(s.VehicleShown(), 0);

    s.garage().OnNextPressed();
    EXPECT_TRUE(s.Shown(At("Fade")));
    EXPECT_FALSE(Interactable(s, At("NextBack/Next")));
    s.w.Frames(2);  // past the fade's 1 ms
    EXPECT_EQ(s.VehicleShown(), 1);
    EXPECT_TRUE(s.Shown(At("Lock")));
    EXPECT_EQ(s.Object(At("PriceTag/Price")).GetComponent<cd::Text>()->text, "$1,500");
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 1);
    // Next is blocked for 2 s after a press. With the two frames already run, the checks fall at
    // about 1.93 s and 2.13 s.
    s.w.Seconds(1.9);
    EXPECT_FALSE(Interactable(s, At("NextBack/Next")));
    s.w.Seconds(0.2);
    EXPECT_TRUE(Interactable(s, At("NextBack/Next")));
    EXPECT_FALSE(s.Shown(At("Fade")));

    s.garage().OnNextPressed();
    // Waits out the same 2 s, so the following press is not refused merely because the button is
    // still blocked.
    s.w.Seconds(2.2);
    EXPECT_EQ(s.VehicleShown(), 2);
    EXPECT_FALSE(s.Shown(At("NextBack/Next")));
    EXPECT_TRUE(s.Shown(At("NextBack/Back")));
    s.garage().OnNextPressed();  // nothing after the last
    s.w.Seconds(2.2);
    EXPECT_EQ(s.VehicleShown(), 2);

    // Leaving the garage keeps the locked vehicle as the selected one.
    s.garage().BackToMainCanvas();
    EXPECT_FALSE(s.garage().isGrage);
    // Only the selection is kept: vehicle 2 is stored as selected while its state stays 0, not
    // owned.
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 2);
    EXPECT_EQ(PrefsManager::GetPlayerState(2), 0);
    EXPECT_EQ(s.Object(At("Coins")).GetComponent<cd::Text>()->text, "$0");
}

TEST(PlayerSelectionVN, TheTestDriveVideoPlaysTheVehicleWithoutSellingIt) {
    for (bool facade : {true, false}) {
        SCOPED_TRACE(facade ? "with the ad facade" : "without one");
        GarageScene s;
        s.Start();
        // Destroyed before the frame below, which lets the removal take effect before the garage
        // looks for a facade.
        if (!facade) cd::Object::Destroy(*s.ads);
        s.w.Frames(1);
        s.garage().ShowPlayerNow(2);
        // The type chooses what the finished video pays for: 5 starts the test drive, and the
        // analytics event names it.
        Data_VN::AdType = 5;
        Data_VN::RewardedAdWatched();
        EXPECT_EQ(s.analytics.Take(),
                  std::vector<std::string>{"event = ad RewardReceived RewardedVideo Admob TestDrive"});
        if (facade) {
            EXPECT_TRUE(s.ads->Take().empty()) << "nothing before the first 10 ms";
        }
        // One frame of about 16.7 ms passes the 10 ms wait, so level selection opens and the
        // interstitial shows.
        s.w.Frames(1);
        EXPECT_TRUE(s.Shown("/Garage/LevelSelection"));
        EXPECT_TRUE(s.Shown("/Garage/FakeLoading"));
        EXPECT_EQ(s.VehicleShown(), -1) << "the vehicles are hidden for level selection";
        EXPECT_FALSE(s.Shown(At("Lock")));
        EXPECT_FALSE(s.Shown(At("TestDrive")));
        EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 2);
        EXPECT_EQ(PrefsManager::GetPlayerState(2), 0);
        if (!facade) {
            s.w.Seconds(1.1);
            // The marker reads 1 here although nothing wrote it; the check is that the missing
            // facade leaves it so.
            EXPECT_EQ(PrefsManager::GetInterInt(), 1) << "no interstitial asked for, nothing written";
            continue;
        }
        EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"showInterstitialAD"});
        EXPECT_EQ(PrefsManager::GetInterInt(), 1);
        // The load for the next interstitial comes about a second after the show, so 1.1 s is
        // enough to see it.
        s.w.Seconds(1.1);
        EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"loadInterstitialAD"});
    }
}

TEST(PlayerSelectionVN, TheTestDriveLoadsNoInterstitialWhileTheBootRequestIsOutstanding) {
    GarageScene s;
    s.Start();
    s.garage().TestDrive();
    s.w.Frames(1);
    // Set after the show and before the load is due, so the marker has to be read at the time of
    // the load, not when the test drive begins.
    PrefsManager::SetInterInt(5);
    s.w.Seconds(1.1);
    EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"showInterstitialAD"});
}

TEST(PlayerSelectionVN, FiveHundredCoinsForAVideoCloseTheNotEnoughCoinsPanel) {
    GarageScene s;
    PrefsManager::SetCoinsValue(1000);
    s.Start();
    s.garage().ShowPlayerNow(1);
    s.garage().UnlockSelectedDog();
    ASSERT_TRUE(s.Shown(At("NotCash")));
    // Type 16 pays 500 coins. That brings 1000 to 1500, exactly the price of vehicle 1, so the
    // second try succeeds and leaves 0.
    Data_VN::AdType = 16;
    Data_VN::RewardedAdWatched();
    EXPECT_FALSE(s.Shown(At("NotCash")));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1500);
    EXPECT_EQ(s.analytics.Take(),
              std::vector<std::string>{"event = ad RewardReceived RewardedVideo Admob Cash_500"});
    s.garage().UnlockSelectedDog();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 1);
}

TEST(PlayerSelectionVN, AStatBarRisesSixtyPointsASecond) {
    GarageScene s;
    s.Start();
    s.Object(kCanvas).SetActive(true);
    auto& bar = *s.Object(At("Bars/Bar1")).GetComponent<filled>();
    auto& value = *s.Object(At("Bars/Bar1/Value")).GetComponent<cd::Text>();
    // Sixty points a second is one point a frame, so the first frame shows 1 and a target of 50 is
    // reached at about the 50th. Rounding may carry it to 51.
    bar.SetEndpoint(50);
    std::vector<int> shown;
    for (int frame = 0; frame < 50; ++frame) {  // 0.83 s
        s.w.Frames(1);
        const std::string& text = value.text;
        ASSERT_TRUE(text.ends_with(" /100")) << text;
        // stoi reads the leading digits and stops at the space before "/100".
        shown.push_back(std::stoi(text));
    }
    EXPECT_EQ(shown.front(), 1);
    EXPECT_GE(shown.back(), 50);
    EXPECT_LE(shown.back(), 51);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    s.w.Frames(10);
    EXPECT_EQ(std::stoi(value.text), shown.back()) << "it stops at its target";

    // Hiding the bars takes both the counter and the fill back to zero, so the next showing rises
    // from the start.
    s.Object(At("Bars")).SetActive(false);
    EXPECT_FLOAT_EQ(bar.stratpoint, 0.0f);
    EXPECT_FLOAT_EQ(s.Object(At("Bars/Bar1/Fill")).GetComponent<cd::Image>()->fillAmount(), 0.0f);
}

TEST(PlayerSelectionVN, ALevelButtonStartsTheGameplaySceneWithItsLevel) {
    GarageScene s;
    // All three levels are unlocked, because the press on Level2 below needs a button that takes
    // presses.
    PrefsManager::SetLevelLocking(3);
    PrefsManager::SetLevelMode(0);
    s.Start();
    s.garage().Ps_PlayEvent();
    s.Object("/Garage/LevelSelection/Levels/Level2").GetComponent<cd::Button>()->Press();
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 2);
    EXPECT_TRUE(s.Shown("/Garage/Loading"));

    // Chooses its own mode, level and set, replacing the level 2 stored by the press before.
    s.garage().ForTutorialPlay();
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
    EXPECT_FALSE(s.Shown("/Garage/Menu"));
}

}  // namespace
}  // namespace frontend_test

namespace frontend_test {
namespace {

// The music's two sources, as the boot scene leaves them: on the object tagged "SoundManager"
// and its first child.
struct Music {
    cd::AudioSource* music;
    cd::AudioSource* effects;
    Music() {
        auto& object = cd::GameObject::Create("SoundManager");
        object.SetTag(SoundManagerVN::kTag);
        music = &object.AddComponent<cd::AudioSource>();
        auto& child = cd::GameObject::Create("resource");
        child.transform().SetParent(&object.transform());
        effects = &child.AddComponent<cd::AudioSource>();
    }
    // True only with both sources enabled. EXPECT_FALSE on it therefore shows that at least one is
    // silenced, not both.
    bool On() const { return music->enabled() && effects->enabled(); }
};

TEST(PlayerSelectionVN, TheCutSceneWithoutAPurchaseSilencesTheMusicAndPutsItAllBack) {
    GarageScene s;
    s.Start();
    // Created after Start, so the garage has to look the sources up when the cut scene begins.
    Music sound;
    auto& garage = s.garage();
    garage.isGrage = true;
    garage.PlayCutScne();
    EXPECT_FALSE(sound.On());
    EXPECT_FLOAT_EQ(garage.GrageUi->alpha, 0.0f);
    EXPECT_FLOAT_EQ(garage.Manuui->alpha, 0.0f);
    EXPECT_TRUE(s.Shown("/CutSceneCamera"));
    EXPECT_FALSE(s.Shown("/GarageCamera"));
    EXPECT_TRUE(garage.Director->isPlaying);
    // The end comes at 3 - 0.9 = 2.1 s, so everything should be back in place by 2.2 s.
    s.w.Seconds(2.2);  // 0.9 s before the 3 s cut scene ends
    EXPECT_TRUE(sound.On());
    EXPECT_FLOAT_EQ(garage.GrageUi->alpha, 1.0f);
    EXPECT_FALSE(s.Shown("/CutSceneCamera"));
    EXPECT_TRUE(s.Shown("/GarageCamera"));
    EXPECT_FALSE(s.Shown("/CutScene"));
    EXPECT_FALSE(s.Shown(At("Success")));

    // A purchase pending at its end: the success panel for 3 s.
    garage.stoppanel = true;
    garage.StopCutScene();
    EXPECT_TRUE(s.Shown(At("Success")));
    EXPECT_FALSE(garage.stoppanel);
    EXPECT_TRUE(s.Shown(At("Play")));
    s.w.Seconds(2.9);
    EXPECT_TRUE(s.Shown(At("Success")));
    s.w.Seconds(0.2);
    EXPECT_FALSE(s.Shown(At("Success")));
}

TEST(PlayerSelectionVN, APurchaseCutSceneHoldsTheGarageCameraAndTheMusic) {
    GarageScene s;
    PrefsManager::SetCoinsValue(2000);
    s.Start();
    Music sound;
    s.garage().ShowPlayerNow(1);
    s.garage().UnlockSelectedDog();
    // The purchase switches off the camera component itself, and it stays off until the cut scene
    // ends.
    EXPECT_FALSE(s.garage().MainCamera->enabled());
    EXPECT_FALSE(sound.On());
    EXPECT_TRUE(s.garage().stoppanel);
    s.w.Seconds(2.2);
    EXPECT_TRUE(s.garage().MainCamera->enabled());
    EXPECT_TRUE(sound.On());
    EXPECT_FLOAT_EQ(s.garage().Manuui->alpha, 1.0f);
    // Reaches 8.3 s in all, past the end of the success panel at 8.1 s, by which time no purchase
    // may be pending.
    s.w.Seconds(6.1);
    EXPECT_FALSE(s.garage().stoppanel);
}

}  // namespace
}  // namespace frontend_test
