#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {
class Text;
}

// The menu's chooser of how to play: free roam, open-world missions, or a challenge level set
// whose level list it then shows. The choice reaches the gameplay scene only through the settings
// store (game mode, level set; the level button stores the level).
class LevelSelection_VN : public cd::MonoBehaviour {
  public:
    static constexpr const char* kFreeRoamScene = "GamePlay";
    static constexpr const char* kGameplayScene = "GamePlay_VN";
    // Real time between starting the mission scene's load and the interstitial.
    static constexpr int kMissionInterstitialDelayMs = 5000;

    std::vector<cd::Ref<cd::GameObject>> Levels;  // one level list per level set
    static inline cd::Ref<LevelSelection_VN> Instance;
    cd::Ref<cd::GameObject> Modes{"Modes"};
    cd::Ref<cd::GameObject> errorOnMode{"errorOnMode"};
    cd::Ref<cd::GameObject> Desertmode{"Desertmode"};  // set 2; its first child is the lock overlay
    cd::Ref<cd::GameObject> snowmode{"snowmode"};      // set 1; likewise
    cd::Ref<cd::GameObject> loading{"loading"};        // a SceneLoader sits among its children
    cd::Ref<cd::Text> alertobject{"alertobject"};

    void OnEnable() override;

    void FreeMode();
    void LoadGameNow();
    // Loads the mission scene, then shows an interstitial 5 s of real time later.
    void MissionMode();
    void showInterAd();
    void GoToGamePlay();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);
    void UnlockModes();

  private:
    cd::Task<> MissionModeFlow();
    void PlayClick();
    void LoadBehindOverlay(const char* scene);
    // The level list of a set, empty when the designer gave none.
    cd::Ref<cd::GameObject> LevelList(int set) const;
};
