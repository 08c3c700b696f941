#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/backend/sdl/SdlUiEvents.h"

namespace cd {
class World;
}

// Hands the player's pointers and focus keys to the game's UI. A pointer goes to the world's
// EventSystem first (screen pixels from the top-left); one whose press no control took goes on to
// the on-screen touch controls (TouchInput, canvas pixels of the 1920×1080 reference from the
// bottom-left) until it comes up. Arrow keys and the d-pad move the UI focus once a control has
// it; with none, only Tab takes it, unless the scene has no touch driving controls (a menu), where
// an arrow does too. Enter or the pad's A taps the focused control. The keys still reach the
// game's input as well: nothing is taken from driving.
class UiInputRouter {
  public:
    explicit UiInputRouter(cd::World& world) : world_(world) {}

    void Pointer(const cd::SdlUiEvents::Pointer& pointer, glm::vec2 screenSize);
    // Whether the UI did something with the key.
    bool Key(cd::SdlUiEvents::Key key);
    // A pointer that is down everywhere goes up (focus lost).
    void ReleaseAll(glm::vec2 screenSize);

    static glm::vec2 ToCanvas(glm::vec2 screen, glm::vec2 screenSize);

  private:
    cd::World& world_;
    struct Down {
        int id = 0;
        bool touchControls = false;  // the touch controls got it
        glm::vec2 last{0.0f};
    };
    std::vector<Down> down_;
};
