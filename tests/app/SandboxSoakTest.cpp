// Ten simulated minutes of the kit sandbox with everything moving at once: traffic round the
// loop, the player's car lapping and being reset, the tank firing, the helicopter climbing and
// flying, the train going round, the boat on the lake and the walker out for a stroll. Whatever
// the kits get wrong over a long run (a body tunnelling out of the world, a NaN spreading, a
// spawner losing count, a dangling handle) shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/dev/SandboxDrive.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficSpawner.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/DrivingControls.h"
#include "platform/kits/vehicles/HelicopterController.h"
#include "platform/kits/vehicles/TrainController.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/kits/weapons/WeaponLauncher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

template <typename T>
T& On(const char* path) {
    Ref<GameObject> object = GameObject::Find(path);
    EXPECT_TRUE(object) << path;
    Ref<T> component = object->GetComponent<T>();
    EXPECT_TRUE(component) << path;
    return *component;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The sandbox is 600 m across with the lake walled in; nothing should get near its edge.
std::string OutOfWorld(const Rigidbody& body) {
    const glm::vec3 at = body.transform().position();
    const glm::vec3 velocity = body.velocity();
    if (!Finite(at) || !Finite(velocity)) return "is not a number";
    if (std::fabs(at.x) > 300.0f || std::fabs(at.z) > 300.0f || at.y < -10.0f || at.y > 400.0f)
        return "left the world at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
               std::to_string(at.z) + ")";
    return {};
}

// Steers for a point a little way round a circle about the origin, holding a speed.
void DriveRound(CarController& car, float radius, float kmh) {
    const Transform& at = car.transform();
    const glm::vec3 p = at.position();
    const float angle = std::atan2(p.z, p.x) + 0.5f;
    const glm::vec3 aim = glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius;
    const glm::vec3 local = at.InverseTransformPoint(aim);
    car.steerInput = std::clamp(std::atan2(local.x, local.z) / 0.6f, -1.0f, 1.0f);
    car.throttleInput = car.speed < kmh ? 0.7f : 0.0f;
}

TEST(SandboxSoakTest, TenMinutesOfEverythingMovingKeepsEveryBodyInTheWorld) {
    test::TestWorld w;
    Random::InitState(2026);
    SceneFile::Build(std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "scenes" / "Sandbox.json");

    auto& car = On<CarController>("/Car");
    auto& boat = On<CarController>("/Boat");
    auto& tank = On<CarController>("/Tank");
    auto& launcher = On<WeaponLauncher>("/Tank/Launcher");
    auto& heli = On<HelicopterController>("/Heli");
    auto& train = On<TrainController>("/Train");
    auto& walker = On<ThirdPersonController>("/Player");
    auto& spawner = On<TrafficSpawner>("/TrafficSpawn");
    // This test is the driver of everything: the player's controls and the way in and out of
    // the vehicles stay out of it.
    On<DrivingControls>("/DrivingControls").SetEnabled(false);
    On<SandboxDrive>("/Sandbox").SetEnabled(false);
    car.StartEngine();
    boat.StartEngine();
    tank.StartEngine();
    launcher.SetEnabled(true);
    heli.EngineOn();
    train.EnableTrain();

    AudioRecorder& recorder = *w.world.Service<AudioSystem>().recorder();
    const glm::vec3 trainStart = train.transform().position();
    int shots = 0, reports = 0, resets = 0, worstTraffic = 1000;
    float heliHighest = 0.0f;
    const int seconds = 600;
    for (int second = 0; second < seconds; ++second) {
        // The car laps a 25 m circle inside the road loop at about 50 km/h, and is put back on its
        // wheels when a knock leaves it on its side or roof.
        DriveRound(car, 25.0f, 50.0f);
        if (car.transform().up().y < 0.3f && second % 5 == 0) {
            car.ResetCar();
            ++resets;
        }
        boat.throttleInput = 0.6f;
        boat.steerInput = 0.25f;
        tank.throttleInput = second % 30 < 10 ? 0.5f : 0.0f;
        tank.steerInput = -0.4f;
        if (second % 3 == 0 && launcher.Shoot()) ++shots;
        // Every two minutes: up for 20 s, cruise nose-down in a turn, down for 20 s, hover.
        const int phase = second % 120;
        heli.collectiveInput = phase < 20 ? 1.0f : phase >= 80 && phase < 100 ? -1.0f : 0.0f;
        heli.pitchInput = phase >= 20 && phase < 80 ? 0.4f : 0.0f;
        heli.yawInput = 0.3f;
        walker.moveY = second % 20 < 10 ? 1.0f : 0.0f;
        walker.moveX = second % 40 < 20 ? 0.3f : -0.3f;

        w.Seconds(1.0);

        for (const auto& entry : recorder.Take())
            if (entry.kind == AudioCommand::Kind::Play && entry.source == "/Tank/Launcher") ++reports;
        for (const Ref<Rigidbody>& body : w.world.FindObjectsOfType<Rigidbody>()) {
            const std::string fault = OutOfWorld(*body);
            ASSERT_TRUE(fault.empty())
                << body->gameObject().name() << " " << fault << " after " << second + 1 << " s";
        }
        heliHighest = std::max(heliHighest, heli.transform().position().y);
        if (second >= 30) worstTraffic = std::min(worstTraffic, spawner.trafficCount());
    }

    EXPECT_GE(Time::time(), seconds - 0.1);
    EXPECT_GE(worstTraffic, 5) << "the spawner kept the road busy";
    EXPECT_GE(shots, 150);
    EXPECT_GT(train.speed(), 10.0f) << "the train is still going round";
    EXPECT_GT(glm::length(train.transform().position() - trainStart), 1.0f);
    EXPECT_GT(heliHighest, 60.0f) << "the helicopter flew";
    EXPECT_GT(heli.transform().up().y, 0.8f) << "and is upright";
    EXPECT_FALSE(w.log->Contains("MissingReferenceError"));
    // Every running engine is heard, and every shot once.
    for (const char* engine :
         {"/Car/EngineSound", "/Boat/EngineSound", "/Tank/EngineSound", "/Motorbike/EngineSound", "/Heli"}) {
        const auto& voices = recorder.playing();
        EXPECT_TRUE(
            std::any_of(voices.begin(), voices.end(), [&](const auto& v) { return v.source == engine; }))
            << engine << " is silent";
    }
    EXPECT_EQ(reports, shots);
    RecordProperty("car_resets", resets);
}

}  // namespace
}  // namespace cd
