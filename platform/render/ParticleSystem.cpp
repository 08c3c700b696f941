/*
 * Simulates particles on the CPU and answers how each one looks at its age. Update passes the
 * frame time to Simulate, which first ages, moves and removes the live particles, then turns
 * elapsed time into new ones through EmitOne. Play, Stop and Pause only set flags that Simulate
 * reads on its next call, while Emit adds particles directly. Enabled systems are listed in one
 * shared registry, and ColorOf, SizeOf and WorldPosition derive a particle's current look from its
 * stored birth values without changing it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/device/Device.h"
#include "platform/render/EnabledRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

// Gives the registry access to the private slot_ of a system; ParticleSystem names this struct as
// a friend for that.
struct ParticleSystemSlot {
    static int32_t& Of(ParticleSystem& system) { return system.slot_; }
};

namespace {

constexpr float kGravity = 9.81f;

// Built on first use, so it exists whenever the first system is enabled, whatever the order of
// static initialisation.
EnabledRegistry<ParticleSystem>& Registry() {
    static EnabledRegistry<ParticleSystem> registry(&ParticleSystemSlot::Of);
    return registry;
}

// Runs during static initialisation for its side effect alone; the bool exists only to give the
// lambda a place to run.
[[maybe_unused]] const bool spaceNames = [] {
    EnumNames<ParticleSystemSimulationSpace>::Register(
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    return true;
}();

// Does not limit t, so callers clamp it to 0..1 first.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

CD_REFLECT(ParticleSystem) {
    type.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("additive", &ParticleSystem::additive)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Pause", &ParticleSystem::Pause)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Emit", &ParticleSystem::Emit)
        .Op("isPlaying", &ParticleSystem::isPlaying)
        .Op("isEmitting", &ParticleSystem::isEmitting)
        .Op("particleCount", &ParticleSystem::particleCount);
}

// With no seed set, the instance ID is scattered by a large odd multiplier, and the lowest bit is
// forced on so that the state cannot start at zero. Seeding comes before Play so that the
// generator is ready before anything is emitted.
void ParticleSystem::Awake() {
    random_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                              : static_cast<uint32_t>(GetInstanceID() * 2654435761u) | 1u;
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    Registry().Add(*this);
}
void ParticleSystem::OnDisable() {
    Registry().Remove(*this);
}
const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return Registry().items();
}

// On a paused system this only lifts the pause, keeping the clock and the emission carry. On one
// already playing it does nothing, even if emission has ended and the last particles are still
// fading. A fresh start resets the clock but keeps particles left from an earlier run.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = emitting_ = true;
    time_ = 0.0;
    emitCarry_ = 0.0;
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

// Clears the pause as well, because Simulate returns early while paused and the remaining
// particles would never age out.
void ParticleSystem::Stop() {
    playing_ = emitting_ = paused_ = false;
}

void ParticleSystem::Pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Advances the state and returns a value from 0 up to, but not including, 1.
float ParticleSystem::Random01() {
    // xorshift32: cheap, and the system's own, so it leaves the game's random numbers alone.
    if (random_ == 0) random_ = 0x9E3779B9u;
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding cannot lift it to 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

// Drops the request silently when the system is full or the lifetime is not positive; the latter
// also keeps the age / lifetime divisions from dividing by zero. The order of the four random
// draws is part of what a given seed produces.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles || startLifetime <= 0.0f) return;
    // A direction in the cone round +Z, even over its cap, and a start point on the base disc.
    const float cosHalf = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
    // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions evenly. At
    // 25 degrees cosHalf is about 0.906, and a draw of 0.5 gives z of about 0.953.
    const float z = 1.0f - Random01() * (1.0f - cosHalf);
    const float spin = Random01() * glm::two_pi<float>();
    // Rounding could push 1 - z * z slightly below zero, which would make the root NaN.
    const float across = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 direction(across * std::cos(spin), across * std::sin(spin), z);
    // The square root evens out the disc: a quarter of its area lies within half its radius, and a
    // draw of 0.25 lands exactly there.
    const float r = shapeRadius * std::sqrt(Random01());
    const float place = Random01() * glm::two_pi<float>();
    glm::vec3 start(r * std::cos(place), r * std::sin(place), 0.0f);
    // World particles are placed once, at birth, so later moves of the object leave them behind.
    // Local ones stay untransformed until WorldPosition is asked.
    if (simulationSpace == ParticleSystemSimulationSpace::World && !IsDestroyed()) {
        start = transform().TransformPoint(start);
        direction = transform().TransformDirection(direction);
    }
    Particle particle;
    particle.position = start;
    particle.velocity = direction * startSpeed;
    particle.lifetime = startLifetime;
    particle.size = startSize;
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
    if (paused_ || seconds <= 0.0f) return;
    // Age and move the live ones first, so newborns start at the emitter.
    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local velocities are in the object's axes, so the world's downward pull is turned into them;
    // otherwise a tilted object would tilt its gravity too.
    if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0.0f && !IsDestroyed())
        gravity = transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still processed
            // in this step. Removal is cheap, but the order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position: from rest with gravityModifier 1, a 0.1 s step gives
        // -0.981 m/s and a move of -0.0981 m.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
    if (playing_ && emitting_) {
        double emitTime = seconds;
        // The last step of a one-shot system emits only for the time left: with duration 5, time
        // 4.9 and a 0.2 s step, emission covers 0.1 s.
        if (!looping && time_ + seconds >= duration) {
            emitTime = std::max(0.0, static_cast<double>(duration) - time_);
            emitting_ = false;
        }
        time_ += seconds;
        if (looping && duration > 0.0f) time_ = std::fmod(time_, static_cast<double>(duration));
        const int quality = World::Current().Service<Device>().GetQualityLevel();
        const float rate = std::max(emissionRate, 0.0f) * QualitySettings::ForLevel(quality).particleDensity;
        // Fractions of a particle carry over between steps. At 10 a second and 0.016 s frames each
        // step adds 0.16, so the first particle appears on the seventh frame (1.12) and 0.12
        // remains.
        emitCarry_ += static_cast<double>(rate) * emitTime;
        // A hair of slack, so that a rate × time that makes a whole number emits that many.
        while (emitCarry_ >= 1.0 - 1e-6) {
            emitCarry_ -= 1.0;
            EmitOne();
        }
    }
    // A finished one-shot system stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Mix(startColor, endColor, std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // The multiplier fades in from 1: a birth size of 2 with endSizeMultiplier 0.5 is 1.5 at half
    // life and 1 at the end.
    return particle.size * (1.0f + (endSizeMultiplier - 1.0f) * t);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
    return transform().TransformPoint(particle.position);
}

}  // namespace cd
