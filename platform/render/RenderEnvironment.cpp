/*
 * Copies a component's sky, ambient light and fog into the static RenderSettings. This happens on
 * enabling and whenever Apply is called, so a field changed in between has no effect until Apply
 * runs again. The settings are shared, so the last environment applied wins.
 */
#include "platform/render/RenderEnvironment.h"

#include <algorithm>

#include "platform/render/RenderSettings.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(RenderEnvironment) {
    type.Field("skyColor", &RenderEnvironment::skyColor)
        .Field("skyHorizonColor", &RenderEnvironment::skyHorizonColor)
        .Field("groundColor", &RenderEnvironment::groundColor)
        .Field("ambientLight", &RenderEnvironment::ambientLight)
        .Field("ambientIntensity", &RenderEnvironment::ambientIntensity)
        .Field("fog", &RenderEnvironment::fog)
        .Field("fogColor", &RenderEnvironment::fogColor)
        .Field("fogStart", &RenderEnvironment::fogStart)
        .Op("Apply", &RenderEnvironment::Apply);
}

void RenderEnvironment::Apply() {
    RenderSettings::skyColor = skyColor;
    RenderSettings::skyHorizonColor = skyHorizonColor;
    RenderSettings::groundColor = groundColor;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    // Only the shared copy is limited: a field of 1.5 stays 1.5 here and arrives as 1.0.
    RenderSettings::fogStart = std::clamp(fogStart, 0.0f, 1.0f);
}

void RenderEnvironment::OnEnable() {
    Apply();
}
// Values set from elsewhere before enabling are not brought back.
void RenderEnvironment::OnDisable() {
    RenderSettings::Reset();
}

}  // namespace cd
