#pragma once

#include "platform/runtime/Color.h"

namespace cd {

// The look of the world around the scene: the sky gradient, the ambient light and the fog. Set
// from code or the console (`set RenderSettings.fog false`), or from a scene's RenderEnvironment.
//
// The sky fades from `skyHorizonColor` at the horizon to `skyColor` overhead, and to
// `groundColor` below. Fog thickens linearly from `fogStart` (a fraction of the camera's far clip
// distance) to the far clip itself, so whatever the far plane cuts off has already faded away.
class RenderSettings {
  public:
    static Color skyColor;
    static Color skyHorizonColor;
    static Color groundColor;
    static Color ambientLight;  // from above; ambient from below is the ground colour's share
    static float ambientIntensity;
    static bool fog;
    static Color fogColor;
    static float fogStart;  // 0..1 of the far clip distance

    // Back to the defaults: a clear day.
    static void Reset();
};

}  // namespace cd
