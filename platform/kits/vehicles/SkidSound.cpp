/*
 * Drives one looping squeal from the hardest-sliding wheel of a vehicle. Each Update takes the
 * current slide from Slide, smooths it into slide_ and sets the volume from that, starting the
 * loop when needed and stopping it once the level has faded out. sounding_ limits Silence to a
 * loop started here.
 */
#include "platform/kits/vehicles/SkidSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(SkidSound) {
    type.Field("source", &SkidSound::source)
        .Field("wheels", &SkidSound::wheels)
        .Field("maxVolume", &SkidSound::maxVolume)
        .Field("fullSlip", &SkidSound::fullSlip)
        .Field("response", &SkidSound::response)
        .Op("slide", &SkidSound::slide);
}

namespace {
constexpr float kQuiet = 0.01f;  // a fading squeal below this share of maxVolume stops
}

void SkidSound::Start() {
    if (!source) source = GetComponent<AudioSource>();
    if (!wheels.empty()) return;
    // The search starts at the body's object, so wheels that are siblings of this object are found
    // too; the true argument is meant for inactive ones, which Slide skips until they are active.
    if (Ref<Rigidbody> body = GetComponentInParent<Rigidbody>())
        wheels = body->gameObject().GetComponentsInChildren<CarWheel>(true);
}

float SkidSound::Slide() const {
    float slide = 0.0f;
    for (const Ref<CarWheel>& ref : wheels) {
        const CarWheel* wheel = ref.get();
        if (!wheel || !wheel->isActiveAndEnabled() || !wheel->isGrounded()) continue;
        // The same test the wheel uses for its skid marks.
        const float slip = std::max(std::fabs(wheel->sidewaysSlip()), std::fabs(wheel->forwardSlip()));
        if (slip <= wheel->skidThreshold) continue;
        // The loudest wheel decides, not the sum. With fullSlip 10, a slip of 5 gives 0.5 and one
        // of 10 or more gives 1. The floor of 0.1 keeps a slide just past the threshold audible.
        slide = std::max(slide, std::clamp(slip / std::max(fullSlip, 0.1f), 0.1f, 1.0f));
    }
    return slide;
}

void SkidSound::Update() {
    AudioSource* s = source.get();
    if (!s) return;
    const float target = Slide();
    // The exponential form makes the fade take equally long at any frame rate.
    const float rate = 1.0f - std::exp(-std::max(response, 0.0f) * Time::deltaTime());
    // A slide starts loud at once; only its end fades.
    slide_ = target > slide_ ? target : slide_ + (target - slide_) * rate;
    // An exponential fade never quite reaches zero, so this cut ends it: at response 10, a full
    // squeal stops after about 0.46 s.
    if (slide_ < kQuiet) {
        slide_ = 0.0f;
        Silence();
        return;
    }
    s->volume = maxVolume * slide_;
    if (sounding_ && s->isPlaying()) return;
    if (!s->isActiveAndEnabled() || !s->clip) return;
    s->loop = true;
    s->Play();
    sounding_ = true;
}

void SkidSound::OnDisable() {
    slide_ = 0.0f;
    Silence();
}

void SkidSound::Silence() {
    if (!sounding_) return;
    sounding_ = false;
    if (AudioSource* s = source.get()) s->Stop();
}

}  // namespace cd
