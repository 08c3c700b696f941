#pragma once

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Color.h"

namespace cd {

// A scene's sky, ambient light and fog: while enabled its fields are the RenderSettings (they are
// applied when it comes on and by Apply); when it goes off the defaults come back.
class RenderEnvironment : public Behaviour {
  public:
    Color skyColor{0.30f, 0.52f, 0.86f, 1.0f};
    Color skyHorizonColor{0.74f, 0.84f, 0.93f, 1.0f};
    Color groundColor{0.36f, 0.34f, 0.31f, 1.0f};
    Color ambientLight{0.40f, 0.45f, 0.52f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = true;
    Color fogColor{0.74f, 0.84f, 0.93f, 1.0f};
    float fogStart = 0.5f;

    void Apply();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cd
