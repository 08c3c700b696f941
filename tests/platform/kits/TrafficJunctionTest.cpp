#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/device/Device.h"
#include "platform/kits/traffic/SimpleTrafficCar.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficDriver.h"
#include "platform/kits/traffic/TrafficJunction.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/kits/traffic/TrafficNetwork.h"
#include "platform/kits/traffic/TrafficSpawner.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Instantiate.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Two cars reach the city's central crossing (at the origin) together, one from the west and one
// from the south, both going straight on: one waits at its stop line and they pass without
// touching.
struct Meeting {
    float closest = 1e9f;
    bool someoneWaited = false;
    float furthest[2] = {0.0f, 0.0f};  // from the crossing, at the end
};

Meeting TwoCarsMeet() {
    test::TestWorld w;
    Random::InitState(11);
    auto city = SceneFile::LoadPrefab(std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "scenes" / "prefabs" /
                                      "City.json");
    Instantiate(*city);
    auto& spawner = *GameObject::Find("/City/TrafficSpawn")->GetComponent<TrafficSpawner>();
    spawner.SetEnabled(false);  // only the two cars placed here
    GameObject::Find("/City/Roads")->GetComponent<TrafficNetwork>()->lanes();  // joins the lanes' ends
    auto lane = [](const char* name) -> TrafficLane& {
        return *GameObject::Find(std::string("/City/Roads/") + name)->GetComponent<TrafficLane>();
    };
    // Eastbound along z = 0 and northbound along x = 0, the same distance from the crossing, both
    // going straight on at the same speed.
    lane("EW4_3E").nextLanes = {Ref<TrafficLane>(lane("X4_4/X4_4_W_E"))};
    lane("NS4_3N").nextLanes = {Ref<TrafficLane>(lane("X4_4/X4_4_S_N"))};
    Ref<TrafficCar> cars[2] = {spawner.SpawnOn(lane("EW4_3E"), 0, 0.3f),
                               spawner.SpawnOn(lane("NS4_3N"), 0, 0.3f)};
    EXPECT_TRUE(cars[0] && cars[1]);
    Meeting meeting;
    if (!cars[0] || !cars[1]) return meeting;
    for (const Ref<TrafficCar>& car : cars) car->driver()->cruiseSpeed = 40.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        w.Frames(1);
        meeting.closest =
            std::min(meeting.closest, Flat(cars[0]->transform().position(), cars[1]->transform().position()));
        meeting.someoneWaited = meeting.someoneWaited || cars[0]->driver()->waitingAtJunction() ||
                                cars[1]->driver()->waitingAtJunction();
    }
    for (int i = 0; i < 2; ++i) meeting.furthest[i] = Flat(cars[i]->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(GameObject::Find("/City/Roads/X4_4")->GetComponent<TrafficJunction>()->occupantCount(), 0)
        << "both left the junction";
    return meeting;
}

TEST(TrafficJunctionTest, TwoCarsMeetingAtAJunctionTakeTurnsInsteadOfColliding) {
    const Meeting taking = TwoCarsMeet();
    EXPECT_TRUE(taking.someoneWaited);
    EXPECT_GT(taking.closest, 4.5f) << "never closer than a car's length";
    for (float far : taking.furthest) EXPECT_GT(far, 20.0f) << "both went on through the crossing";
}

// The turn goes round: followers on the approach that has the junction go in, another approach
// waits; past the green time the waiting approach goes next; a car that is switched off (taken
// back by the spawner) no longer holds anyone up.
TEST(TrafficJunctionTest, ApproachesTakeTurnsAndNoRoadWaitsForEver) {
    test::TestWorld w;
    GameObject& crossing = GameObject::Create("Crossing");
    auto& junction = crossing.AddComponent<TrafficJunction>();
    junction.greenTime = 3.0f;
    TrafficLane& west = GameObject::Create("West").AddComponent<TrafficLane>();
    TrafficLane& south = GameObject::Create("South").AddComponent<TrafficLane>();
    auto driver = [](const char* name) -> TrafficDriver& {
        return GameObject::Create(name).AddComponent<TrafficDriver>();
    };
    TrafficDriver &first = driver("First"), &second = driver("Second"), &third = driver("Third"),
                  &crossingCar = driver("Across");

    EXPECT_TRUE(junction.Request(first, &west));
    EXPECT_FALSE(junction.Request(crossingCar, &south)) << "the west approach has it";
    EXPECT_TRUE(junction.Request(second, &west)) << "a follower on the same approach goes in";
    // The south car keeps asking; once the west's green time is up, no more westerners go in.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        w.Frames(1);
        EXPECT_FALSE(junction.Request(crossingCar, &south));
    }
    EXPECT_FALSE(junction.Request(third, &west)) << "the south has waited long enough";
    junction.Leave(first);
    junction.Leave(second);
    EXPECT_FALSE(junction.Request(third, &west)) << "freed, it goes to the one that waited";
    EXPECT_TRUE(junction.Request(crossingCar, &south));
    EXPECT_EQ(junction.occupantCount(), 1);

    // Taken back while inside: the junction is free again.
    crossingCar.gameObject().SetActive(false);
    EXPECT_TRUE(junction.Request(third, &west));
}

}  // namespace
}  // namespace cd
