#pragma once

#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class AudioSource;
class CarWheel;

// Tyre squeal: while any of `wheels` slides on the ground past its skid threshold (where it
// leaves skid marks), the clip of `source` (this object's AudioSource when not set) loops, louder
// the harder the slide, and fades out when the tyres grip again. With no wheels set it listens to
// every wheel of the vehicle it is on (the CarWheels under the nearest Rigidbody above it).
class SkidSound : public MonoBehaviour {
  public:
    Ref<AudioSource> source{"source"};
    std::vector<Ref<CarWheel>> wheels;
    float maxVolume = 0.7f;
    float fullSlip = 10.0f;  // m/s of slip heard at maxVolume
    float response = 10.0f;  // 1/s: how fast the level follows the slide

    // How hard the tyres slide now, 0 (gripping) .. 1.
    float slide() const { return slide_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    float Slide() const;
    void Silence();

    bool sounding_ = false;
    float slide_ = 0.0f;
};

}  // namespace cd
