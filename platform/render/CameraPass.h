#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/runtime/CameraClearFlags.h"
#include "platform/runtime/Color.h"

namespace cd {

class Camera;

// What one camera draws: its matrices, its part of the screen, what it clears, its fog, and the
// ranges of the frame's lists that belong to it.
struct CameraPass {
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::ivec4 viewport{0};  // x, y, width, height in pixels, from the bottom left
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background = Color::black();
    float farPlane = 1000.0f;  // after the quality level's draw distance
    bool fog = false;
    float fogStart = 0.0f;  // metres
    float fogEnd = 0.0f;
    bool shadowed = false;  // whether the sun's shadow map covers this pass

    Range opaque, transparent, lines, particles, blobs;
};

}  // namespace cd
