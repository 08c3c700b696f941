#include "platform/kits/vehicles/WagonManager.h"

#include "platform/kits/vehicles/TrainTrack.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(WagonManager) {
    type.Field("wagons", &WagonManager::wagons).Field("spacing", &WagonManager::spacing);
}

void WagonManager::Follow(TrainTrack& track, float locomotiveDistance, bool teleport) {
    float behind = locomotiveDistance;
    for (Ref<Transform>& wagon : wagons) {
        behind -= spacing;
        // A wagon that was destroyed just leaves a gap in the train.
        if (Transform* t = wagon.get()) track.PlaceAt(*t, behind, teleport);
    }
}

}  // namespace cd
