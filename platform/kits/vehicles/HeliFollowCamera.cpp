/*
 * Keeps a camera rig behind and above a helicopter while turning only with its heading, so pitch
 * and roll don't swing the view. LateUpdate eases toward WantedPosition, and SnapToTarget jumps
 * there. Both finish with Aim, which has to come after the move because the look direction depends
 * on where the rig stands.
 */
#include "platform/kits/vehicles/HeliFollowCamera.h"

#include <algorithm>

#include "platform/runtime/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(HeliFollowCamera) {
    type.Field("target", &HeliFollowCamera::target)
        .Field("targetCamera", &HeliFollowCamera::targetCamera)
        .Field("distance", &HeliFollowCamera::distance)
        .Field("height", &HeliFollowCamera::height)
        .Field("lookAtHeight", &HeliFollowCamera::lookAtHeight)
        .Field("smoothing", &HeliFollowCamera::smoothing)
        .Field("fieldOfView", &HeliFollowCamera::fieldOfView)
        .Op("SnapToTarget", &HeliFollowCamera::SnapToTarget);
}

glm::vec3 HeliFollowCamera::WantedPosition(const Transform& followed) const {
    glm::vec3 back = -followed.forward();
    // Dropping the vertical part leaves pure heading, so a nose-down dive doesn't lift the rig
    // over the target.
    back.y = 0.0f;
    // Looking straight down or up the heading is undefined; keep behind along world -z then.
    back = glm::dot(back, back) < 1e-6f ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::normalize(back);
    return followed.position() + back * distance + glm::vec3(0.0f, height, 0.0f);
}

void HeliFollowCamera::Aim(const Transform& followed) {
    if (!targetCamera) targetCamera = GetComponentInChildren<Camera>(true);
    if (Camera* camera = targetCamera.get()) camera->fieldOfView = fieldOfView;
    transform().LookAt(followed.position() + glm::vec3(0.0f, lookAtHeight, 0.0f));
}

void HeliFollowCamera::SnapToTarget() {
    const Transform* followed = target.get();
    if (!followed) return;
    transform().SetPosition(WantedPosition(*followed));
    Aim(*followed);
}

void HeliFollowCamera::LateUpdate() {
    const Transform* followed = target.get();
    if (!followed) return;
    // The share of the remaining gap closed this frame: smoothing 4 at 0.02 s closes 8%. The cap
    // at 1 keeps a long frame from overshooting the wanted place.
    const float t = std::min(1.0f, smoothing * Time::deltaTime());
    const glm::vec3 here = transform().position();
    transform().SetPosition(here + (WantedPosition(*followed) - here) * t);
    Aim(*followed);
}

}  // namespace cd
