#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class HelicopterController;

// The engine sound's level and pitch as the rotor drives them: silent with the rotor still,
// rising with its speed, and pitched up a little more under collective load. It holds the values
// only; whatever plays the engine loop reads `volume()` and `pitch()`. Disabled, it is silent.
class HelicopterSound : public MonoBehaviour {
public:
    Ref<HelicopterController> helicopter{"helicopter"};  // the one on this object or a parent when not set
    float maxVolume = 1.0f;
    float minPitch = 0.5f;
    float maxPitch = 1.2f;
    float loadPitch = 0.1f;  // extra pitch at full collective

    float volume() const { return volume_; }
    float pitch() const { return pitch_; }

    void Update() override;
    void OnDisable() override;

private:
    float volume_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace cd
