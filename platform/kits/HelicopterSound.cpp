/*
 * Derives the engine loop's volume and pitch from rotor speed and collective input each Update,
 * and zeroes both when disabled.
 */
#include "platform/kits/HelicopterSound.h"

#include <algorithm>

#include "platform/kits/HelicopterController.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(HelicopterSound) {
    type.Field("helicopter", &HelicopterSound::helicopter)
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
    // With the default settings, half rotor speed and full collective give 0.5 + 0.7 * 0.5 + 0.05
    // = 0.9. A still rotor gives 0, not minPitch.
    pitch_ = fraction > 0.0f ? minPitch + (maxPitch - minPitch) * fraction + load : 0.0f;
}

void HelicopterSound::OnDisable() {
    volume_ = 0.0f;
    pitch_ = 0.0f;
}

}  // namespace cd
