#pragma once

#include <glm/glm.hpp>
#include <optional>

union SDL_Event;

namespace cd {

// What SDL's mouse, touch and focus keys mean for the game's UI, in the desktop player. Positions
// come out in drawable pixels from the top-left (what UIDrawList and EventSystem use), whatever
// the window's point-to-pixel scale. Mouse events SDL makes up from touches are left out: the
// touches themselves come through.
class SdlUiEvents {
  public:
    enum class Phase { Down, Move, Up };
    struct Pointer {
        Phase phase = Phase::Down;
        int pointerId = 0;  // the mouse is -1; fingers count from 0
        glm::vec2 position{0.0f};
    };
    enum class Key { Left, Up, Right, Down, Next, Previous, Submit, Cancel };

    static constexpr int kMousePointer = -1;

    static std::optional<Pointer> PointerOf(const SDL_Event& event, glm::vec2 windowSize,
                                            glm::vec2 drawableSize);
    // Arrow keys, Tab and Shift+Tab, Enter, Escape; the controller's d-pad, A and B.
    static std::optional<Key> KeyOf(const SDL_Event& event);
    // Window points to drawable pixels.
    static glm::vec2 ToDrawable(glm::vec2 point, glm::vec2 windowSize, glm::vec2 drawableSize);
};

}  // namespace cd
