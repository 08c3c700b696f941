/*
 * Runs a ParticleSystem for set stretches of world time and checks how many particles live, how
 * they move and look, and what Play, Pause, Stop, Clear and Emit do to them. Expected counts come
 * from the emission rate times the time, limited by the lifetime, the cap and the quality level.
 * Changing a number in the fixture therefore shifts the results of several tests.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    ParticleSystem* system = nullptr;

    void SetUp() override {
        // Set before the emitter is made, because the level scales emission: the last test gets
        // fewer particles at level 0.
        w.device().SetQualityLevel(6);
        system = &GameObject::Create("Smoke").AddComponent<ParticleSystem>();
        system->emissionRate = 10.0f;
        system->startLifetime = 2.0f;
        system->startSpeed = 3.0f;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndEachLivesItsLifetime) {
    EXPECT_TRUE(system->isPlaying()) << "plays on awake";
    w.Seconds(1.0);
    EXPECT_EQ(system->particleCount(), 10);
    // After a lifetime the count holds: as many are born as die.
    w.Seconds(3.0);
    // After 4 seconds the particles born in the last 2 are alive, 10 x 2 = 20; one either way
    // allows for births and deaths falling on the same frame.
    EXPECT_NEAR(system->particleCount(), 20, 1);
    for (const Particle& p : system->particles()) {
        EXPECT_LT(p.age, p.lifetime);
        // Along +Z within the cone, at the start speed.
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        // A direction within the cone keeps at least speed x cos(angle) along Z; at 60 degrees
        // that would be 1.5.
        EXPECT_GT(p.velocity.z, 3.0f * std::cos(glm::radians(system->shapeAngle)) - 1e-4f);
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheLiveOnesRunOut) {
    w.Seconds(1.0);
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 10);
    EXPECT_TRUE(system->IsAlive());
    w.Seconds(2.1);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
    system->Play();
    w.Seconds(0.5);
    EXPECT_EQ(system->particleCount(), 5);
}

TEST_F(ParticleSystemTest, AOneShotStopsAfterItsDurationOnceItsParticlesAreGone) {
    // The system plays from creation, so it is stopped to let the new duration count from a fresh
    // Play.
    system->Stop();
    system->looping = false;
    system->duration = 0.5f;
    system->Play();
    w.Seconds(1.0);
    EXPECT_EQ(system->particleCount(), 5) << "only its duration emits";
    EXPECT_TRUE(system->isPlaying()) << "still playing while its particles live";
    EXPECT_FALSE(system->isEmitting());
    // The last particle is born by 0.5 seconds and gone by 2.5; this reaches 3.
    w.Seconds(2.0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, TheCapPauseAndClearHold) {
    system->maxParticles = 4;
    w.Seconds(1.0);
    // The cap is met after 0.4 seconds, and nothing dies before 2.
    EXPECT_EQ(system->particleCount(), 4);
    system->Pause();
    const glm::vec3 before = system->particles()[0].position;
    w.Seconds(0.5);
    EXPECT_EQ(system->particles()[0].position, before) << "paused particles stand still";
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    system->Emit(3);
    EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(ParticleSystemTest, GravityPullsAndWorldSpaceParticlesStayBehind) {
    system->gravityModifier = 1.0f;
    system->startSpeed = 0.0f;
    system->simulationSpace = ParticleSystemSimulationSpace::World;
    w.Seconds(0.2);
    ASSERT_GT(system->particleCount(), 0);
    EXPECT_LT(system->particles()[0].velocity.y, -0.5f);
    const glm::vec3 before = system->WorldPosition(system->particles()[0]);
    system->transform().SetPosition({50, 0, 0});
    EXPECT_EQ(system->WorldPosition(system->particles()[0]), before)
        << "the emitter moved, the particle did not";
    // The stored position stays the same but is now read relative to the emitter, hence the shift
    // of 50.
    system->simulationSpace = ParticleSystemSimulationSpace::Local;
    EXPECT_NEAR(system->WorldPosition(system->particles()[0]).x, before.x + 50.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, ColourAndSizeRunOverTheLifetime) {
    system->startColor = {1, 0, 0, 1};
    system->endColor = {0, 0, 1, 0};
    system->startSize = 2.0f;
    system->endSizeMultiplier = 3.0f;
    Particle p;
    p.lifetime = 2.0f;
    p.size = 2.0f;
    p.age = 1.0f;
    // Age 1 of 2 is halfway: each colour channel is the mean of its ends, and the size factor is
    // midway from 1 to 3, so 2 x 2 = 4.
    EXPECT_EQ(system->ColorOf(p), (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(system->SizeOf(p), 4.0f);
}

TEST_F(ParticleSystemTest, ASeedRepeatsAndTheQualityLevelThinsTheEmission) {
    auto& twin = GameObject::Create("Twin").AddComponent<ParticleSystem>();
    for (ParticleSystem* s : {system, &twin}) {
        s->Stop();
        s->Clear();
        s->randomSeed = 42;
        s->shapeAngle = 40.0f;
        s->startSpeed = 3.0f;
        // Run again once the seed is set, so both systems draw from the same start.
        s->Awake();
    }
    system->Emit(5);
    twin.Emit(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(system->particles()[i].velocity, twin.particles()[i].velocity);
    twin.Clear();
    w.device().SetQualityLevel(0);  // a quarter of the particles
    twin.Play();
    w.Seconds(2.1);
    // The fixture's settings do not reach the twin, which keeps its default rate: a quarter of 10
    // is 2.5 a second, or 5.25 in 2.1 seconds, giving 5 whole particles.
    EXPECT_EQ(twin.particleCount(), 5);
}

}  // namespace
}  // namespace cd
