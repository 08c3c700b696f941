#pragma once

#include <glm/glm.hpp>

#include "platform/kits/hud/TouchInput.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

// The slowly turning menu camera: it eases toward a pivot that turns by itself, or in the garage
// follows the player's horizontal drag.
class CameraRotationVN : public cd::MonoBehaviour {
  public:
    cd::Ref<cd::Transform> camObj{"camObj"};
    cd::Ref<cd::Transform> target{"target"};
    float speed = 0.0f;  // degrees per second when idle
    glm::vec2 prevPos{0.0f};
    bool isMainMenu = false;
    // Where the drag comes from; without one the pivot only turns by itself.
    cd::Ref<cd::TouchInput> touchInput{"touchInput"};

    void Update() override;
    void ExitMainMenu(bool value);

  private:
    void Turn(float degrees);
    bool wasTouching_ = false;
};
