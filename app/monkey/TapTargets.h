#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace cd {
class GameObject;
class World;
}  // namespace cd

// The buttons a player could tap now: on an active, enabled canvas laid out on the screen,
// interactable (their own flag and every canvas group above them), not faded out, and topmost at
// their centre, so that a tap there reaches them rather than something drawn over them.
class TapTargets {
  public:
    struct Target {
        cd::GameObject* object = nullptr;
        glm::vec2 point{0.0f};  // screen pixels from the top-left
    };

    // The reference screen the monkey's taps are made on.
    static constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

    // Refills `out` (its storage kept).
    static void Find(cd::World& world, std::vector<Target>& out);
    // A finger down and up at the target's point, through the world's event system.
    static void Tap(cd::World& world, const Target& target);
};
