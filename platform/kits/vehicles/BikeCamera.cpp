/*
 * Each late frame this reads the rig's present heading from where it stands relative to the
 * target, moves it part of the way to the target's own heading, and does the same for height.
 * Place then writes the pose, for the damped path and for ResetCamera alike. No heading is stored
 * between frames: the rig's position is the state.
 */
#include "platform/kits/vehicles/BikeCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/kits/vehicles/Heading.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(BikeCamera) {
    type.Field("target", &BikeCamera::target)
        .Field("distance", &BikeCamera::distance)
        .Field("height", &BikeCamera::height)
        .Field("angle", &BikeCamera::angle)
        .Field("rotationDamping", &BikeCamera::rotationDamping)
        .Field("heightDamping", &BikeCamera::heightDamping)
        .Op("ResetCamera", &BikeCamera::ResetCamera);
}

// `heading` is in radians and `y` is a world height. Only those two can lag: the ground distance
// is set to exactly `distance` each time.
void BikeCamera::Place(float heading, float y) {
    const Transform* followed = target.get();
    if (!followed) return;
    const glm::vec3 at = followed->position();
    const glm::vec3 back(-std::sin(heading) * distance, 0.0f, -std::cos(heading) * distance);
    const glm::quat yaw = glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f));
    // Positive pitch about the right axis turns the view down.
    const glm::quat pitch = glm::angleAxis(glm::radians(angle), glm::vec3(1.0f, 0.0f, 0.0f));
    transform().SetPositionAndRotation({at.x + back.x, y, at.z + back.z}, yaw * pitch);
}

void BikeCamera::ResetCamera() {
    const Transform* followed = target.get();
    if (!followed) return;
    Place(Heading::Of(followed->forward()), followed->position().y + height);
}

void BikeCamera::LateUpdate() {
    const Transform* followed = target.get();
    if (!followed) return;
    const float dt = Time::deltaTime();
    const glm::vec3 offset = followed->position() - transform().position();
    const float current = Heading::Of(glm::vec3(offset.x, 0.0f, offset.z));
    const float wanted = Heading::Of(followed->forward());
    // At a damping of 4 and a 0.02 s frame this closes 8% of the gap; the cap at 1 stops a long
    // frame from overshooting.
    const float heading = current + Heading::Between(current, wanted) * std::min(1.0f, rotationDamping * dt);
    const float wantedY = followed->position().y + height;
    const float y =
        transform().position().y + (wantedY - transform().position().y) * std::min(1.0f, heightDamping * dt);
    Place(heading, y);
}

}  // namespace cd
