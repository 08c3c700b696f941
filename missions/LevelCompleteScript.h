#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {
class AudioSource;
class Text;
}  // namespace cd

// The level-complete screen of challenge levels: raises the set's unlock value when the level just
// won was the newest one, and moves on to the next level, a replay or the menu.
class LevelCompleteScript : public cd::MonoBehaviour {
  public:
    // Levels above this have no next level to go on to.
    static constexpr int kLastLevelWithNext = 45;
    // Set 1 hands over to the menu's mode chooser once this level is reached.
    static constexpr int kSnowSetHandOverLevel = 37;

    cd::Ref<cd::Text> allcoin{"allcoin"};
    cd::Ref<cd::Text> freecoin{"freecoin"};
    cd::Ref<cd::Text> rewardtext{"rewardtext"};
    cd::Ref<cd::Text> timetocompleteLevel{"timetocompleteLevel"};
    cd::Ref<cd::GameObject> LOADING{"LOADING"};
    cd::Ref<cd::GameObject> nextbutton{"nextbutton"};
    cd::Ref<cd::GameObject> starobj{"starobj"};
    cd::Ref<cd::AudioSource> audio{"audio"};

    void OnEnable() override;

    void NextButtonEvent();
    void ReplayButtonEvent();
    void RedirectHome();

    // Raises the unlock value of the level set on show when the current level is its newest.
    static void AdvanceUnlock();

  private:
    void PlayClick();
    void LeaveScreen();
};
