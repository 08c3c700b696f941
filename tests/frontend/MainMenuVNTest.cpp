/*
 * Drives the main menu through its public handlers and checks what it stores, shows, plays and
 * asks of the ad facade. MenuScene builds the world by hand with the menu inactive, so a test can
 * write preferences first and then call Enable, which makes the menu read them. Settings run from
 * a handler to PrefsManager and on to the device, the listener or the marks, and the tests look at
 * both ends. Ad calls are read with Take, which empties the record between steps. The static
 * instances and the listener volume outlive a world, so each scene resets them at both ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "frontend/AdsCallRecorder.h"
#include "frontend/MainMenuVN.h"
#include "frontend/PlayerSelectionVN.h"
#include "frontend/SoundManagerVN.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/kits/rewards/DailyRewardsScreen.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/QualitySettings.h"
#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace frontend_test {
namespace {

// The name matters: MusicPlaying looks for a playing clip called "menu".
std::shared_ptr<cd::AudioClip> Clip(const std::string& name) {
    return std::make_shared<cd::AudioClip>(name, 1, 1000, std::vector<int16_t>(4000, 1));
}

// Children start inactive unless asked otherwise, so a mark or panel found active later was
// switched on by the menu.
cd::GameObject& Child(cd::GameObject& parent, const std::string& name, bool active = false) {
    auto& child = cd::GameObject::Create(name);
    child.transform().SetParent(&parent.transform());
    child.SetActive(active);
    return child;
}

// The menu canvas with every field set, the kept sound manager, an ad facade that records and
// the garage screens of their own fixture.
struct MenuScene {
    // Declared first, so it exists before any object is created and is destroyed after the
    // destructor has reset the static references.
    cd::test::TestWorld w;
    SoundManagerVN* sound = nullptr;
    AdsCallRecorder* ads = nullptr;
    bool withGarage = false;
    MainMenuVN* menu = nullptr;
    cd::GameObject* menuObject = nullptr;

    // The defaults describe a large device with ads and a garage. A test names only the field it
    // changes, as in {.memoryMb = 2048}.
    struct Options {
        int memoryMb = 4096;
        bool ads = true;
        bool garage = true;
    };

    MenuScene() : MenuScene(Options{}) {}
    explicit MenuScene(Options options) {
        // Clears what an earlier test in the same process may have left in the statics before new
        // objects register themselves.
        Reset();
        cd::World::Current().Service<cd::Device>().SetSystemMemorySize(options.memoryMb);
        MakeSoundManager();
        // Without the facade ads stays null, so a test that turns it off must not read the record.
        if (options.ads) ads = &cd::GameObject::Create("Ads").AddComponent<AdsCallRecorder>();
        withGarage = options.garage;
        if (withGarage)
            cd::SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" /
                                 "GarageTest_scene.json");
        MakeMenu();
    }
    ~MenuScene() { Reset(); }

    static void Reset() {
        SoundManagerVN::Instance.Reset();
        MainMenuVN::instance.Reset();
        PlayerSelectionVN::instance.Reset();
        // The listener volume is static too; a test that left it at 0.4 would otherwise affect the
        // next one.
        cd::AudioListener::volume = 1.0f;
    }

    void MakeSoundManager() {
        auto& object = cd::GameObject::Create("SoundManager");
        // Kept inactive while it is put together, so the manager wakes only once its sources and
        // clips are set.
        object.SetActive(false);
        object.SetTag(SoundManagerVN::kTag);
        // Neither source may start by itself, or MusicPlaying could be true without the menu
        // having asked for music.
        object.AddComponent<cd::AudioSource>().playOnAwake = false;
        auto& effects = Child(object, "Effects", true);
        auto& resource = effects.AddComponent<cd::AudioSource>();
        resource.playOnAwake = false;
        sound = &object.AddComponent<SoundManagerVN>();
        sound->resource = resource;
        sound->menuSound = Clip("menu");
        sound->click = Clip("click");
        object.SetActive(true);
    }

    void MakeMenu() {
        menuObject = &cd::GameObject::Create("MainMenu");
        // Inactive until Enable, which leaves the test time to store the preferences that the menu
        // reads when enabled.
        menuObject->SetActive(false);
        menu = &menuObject->AddComponent<MainMenuVN>();
        MainMenuVN& m = *menu;
        // Each reference gets a child object named after its own field, all of them inactive at
        // first.
        for (auto* field :
             {&m.soundOn, &m.soundOff, &m.ExitDialog, &m.settingPannel, &m.Modes, &m.MusicOffBtn,
              &m.MusicOnBtn, &m.lMark, &m.MMark, &m.HMark, &m.arrow, &m.steering, &m.tild})
            *field = Child(*menuObject, field->field());
        // These two match the unmuted state with music playing, the same arrangement that
        // UnMuteEvent and MusicOff leave behind.
        m.soundOff->SetActive(true);
        m.MusicOnBtn->SetActive(true);
        auto& slider = Child(*menuObject, "Volume", true).AddComponent<cd::Slider>();
        // Set before the listener is added and without notice, so building the menu does not write
        // a volume to the preferences. Starting at 1 means that a stored 0.25 counts as a change
        // on the first enable.
        slider.SetValueWithoutNotify(1.0f);
        // The scene binds the slider's changes to SettingVolume.
        slider.AddListener([menu = menu](float) { menu->SettingVolume(); });
        m.volume_value = slider;
        m.CoinText = Child(*menuObject, "Coins", true).AddComponent<cd::Text>();
    }

    // Runs one frame after activation, so work left to the first frame is also done before the
    // test looks.
    void Enable() {
        menuObject->SetActive(true);
        w.Frames(1);
    }
    void Disable() { menuObject->SetActive(false); }

    // Which of the three marks shows: "a", "b", "c" in the order given, "none", or "several".
    static std::string Shown(std::initializer_list<cd::Ref<cd::GameObject>*> marks) {
        // Takes up to three marks, one for each name in the table. Two active marks give
        // "several", which matches no expected name, so a mark left on by mistake fails the test.
        std::string shown = "none";
        const char* names[] = {"a", "b", "c"};
        int i = 0, count = 0;
        for (auto* mark : marks) {
            if ((*mark)->activeSelf()) {
                shown = names[i];
                ++count;
            }
            ++i;
        }
        return count > 1 ? "several" : shown;
    }
    // "arrow", "steering", "tilt" or "none".
    std::string ControlMark() const {
        // The order of the marks follows the stored control numbers: 0 arrow, 1 steering, 2 tilt.
        const std::string s = Shown({&menu->arrow, &menu->steering, &menu->tild});
        return s == "a" ? "arrow" : s == "b" ? "steering" : s == "c" ? "tilt" : s;
    }
    // "high", "medium", "low" or "none".
    std::string QualityMark() const {
        // Passed from high to low, in the order of the stored quality numbers 0, 1 and 2.
        const std::string s = Shown({&menu->HMark, &menu->MMark, &menu->lMark});
        return s == "a" ? "high" : s == "b" ? "medium" : s == "c" ? "low" : s;
    }

    // Needs the garage option, and the garage must have registered its instance; otherwise the
    // reference is empty.
    PlayerSelectionVN& garage() const { return *PlayerSelectionVN::instance; }
    // The path must exist, since the object found is used without a check.
    bool Shown(std::string_view path) const { return w.world.FindByPath(path)->activeSelf(); }
    // The garage's vehicle on show, -1 for none.
    int VehicleShown() const {
        // Returns the first active one, so a second vehicle shown at the same time would go
        // unnoticed here.
        for (int i = 0; i < 3; ++i)
            if (Shown("/Cars/Car" + std::to_string(i))) return i;
        return -1;
    }

    cd::AudioRecorder& Audio() { return *w.world.Service<cd::AudioSystem>().recorder(); }
    bool MusicPlaying() { return Audio().FindPlaying("menu") != nullptr; }
};

TEST(MainMenuVN, EnablingAppliesTheStoredQualityAndControls) {
    struct Case {
        int memoryMb;
        int storedQuality;
        int storedControls;
        int quality;  // stored and on show afterwards
        const char* qualityMark;
        int level;  // the platform's quality level
        const char* controlMark;
    };
    // Quality numbers 0, 1 and 2 map to platform levels 6, 3 and 0. A stored number outside them
    // wraps: 3 becomes 0 and -1 becomes 2, and the corrected number is stored. The memory limit is
    // inclusive, so 2560 MB is forced to low while 2561 MB keeps the choice.
    const std::vector<Case> cases = {
        {4096, 0, 0, 0, "high", 6, "arrow"},
        {4096, 1, 1, 1, "medium", 3, "steering"},
        {4096, 2, 2, 2, "low", 0, "tilt"},
        {4096, 3, 1, 0, "high", 6, "steering"},
        {4096, -1, 0, 2, "low", 0, "arrow"},
        // Small devices always run low, whatever the player chose.
        {2560, 0, 2, 2, "low", 0, "tilt"},
        {2048, 1, 0, 2, "low", 0, "arrow"},
        {2561, 0, 0, 0, "high", 6, "arrow"},
        // A control value out of range is kept as it is and shows no mark.
        {4096, 0, 7, 0, "high", 6, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.memoryMb << " MB, quality " << c.storedQuality << ", controls "
                                        << c.storedControls);
        MenuScene s({.memoryMb = c.memoryMb});
        // Stored after the scene is built but before Enable, the moment at which the menu reads
        // them.
        PrefsManager::SetGameQuality(c.storedQuality);
        PrefsManager::SetControlls(c.storedControls);
        s.Enable();
        EXPECT_EQ(PrefsManager::GetGameQuality(), c.quality);
        EXPECT_EQ(s.menu->currentNumberQuality, c.quality);
        EXPECT_EQ(s.QualityMark(), c.qualityMark);
        EXPECT_EQ(cd::World::Current().Service<cd::Device>().GetQualityLevel(), c.level);
        EXPECT_EQ(
            cd::QualitySettings::ForLevel(cd::World::Current().Service<cd::Device>().GetQualityLevel()).level,
            c.level)
            << "the renderer's preset follows at once";
        EXPECT_EQ(s.ControlMark(), c.controlMark);
        // Unlike the quality, the control number is not corrected: a stored 7 is still 7 in the
        // preferences and in the menu's own field.
        EXPECT_EQ(PrefsManager::GetControlls(), c.storedControls);
        EXPECT_EQ(s.menu->currentNumber, c.storedControls);
        EXPECT_FALSE(s.menu->isStart);
    }
}

TEST(MainMenuVN, EachEnableForcesLowQualityOnASmallDevice) {
    MenuScene s({.memoryMb = 2048});
    s.Enable();
    // The limit applies on enabling only, so a click still reaches level 6 until the menu is
    // enabled again.
    s.menu->QualityClick(0);
    EXPECT_EQ(PrefsManager::GetGameQuality(), 0) << "the player may choose high for now";
    EXPECT_EQ(cd::World::Current().Service<cd::Device>().GetQualityLevel(), 6);
    s.Disable();
    s.Enable();
    EXPECT_EQ(PrefsManager::GetGameQuality(), 2);
    EXPECT_EQ(s.QualityMark(), "low");
    EXPECT_EQ(cd::World::Current().Service<cd::Device>().GetQualityLevel(), 0);
}

TEST(MainMenuVN, EnablingPublishesTheMenuAndSetsUpPlay) {
    MenuScene s;
    PrefsManager::SetCoinsValue(4321);
    PrefsManager::SetSound(0.25f);
    // Marker 1 allows the load that ends the list of ad calls below; marker 5 would drop it.
    PrefsManager::SetInterInt(1);
    // Stopped on purpose, as a paused game would leave it, to see that enabling the menu sets it
    // back to 1.
    cd::Time::SetTimeScale(0.0f);
    s.Enable();
    EXPECT_EQ(MainMenuVN::instance.get(), s.menu);
    EXPECT_EQ(s.menu->CoinText->text, "4321");
    EXPECT_EQ(cd::Time::timeScale(), 1.0f);
    EXPECT_EQ(s.menu->volume_value->value(), 0.25f);
    EXPECT_EQ(cd::AudioListener::volume, 0.25f) << "through the slider's binding";
    EXPECT_TRUE(s.MusicPlaying());
    // The order counts: both banners show first, then the big one is hidden and the load is asked
    // for last.
    EXPECT_EQ(s.ads->Take(), (std::vector<std::string>{"showBanner1", "showBanner2", "hideBigBanner",
                                                       "loadInterstitialAD"}));
    EXPECT_FALSE(s.menu->Modes->activeSelf());
}

TEST(MainMenuVN, EveryEnableKeepsTheStoredVolume) {
    MenuScene s;
    PrefsManager::SetSound(0.4f);
    s.Enable();
    // The slider moves from 1 to 0.4 here, so this time the volume reaches the listener through
    // the change notice.
    EXPECT_EQ(cd::AudioListener::volume, 0.4f);
    s.Disable();
    s.Enable();  // the slider already shows 0.4: it reports no change
    EXPECT_EQ(cd::AudioListener::volume, 0.4f);
}

TEST(MainMenuVN, EnablingWithTheBootRequestOutstandingLoadsNoInterstitial) {
    MenuScene s;
    PrefsManager::SetInterInt(5);
    s.Enable();
    // The same calls as with marker 1, without the load at the end.
    EXPECT_EQ(s.ads->Take(), (std::vector<std::string>{"showBanner1", "showBanner2", "hideBigBanner"}));
}

TEST(MainMenuVN, AGameplayScreenCanAskForTheModeChooser) {
    MenuScene s;
    PrefsManager::SetComeForModeSelection(1);
    s.Enable();
    EXPECT_TRUE(s.menu->Modes->activeSelf());
    // The request is cleared when it is used, so the next enable does not open the chooser again.
    EXPECT_EQ(PrefsManager::GetComeForModeSelection(), 0) << "once only";
}

TEST(MainMenuVN, ControlClickStepsAroundTheThreeOptions) {
    struct Case {
        int from;
        int step;
        int to;
        const char* mark;
    };
    // The step is added to the current option and wraps at both ends: 0 - 1 = -1 becomes 2, and 2
    // + 1 = 3 becomes 0. A step of 0 leaves option 1 selected and its mark showing.
    for (const Case& c : {Case{0, -1, 2, "tilt"}, Case{2, 1, 0, "arrow"}, Case{0, 1, 1, "steering"},
                          Case{1, 1, 2, "tilt"}, Case{1, -1, 0, "arrow"}, Case{1, 0, 1, "steering"}}) {
        SCOPED_TRACE(testing::Message() << c.from << " step " << c.step);
        MenuScene s;
        PrefsManager::SetControlls(c.from);
        s.Enable();
        s.menu->ControlClick(c.step);
        EXPECT_EQ(s.menu->currentNumber, c.to);
        EXPECT_EQ(PrefsManager::GetControlls(), c.to);
        EXPECT_EQ(s.ControlMark(), c.mark);
    }
}

TEST(MainMenuVN, QualityClickSelectsAnOptionBroughtIntoRange) {
    struct Case {
        int number;
        int quality;
        int level;
    };
    // The number is the option itself, not a step from the current one. Values just outside wrap
    // as they do on enabling: 3 gives option 0 at level 6, and -1 gives option 2 at level 0.
    for (const Case& c : {Case{3, 0, 6}, Case{-1, 2, 0}, Case{1, 1, 3}, Case{2, 2, 0}, Case{0, 0, 6}}) {
        SCOPED_TRACE(c.number);
        MenuScene s;
        s.Enable();
        s.menu->QualityClick(c.number);
        EXPECT_EQ(s.menu->currentNumberQuality, c.quality);
        EXPECT_EQ(PrefsManager::GetGameQuality(), c.quality);
        EXPECT_EQ(cd::World::Current().Service<cd::Device>().GetQualityLevel(), c.level);
    }
}

TEST(MainMenuVN, TheDailyRewardPaysTheDaysPrizeWhileTheMenuIsEnabled) {
    struct Case {
        int day;
        int coins;
    };
    // Days 1 to 6 pay 500 times the day, and day 7 pays 5000. Days 0 and 8 lie outside the week
    // and pay nothing. With 100 coins at the start, day 3 ends at 1600.
    for (const Case& c : {Case{1, 500}, Case{2, 1000}, Case{3, 1500}, Case{4, 2000}, Case{5, 2500},
                          Case{6, 3000}, Case{7, 5000}, Case{8, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.day);
        MenuScene s;
        PrefsManager::SetCoinsValue(100);
        s.Enable();
        cd::DailyRewardsScreen::onClaimPrize.Invoke(c.day);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + c.coins);
        s.Disable();
        // The claim event is static and outlives the menu's enabled time, so the menu must stop
        // listening when it is disabled.
        cd::DailyRewardsScreen::onClaimPrize.Invoke(c.day);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + c.coins) << "a disabled menu pays nothing";
    }
}

TEST(MainMenuVN, ReEnablingTheMenuPaysTheDailyRewardOnce) {
    MenuScene s;
    s.Enable();
    s.Disable();
    s.Enable();
    // A listener left over from the first enable would pay twice and give 10000.
    cd::DailyRewardsScreen::onClaimPrize.Invoke(7);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 5000);
    // Only 10 coins fit below the limit, so adding 5000 would overflow an int; the sum has to be
    // capped first.
    PrefsManager::SetCoinsValue(INT_MAX - 10);
    s.menu->Claim(7);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), INT_MAX) << "the balance stops at the limit";
}

TEST(MainMenuVN, MutingSwitchesTheSoundSourcesAndStoresVolumeZero) {
    MenuScene s;
    PrefsManager::SetSound(0.6f);
    s.Enable();
    // This is the source on the manager's own object, which plays the music; resource is the
    // separate one on its child. Muting has to reach both.
    cd::AudioSource& music = *s.sound->GetComponent<cd::AudioSource>();
    s.menu->MuteEvent();
    EXPECT_FALSE(music.enabled());
    EXPECT_FALSE(s.sound->resource->enabled());
    EXPECT_FALSE(s.MusicPlaying());
    EXPECT_TRUE(s.menu->soundOn->activeSelf());
    EXPECT_FALSE(s.menu->soundOff->activeSelf());
    EXPECT_EQ(PrefsManager::GetSound(), 0.0f);
    // After muting the slider and the stored volume differ on purpose: 0.6 on show, 0 in the
    // preferences.
    EXPECT_EQ(s.menu->volume_value->value(), 0.6f) << "the slider is not moved";

    s.menu->UnMuteEvent();
    EXPECT_TRUE(music.enabled());
    EXPECT_TRUE(s.sound->resource->enabled());
    EXPECT_FALSE(s.menu->soundOn->activeSelf());
    EXPECT_TRUE(s.menu->soundOff->activeSelf());
    // Unmuting stores full volume and does not bring back the 0.6 from before.
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
}

TEST(MainMenuVN, TheMusicButtonsStartAndStopTheMenuMusic) {
    MenuScene s;
    s.Enable();
    // MusicOn stops the music and MusicOff starts it again. MusicOnBtn is the one on show while
    // the music plays, so each press swaps the two buttons.
    s.menu->MusicOn();
    EXPECT_FALSE(s.MusicPlaying());
    EXPECT_TRUE(s.menu->MusicOffBtn->activeSelf());
    EXPECT_FALSE(s.menu->MusicOnBtn->activeSelf());
    s.menu->MusicOff();
    EXPECT_TRUE(s.MusicPlaying());
    EXPECT_FALSE(s.menu->MusicOffBtn->activeSelf());
    EXPECT_TRUE(s.menu->MusicOnBtn->activeSelf());
}

TEST(MainMenuVN, TheVolumeSliderSetsTheListenerAndIsStored) {
    MenuScene s;
    s.Enable();
    // SetValue notifies, unlike the call used in the setup, so this runs the bound SettingVolume
    // as a drag would.
    s.menu->volume_value->SetValue(0.3f);
    EXPECT_EQ(cd::AudioListener::volume, 0.3f);
    EXPECT_EQ(PrefsManager::GetSound(), 0.3f);
}

TEST(MainMenuVN, TheQuitDialog) {
    MenuScene s;
    PrefsManager::SetInterInt(1);
    s.Enable();
    // Drops the calls made on enabling, so the next check sees only the dialog's own.
    s.ads->Take();
    s.menu->QuitBtnEvent();
    EXPECT_TRUE(s.menu->ExitDialog->activeSelf());
    s.menu->No();
    EXPECT_FALSE(s.menu->ExitDialog->activeSelf());
    // Covers opening and dismissing the dialog together. Marker 1 is what allows the load.
    EXPECT_EQ(s.ads->Take(), (std::vector<std::string>{"loadInterstitialAD", "hideBigBanner"}));
    EXPECT_FALSE(s.w.world.quitRequested());
    s.menu->QuitBtnEvent();
    s.menu->Yes();
    EXPECT_TRUE(s.w.world.quitRequested());
}

TEST(MainMenuVN, AcceptingThePrivacyPolicyIsStored) {
    MenuScene s;
    s.Enable();
    s.menu->ShowPrivacyDialog();
    EXPECT_EQ(PrefsManager::GetPrivacyPolicy(), 0) << "showing the dialog accepts nothing";
    s.menu->AcceptPolicy();
    EXPECT_EQ(PrefsManager::GetPrivacyPolicy(), 1);
}

TEST(MainMenuVN, TheStoreButtonsOpenTheirPages) {
    MenuScene s;
    s.Enable();
    s.menu->RateUsButtonEvent();
    // The device keeps the last address it was asked to open, so the test needs no browser.
    EXPECT_EQ(cd::World::Current().Service<cd::Device>().lastOpenedURL(),
              "market://details?id=com.citydrive.game");
    s.menu->MoreGamesEvent();
    EXPECT_EQ(cd::World::Current().Service<cd::Device>().lastOpenedURL(), s.menu->moreGamesPage);
}

TEST(MainMenuVN, TheModeChoicesStoreTheModeAndOpenTheGarage) {
    struct Case {
        const char* op;
        int argument;
        const char* mode;
        int levelSet;  // 9: unchanged
        int vehicle;   // on show in the garage afterwards
    };
    // Vehicle 2 was unlocked last; vehicle 0 is on show when the garage starts.
    for (const Case& c :
         {Case{"FreeMode", 4, "Free", 9, 2}, Case{"ChallangeMode", 0, "challange", 0, 2},
          Case{"ChallangeMode", 2, "challange", 2, 2}, Case{"ModeSelected", 1, "challange", 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.argument);
        MenuScene s;
        // A value that no choice writes, so it shows whether the level set was touched: FreeMode
        // must leave the 9 alone.
        PrefsManager::SetLevelMode(9);
        PrefsManager::SetPlayerState(2, 1);
        s.Enable();
        ASSERT_EQ(s.VehicleShown(), 0);
        // Opens the modes panel first, so that the later check can tell whether the choice closed
        // it.
        s.menu->PlayButtonClick();
        EXPECT_TRUE(s.menu->Modes->activeSelf());
        const std::string op = c.op;
        if (op == "FreeMode") s.menu->FreeMode(c.argument);
        if (op == "ChallangeMode") s.menu->ChallangeMode(c.argument);
        if (op == "ModeSelected") s.menu->ModeSelected(c.argument);
        // Gives the garage time to open and change the vehicle before its objects are read.
        s.w.Seconds(0.5);
        EXPECT_EQ(PrefsManager::GetGameMode(), c.mode);
        EXPECT_EQ(PrefsManager::GetLevelMode(), c.levelSet);
        EXPECT_EQ(s.menu->Modes->activeSelf(), op == "FreeMode") << "the challenge choices close the modes";
        EXPECT_TRUE(s.Shown("/Garage/GarageCanvas"));
        EXPECT_FALSE(s.Shown("/Garage/Menu"));
        EXPECT_EQ(s.VehicleShown(), c.vehicle) << "set 1 keeps the vehicle on show";
        // In these cases isGrage is true exactly where the garage moved on to vehicle 2, and false
        // for ModeSelected.
        EXPECT_EQ(s.garage().isGrage, c.vehicle == 2);
    }
}

TEST(MainMenuVN, WithoutTheGarageAModeChoiceEndsAtTheMissingGarage) {
    MenuScene s({.garage = false});
    s.Enable();
    // The mode is written before the garage is reached, so the exception leaves "Free" stored. The
    // same order holds for the level set below.
    EXPECT_THROW(s.menu->FreeMode(0), cd::MissingReferenceError);
    EXPECT_EQ(PrefsManager::GetGameMode(), "Free");
    EXPECT_THROW(s.menu->ModeSelected(1), cd::MissingReferenceError);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 1) << "the steps before the garage stay done";
}

TEST(MainMenuVN, InterstitialPacingFollowsTheMarker) {
    MenuScene s;
    PrefsManager::SetInterInt(5);
    s.Enable();
    s.ads->Take();
    s.menu->ShowSettingsPanel();
    s.menu->BackfromSettingPannel();
    EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"hideBigBanner"}) << "marker 5: no load";
    EXPECT_FALSE(s.menu->settingPannel->activeSelf());

    s.menu->CloseStore();
    // Closing the store shows the interstitial even with marker 5 and then sets the marker to 1,
    // which allows the delayed load.
    EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"showInterstitialAD"});
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    // The two waits stand on either side of the 2 s delay: nothing at 1.9 s, the load by 2.1 s.
    s.w.Seconds(1.9);
    EXPECT_TRUE(s.ads->Take().empty());
    s.w.Seconds(0.2);
    EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"loadInterstitialAD"}) << "2 s later";

    s.menu->ShowStaticInter();
    // Longer than the 2 s delay after CloseStore, so a load would have been recorded if one were
    // coming.
    s.w.Seconds(3);
    EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"showInterstitialAD"}) << "no load follows";
}

TEST(MainMenuVN, WithoutAnAdFacadeTheMenuSkipsEveryAd) {
    MenuScene s({.ads = false});
    s.Enable();
    s.menu->ShowInter();
    s.menu->BackfromSettingPannel();
    s.menu->No();
    // Waits past the 2 s delay, so the step that would load the next interstitial also runs
    // without a facade.
    s.w.Seconds(3);
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    EXPECT_FALSE(s.menu->settingPannel->activeSelf());
}

TEST(MainMenuVN, TheSettingsSurviveARestart) {
    cd::test::TempFolder folder;
    {
        // The inner scope ends the first world completely, so the second scene can know the
        // settings only from the folder.
        MenuScene s;
        std::shared_ptr<cd::PrefsStore> store = cd::PrefsStore::Open(folder.path);
        // With a store that keeps everything in memory the rest of the test would prove nothing,
        // so it stops here.
        ASSERT_TRUE(store->IsPersistent());
        // Installed before Enable, so the menu reads and writes this store and not the world's
        // own.
        s.w.Install<cd::PrefsStore>(store);
        s.Enable();
        s.menu->ControlClick(1);
        s.menu->QualityClick(1);
        s.menu->volume_value->SetValue(0.4f);
        store->Save();
    }
    MenuScene s;
    std::shared_ptr<cd::PrefsStore> store = cd::PrefsStore::Open(folder.path);
    s.w.Install<cd::PrefsStore>(store);
    s.Enable();
    EXPECT_EQ(s.ControlMark(), "steering");
    EXPECT_EQ(PrefsManager::GetControlls(), 1) << "what the gameplay car controls read";
    EXPECT_EQ(s.QualityMark(), "medium");
    EXPECT_EQ(cd::World::Current().Service<cd::Device>().GetQualityLevel(), 3);
    EXPECT_EQ(s.menu->volume_value->value(), 0.4f);
    EXPECT_EQ(cd::AudioListener::volume, 0.4f);

    s.menu->MuteEvent();
    store->Save();
    // The world's own store goes back in before the local pointer is dropped. The folder is then
    // opened afresh, and the value checked comes from what was saved, not from the object that was
    // in use.
    s.w.Install<cd::PrefsStore>(s.w.prefs);
    store.reset();
    store = cd::PrefsStore::Open(folder.path);
    s.w.Install<cd::PrefsStore>(store);
    EXPECT_EQ(PrefsManager::GetSound(), 0.0f) << "muting is kept too";
}

}  // namespace
}  // namespace frontend_test
