#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Particle.h"
#include "platform/render/ParticleSystemSimulationSpace.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

namespace cd {

// A simple particle system, simulated on the CPU every frame on game time (headless too) and
// drawn as camera-facing soft discs. While playing it emits `emissionRate` particles a second
// (scaled by the quality level's particle density) from its object, along its forward axis
// within a cone of `shapeAngle` degrees, at `startSpeed`; each lives `startLifetime` seconds
// while its colour runs from `startColor` to `endColor` and its size from `startSize` to
// `startSize × endSizeMultiplier`. A system that does not loop stops emitting after `duration`.
//
// Stop ends emission at once (isPlaying turns false) and lets the live particles run out; Clear
// removes them. Random choices come from the system's own seed, so a run repeats exactly.
class ParticleSystem : public Component {
  public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;
    float emissionRate = 10.0f;  // per second
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float endSizeMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float gravityModifier = 0.0f;  // of the 9.81 m/s² pull down
    float shapeAngle = 25.0f;      // half-angle of the emission cone, degrees
    float shapeRadius = 0.0f;      // particles start on a disc of this radius across the cone's base
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool additive = false;  // glows: colours add up instead of covering
    int randomSeed = 0;     // 0: a seed of its own

    void Play();
    void Stop();
    void Pause();
    void Clear();
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (Update does this each frame with the frame time).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Playing, or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return static_cast<float>(time_); }
    const std::vector<Particle>& particles() const { return particles_; }

    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;
    // A particle's position in world space.
    glm::vec3 WorldPosition(const Particle& particle) const;

    static const std::vector<ParticleSystem*>& enabledSystems();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    friend struct ParticleSystemSlot;
    void EmitOne();
    float Random01();

    std::vector<Particle> particles_;
    double time_ = 0.0;  // double, so a long run's sum of frame times stays exact enough to emit by
    double emitCarry_ = 0.0;
    uint32_t random_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    int32_t slot_ = -1;
};

}  // namespace cd
