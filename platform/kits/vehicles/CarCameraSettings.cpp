/*
 * Copies one car's framing values into the scene's camera rig, on enable and whenever ApplyNow is
 * called.
 */
#include "platform/kits/vehicles/CarCameraSettings.h"

#include "platform/kits/vehicles/CarCamera.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(CarCameraSettings) {
    type.Field("carCamera", &CarCameraSettings::carCamera)
        .Field("distance", &CarCameraSettings::distance)
        .Field("height", &CarCameraSettings::height)
        .Field("lookAtHeight", &CarCameraSettings::lookAtHeight)
        .Field("fieldOfView", &CarCameraSettings::fieldOfView)
        .Op("ApplyNow", &CarCameraSettings::ApplyNow);
}

void CarCameraSettings::OnEnable() {
    ApplyNow();
}

void CarCameraSettings::ApplyNow() {
    // A rig found here stays in the field, so later calls skip the scene search.
    if (!carCamera) carCamera = World::Current().FindObjectOfType<CarCamera>();
    CarCamera* camera = carCamera.get();
    if (!camera) return;  // a scene without a car camera: nothing to frame
    // These are copies: a value changed here later reaches the rig only through another ApplyNow.
    camera->distance = distance;
    camera->height = height;
    camera->lookAtHeight = lookAtHeight;
    camera->fieldOfView = fieldOfView;
}

}  // namespace cd
