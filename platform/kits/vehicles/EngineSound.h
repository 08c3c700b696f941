#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class AudioSource;
class BikeController;
class CarController;

// A vehicle's engine noise: it loops the clip of an AudioSource (this object's when `source` is
// not set) with the pitch following the revs and the level following the throttle, and keeps it
// silent while the engine is off.
//
// It follows the CarController on this object or a parent (cars, the tank, the boat), else the
// BikeController. A car's engine sounds while it runs (not while it is being started). A
// motorbike sounds while its controller is on and it names an engine loop; a bicycle is silent.
// The bike's own settings may name an idle, a high (on the throttle) and a low (coasting) clip;
// a state without one uses the source's clip, so one clip at a varying pitch does for all three.
class EngineSound : public MonoBehaviour {
  public:
    Ref<AudioSource> source{"source"};
    Ref<CarController> car{"car"};
    Ref<BikeController> bike{"bike"};
    float minPitch = 0.7f;     // at idle revs
    float maxPitch = 2.1f;     // at the top of the rev range
    float idleVolume = 0.35f;  // off the throttle, as a share of maxVolume
    float maxVolume = 0.8f;
    float response = 12.0f;  // 1/s: how fast pitch and level follow the engine

    // What the engine asks for now (the source moves toward these at `response`).
    float targetPitch() const { return targetPitch_; }
    float targetVolume() const { return targetVolume_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    // Sets the targets and the clip to play; false when the engine is silent.
    bool ReadCar(const CarController& controller);
    bool ReadBike(BikeController& controller);
    void LoadBikeClips(BikeController& controller);
    void Silence();

    std::shared_ptr<AudioClip> ownClip_;  // the source's clip as the scene gave it
    std::shared_ptr<AudioClip> idleClip_, highClip_, lowClip_;
    std::shared_ptr<AudioClip> wanted_;
    bool bikeClipsLoaded_ = false;
    bool sounding_ = false;
    float targetPitch_ = 1.0f;
    float targetVolume_ = 0.0f;
};

}  // namespace cd
