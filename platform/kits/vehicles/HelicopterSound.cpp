/*
 * Turns rotor speed and collective into a loop's volume and pitch. Update works out both values,
 * and Play hands them to the source, starting or silencing it as needed. sounding_ records that
 * this component started the loop, so Silence stops only a sound begun here.
 */
#include "platform/kits/vehicles/HelicopterSound.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/kits/vehicles/HelicopterController.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(HelicopterSound) {
    type.Field("helicopter", &HelicopterSound::helicopter)
        .Field("source", &HelicopterSound::source)
        .Field("maxVolume", &HelicopterSound::maxVolume)
        .Field("minPitch", &HelicopterSound::minPitch)
        .Field("maxPitch", &HelicopterSound::maxPitch)
        .Field("loadPitch", &HelicopterSound::loadPitch);
}

void HelicopterSound::Update() {
    if (!helicopter) helicopter = GetComponentInParent<HelicopterController>();
    const HelicopterController* heli = helicopter.get();
    if (!heli) return;
    const float fraction = heli->rotorFraction();
    volume_ = maxVolume * fraction;
    const float load = std::clamp(heli->collectiveInput, 0.0f, 1.0f) * loadPitch * fraction;
    // At half speed and full collective the defaults give 0.5 + 0.7 * 0.5 + 0.1 * 0.5 = 0.9. A
    // still rotor gets 0, which Play takes as silence.
    pitch_ = fraction > 0.0f ? minPitch + (maxPitch - minPitch) * fraction + load : 0.0f;
    Play();
}

void HelicopterSound::OnDisable() {
    volume_ = 0.0f;
    pitch_ = 0.0f;
    Silence();
}

void HelicopterSound::Play() {
    if (!source) source = GetComponent<AudioSource>();
    AudioSource* s = source.get();
    if (!s) return;
    if (volume_ <= 0.0f || pitch_ <= 0.0f) {
        Silence();
        return;
    }
    s->volume = volume_;
    s->pitch = pitch_;
    // Starting again each frame would restart the clip; a loop that something else stopped does
    // get started again.
    if (sounding_ && s->isPlaying()) return;
    if (!s->isActiveAndEnabled() || !s->clip) return;
    s->loop = true;
    s->Play();
    sounding_ = true;
}

void HelicopterSound::Silence() {
    if (!sounding_) return;
    sounding_ = false;
    if (AudioSource* s = source.get()) s->Stop();
}

}  // namespace cd
