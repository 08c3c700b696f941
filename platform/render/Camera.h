#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

// A perspective camera looking along its object's forward (+Z) axis. Headless it draws nothing,
// but it still decides what is in view, so visibility works without a GPU.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float aspect = 16.0f / 9.0f;  // width over height

    // Whether a box, given by its centre and three half-edge vectors in world space, is at least
    // partly inside the view. Boxes near a corner of the view may count as inside.
    bool SeesBox(const glm::vec3& center, const glm::vec3& halfX, const glm::vec3& halfY, const glm::vec3& halfZ) const;

    // The cameras that are enabled on active objects, in the order they came on.
    static std::vector<Ref<Camera>> allCameras();
    static const std::vector<Camera*>& enabledCameras();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cd
