#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/kits/weapons/WeaponLauncher.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

// The kick a camera takes when a weapon fires: it jolts back along its view, tips up and shakes,
// then settles back to where it was over `duration`. It reacts to the shots of `launcher`, or,
// when that is empty, of any launcher whose current camera is in this object's hierarchy (on it,
// above it or below it), so one effect on a shared vehicle camera serves every armed vehicle.
//
// It moves its own object's local pose, on top of whatever else placed it that frame; put it on
// the camera object under the rig rather than on a rig that places itself in LateUpdate.
class WeaponCameraEffect : public MonoBehaviour {
  public:
    Ref<WeaponLauncher> launcher{"launcher"};
    float kickBack = 0.25f;        // m back along the view at the shot
    float kickPitch = 2.0f;        // degrees up at the shot
    float shakeAmplitude = 0.05f;  // m
    float shakeFrequency = 18.0f;  // Hz
    float duration = 0.4f;         // s to settle

    // Starts the kick, as a shot does.
    void Kick();
    // 1 at the shot, 0 once settled.
    float strength() const;
    bool kicking() const { return kicking_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    bool Concerns(WeaponLauncher& shooter) const;
    void RestoreRest();

    Event<WeaponLauncher&>::Id subscription_ = 0;
    bool kicking_ = false;
    float elapsed_ = 0.0f;
    bool offsetApplied_ = false;
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace cd
