/*
 * Keeps a camera rig trailing behind a car. LateUpdate and ResetCamera both push the lens settings
 * first, then work out a heading angle and a height and hand them to Place, which moves and aims
 * the rig. No heading is stored: LateUpdate reads the present one from where the rig stands
 * relative to the car, so moving the rig from outside changes where the next swing starts.
 */
#include "platform/kits/vehicles/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/Heading.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(CarCamera) {
    type.Field("playerCar", &CarCamera::playerCar)
        .Field("targetCamera", &CarCamera::targetCamera)
        .Field("distance", &CarCamera::distance)
        .Field("height", &CarCamera::height)
        .Field("lookAtHeight", &CarCamera::lookAtHeight)
        .Field("heightDamping", &CarCamera::heightDamping)
        .Field("rotationDamping", &CarCamera::rotationDamping)
        .Field("fieldOfView", &CarCamera::fieldOfView)
        .Field("farClip", &CarCamera::farClip)
        .Op("ResetCamera", &CarCamera::ResetCamera);
}

Camera* CarCamera::FindCamera() {
    // The camera found is kept in the field, so the search runs again only while the reference is
    // empty.
    if (!targetCamera) targetCamera = GetComponentInChildren<Camera>(true);
    return targetCamera.get();
}

void CarCamera::ApplyLens() {
    if (Camera* camera = FindCamera()) {
        camera->fieldOfView = fieldOfView;
        camera->farClipPlane = farClip;
    }
}

void CarCamera::Place(float heading, float y) {
    const CarController* car = playerCar.get();
    if (!car) return;
    const glm::vec3 target = car->transform().position();
    // At heading 0 the rig sits `distance` behind the car along -z; at a quarter turn, along -x.
    const glm::vec3 back(-std::sin(heading) * distance, 0.0f, -std::cos(heading) * distance);
    transform().SetPosition({target.x + back.x, y, target.z + back.z});
    transform().LookAt(target + glm::vec3(0.0f, lookAtHeight, 0.0f));
}

void CarCamera::ResetCamera() {
    ApplyLens();
    const CarController* car = playerCar.get();
    if (!car) return;
    Place(Heading::Of(car->transform().forward()), car->transform().position().y + height);
}

void CarCamera::LateUpdate() {
    ApplyLens();
    const CarController* car = playerCar.get();
    if (!car) return;
    const float dt = Time::deltaTime();
    const glm::vec3 offset = car->transform().position() - transform().position();
    const float current = Heading::Of(glm::vec3(offset.x, 0.0f, offset.z));
    const float wanted = Heading::Of(car->transform().forward());
    // Closes a share of the angle gap per frame: at 3 per second and a 0.02 s frame, 6% of it. The
    // cap at 1 stops a long frame from swinging past the car's heading.
    const float heading = current + Heading::Between(current, wanted) * std::min(1.0f, rotationDamping * dt);
    const float wantedY = car->transform().position().y + height;
    const float y =
        transform().position().y + (wantedY - transform().position().y) * std::min(1.0f, heightDamping * dt);
    Place(heading, y);
}

}  // namespace cd
