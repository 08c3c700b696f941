/*
 * Registers the bike's part references and sound assets by name with the type system; it has no
 * behaviour of its own.
 */
#include "platform/kits/vehicles/BikeSettings.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

// The strings are the names these fields are known by, separate from the C++ members.
CD_REFLECT(BikeSettings) {
    type.Field("mainBody", &BikeSettings::mainBody)
        .Field("riderModel", &BikeSettings::riderModel)
        .Field("firstBrakeLight", &BikeSettings::firstBrakeLight)
        .Field("brakeParticles", &BikeSettings::brakeParticles)
        .Field("idleSound", &BikeSettings::idleSound)
        .Field("highSound", &BikeSettings::highSound)
        .Field("lowSound", &BikeSettings::lowSound);
}

}  // namespace cd
