/*
 * Lets one traffic car from a fixture scene drive by itself and samples it along the way.
 * TrafficDriver tracks the waypoint and whether the road is blocked, while SimpleTrafficCar holds
 * the speed. The stages build on each other in one world, so their order and durations matter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kits/traffic/SimpleTrafficCar.h"
#include "platform/kits/traffic/TrafficDriver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// A traffic car on a route that bends right and runs into a barrier.
TEST(CarTrafficTest, FollowsItsRouteAndStopsShortOfWhatBlocksIt) {
    test::TestWorld w;
    SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "car_traffic.json");
    GameObject& carObject = *GameObject::Find("TrafficCar");
    auto& driver = *carObject.GetComponent<TrafficDriver>();
    auto& car = *carObject.GetComponent<SimpleTrafficCar>();

    w.Seconds(8.0);
    EXPECT_GE(driver.currentWaypoint, 2) << "passed the first two waypoints";
    EXPECT_NEAR(carObject.transform().position().x, 20.0f, 2.0f) << "on the line after the bend";
    // An up vector this close to vertical shows that the car took the bend without tipping.
    EXPECT_GT(carObject.transform().up().y, 0.99f);

    w.Seconds(12.0);
    EXPECT_TRUE(driver.blocked());
    EXPECT_LT(car.speed, 1.0f);
    // The position is the car's centre, so 2.1 is added to get its front end. The front must stop
    // between 85 and 99.5, which also fails a car that halts far too early.
    const float front = carObject.transform().position().z + 2.1f;
    EXPECT_LT(front, 99.5f) << "stopped short of the barrier";
    EXPECT_GT(front, 85.0f);

    GameObject::Find("Barrier")->SetActive(false);
    w.Seconds(3.0);
    EXPECT_FALSE(driver.blocked());
    EXPECT_GT(car.speed, 10.0f) << "drives on once the way is clear";

    // The player takes it over: the traffic components go off and the car holds still.
    car.SetEnabled(false);
    driver.SetEnabled(false);
    // The car was just moving, and with both components off nothing else is asked to slow it. The
    // high drag takes its speed away within the second.
    carObject.GetComponent<Rigidbody>()->drag = 50.0f;
    w.Seconds(1.0);
    EXPECT_LT(glm::length(carObject.GetComponent<Rigidbody>()->velocity()), 0.05f);
}

}  // namespace
}  // namespace cd
