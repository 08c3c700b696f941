#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/render/ShadowQuality.h"

namespace cd {

// The sun's shadow map for this frame: where it looks from, its size, and which of the frame's
// shadow casters go into it.
struct ShadowPass {
    ShadowQuality quality = ShadowQuality::None;
    glm::mat4 lightViewProjection{1.0f};
    int mapSize = 0;
    float strength = 0.0f;  // how dark shadowed surfaces get, 0..1
    uint32_t casterCount = 0;
};

}  // namespace cd
