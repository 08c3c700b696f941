/*
 * Registers the light's image field by name for reflection.
 */
#include "rewards/DotLight.h"

#include "platform/runtime/TypeBuilder.h"

CD_REFLECT(DotLight) {
    type.Field("spRend", &DotLight::spRend);
}
