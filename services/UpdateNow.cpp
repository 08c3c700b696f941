/*
 * Opens the configured store page through the device service; storePage is read at each click, so
 * a changed setting applies at once.
 */
#include "services/UpdateNow.h"

#include "platform/device/Device.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

void UpdateNow::UpdateButtonClick() {
    cd::World::Current().Service<cd::Device>().OpenURL(storePage);
}

CD_REFLECT(UpdateNow) {
    type.Field("storePage", &UpdateNow::storePage).Op("UpdateButtonClick", &UpdateNow::UpdateButtonClick);
}
