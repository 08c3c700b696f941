/*
 * Checks the level buttons, the level chooser and the level-complete screen against the progress
 * stored through PrefsManager. The helpers build objects inactive inside a TestWorld, fill in the
 * component fields and activate the object last, so the component starts with everything wired. A
 * test then calls what a button would call, runs frames, and reads back stored values, active
 * flags, scene names and recorded ad calls. PrefsManager links the steps, so a value has to be
 * stored before the component that reads it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "frontend/AdsCallRecorder.h"
#include "missions/LevelCompleteScript.h"
#include "missions/LevelLockingCheck.h"
#include "missions/LevelSelection_VN.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/hud/SceneLoader.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace missions_test {
namespace {

cd::GameObject& Child(cd::GameObject& parent, const std::string& name) {
    auto& child = cd::GameObject::Create(name);
    child.transform().SetParent(&parent.transform());
    return child;
}

// Reads the object's own flag, not whether its parents are active too.
bool Shown(const cd::GameObject& object) {
    return object.activeSelf();
}

// A level button as the lists have it: completed mark, play-next mark, lock overlay.
struct LevelButton {
    // Neither pointer owns anything; both are valid only while the test's world keeps the object.
    cd::GameObject* object;
    cd::Button* button;

    // The object stays inactive until the ID, the designer's value and the three children exist,
    // so whatever LevelLockingCheck does on activation finds them.
    static LevelButton Make(int id, int designerValue = 0) {
        auto& object = cd::GameObject::Create("Level" + std::to_string(id));
        object.SetActive(false);
        // The order of these names fixes the child indices that Mark reads: 0 for Done, 1 for
        // Next, 2 for Lock. Only Lock starts active, so a check that did nothing could not produce
        // a "done" or "next".
        for (const char* name : {"Done", "Next", "Lock"})
            Child(object, name).SetActive(name == std::string("Lock"));
        auto& button = object.AddComponent<cd::Button>();
        // Starts false so that a later true can only have been set by the check.
        button.interactable = false;
        auto& check = object.AddComponent<LevelLockingCheck>();
        check.ID = id;
        check.LockingValue = designerValue;
        object.SetActive(true);
        return {&object, &button};
    }
    // "done", "next", "locked" or "disabled" (the button's component switched off).
    std::string Mark() const {
        // The most restrictive answer is tested first: a disabled button reads "disabled" whatever
        // its overlay shows, and a visible lock wins over a next or done mark left on beneath it.
        const cd::Transform& t = object->transform();
        if (!button->enabled()) return "disabled";
        if (Shown(t.GetChild(2).gameObject())) return "locked";
        if (Shown(t.GetChild(1).gameObject())) return "next";
        if (Shown(t.GetChild(0).gameObject())) return "done";
        return "blank";
    }
};

// Buttons below the unlock value are done, the one equal to it is next, and those above it are
// disabled. With 3 stored, buttons 1 and 2 are done, 3 is next, 4 and 5 are disabled.
TEST(LevelLockingCheck, TheMarksFollowTheStoredUnlockValueOfTheSetOnShow) {
    struct Case {
        int set;
        int stored;                      // unlock value of that set's key
        int designer;                    // LockingValue as the designer set it
        std::vector<std::string> marks;  // buttons 1..5
    };
    // The designer's 9 in the second row and the stored 40 in the last are decoys: using either
    // would mark all five buttons done.
    const std::vector<Case> cases = {
        {0, 3, 0, {"done", "done", "next", "disabled", "disabled"}},
        {0, 1, 9, {"next", "disabled", "disabled", "disabled", "disabled"}},
        {1, 5, 0, {"done", "done", "done", "done", "next"}},
        // The desert set has no key: the designer's value rules.
        {2, 40, 2, {"done", "next", "disabled", "disabled", "disabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " stored " << c.stored);
        cd::test::TestWorld w;
        PrefsManager::SetLevelMode(c.set);
        // Only the key of the set on show is written, and for set 2 the write must have no effect
        // on the marks.
        if (c.set == 0) PrefsManager::SetLevelLocking(c.stored);
        if (c.set == 1) PrefsManager::SetSnowLevelLocking(c.stored);
        if (c.set == 2) PrefsManager::SetDesertLevelLocking(c.stored);
        std::vector<LevelButton> buttons;
        for (int id = 1; id <= 5; ++id) buttons.push_back(LevelButton::Make(id, c.designer));
        w.Frames(1);
        std::vector<std::string> marks;
        for (const auto& b : buttons) marks.push_back(b.Mark());
        EXPECT_EQ(marks, c.marks);
        // Covers the done buttons as well as the next one: a finished level can still be pressed.
        for (const auto& b : buttons)
            if (b.button->enabled()) {
                EXPECT_TRUE(b.button->interactable);
            }
        // For sets 0 and 1 the stored value replaces the designer's LockingValue; for set 2 the
        // field keeps what Make gave it.
        const int kept = buttons[0].object->GetComponent<LevelLockingCheck>()->LockingValue;
        EXPECT_EQ(kept, c.set == 2 ? c.designer : c.stored) << "the value read is kept on the button";
    }
}

// The chooser with its panel, three level lists, the two locked set buttons and the loader.
struct Chooser {
    // Exists before the constructor body runs, so the objects created there land in this world.
    // The raw pointers below do not own them and dangle once a scene load destroys them.
    cd::test::TestWorld w;
    cd::GameObject* root = nullptr;
    LevelSelection_VN* chooser = nullptr;
    cd::SceneLoader* loader = nullptr;
    frontend_test::AdsCallRecorder* ads = nullptr;
    std::vector<cd::GameObject*> lists;

    // Without ads no recorder is created and the ads pointer stays null, so a test that passes
    // false must not use it.
    explicit Chooser(bool withAds = true) {
        cd::SceneManager::SetBuildList({"MenuScene_VN", "GamePlay_VN", "GamePlay"});
        if (withAds) ads = &cd::GameObject::Create("Ads").AddComponent<frontend_test::AdsCallRecorder>();
        root = &cd::GameObject::Create("LevelSelection");
        root->SetActive(false);
        chooser = &root->AddComponent<LevelSelection_VN>();
        chooser->Modes = Child(*root, "Modes");
        // The position in Levels is the set number that ChallangeMode takes, and ListsShown
        // reports in the same order.
        for (int set = 0; set < 3; ++set) {
            lists.push_back(&Child(*root, "Levels" + std::to_string(set)));
            chooser->Levels.push_back(*lists.back());
        }
        // Loops over the addresses of the two fields, so that the assignment at the end writes
        // into the chooser itself. The lock is each button's only child, which lets the unlock
        // test find it as child 0.
        for (auto* field : {&chooser->Desertmode, &chooser->snowmode}) {
            auto& button = Child(*root, field == &chooser->Desertmode ? "Desert" : "Snow");
            Child(button, "Lock");
            *field = button;
        }
        // The loading panel starts hidden, so finding it active later means that a choice opened
        // it.
        auto& loading = Child(*root, "Loading");
        loading.SetActive(false);
        loader = &Child(loading, "Loader").AddComponent<cd::SceneLoader>();
        chooser->loading = loading;
        // Activated only now, because the chooser's OnEnable works on the fields filled in above.
        root->SetActive(true);
        w.Frames(1);
    }
    std::vector<bool> ListsShown() const {
        std::vector<bool> shown;
        for (auto* list : lists) shown.push_back(list->activeSelf());
        return shown;
    }
};

// Only list 0 is switched off on enable. Lists 1 and 2 are still active because they were created
// that way, so every later test starts from false, true, true.
TEST(LevelSelection_VN, OnEnableShowsTheModesAndHidesTheFirstList) {
    Chooser c;
    EXPECT_TRUE(c.chooser->Modes->activeSelf());
    EXPECT_EQ(c.ListsShown(), (std::vector<bool>{false, true, true}));
}

TEST(LevelSelection_VN, EachModeStoresItsChoiceAndLoadsItsScene) {
    struct Case {
        const char* op;
        // For ChallangeMode the values -1 and 3 lie just outside the three sets and must change
        // nothing; for the other two operations -1 is only a filler.
        int argument;
        // Case matters here: FreeMode stores "free", while "Free" is what is read when a refused
        // argument has left the mode alone.
        const char* mode;   // stored game mode
        int levelSet;       // stored level set (7: unchanged)
        const char* scene;  // the loader's scene; "" when nothing loads
        // Starts from false, true, true. Argument 0 shows list 0 and hides list 1; argument 1 does
        // the reverse, which looks like the starting state, so there the stored mode and set are
        // what prove the call worked.
        std::vector<bool> lists;
    };
    const std::vector<Case> cases = {
        {"FreeMode", -1, "free", 7, "GamePlay", {false, true, true}},
        {"GoToGamePlay", -1, "missionmode", 7, "GamePlay_VN", {false, true, true}},
        {"ChallangeMode", 0, "challange", 0, "", {true, false, true}},
        {"ChallangeMode", 1, "challange", 1, "", {false, true, true}},
        // Set 2's list is never hidden by the chooser; the designer keeps the others apart.
        {"ChallangeMode", 2, "challange", 2, "", {false, false, true}},
        {"ChallangeMode", 3, "Free", 7, "", {false, true, true}},
        {"ChallangeMode", -1, "Free", 7, "", {false, true, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.op << " " << k.argument);
        Chooser c;
        // Stored after the chooser is built, and no set has this number, so reading 7 back means
        // the operation did not write a set.
        PrefsManager::SetLevelMode(7);
        const std::string op = k.op;
        if (op == "FreeMode") c.chooser->FreeMode();
        if (op == "GoToGamePlay") c.chooser->GoToGamePlay();
        if (op == "ChallangeMode") c.chooser->ChallangeMode(k.argument);
        EXPECT_EQ(PrefsManager::GetGameMode(), k.mode);
        EXPECT_EQ(PrefsManager::GetLevelMode(), k.levelSet);
        EXPECT_EQ(c.loader->sceneName(), k.scene);
        // The panel must be open exactly in the rows that name a scene.
        EXPECT_EQ(c.chooser->loading->activeSelf(), std::string(k.scene) != "");
        EXPECT_EQ(c.chooser->Modes->activeSelf(), std::string(k.mode) == "Free")
            << "any choice hides the modes";
        EXPECT_EQ(c.ListsShown(), k.lists);
    }
}

TEST(LevelSelection_VN, MissionModeShowsAnInterstitialFiveRealSecondsLater) {
    struct Case {
        // With marker 1 MissionMode requests an interstitial at once; with 5 it skips the request.
        // The delayed show happens either way and leaves the marker at 1.
        int marker;
        bool loads;
    };
    for (const Case& k : {Case{1, true}, Case{5, false}}) {
        SCOPED_TRACE(k.marker);
        Chooser c;
        PrefsManager::SetInterInt(k.marker);
        cd::Time::SetTimeScale(0.0f);  // real time runs on while play is paused
        c.chooser->MissionMode();
        EXPECT_EQ(PrefsManager::GetGameMode(), "missionmode");
        EXPECT_EQ(c.loader->sceneName(), "GamePlay_VN");
        // Take also empties the recorder, so each later check sees only the calls made since the
        // previous one.
        EXPECT_EQ(c.ads->Take(),
                  k.loads ? std::vector<std::string>{"loadInterstitialAD"} : std::vector<std::string>{});
        // The two waits bracket the delay: nothing at 4.9 seconds, the show by 5.1.
        c.w.Seconds(4.9);
        EXPECT_TRUE(c.ads->Take().empty());
        c.w.Seconds(0.2);
        EXPECT_EQ(c.ads->Take(), std::vector<std::string>{"showInterstitialAD"});
        EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    }
}

// The delayed show must not depend on the chooser, which is destroyed with the menu about halfway
// through the wait.
TEST(LevelSelection_VN, TheMissionInterstitialStillShowsOnceTheGameplaySceneHasReplacedTheMenu) {
    Chooser c;
    cd::SceneManager::RegisterBuilder("GamePlay_VN", [] { cd::GameObject::Create("GameplayRoot"); });
    cd::Object::DontDestroyOnLoad(c.ads->gameObject());  // the ad objects outlive the menu
    // A Ref turns false when its object is destroyed. After the scene change c.chooser itself must
    // not be dereferenced.
    cd::Ref<LevelSelection_VN> chooser(*c.chooser);
    c.chooser->MissionMode();
    c.w.Seconds(2);
    EXPECT_EQ(cd::SceneManager::GetActiveScene().name, "GamePlay_VN");
    EXPECT_FALSE(chooser) << "the menu is gone";
    // Discards any load request made by MissionMode, so the last check compares the show call
    // alone.
    c.ads->Take();
    // Two seconds and 3.2 more make 5.2, just past the five-second delay.
    c.w.Seconds(3.2);
    EXPECT_EQ(c.ads->Take(), std::vector<std::string>{"showInterstitialAD"});
}

TEST(LevelSelection_VN, MissionModeWithoutAdsStillLoadsTheScene) {
    Chooser c(false);
    // A show would have set the marker to 1, so 5 surviving beyond the delay proves that none took
    // place.
    PrefsManager::SetInterInt(5);
    c.chooser->MissionMode();
    c.w.Seconds(5.5);
    EXPECT_EQ(c.loader->sceneName(), "GamePlay_VN");
    EXPECT_EQ(PrefsManager::GetInterInt(), 5) << "no interstitial was shown";
}

// Both limits are exclusive: 10 keeps the desert set locked and 11 opens it, 20 keeps the snow set
// locked and 21 opens it. The count comes from the first set's unlock value.
TEST(LevelSelection_VN, UnlockModesOpensTheDesertSetAfterTenAndTheSnowSetAfterTwenty) {
    struct Case {
        int unlocked;
        bool desertLocked, snowLocked;
    };
    for (const Case& k :
         {Case{10, true, true}, Case{11, false, true}, Case{20, false, true}, Case{21, false, false}}) {
        SCOPED_TRACE(k.unlocked);
        Chooser c;
        // Stored after OnEnable has run, so the explicit UnlockModes call is what picks it up.
        PrefsManager::SetLevelLocking(k.unlocked);
        c.chooser->UnlockModes();
        EXPECT_EQ(c.chooser->Desertmode->transform().GetChild(0).gameObject().activeSelf(), k.desertLocked);
        EXPECT_EQ(c.chooser->snowmode->transform().GetChild(0).gameObject().activeSelf(), k.snowLocked);
    }
}

// The level-complete screen in a gameplay scene that sits after the menu in the build list.
struct CompleteScreen {
    cd::test::TestWorld w;
    LevelCompleteScript* screen = nullptr;
    cd::GameObject* object = nullptr;

    // Stops short of creating the screen, so that a test can still store unlock values and coins
    // before Show activates it.
    CompleteScreen(int set, int level) {
        cd::SceneManager::SetBuildList({"Boot", "MenuScene_VN", "GamePlay_VN"});
        cd::SceneManager::RegisterBuilder("MenuScene_VN", [] { cd::GameObject::Create("MenuRoot"); });
        cd::SceneManager::RegisterBuilder("GamePlay_VN", [] { cd::GameObject::Create("GameplayRoot"); });
        cd::SceneManager::LoadScene("GamePlay_VN");
        // The requested scene becomes active during a frame; without this one the screen would be
        // created in the scene about to be replaced.
        w.Frames(1);
        PrefsManager::SetLevelMode(set);
        PrefsManager::SetCurrentLevel(level);
    }
    void Show() {
        object = &cd::GameObject::Create("LevelComplete");
        object->SetActive(false);
        screen = &object->AddComponent<LevelCompleteScript>();
        screen->allcoin = Child(*object, "Coins").AddComponent<cd::Text>();
        screen->nextbutton = Child(*object, "Next");
        screen->starobj = Child(*object, "Stars");
        // A root object rather than a child of the screen, so closing the screen does not hide the
        // loading panel with it.
        auto& loading = cd::GameObject::Create("Loading");
        loading.SetActive(false);
        screen->LOADING = loading;
        screen->audio = object->AddComponent<cd::AudioSource>();
        object->SetActive(true);
    }
    std::string ActiveScene() const { return cd::SceneManager::GetActiveScene().name; }
};

// A level at or above the stored value raises it by exactly one, so level 5 with 3 stored gives 4,
// not 6. Replaying an older level leaves it alone. The next button goes away at level 46, in the
// sets tried here, whatever the stored value is.
TEST(LevelCompleteScript, CompletingTheNewestLevelUnlocksTheNextOnce) {
    struct Case {
        int set;
        int level;
        int stored;
        int after;
        bool next;  // the next button stays
    };
    const std::vector<Case> cases = {
        {0, 3, 3, 4, true},
        {0, 2, 4, 4, true},
        {0, 5, 3, 4, true},  // a level past the value raises
                             // it by one
        {1, 36, 36, 37, true},
        {1, 10, 20, 20, true},
        {2, 7, 7, 8, true},
        {2, 6, 7, 7, true},
        {0, 45, 45, 46, true},
        {0, 46, 46, 47, false},
        {2, 46, 30, 31, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "set " << k.set << " level " << k.level << " stored " << k.stored);
        CompleteScreen s(k.set, k.level);
        // The other two sets are held at 1, so a write to the wrong key shows up in the loop over
        // all three.
        PrefsManager::SetLevelLocking(k.set == 0 ? k.stored : 1);
        PrefsManager::SetSnowLevelLocking(k.set == 1 ? k.stored : 1);
        PrefsManager::SetDesertLevelLocking(k.set == 2 ? k.stored : 1);
        PrefsManager::SetCoinsValue(1234);
        s.Show();
        const int keys[] = {PrefsManager::GetLevelLocking(), PrefsManager::GetSnowLevelLocking(),
                            PrefsManager::GetDesertLevelLocking()};
        for (int set = 0; set < 3; ++set) EXPECT_EQ(keys[set], set == k.set ? k.after : 1) << "set " << set;
        EXPECT_EQ(s.screen->nextbutton->activeSelf(), k.next);
        EXPECT_EQ(s.screen->allcoin->text, "1234");
        // The sound's removal is checked after a frame, once the destruction has been carried out.
        s.w.Frames(1);
        EXPECT_FALSE(s.screen->audio) << "the screen's own sound is removed";
    }
}

// The number after the space is the unlock value. The first set logs it before and after the
// raise, 3 and then 4; the desert set logs only the value before.
TEST(LevelCompleteScript, TheUnlockLogLinesNameTheSet) {
    CompleteScreen first(0, 3);
    PrefsManager::SetLevelLocking(3);
    first.Show();
    EXPECT_TRUE(first.w.log->Contains("FirstMode3 3"));
    EXPECT_TRUE(first.w.log->Contains("FirstMode3 4"));

    CompleteScreen desert(2, 4);
    PrefsManager::SetDesertLevelLocking(4);
    desert.Show();
    EXPECT_TRUE(desert.w.log->Contains("ThirdMode4 4"));
    EXPECT_FALSE(desert.w.log->Contains("ThirdMode4 5")) << "the desert set writes one line only";
}

// Next stores the level plus one. Only finishing level 36 of set 1 leads back to the menu with
// mode selection requested; level 35 of that set, or level 36 of the others, goes on in gameplay.
TEST(LevelCompleteScript, TheButtonsStoreTheLevelAndLoadTheirScene) {
    struct Case {
        const char* button;
        int set;
        int level;
        int storedLevel;
        const char* scene;
        int modeSelection;  // what the menu is asked to open
    };
    const std::vector<Case> cases = {
        {"next", 1, 36, 37, "MenuScene_VN", 1},  {"next", 0, 36, 37, "GamePlay_VN", 0},
        {"next", 1, 35, 36, "GamePlay_VN", 0},   {"next", 2, 36, 37, "GamePlay_VN", 0},
        {"replay", 1, 36, 36, "GamePlay_VN", 0}, {"home", 0, 12, 12, "MenuScene_VN", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.button << " set " << k.set << " level " << k.level);
        CompleteScreen s(k.set, k.level);
        s.Show();
        // Taken while the stars still exist, because the Ref has to outlive them to report their
        // destruction.
        cd::Ref<cd::GameObject> stars = *s.screen->starobj;
        // Starts paused, so the later check for 1 proves that the button itself restored the time
        // scale.
        cd::Time::SetTimeScale(0.0f);
        const std::string button = k.button;
        if (button == "next") s.screen->NextButtonEvent();
        if (button == "replay") s.screen->ReplayButtonEvent();
        if (button == "home") s.screen->RedirectHome();
        EXPECT_EQ(PrefsManager::GetCurrentLevel(), k.storedLevel);
        EXPECT_EQ(PrefsManager::GetComeForModeSelection(), k.modeSelection);
        EXPECT_EQ(cd::Time::timeScale(), 1.0f);
        // Read before the next frame, in which the scene load replaces the screen and leaves these
        // pointers dangling.
        EXPECT_TRUE(s.screen->LOADING->activeSelf());
        EXPECT_EQ(s.object->activeSelf(), button == "home") << "next and replay close the screen";
        s.w.Frames(1);
        EXPECT_FALSE(stars);
        EXPECT_EQ(s.ActiveScene(), k.scene);
    }
}

}  // namespace
}  // namespace missions_test
