#pragma once

#include <vector>

#include "platform/render/LightShadows.h"
#include "platform/render/LightType.h"
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Ref.h"

namespace cd {

// A light; a directional one shines along its object's forward axis. The first enabled
// directional light is the sun the renderer lights and shadows the scene with.
class Light : public Behaviour {
  public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;  // 0: no darkening .. 1: only ambient light in shadow
    float range = 10.0f;          // point and spot lights

    // The first enabled directional light, else empty.
    static Ref<Light> sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cd
