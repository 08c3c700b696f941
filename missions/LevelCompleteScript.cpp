/*
 * Runs the screen shown after a won challenge level. Enabling it raises the unlock value and plays
 * the fanfare; each of its buttons then puts up the loading object and loads a scene. The next
 * level and a replay reload the active scene, with the level number carried in PrefsManager, while
 * the menu is reached as the scene one build index earlier. That makes the order of scenes in the
 * build part of the contract.
 */
#include "missions/LevelCompleteScript.h"

#include <fmt/format.h>

#include "core/PrefsManager.h"
#include "frontend/SoundManagerVN.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace {

int ActiveBuildIndex() {
    return cd::SceneManager::GetActiveScene().buildIndex;
}

// The rule every set shares: finishing the newest unlocked level unlocks the next one.
void Advance(const char* label, int (*get)(), void (*set)(int), bool logAfter) {
    const int level = PrefsManager::GetCurrentLevel();
    cd::Log::Info(fmt::format("{}{} {}", label, level, get()));
    // Winning level 5 with 5 stored stores 6; replaying level 3 afterwards leaves 6 alone. The
    // value rises by one at most per call, even if the current level is further ahead.
    if (level >= get()) set(get() + 1);
    if (logAfter) cd::Log::Info(fmt::format("{}{} {}", label, level, get()));
}

}  // namespace

// Each level set has its own unlock value, and the level mode picks which pair of accessors
// Advance works on. A mode outside 0 to 2 changes nothing.
void LevelCompleteScript::AdvanceUnlock() {
    switch (PrefsManager::GetLevelMode()) {
        case 0:
            Advance("FirstMode", &PrefsManager::GetLevelLocking, &PrefsManager::SetLevelLocking, true);
            break;
        case 1:
            Advance("SnowMode", &PrefsManager::GetSnowLevelLocking, &PrefsManager::SetSnowLevelLocking, true);
            break;
        case 2:
            Advance("ThirdMode", &PrefsManager::GetDesertLevelLocking, &PrefsManager::SetDesertLevelLocking,
                    false);
            break;
        default:
            break;
    }
}

void LevelCompleteScript::PlayClick() {
    if (auto sound = SoundManagerVN::Instance) sound->PlayOneShotSounds(sound->click);
}

void LevelCompleteScript::OnEnable() {
    // The button stays for level 45 and is hidden from 46 on.
    if (PrefsManager::GetCurrentLevel() > kLastLevelWithNext) nextbutton->SetActive(false);
    // The screen's own sound would play over the sound manager's fanfare.
    if (audio) Destroy(*audio);
    allcoin->text = std::to_string(PrefsManager::GetCoinsValue());
    // Enabling the screen again for the same level does no harm once the stored value has moved
    // past that level.
    AdvanceUnlock();
    // Without a sound manager the screen works silently, and the unlock above has already been
    // made.
    if (auto sound = SoundManagerVN::Instance) {
        sound->PlayAudio(sound->LevelComplete);
        sound->OffPlayTimmerSound();
    }
}

// Shared first step of the three buttons. The star object is optional, but LOADING must be
// assigned.
void LevelCompleteScript::LeaveScreen() {
    if (starobj) Destroy(*starobj);
    LOADING->SetActive(true);
}

void LevelCompleteScript::NextButtonEvent() {
    LeaveScreen();
    const int next = PrefsManager::GetCurrentLevel() + 1;
    // Stored before the load is requested, since the same scene is loaded again and the stored
    // number is what tells the levels apart.
    PrefsManager::SetCurrentLevel(next);
    gameObject().SetActive(false);
    // In set 1, winning level 36 makes next 37, so the player goes to the previous build index
    // with the mode selection flag set. Other sets pass 37 like any other level.
    if (PrefsManager::GetLevelMode() == 1 && next == kSnowSetHandOverLevel) {
        PrefsManager::SetComeForModeSelection(1);
        cd::SceneManager::LoadScene(ActiveBuildIndex() - 1);
    } else {
        cd::SceneManager::LoadScene(ActiveBuildIndex());
    }
    PlayClick();
    // The time scale is global and not tied to this screen, so it is put back to normal for the
    // scene that follows.
    cd::Time::SetTimeScale(1.0f);
}

void LevelCompleteScript::ReplayButtonEvent() {
    LeaveScreen();
    PrefsManager::SetCurrentLevel(PrefsManager::GetCurrentLevel());
    gameObject().SetActive(false);
    cd::SceneManager::LoadScene(ActiveBuildIndex());
    PlayClick();
    cd::Time::SetTimeScale(1.0f);
}

void LevelCompleteScript::RedirectHome() {
    cd::Time::SetTimeScale(1.0f);
    LeaveScreen();
    cd::SceneManager::LoadScene(ActiveBuildIndex() - 1);
    PlayClick();
}

CD_REFLECT(LevelCompleteScript) {
    type.Field("allcoin", &LevelCompleteScript::allcoin)
        .Field("freecoin", &LevelCompleteScript::freecoin)
        .Field("rewardtext", &LevelCompleteScript::rewardtext)
        .Field("timetocompleteLevel", &LevelCompleteScript::timetocompleteLevel)
        .Field("LOADING", &LevelCompleteScript::LOADING)
        .Field("nextbutton", &LevelCompleteScript::nextbutton)
        .Field("starobj", &LevelCompleteScript::starobj)
        .Field("audio", &LevelCompleteScript::audio)
        .Op("NextButtonEvent", &LevelCompleteScript::NextButtonEvent)
        .Op("ReplayButtonEvent", &LevelCompleteScript::ReplayButtonEvent)
        .Op("RedirectHome", &LevelCompleteScript::RedirectHome)
        .StaticOp("AdvanceUnlock", &LevelCompleteScript::AdvanceUnlock);
}
