#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cd {

// The game's shared random source (xoshiro128**), in the engine's static style.
//
// Seeded from the device at first use; InitState makes every later draw reproducible. One
// generator for the whole main thread, like the rest of the runtime: not for use from other
// threads.
class Random {
  public:
    Random() = delete;

    static void InitState(uint32_t seed);

    // [minInclusive, maxExclusive); min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Between min and max with both ends included, in either order.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float Value();

    // Uniform in the ball / disc of radius 1, edge included.
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    // Uniform on the sphere of radius 1.
    static glm::vec3 OnUnitSphere();
    // Uniformly distributed unit rotation.
    static glm::quat RotationUniform();
};

}  // namespace cd
