#include "platform/render/Renderer.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(Renderer) {
    type.Field("boundsCenter", &Renderer::boundsCenter)
        .Field("boundsSize", &Renderer::boundsSize)
        .Op("isVisible", &Renderer::isVisible);
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    // The local box in world space: its axes carry the object's rotation and scale.
    const glm::mat4& world = transform().localToWorldMatrix();
    const glm::vec3 center = glm::vec3(world * glm::vec4(boundsCenter, 1.0f));
    const glm::vec3 half = boundsSize * 0.5f;
    const glm::vec3 halfX = glm::vec3(world[0]) * half.x;
    const glm::vec3 halfY = glm::vec3(world[1]) * half.y;
    const glm::vec3 halfZ = glm::vec3(world[2]) * half.z;
    for (const Camera* camera : Camera::enabledCameras())
        if (camera->SeesBox(center, halfX, halfY, halfZ)) return true;
    return false;
}

}  // namespace cd
