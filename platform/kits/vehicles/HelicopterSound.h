#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class AudioSource;
class HelicopterController;

// The rotor's sound: silent with the rotor still, louder and higher as it speeds up, and pitched
// up a little more under collective load. It loops the clip of `source` (an AudioSource on this
// object when not set) at `volume()` and `pitch()`, and stops it once the rotor has wound down;
// with no source it only works the values out. Disabled, it is silent.
class HelicopterSound : public MonoBehaviour {
  public:
    Ref<HelicopterController> helicopter{"helicopter"};  // the one on this object or a parent when not set
    Ref<AudioSource> source{"source"};
    float maxVolume = 1.0f;
    float minPitch = 0.5f;
    float maxPitch = 1.2f;
    float loadPitch = 0.1f;  // extra pitch at full collective

    float volume() const { return volume_; }
    float pitch() const { return pitch_; }

    void Update() override;
    void OnDisable() override;

  private:
    void Play();
    void Silence();

    bool sounding_ = false;
    float volume_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace cd
