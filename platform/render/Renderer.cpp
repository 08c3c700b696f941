/*
 * Answers whether a renderer can be seen, using a box instead of its real shape. GetLocalBounds
 * supplies the box in the object's axes, worldBox carries it into the world, and isVisible offers
 * it to the enabled cameras until one would draw it.
 */
#include "platform/render/Renderer.h"

#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(Renderer) {
    type.Field("boundsCenter", &Renderer::boundsCenter)
        .Field("boundsSize", &Renderer::boundsSize)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Op("isVisible", &Renderer::isVisible);
}

void Renderer::GetLocalBounds(glm::vec3& center, glm::vec3& size) const {
    center = boundsCenter;
    size = boundsSize;
}

Renderer::WorldBox Renderer::worldBox() const {
    glm::vec3 localCenter, size;
    GetLocalBounds(localCenter, size);
    // The local box in world space: its axes carry the object's rotation and scale.
    const glm::mat4& world = transform().localToWorldMatrix();
    // The matrix columns are the object's scaled axes. With a scale of 2 and a size of 3 along X,
    // halfX is 2 × 1.5 = 3 long.
    const glm::vec3 half = size * 0.5f;
    return {glm::vec3(world * glm::vec4(localCenter, 1.0f)), glm::vec3(world[0]) * half.x,
            glm::vec3(world[1]) * half.y, glm::vec3(world[2]) * half.z};
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const WorldBox box = worldBox();
    const int layer = gameObject().layer();
    for (const Camera* camera : Camera::enabledCameras())
        if (camera->Draws(layer, box.center, box.halfX, box.halfY, box.halfZ)) return true;
    // Also the answer when no camera is enabled.
    return false;
}

}  // namespace cd
