/*
 * Drops a boat from a scene fixture into water and checks that it floats, drives, turns and slows
 * down. The throttle, steering and engine belong to the CarController on the same object, while
 * BoatController reports the speed and whether it is in the water. The stages build on each other,
 * so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/kits/vehicles/BoatController.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

TEST(CarBoatTest, FloatsAtItsDepthDrivesAndTurnsOnTheWater) {
    test::TestWorld w;
    SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "car_boat.json");
    GameObject& boatObject = *GameObject::Find("Boat");
    auto& boat = *boatObject.GetComponent<BoatController>();
    auto& car = *boatObject.GetComponent<CarController>();
    auto& body = *boatObject.GetComponent<Rigidbody>();

    // Gives the boat time to sink to its level and stop bobbing. The water's surface is at y = 0
    // here, so a floatDepth of 0.5 would put it at -0.5.
    w.Seconds(6.0);
    EXPECT_TRUE(boat.inWater());
    EXPECT_NEAR(boatObject.transform().position().y, -boat.floatDepth, 0.1f) << "floats at its depth";
    EXPECT_LT(std::fabs(body.velocity().y), 0.05f) << "settled, not bobbing";
    EXPECT_GT(boatObject.transform().up().y, 0.99f);

    // The throttle stays open from here on, so starting the engine is the only thing that changes
    // between the two speed checks.
    car.throttleInput = 1.0f;
    w.Seconds(3.0);
    EXPECT_LT(boat.speed(), 1.0f) << "no drive with the engine off";
    car.StartEngine();
    w.Seconds(6.0);
    EXPECT_GT(boat.speed(), 25.0f);
    EXPECT_GT(boatObject.transform().position().z, 20.0f);
    EXPECT_NEAR(boatObject.transform().position().y, -boat.floatDepth, 0.3f)
        << "stays on the water under way";

    car.steerInput = 1.0f;
    w.Seconds(2.0);
    // The boat has run along +z, heading 0, so the angle of its forward axis is how far it has
    // turned.
    const glm::vec3 f = boatObject.transform().forward();
    EXPECT_GT(glm::degrees(std::atan2(f.x, f.z)), 30.0f) << "turns right";
    EXPECT_GT(boatObject.transform().up().y, 0.9f);

    car.throttleInput = 0.0f;
    car.steerInput = 0.0f;
    w.Seconds(15.0);
    EXPECT_LT(boat.speed(), 2.0f) << "the water slows it";
}

}  // namespace
}  // namespace cd
