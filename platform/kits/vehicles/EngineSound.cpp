/*
 * Drives one looping audio source from a car or a bike. Each frame the vehicle is read into a
 * wanted clip, a target pitch and a target volume; Update then starts the loop at those values,
 * eases a running loop toward them, or stops it. A car takes precedence over a bike, and the
 * sounding flag records whether this component started the source.
 */
#include "platform/kits/vehicles/EngineSound.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClipError.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/vehicles/BikeController.h"
#include "platform/kits/vehicles/BikeSettings.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(EngineSound) {
    type.Field("source", &EngineSound::source)
        .Field("car", &EngineSound::car)
        .Field("bike", &EngineSound::bike)
        .Field("minPitch", &EngineSound::minPitch)
        .Field("maxPitch", &EngineSound::maxPitch)
        .Field("idleVolume", &EngineSound::idleVolume)
        .Field("maxVolume", &EngineSound::maxVolume)
        .Field("response", &EngineSound::response)
        .Op("targetPitch", &EngineSound::targetPitch)
        .Op("targetVolume", &EngineSound::targetVolume);
}

namespace {

constexpr float kCoastLoad = 0.5f;  // how hard a coasting bike's engine sounds, between idle and full

float Towards(float value, float target, float rate) {
    return value + (target - value) * rate;
}

}  // namespace

void EngineSound::Start() {
    if (!source) source = GetComponent<AudioSource>();
    if (!car && !bike) car = GetComponentInParent<CarController>();
    // Reached with both unset only when no car was found, so a car on a parent wins over a bike.
    if (!car && !bike) bike = GetComponentInParent<BikeController>();
    if (AudioSource* s = source.get()) ownClip_ = s->clip;
}

void EngineSound::Update() {
    AudioSource* s = source.get();
    if (!s) return;
    // Catches a source or clip that was assigned only after Start.
    if (!ownClip_) ownClip_ = s->clip;
    bool on = false;
    if (const CarController* c = car.get())
        on = ReadCar(*c);
    else if (BikeController* b = bike.get())
        on = ReadBike(*b);
    // A running engine with no clip to play is treated like one that is off.
    if (!on || !wanted_) {
        Silence();
        return;
    }
    if (!s->isActiveAndEnabled()) return;
    // A bike changing between idle, low and high wants another clip, which also restarts the loop
    // here without easing.
    if (!sounding_ || !s->isPlaying() || s->clip != wanted_) {
        // Starting (or back after someone stopped it): straight at the engine's note.
        s->clip = wanted_;
        s->loop = true;
        s->pitch = targetPitch_;
        s->volume = targetVolume_;
        s->Play();
        sounding_ = true;
        return;
    }
    // Makes the easing independent of the frame rate: at response 12 a 1/60 s frame covers about
    // 18% of the gap and a 1/30 s frame about 33%, the same as two short ones. A response of zero
    // or less freezes pitch and volume.
    const float rate = 1.0f - std::exp(-std::max(response, 0.0f) * Time::deltaTime());
    s->pitch = Towards(s->pitch, targetPitch_, rate);
    s->volume = Towards(s->volume, targetVolume_, rate);
}

void EngineSound::OnDisable() {
    Silence();
}

bool EngineSound::ReadCar(const CarController& controller) {
    if (!controller.engineRunning) return false;
    const float range = std::max(controller.maxEngineRPM - controller.minEngineRPM, 1.0f);
    // With a range of 1000 to 6000, 3500 rpm gives 0.5 and a default pitch of 0.7 + 1.4 × 0.5 =
    // 1.4. Revs outside the range are held at its ends.
    const float revs = std::clamp((controller.engineRPM - controller.minEngineRPM) / range, 0.0f, 1.0f);
    // In reverse the brake pedal is the one that drives.
    const float pedal = controller.currentGear > 0 ? controller.throttleInput : controller.brakeInput;
    // Taking the larger of the two keeps a fast-turning engine loud after the pedal is released.
    // At a load of 0.5 the default volume is 0.8 × (0.35 + 0.65 × 0.5) = 0.54.
    const float load = std::max(std::clamp(pedal, 0.0f, 1.0f), revs);
    targetPitch_ = minPitch + (maxPitch - minPitch) * revs;
    targetVolume_ = maxVolume * (idleVolume + (1.0f - idleVolume) * load);
    wanted_ = ownClip_;
    return true;
}

bool EngineSound::ReadBike(BikeController& controller) {
    if (!controller.isActiveAndEnabled() || controller.engineSound == BikeEngineSound::None) return false;
    if (!bikeClipsLoaded_) LoadBikeClips(controller);
    // The controller works the pitch out itself, idle at 1.
    targetPitch_ = std::clamp(controller.engineSoundPitch, 0.0f, 3.0f);
    switch (controller.engineSound) {
        case BikeEngineSound::Idle:
            targetVolume_ = maxVolume * idleVolume;
            wanted_ = idleClip_ ? idleClip_ : ownClip_;
            break;
        case BikeEngineSound::Low:
            targetVolume_ = maxVolume * (idleVolume + (1.0f - idleVolume) * kCoastLoad);
            wanted_ = lowClip_ ? lowClip_ : ownClip_;
            break;
        default:
            targetVolume_ = maxVolume;
            wanted_ = highClip_ ? highClip_ : ownClip_;
            break;
    }
    return true;
}

void EngineSound::LoadBikeClips(BikeController& controller) {
    // Set before anything can fail, so a missing clip is tried and logged once and not on every
    // frame.
    bikeClipsLoaded_ = true;
    const BikeSettings* settings = controller.Settings();
    if (!settings) return;
    auto load = [&](const AssetRef& name) -> std::shared_ptr<AudioClip> {
        // An unnamed clip is a normal setup and falls back without a warning.
        if (name.empty()) return nullptr;
        try {
            return AudioClipLibrary::Load(name.name);
        } catch (const AudioClipError& error) {
            // A missing engine loop must not silence the bike: it falls back to the source's clip.
            Log::Warning(
                fmt::format("audio: {} plays its own engine clip: {}", gameObject().Path(), error.what()));
            return nullptr;
        }
    };
    idleClip_ = load(settings->idleSound);
    highClip_ = load(settings->highSound);
    lowClip_ = load(settings->lowSound);
}

void EngineSound::Silence() {
    // Stops only a loop started here, so a source that something else is playing is left alone
    // while the engine is off.
    if (!sounding_) return;
    sounding_ = false;
    if (AudioSource* s = source.get()) s->Stop();
}

}  // namespace cd
