#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Camera;
class Transform;

// The camera rig behind the flown helicopter: it eases toward a point `distance` behind and
// `height` above its target, following the target's heading, and looks at the target. Game code
// points it at another helicopter by setting `target`; with no target it stays where it is.
class HeliFollowCamera : public MonoBehaviour {
  public:
    Ref<Transform> target{"target"};
    Ref<Camera> targetCamera{"targetCamera"};  // the rig's own camera when not set
    float distance = 14.0f;
    float height = 5.0f;
    float lookAtHeight = 1.0f;
    float smoothing = 4.0f;  // 1/s
    float fieldOfView = 60.0f;

    // Puts the rig at its place behind the target at once, as after changing target.
    void SnapToTarget();

    void LateUpdate() override;

  private:
    glm::vec3 WantedPosition(const Transform& followed) const;
    void Aim(const Transform& followed);
};

}  // namespace cd
