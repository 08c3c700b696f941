#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Transform;

// The camera rig that follows the ridden bike: `distance` behind its target and `height` above
// it, looking along the target's heading pitched down by `angle` degrees. It swings round after
// the heading with some lag and does not roll when the bike leans. The game points `target` at
// whichever bike is ridden. It sits on the camera's object (or the camera on a child of it).
class BikeCamera : public MonoBehaviour {
  public:
    Ref<Transform> target{"target"};
    float distance = 5.0f;
    float height = 1.0f;
    float angle = 20.0f;           // degrees of downward pitch
    float rotationDamping = 4.0f;  // 1/s
    float heightDamping = 4.0f;    // 1/s

    // Puts the rig straight behind the target at once, as after getting on a bike.
    void ResetCamera();

    void LateUpdate() override;

  private:
    void Place(float heading, float y);
};

}  // namespace cd
