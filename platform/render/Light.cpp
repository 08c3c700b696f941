/*
 * Registers the names of the light enums, reflects the light's fields and finds the sun. Enabling
 * appends a light to one shared list and disabling removes it. The sun is looked up in that list
 * on each call, so a changed type counts at once.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {

[[maybe_unused]] const bool lightNames = [] {
    EnumNames<LightType>::Register(
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    EnumNames<LightShadows>::Register(
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    return true;
}();

// In the order they came on, so "the first directional light" stays the same one.
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

CD_REFLECT(Light) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("range", &Light::range);
}

Ref<Light> Light::sun() {
    for (Light* light : Enabled())
        if (light->type == LightType::Directional) return Ref<Light>(*light);
    return Ref<Light>();
}

void Light::OnEnable() {
    Enabled().push_back(this);
}

void Light::OnDisable() {
    auto& lights = Enabled();
    // Closes the gap without reordering the rest; swapping in the last light could change which
    // one is the sun.
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

}  // namespace cd
