/*
 * Turns the player's choice of mode into stored settings and then either loads a gameplay scene or
 * opens a level list. Free roam and missions store the game mode and load behind the overlay at
 * once, the mission path also requesting and later showing an interstitial. A challenge choice
 * stores the game mode and level set and shows that set's list without loading anything. Settings
 * are written before a load begins, because the next scene learns the choice from them.
 */
#include "missions/LevelSelection_VN.h"

#include "core/PrefsManager.h"
#include "frontend/SoundManagerVN.h"
#include "platform/kits/hud/SceneLoader.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "services/VN_AdsCall.h"

using Vantor_Mediation::VN_AdsCall;

namespace {

// The boot scene's interstitial request is still out while the marker holds 5.
constexpr int kBootRequestOutstanding = 5;
// Bounds the sets ChallangeMode accepts to 0, 1 and 2.
constexpr int kLevelSetCount = 3;

void HideLockOverlay(const cd::Ref<cd::GameObject>& setButton) {
    const cd::Transform& transform = setButton->transform();
    if (transform.childCount() == 0)
        throw cd::MissingReferenceError("GameObject", "lock overlay of " + setButton->name(), false);
    transform.GetChild(0).gameObject().SetActive(false);
}

}  // namespace

// An index outside Levels gives an empty reference instead of reading past the list, so callers
// can test the result.
cd::Ref<cd::GameObject> LevelSelection_VN::LevelList(int set) const {
    if (set < 0 || set >= static_cast<int>(Levels.size())) return cd::Ref<cd::GameObject>("Levels");
    // This is a copy, so naming its field for errors leaves the entry in Levels unchanged.
    cd::Ref<cd::GameObject> list = Levels[static_cast<size_t>(set)];
    list.SetField("Levels");
    return list;
}

void LevelSelection_VN::PlayClick() {
    // The click is only a sound: a menu opened without the boot scene's sound manager works silently.
    if (auto sound = SoundManagerVN::Instance) sound->PlayOneShotSounds(sound->click);
}

// Every opening starts at the mode chooser. The first level list must exist, since it is used here
// without a test.
void LevelSelection_VN::OnEnable() {
    Modes->SetActive(true);
    LevelList(0)->SetActive(false);
}

void LevelSelection_VN::FreeMode() {
    PlayClick();
    LoadGameNow();
}

void LevelSelection_VN::LoadBehindOverlay(const char* scene) {
    // The overlay is switched on before its loader is looked up and started.
    loading->SetActive(true);
    cd::Ref<cd::SceneLoader> loader = loading->GetComponentInChildren<cd::SceneLoader>(true);
    loader.SetField("loading's SceneLoader");
    loader->LoadLevel(scene);
}

void LevelSelection_VN::LoadGameNow() {
    Modes->SetActive(false);
    PrefsManager::SetGameMode("free");
    LoadBehindOverlay(kFreeRoamScene);
}

void LevelSelection_VN::MissionMode() {
    MissionModeFlow();
}

// The click, the scene load and the ad request come before the wait; only showing the ad comes
// after it.
cd::Task<> LevelSelection_VN::MissionModeFlow() {
    PlayClick();
    GoToGamePlay();
    // A second request is skipped while the one from the boot scene is still pending.
    if (PrefsManager::GetInterInt() != kBootRequestOutstanding) {
        if (auto ads = cd::World::Current().FindObjectOfType<VN_AdsCall>()) ads->loadInterstitialAD();
    }
    co_await cd::Delay(kMissionInterstitialDelayMs);
    showInterAd();
}

void LevelSelection_VN::showInterAd() {
    if (auto ads = cd::World::Current().FindObjectOfType<VN_AdsCall>()) {
        ads->showInterstitialAD();
        // The marker moves to 1 only when an ads object was found to show the interstitial;
        // otherwise it keeps its value.
        PrefsManager::SetInterInt(1);
    }
}

void LevelSelection_VN::GoToGamePlay() {
    Modes->SetActive(false);
    PrefsManager::SetGameMode("missionmode");
    LoadBehindOverlay(kGameplayScene);
}

void LevelSelection_VN::ChallangeMode(int modselect) {
    PlayClick();
    // An unknown set still clicks but changes neither the settings nor the lists.
    if (modselect >= 0 && modselect < kLevelSetCount) ModeSelected(modselect);
}

void LevelSelection_VN::ModeSelected(int modselect) {
    PlayClick();
    Modes->SetActive(false);
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(modselect);
    // Hiding comes before showing, so the chosen list ends up active even if it is one of these
    // two. A set without a list is passed over.
    for (int set : {0, 1})
        if (auto list = LevelList(set)) list->SetActive(false);
    if (auto list = LevelList(PrefsManager::GetLevelMode())) list->SetActive(true);
}

// Both locks depend on progress in set 0: at 11 the desert overlay goes, and at 21 the snow
// overlay goes too. Nothing here puts an overlay back.
void LevelSelection_VN::UnlockModes() {
    const int unlocked = PrefsManager::GetLevelLocking();
    if (unlocked > 10) HideLockOverlay(Desertmode);
    if (unlocked > 20) HideLockOverlay(snowmode);
}

CD_REFLECT(LevelSelection_VN) {
    type.Field("Levels", &LevelSelection_VN::Levels)
        .Field("Modes", &LevelSelection_VN::Modes)
        .Field("errorOnMode", &LevelSelection_VN::errorOnMode)
        .Field("Desertmode", &LevelSelection_VN::Desertmode)
        .Field("snowmode", &LevelSelection_VN::snowmode)
        .Field("loading", &LevelSelection_VN::loading)
        .Field("alertobject", &LevelSelection_VN::alertobject)
        .StaticField("Instance", &LevelSelection_VN::Instance)
        .Op("FreeMode", &LevelSelection_VN::FreeMode)
        .Op("LoadGameNow", &LevelSelection_VN::LoadGameNow)
        .Op("MissionMode", &LevelSelection_VN::MissionMode)
        .Op("showInterAd", &LevelSelection_VN::showInterAd)
        .Op("GoToGamePlay", &LevelSelection_VN::GoToGamePlay)
        .Op("ChallangeMode", &LevelSelection_VN::ChallangeMode)
        .Op("ModeSelected", &LevelSelection_VN::ModeSelected)
        .Op("UnlockModes", &LevelSelection_VN::UnlockModes);
}
