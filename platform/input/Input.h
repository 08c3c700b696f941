#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace cd {

// The game's view of the player's input, by action name (see InputActions), as the engine's
// static Input reads: GetAxis("steer"), GetButtonDown("enterExit"). It reads the current world's
// InputSystem; with no world running everything reads 0. An unknown action reads 0 and is named
// in the log once.
class Input {
  public:
    static float GetAxis(std::string_view action);
    static float GetAxisRaw(std::string_view action);
    static bool GetButton(std::string_view action);
    static bool GetButtonDown(std::string_view action);
    static bool GetButtonUp(std::string_view action);
    // Pixels from the bottom left of the window.
    static glm::vec2 mousePosition();
};

}  // namespace cd
