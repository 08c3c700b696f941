#pragma once

#include "platform/render/ShadowQuality.h"

namespace cd {

// What one quality level draws.
struct QualityPreset {
    int level = 0;
    const char* name = "";
    float drawDistanceScale = 1.0f;  // of each camera's far clip distance (fog follows it)
    ShadowQuality shadows = ShadowQuality::None;
    int shadowMapSize = 0;         // texels a side, for the shadow-map kinds
    float shadowDistance = 0.0f;   // metres from the camera that shadows reach
    int msaaSamples = 0;           // 0: no multisampling
    float particleDensity = 1.0f;  // of each particle system's emission rate
};

}  // namespace cd
