/*
 * Steps simulated traffic round a small closed road loop and checks how the cars drive and how the
 * spawner places, limits and recycles them. Each test builds its own Loop, which seeds the random
 * generator, loads the scene and keeps pointers to the objects the test works with. The test then
 * advances the world frame by frame and reads positions, speeds and counts back. Tests that need
 * an exact set of cars switch the spawner off and call SpawnOn themselves. Tests of placement
 * compare positions between frames through PlacementWatch, which has to be called after every
 * step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/device/Device.h"
#include "platform/kits/traffic/SimpleTrafficCar.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficDriver.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/kits/traffic/TrafficManager.h"
#include "platform/kits/traffic/TrafficNetwork.h"
#include "platform/kits/traffic/TrafficSpawner.h"
#include "platform/kits/vehicles/AntiRollBar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Distance in the ground plane. Height is dropped, so a car bobbing on its springs is no further
// away: (0, 0, 0) and (3, 9, 4) are 5 apart.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Whether a car put down at `car` overlaps something of 1.8 × 4.2 m standing at `other`.
bool Overlaps(const Transform& car, const glm::vec3& other) {
    // In the car's own frame x runs across it and z along it, so its heading does not matter. Side
    // by side, two 1.8 m wide cars touch with centres 1.8 m apart; nose to tail the limit is 4.2
    // m, plus 0.4 m of margin. Something 1 m aside and 4.5 m ahead overlaps; something 2 m aside
    // does not, wherever it is along z.
    const glm::vec3 local = car.InverseTransformPoint(other);
    return std::fabs(local.x) < 1.8f && std::fabs(local.z) < 4.2f + 0.4f;
}

// The road loop of the fixture: 120 × 80 m with rounded corners, an outer lane one way round
// and an inner lane the other, each in two halves; six cars around its middle.
struct Loop {
    test::TestWorld w;
    // These four point into the loaded scene and are not owned here, so they are of use only while
    // this Loop lives.
    TrafficSpawner* spawner = nullptr;
    TrafficManager* manager = nullptr;
    TrafficNetwork* roads = nullptr;
    GameObject* parent = nullptr;

    Loop() {
        // Seeded before the scene is built and before a frame runs, so the random choices repeat
        // from one run to the next.
        Random::InitState(7);
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "traffic_loop.json");
        // The lookups are dereferenced at once, so the fixture must keep these object names and
        // the components on them.
        spawner = GameObject::Find("TrafficSpawn")->GetComponent<TrafficSpawner>().get();
        manager = GameObject::Find("TrafficManager")->GetComponent<TrafficManager>().get();
        roads = GameObject::Find("Roads")->GetComponent<TrafficNetwork>().get();
        parent = GameObject::Find("TrafficCars").get();
    }

    // The path starts at the root, so an object of the same name elsewhere is not picked up. The
    // lane must exist.
    TrafficLane& Lane(const char* name) {
        return *GameObject::Find(std::string("/Roads/") + name)->GetComponent<TrafficLane>();
    }
    // Counts what the world's search finds. The tests rely on pooled cars, and cars under a
    // switched-off parent, not being among them.
    int ActiveCars() const {
        return static_cast<int>(World::Current().FindObjectsOfType<TrafficCar>().size());
    }
};

// The car's horizontal distance to the centre line of the nearest lane running its way.
float OffLane(TrafficNetwork& roads, const Transform& car) {
    // The heading is passed too, so a car that drifts over the middle is still measured against
    // its own lane and not the oncoming one, which may be closer.
    return roads.Nearest(car.position(), car.forward()).distance;
}

// Stands in for the player getting into a car (true) or handing it back (false). The car stays in
// the scene either way; what changes is whether its traffic controller, driver and anti-roll bars
// run. All three must be switched together, or one of them would go on acting on a car the others
// have let go.
void TakeOver(TrafficCar& car, bool player) {
    car.simpleCar()->SetEnabled(!player);
    car.driver()->SetEnabled(!player);
    for (const auto& bar : car.GetComponents<AntiRollBar>()) bar->SetEnabled(!player);
}

// Nearest has to weigh the heading as well as the place, and NextWaypoint has to cross from lane
// to lane.
TEST(TrafficSystemTest, LaneQueriesFindTheNearestLineAndTheWayOn) {
    Loop loop;
    EXPECT_EQ(loop.roads->laneCount(), 4);

    // The distances follow from the lane lines. The outer lane's bottom straight lies at z =
    // -41.75, so z = -43 is 1.25 m off it and z = -40 is 1.75 m off. The inner one lies at z =
    // -38.25, also 1.75 m from z = -40, so there only the heading decides. The outer left side is
    // at x = -61.75, 8.25 m from x = -70.
    struct Case {
        glm::vec3 at, heading;
        const char* lane;
        float distance;
    } cases[] = {
        {{20, 0, -43}, {1, 0, 0}, "OuterEast", 1.25f},   // just outside the bottom straight
        {{20, 0, -40}, {-1, 0, 0}, "InnerEast", 1.75f},  // between the lanes, heading the inner lane's way
        {{20, 0, -40}, {1, 0, 0}, "OuterEast", 1.75f},   // the same spot, the outer lane's way
        {{-70, 0, 0}, {0, 0, -1}, "OuterWest", 8.25f},   // off the road beside the left side
    };
    for (const Case& c : cases) {
        const LanePoint point = loop.roads->Nearest(c.at, c.heading);
        ASSERT_TRUE(point) << c.lane;
        EXPECT_EQ(point.lane->gameObject().name(), c.lane);
        EXPECT_NEAR(point.distance, c.distance, 0.01f) << c.lane;
    }

    // On along a lane, then across to the next one: named by the lane, or joined by the network
    // where the end meets a start.
    for (const auto& [from, to] : {std::pair{"OuterEast", "OuterWest"},
                                   {"OuterWest", "OuterEast"},
                                   {"InnerWest", "InnerEast"},
                                   {"InnerEast", "InnerWest"}}) {
        // Lane and index are both in and out arguments: NextWaypoint moves the index on, and past
        // the last waypoint it swaps the lane and starts again at 0. The local Ref is what gets
        // changed, not the scene.
        Ref<TrafficLane> lane(loop.Lane(from));
        int index = 0;
        ASSERT_TRUE(TrafficNetwork::NextWaypoint(lane, index, 0.5f));
        EXPECT_EQ(lane.get(), &loop.Lane(from));
        EXPECT_EQ(index, 1);
        index = lane->waypointCount() - 1;
        ASSERT_TRUE(TrafficNetwork::NextWaypoint(lane, index, 0.5f)) << from;
        EXPECT_EQ(lane->gameObject().name(), to);
        EXPECT_EQ(index, 0);
    }

    // A lane that leads nowhere is a dead end.
    GameObject& spur = GameObject::Create("Spur");
    spur.transform().SetParent(&loop.roads->transform());
    TrafficLane& dead = spur.AddComponent<TrafficLane>();
    // The child objects become the lane's waypoints, here two. They lie far beyond the loop, so
    // the lane's end meets no other lane's start and is not joined to one.
    for (float z : {200.0f, 230.0f}) {
        GameObject& point = GameObject::Create("P");
        point.transform().SetParent(&spur.transform());
        point.transform().SetPosition({0, 0, z});
    }
    // Has to come after the points are in place, so that the network takes in the finished lane.
    loop.roads->Rebuild();
    Ref<TrafficLane> lane(dead);
    int index = 1;
    // On failure the lane and index must stay as they were, which leaves the caller on a valid
    // waypoint.
    EXPECT_FALSE(TrafficNetwork::NextWaypoint(lane, index, 0.0f));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(lane.get(), &dead);
}

TEST(TrafficSystemTest, CarsKeepToTheirLanesForAMinute) {
    Loop loop;
    loop.w.Seconds(2.0);
    ASSERT_EQ(loop.spawner->trafficCount(), 6);
    // Kept as identities: at the end, a car outside this set would mean that one had been replaced
    // on the way.
    std::set<TrafficCar*> cars;
    for (const Ref<TrafficCar>& car : loop.spawner->cars()) cars.insert(car.get());

    std::map<TrafficCar*, glm::vec3> last;
    std::map<TrafficCar*, float> travelled;
    float worstOffset = 0.0f, lowestUp = 1.0f;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        loop.w.Frames(1);
        for (TrafficCar* car : cars) {
            const Transform& t = car->transform();
            worstOffset = std::max(worstOffset, OffLane(*loop.roads, t));
            lowestUp = std::min(lowestUp, t.up().y);
            // The first frame has no earlier position to measure from. The path is summed frame by
            // frame because on a closed loop the distance between start and end says nothing about
            // how far a car drove.
            if (last.count(car)) travelled[car] += Flat(t.position(), last[car]);
            last[car] = t.position();
        }
    }
    // A 1.8 m wide car whose centre stays within 0.85 m of the line keeps its wheels in a 3.5 m lane.
    EXPECT_LT(worstOffset, 0.85f);
    // The y part of a unit up vector is the cosine of the tilt, so 0.97 allows a lean of about 14
    // degrees.
    EXPECT_GT(lowestUp, 0.97f);
    for (const auto& [car, metres] : travelled) EXPECT_GT(metres, 450.0f) << "at least 27 km/h on average";
    EXPECT_EQ(loop.spawner->pooledCount(), 0) << "none was stranded";
    for (const Ref<TrafficCar>& car : loop.spawner->cars()) EXPECT_TRUE(cars.count(car.get()));
}

TEST(TrafficSystemTest, CarStopsShortOfABoxInItsLaneAndGoesOnWhenItIsGone) {
    Loop loop;
    loop.spawner->SetEnabled(false);  // only the cars placed here
    // The bottom straight of the outer lane runs +x along z = -41.75.
    GameObject& box = GameObject::Create("Crate");
    // Centred on the lane line and 1 m long in x, the crate takes up x = 39.5 to 40.5.
    box.transform().SetPosition({40, 0.75f, -41.75f});
    box.AddComponent<BoxCollider>().size = {1.0f, 1.5f, 2.0f};
    Ref<TrafficCar> car = loop.spawner->SpawnOn(loop.Lane("OuterEast"), 0, 0.0f);
    ASSERT_TRUE(car);

    loop.w.Seconds(10.0);
    // The car is 4.2 m long and faces +x, so its nose is 2.1 m ahead of its centre. It must come
    // to rest with the nose between 35.5 and 39.5, the latter being the crate's near face.
    const float front = car->transform().position().x + 2.1f;
    EXPECT_TRUE(car->driver()->blocked());
    EXPECT_LT(car->simpleCar()->speed, 1.0f);
    EXPECT_LT(front, 39.5f) << "stopped short of the box";
    EXPECT_GT(front, 39.5f - 4.0f) << "and not far short";
    EXPECT_LT(OffLane(*loop.roads, car->transform()), 0.3f);

    box.SetActive(false);
    loop.w.Seconds(4.0);
    EXPECT_FALSE(car->driver()->blocked());
    EXPECT_GT(car->simpleCar()->speed, 20.0f) << "drives on once the way is clear";
    EXPECT_GT(car->transform().position().x, 45.0f);
}

TEST(TrafficSystemTest, FasterCarFollowsASlowOneWithoutTouchingIt) {
    Loop loop;
    loop.spawner->SetEnabled(false);  // only the cars placed here
    // Both go on the same stretch, the slow car at 0.5 and the fast one at 0.0, so the slow one
    // starts in front.
    Ref<TrafficCar> slow = loop.spawner->SpawnOn(loop.Lane("OuterEast"), 0, 0.5f);
    Ref<TrafficCar> fast = loop.spawner->SpawnOn(loop.Lane("OuterEast"), 0, 0.0f);
    ASSERT_TRUE(slow && fast);
    slow->driver()->cruiseSpeed = 20.0f;
    fast->driver()->cruiseSpeed = 50.0f;

    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        loop.w.Frames(1);
        closest = std::min(closest, Flat(slow->transform().position(), fast->transform().position()));
    }
    // Centres 4.2 m apart would mean bumpers touching, so 6.2 m leaves a gap of 2 m at the
    // tightest moment of the 30 seconds.
    EXPECT_GT(closest, 4.2f + 2.0f) << "two car lengths' centres apart and a gap";
    EXPECT_NEAR(fast->simpleCar()->speed, slow->simpleCar()->speed, 6.0f)
        << "holds back to the leader's speed";
    // A leader counts as blocking the way even while it moves, so this still holds after half a
    // minute of steady following.
    EXPECT_TRUE(fast->driver()->blocked());
    EXPECT_LT(OffLane(*loop.roads, fast->transform()), 0.85f);
}

// Calls `placed` for every car the spawner put on the road since the last frame: new ones and
// recycled ones put down again (they jump there).
struct PlacementWatch {
    // Where each car was at the last call, by address. It starts empty, so the first call reports
    // every car on the road.
    std::map<const TrafficCar*, glm::vec3> last;

    template <class F>
    void Frame(TrafficSpawner& spawner, F&& placed) {
        // Built afresh on each call, so a car that has left the list is forgotten and counts as
        // placed again when it returns, even to the same spot.
        std::map<const TrafficCar*, glm::vec3> now;
        for (const Ref<TrafficCar>& ref : spawner.cars()) {
            const TrafficCar* car = ref.get();
            const glm::vec3 at = car->transform().position();
            now[car] = at;
            auto before = last.find(car);
            // At 60 frames a second, 5 m in one frame would be 300 m/s, so no driven car is
            // mistaken for one that was put down again.
            if (before == last.end() || Flat(before->second, at) > 5.0f) placed(*car);
        }
        last = std::move(now);
    }
};

TEST(TrafficSystemTest, SpawnerKeepsItsDensityInsideTheRingAndOffOtherCars) {
    Loop loop;
    // Centred on the east side: the near side of the loop is inside minRadius, the far side
    // beyond maxRadius and despawnRadius, so cars come and go as they drive round.
    loop.spawner->transform().SetPosition({55, 0, 0});
    GameObject& parked = GameObject::Create("Parked");
    // In the outer lane's line, about 86 m from the spawn centre and so inside the 20 to 90 m band
    // checked below: a spot the spawner could otherwise choose.
    parked.transform().SetPosition({-20, 0.6f, -41.75f});
    parked.AddComponent<BoxCollider>().size = {1.8f, 1.0f, 4.2f};
    parked.AddComponent<Rigidbody>().mass = 1200.0f;

    PlacementWatch watch;
    int spawns = 0, overDensity = 0, atDensity = 0, frames = 0;
    int overlaps = 0;
    float nearest = 1e9f, farthest = 0.0f;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        loop.w.Frames(1);
        watch.Frame(*loop.spawner, [&](const TrafficCar& car) {
            ++spawns;
            const glm::vec3 at = car.transform().position();
            const float fromCentre = Flat(at, loop.spawner->center());
            nearest = std::min(nearest, fromCentre);
            farthest = std::max(farthest, fromCentre);
            overlaps += Overlaps(car.transform(), parked.transform().position());
            for (const Ref<TrafficCar>& other : loop.spawner->cars())
                if (other.get() != &car) overlaps += Overlaps(car.transform(), other->transform().position());
        });
        // The first second is left out of the density counts only, giving the spawner time to fill
        // the road. Placements in it have already been checked above.
        if (frame < 60) continue;
        ++frames;
        const int count = loop.spawner->trafficCount();
        if (count > 6) ++overDensity;
        if (count == 6) ++atDensity;
    }
    // The first fill accounts for six placements, so only a seventh shows that a car was replaced.
    EXPECT_GT(spawns, 6) << "cars left the ring and were replaced";
    EXPECT_GT(loop.spawner->pooledCount() + loop.spawner->trafficCount(), 0);
    EXPECT_GE(nearest, 20.0f);
    EXPECT_LE(farthest, 90.0f);
    EXPECT_EQ(overlaps, 0) << "never on top of another car, parked or driving";
    EXPECT_EQ(overDensity, 0);
    // Of 2340 counted frames more than 2106 must be at full density, which leaves room for short
    // dips while a recycled car waits for a free spot.
    EXPECT_GT(atDensity, frames * 9 / 10);
    EXPECT_LE(loop.parent->transform().childCount(), 10) << "recycled cars are used again";
}

TEST(TrafficSystemTest, SpawnsOutOfTheCamerasViewWhereItCan) {
    struct Case {
        const char* name;
        glm::vec3 position, angles;
        bool hiddenSpotsLeft;
    } cases[] = {
        {"looking east from the middle", {0, 1.5f, 0}, {0, 90, 0}, true},
        {"looking down on the whole loop", {0, 150, 0}, {90, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Loop loop;
        // Made before the first frame is stepped, so even the first placements have a view to keep
        // out of.
        GameObject& eye = GameObject::Create("Camera");
        eye.transform().SetPositionAndRotation(c.position, Transform::Euler(c.angles));
        // From 150 m up, 90 degrees spans 300 m of ground along the axis it is measured on,
        // against a loop of 120 by 80 m. That is why the second case has no hidden spot left.
        eye.AddComponent<Camera>().fieldOfView = 90.0f;
        PlacementWatch watch;
        int seen = 0;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            loop.w.Frames(1);
            watch.Frame(*loop.spawner, [&](const TrafficCar& car) { seen += car.InView(); });
        }
        EXPECT_EQ(loop.spawner->trafficCount(), 6) << c.name;
        if (c.hiddenSpotsLeft)
            EXPECT_EQ(seen, 0) << c.name;
        else
            EXPECT_GT(seen, 0) << c.name << ": in view rather than not at all";
    }
}

TEST(TrafficSystemTest, LowQualityLowersTheDensity) {
    Loop loop;
    // Set before the first frame, so the road is never filled to six first.
    loop.w.device().SetQualityLevel(0);
    loop.w.Seconds(2.0);
    EXPECT_EQ(loop.spawner->currentDensity(), 2);
    EXPECT_EQ(loop.spawner->trafficCount(), 2);

    loop.w.device().SetQualityLevel(3);
    loop.w.Seconds(2.0);
    EXPECT_EQ(loop.spawner->trafficCount(), 6);

    // Going down again takes the surplus back, unseen cars first.
    loop.w.device().SetQualityLevel(0);
    loop.w.Seconds(1.0);
    EXPECT_EQ(loop.spawner->trafficCount(), 2);
    // The four surplus cars go to the pool and are switched off rather than destroyed, so the
    // active count drops to two as well.
    EXPECT_EQ(loop.spawner->pooledCount(), 4);
    EXPECT_EQ(loop.ActiveCars(), 2);
}

TEST(TrafficSystemTest, DeactivatingTheParentHidesAllTrafficUntilItIsBack) {
    Loop loop;
    loop.w.Seconds(2.0);
    ASSERT_EQ(loop.ActiveCars(), 6);
    // Counts switched-off children too, so an unchanged number later means no car was made or
    // destroyed.
    const int made = loop.parent->transform().childCount();

    loop.parent->SetActive(false);
    loop.w.Seconds(3.0);
    EXPECT_EQ(loop.ActiveCars(), 0);
    EXPECT_EQ(loop.parent->transform().childCount(), made) << "nothing spawned meanwhile";

    loop.parent->SetActive(true);
    loop.w.Seconds(1.0);
    EXPECT_EQ(loop.ActiveCars(), 6);
    EXPECT_EQ(loop.parent->transform().childCount(), made);
    for (const Ref<TrafficCar>& car : loop.spawner->cars()) EXPECT_TRUE(car->driver()->onLane());
}

TEST(TrafficSystemTest, MovingTheCentreAwayRecyclesTheCarsLeftBehind) {
    Loop loop;
    GameObject& player = GameObject::Create("Player");
    // The spawner follows this transform, so moving the player moves the whole area in which cars
    // are kept.
    loop.spawner->spawnCenter = Ref<Transform>(player.transform());
    loop.w.Seconds(2.0);
    ASSERT_EQ(loop.spawner->trafficCount(), 6);
    const int made = loop.parent->transform().childCount();

    player.transform().SetPosition({1000, 0, 0});
    // Two frames are enough: cars out of range go at once, not one by one.
    loop.w.Frames(2);
    EXPECT_EQ(loop.spawner->trafficCount(), 0);
    EXPECT_EQ(loop.spawner->pooledCount(), 6);
    EXPECT_EQ(loop.ActiveCars(), 0);
    EXPECT_EQ(loop.manager->liveCarCount(), 0);

    player.transform().SetPosition({0, 0, 0});
    loop.w.Seconds(2.0);
    EXPECT_EQ(loop.spawner->trafficCount(), 6);
    EXPECT_EQ(loop.manager->liveCarCount(), 6);
    EXPECT_EQ(loop.parent->transform().childCount(), made) << "the same cars, used again";
}

TEST(TrafficSystemTest, CarThePlayerTookIsLeftAloneAndRejoinsTrafficWhenReturned) {
    Loop loop;
    GameObject& player = GameObject::Create("Player");
    loop.spawner->spawnCenter = Ref<Transform>(player.transform());
    loop.w.Seconds(2.0);
    // Pooling keeps the object, so the reference stays good while the car changes hands.
    TrafficCar& taken = *loop.spawner->cars().front();
    TakeOver(taken, true);
    EXPECT_EQ(loop.spawner->trafficCount(), 5) << "the player's car does not count";

    // The player drives it far away: the traffic there is taken back, not the player's car.
    player.transform().SetPosition({150, 0, 150});
    // glm's quaternion constructor takes w first, so this is no rotation at all.
    taken.transform().SetPositionAndRotation({150, 0.3f, 150}, glm::quat(1, 0, 0, 0));
    loop.w.Seconds(1.0);
    EXPECT_TRUE(taken.gameObject().activeInHierarchy());
    // From (150, 150) even the loop's nearest corner, near (60, 40), is about 142 m away: too far
    // for cars to stay or be put down.
    EXPECT_EQ(loop.spawner->trafficCount(), 0);

    // And leaves it on the loop's left side, facing down it: it finds its lane and drives on.
    player.transform().SetPosition({0, 0, 0});
    // One more than the usual six, so the returned car is not a surplus one to be taken back.
    loop.spawner->density = 7;
    // Put 0.75 m off the outer lane's line at x = -61.75 and brought to rest before the driver is
    // switched on, so the distance covered afterwards is the driver's own work.
    taken.transform().SetPositionAndRotation({-62.5f, 0.3f, 5}, Transform::Euler({0, 180, 0}));
    taken.body()->SetVelocity(glm::vec3(0.0f));
    TakeOver(taken, false);
    loop.w.Seconds(4.0);
    ASSERT_TRUE(taken.gameObject().activeInHierarchy());
    EXPECT_EQ(taken.driver()->lane()->gameObject().name(), "OuterWest");
    EXPECT_LT(OffLane(*loop.roads, taken.transform()), 0.85f);
    EXPECT_LT(taken.transform().position().z, -15.0f) << "on down the lane";
}

TEST(TrafficSystemTest, KnockedOverCarIsRecycledOnceOutOfSight) {
    Loop loop;
    loop.w.Seconds(2.0);
    TrafficCar& wreck = *loop.spawner->cars().front();
    // Rolled onto its roof.
    const glm::vec3 at = wreck.transform().position();
    // Lifted 1.5 m so that the turned body is clear of the road. The half turn is multiplied on
    // the right and so goes round the car's own length, which keeps its heading.
    wreck.transform().SetPositionAndRotation(at + glm::vec3(0, 1.5f, 0),
                                             wreck.transform().rotation() * Transform::Euler({0, 0, 180}));
    loop.w.Seconds(2.0);
    EXPECT_LT(wreck.transform().up().y, 0.0f) << "it gets a moment to be seen lying there";
    loop.w.Seconds(2.0);
    // Taken back and, the one car free, put on the road again at once.
    EXPECT_GT(wreck.transform().up().y, 0.95f);
    EXPECT_TRUE(wreck.driver()->onLane());
    EXPECT_EQ(loop.spawner->trafficCount(), 6);
}

}  // namespace
}  // namespace cd
