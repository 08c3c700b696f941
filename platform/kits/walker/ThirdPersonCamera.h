#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Transform;

// The orbit camera of the walking character. It looks at a pivot `height` above its target from
// `distance` away, turned by the look input (`lookX`, `lookY`: this frame's drag or mouse
// movement, as the "Mouse X" and "Mouse Y" axes give it; the rig reads and clears them), with the
// pitch held within [`yMinLimit`, `yMaxLimit`] degrees. Something solid between the pivot and the
// camera pulls it in. While `autoBehindTarget` is raised it swings round behind the target's
// heading; while `lockTarget` is set it swings to look from the target toward that one.
// It sits on the camera's object (or the camera on a child of it).
class ThirdPersonCamera : public MonoBehaviour {
  public:
    Ref<Transform> target{"target"};
    Ref<Transform> lockTarget{"lockTarget"};
    float distance = 3.5f;
    float minDistance = 0.5f;
    float height = 1.6f;
    float rightOffset = 0.0f;    // over the shoulder
    float defaultPitch = 12.0f;  // degrees down, at start and after SnapBehindTarget
    float xSpeed = 3.0f;         // degrees of yaw per unit of lookX
    float ySpeed = 2.0f;         // degrees of pitch per unit of lookY
    float yMinLimit = -30.0f;
    float yMaxLimit = 70.0f;
    float behindSpeed = 4.0f;      // 1/s, swinging behind the target
    float lockOnSpeed = 8.0f;      // 1/s, swinging toward the lock target
    float collisionOffset = 0.2f;  // kept off what pulls it in
    LayerMask collisionLayers = Physics::kDefaultRaycastLayers;
    bool autoBehindTarget = false;

    float lookX = 0.0f;
    float lookY = 0.0f;

    // Where it looks from: degrees, the yaw as a heading (0 along +Z, turning right) and the pitch
    // positive looking down; and how far it is from the pivot after any pull-in.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    float currentDistance() const { return currentDistance_; }

    // Puts the rig behind the target at once, at the default pitch.
    void SnapBehindTarget();
    void SetLockTarget(Ref<Transform> locked) { lockTarget = locked; }
    void ClearLockTarget() { lockTarget.Reset(); }

    void Awake() override;
    void LateUpdate() override;

  private:
    void Place(const Transform& followed);
    float ClearDistance(const Transform& followed, const glm::vec3& pivot, const glm::vec3& direction,
                        float wanted) const;

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float currentDistance_ = 0.0f;
};

}  // namespace cd
