/*
 * Defines the shared look settings and fills them with defaults during static initialisation,
 * through the same Reset that callers use later. Reflection registers the very same statics, so
 * they can also be set by name.
 */
#include "platform/render/RenderSettings.h"

#include "platform/runtime/TypeBuilder.h"

namespace cd {

Color RenderSettings::skyColor;
Color RenderSettings::skyHorizonColor;
Color RenderSettings::groundColor;
Color RenderSettings::ambientLight;
float RenderSettings::ambientIntensity = 1.0f;
bool RenderSettings::fog = true;
Color RenderSettings::fogColor;
float RenderSettings::fogStart = 0.5f;

namespace {

// Has to stand below the colour definitions: initialisers in one file run in order, and a colour
// constructed after this could lose its default.
[[maybe_unused]] const bool defaults = [] {
    RenderSettings::Reset();
    return true;
}();

}  // namespace

void RenderSettings::Reset() {
    skyColor = {0.30f, 0.52f, 0.86f, 1.0f};
    skyHorizonColor = {0.74f, 0.84f, 0.93f, 1.0f};
    groundColor = {0.36f, 0.34f, 0.31f, 1.0f};
    ambientLight = {0.40f, 0.45f, 0.52f, 1.0f};
    ambientIntensity = 1.0f;
    fog = true;
    // Matches the sky at the horizon, so this has to follow the assignment of skyHorizonColor.
    fogColor = skyHorizonColor;
    fogStart = 0.5f;
}

CD_REFLECT(RenderSettings) {
    type.StaticField("skyColor", &RenderSettings::skyColor)
        .StaticField("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .StaticField("groundColor", &RenderSettings::groundColor)
        .StaticField("ambientLight", &RenderSettings::ambientLight)
        .StaticField("ambientIntensity", &RenderSettings::ambientIntensity)
        .StaticField("fog", &RenderSettings::fog)
        .StaticField("fogColor", &RenderSettings::fogColor)
        .StaticField("fogStart", &RenderSettings::fogStart)
        .StaticOp("Reset", &RenderSettings::Reset);
}

}  // namespace cd
