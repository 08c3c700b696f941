// Cost of the traffic kit. One fixed step (the world's frame at the fixed rate: the traffic cars'
// wheels, simple drive, anti-roll bars and drivers, then the physics step, then the spawner's
// frame) with 50 and with 500 traffic cars driving round the blocks of a 10 × 10 road grid. Beside
// it, a bare Bullet world holding the same bodies (the cars' chassis boxes on the same ground, in
// the same places) doing the same ray casts (four suspension rays and three obstacle rays a car)
// through Bullet's own ray test and pushing the bodies up on springs, with no driving logic: the
// difference is what the runtime, the physics wrapper and the kit's driving add (the wrapper's
// exact ray tests against our shapes cost less than Bullet's convex casts, so it can come out
// ahead). The bare world's rays alone, without its step, show their share. Also counted: C++ heap allocations
// per step (global operator new is counted in this program) and Bullet's own (through its allocator hook).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <new>
#include <vector>

#include "platform/kits/traffic/SimpleTrafficCar.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficDriver.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/kits/traffic/TrafficManager.h"
#include "platform/kits/traffic/TrafficNetwork.h"
#include "platform/kits/traffic/TrafficSpawner.h"
#include "platform/kits/vehicles/AntiRollBar.h"
#include "platform/kits/vehicles/CarWheel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"
#include "support/AllocationCounter.h"
#include "support/BulletAllocationCounter.h"

namespace {

using bench::allocations;
using bench::bulletAllocations;

constexpr float kDt = 0.02f;
constexpr int kWarmUpSteps = 100;
constexpr int kBlocks = 10;            // blocks along each side of the grid
constexpr float kBlock = 80.0f;        // metres from street to street
constexpr float kLaneOffset = 1.75f;   // lane centre from the street's centre line
constexpr float kCorner = 8.0f;        // corner radius of a block's lane
constexpr int kArcSteps = 4;           // segments per corner
constexpr float kSensorRange = 25.0f;  // about what the drivers look ahead at their speed

// The car: chassis box on its body, four ray wheels.
const glm::vec3 kChassisCenter{0.0f, 0.55f, 0.0f};
const glm::vec3 kChassisSize{1.8f, 0.7f, 4.2f};
const glm::vec3 kWheelMounts[4] = {
    {-0.8f, 0.45f, 1.35f}, {0.8f, 0.45f, 1.35f}, {-0.8f, 0.45f, -1.35f}, {0.8f, 0.45f, -1.35f}};
constexpr float kMass = 1200.0f;
constexpr float kWheelRadius = 0.34f, kTravel = 0.2f, kSpring = 35000.0f, kDamper = 4000.0f;

// One lane round each block, clockwise seen from above, so the two lanes of a street run opposite
// ways, each on its right-hand side. Its last point is its first: the network joins it to itself.
std::vector<std::vector<glm::vec3>> GridLanes() {
    std::vector<std::vector<glm::vec3>> lanes;
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            const float x0 = i * kBlock + kLaneOffset, x1 = (i + 1) * kBlock - kLaneOffset;
            const float z0 = j * kBlock + kLaneOffset, z1 = (j + 1) * kBlock - kLaneOffset;
            const struct {
                float cx, cz, from;
            } corners[4] = {{x1 - kCorner, z1 - kCorner, 90.0f},
                            {x1 - kCorner, z0 + kCorner, 0.0f},
                            {x0 + kCorner, z0 + kCorner, -90.0f},
                            {x0 + kCorner, z1 - kCorner, 180.0f}};
            std::vector<glm::vec3> points{{x0 + kCorner, 0.0f, z1}};
            for (const auto& c : corners)
                for (int k = 0; k <= kArcSteps; ++k) {
                    const float a = glm::radians(c.from - 90.0f * static_cast<float>(k) / kArcSteps);
                    points.push_back({c.cx + kCorner * std::cos(a), 0.0f, c.cz + kCorner * std::sin(a)});
                }
            lanes.push_back(std::move(points));
        }
    }
    return lanes;
}

struct Placement {
    int lane;
    int segment;
    glm::vec3 position;
    glm::quat rotation;
};

// `count` cars spread evenly over the lanes, each halfway along a segment.
std::vector<Placement> Placements(const std::vector<std::vector<glm::vec3>>& lanes, int count) {
    std::vector<Placement> placed;
    const int laneCount = static_cast<int>(lanes.size());
    const int perLane = (count + laneCount - 1) / laneCount;
    for (int c = 0; c < count; ++c) {
        const int lane = c % laneCount;
        const int slot = c / laneCount;
        const auto& points = lanes[static_cast<size_t>(lane)];
        const int segments = static_cast<int>(points.size()) - 1;
        const int segment = slot * segments / perLane;
        const glm::vec3 a = points[static_cast<size_t>(segment)],
                        b = points[static_cast<size_t>(segment) + 1];
        const glm::vec3 d = b - a;
        placed.push_back({lane, segment, (a + b) * 0.5f + glm::vec3(0.0f, 0.3f, 0.0f),
                          glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.0f, 1.0f, 0.0f))});
    }
    return placed;
}

float GroundSize() {
    return kBlocks * kBlock + 100.0f;
}
glm::vec3 GroundCenter() {
    return {kBlocks * kBlock * 0.5f, -0.5f, kBlocks * kBlock * 0.5f};
}

struct TrafficScene {
    explicit TrafficScene(int cars) {
        cd::Random::InitState(1);
        cd::GameObject& ground = cd::GameObject::Create("Ground");
        ground.transform().SetPosition(GroundCenter());
        ground.AddComponent<cd::BoxCollider>().size = {GroundSize(), 1.0f, GroundSize()};

        const auto lanes = GridLanes();
        cd::GameObject& roads = cd::GameObject::Create("Roads");
        auto& network = roads.AddComponent<cd::TrafficNetwork>();
        std::vector<cd::TrafficLane*> made;
        for (const auto& points : lanes) {
            cd::GameObject& lane = cd::GameObject::Create("Lane");
            lane.transform().SetParent(&roads.transform());
            made.push_back(&lane.AddComponent<cd::TrafficLane>());
            for (const glm::vec3& p : points) {
                cd::GameObject& point = cd::GameObject::Create("P");
                point.transform().SetParent(&lane.transform());
                point.transform().SetPosition(p);
            }
        }
        network.Rebuild();

        cd::GameObject& managerObject = cd::GameObject::Create("TrafficManager");
        auto& manager = managerObject.AddComponent<cd::TrafficManager>();
        manager.network = cd::Ref<cd::TrafficNetwork>(network);
        manager.carPrefabs.push_back(MakeCarPrefab());
        cd::GameObject& spawnerObject = cd::GameObject::Create("TrafficSpawn");
        spawnerObject.transform().SetPosition(GroundCenter());
        spawner = &spawnerObject.AddComponent<cd::TrafficSpawner>();
        spawner->manager = cd::Ref<cd::TrafficManager>(manager);
        spawner->density = cars;
        spawner->minRadius = 0.0f;
        spawner->maxRadius = spawner->despawnRadius = 10 * GroundSize();

        for (const Placement& p : Placements(lanes, cars))
            spawner->SpawnOn(*made[static_cast<size_t>(p.lane)], p.segment, 0.5f);
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }

    static std::shared_ptr<cd::Prefab> MakeCarPrefab() {
        cd::World& world = cd::World::Current();
        cd::World::BuildScope scope(world, cd::World::kNoScene);
        cd::GameObject& car = cd::GameObject::Create("TrafficCar");
        auto& box = car.AddComponent<cd::BoxCollider>();
        box.center = kChassisCenter;
        box.size = kChassisSize;
        car.AddComponent<cd::Rigidbody>().mass = kMass;
        auto& drive = car.AddComponent<cd::SimpleTrafficCar>();
        cd::Ref<cd::CarWheel> wheels[4];
        for (int i = 0; i < 4; ++i) {
            cd::GameObject& wheel = cd::GameObject::Create("Wheel");
            wheel.transform().SetParent(&car.transform());
            wheel.transform().SetLocalPosition(kWheelMounts[i]);
            wheels[i] = cd::Ref<cd::CarWheel>(wheel.AddComponent<cd::CarWheel>());
        }
        drive.FrontLeftWheel = wheels[0];
        drive.FrontRightWheel = wheels[1];
        drive.RearLeftWheel = wheels[2];
        drive.RearRightWheel = wheels[3];
        car.AddComponent<cd::TrafficDriver>().cruiseSpeed = 45.0f;
        for (int axle = 0; axle < 2; ++axle) {
            auto& bar = car.AddComponent<cd::AntiRollBar>();
            bar.WheelL = wheels[2 * axle];
            bar.WheelR = wheels[2 * axle + 1];
        }
        car.AddComponent<cd::TrafficCar>();
        return std::make_shared<cd::Prefab>("TrafficCar", world.TakeTemplate(car));
    }

    void Step() { world.Frame(); }

    cd::World world{std::make_shared<cd::VirtualClock>(), cd::World::Options{kDt}};
    cd::TrafficSpawner* spawner = nullptr;
};

// A ray that passes through the car it is cast from, as the kit's wheels and sensors do.
struct RayPastSelf : btCollisionWorld::ClosestRayResultCallback {
    RayPastSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
};

struct BareScene {
    explicit BareScene(int cars) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        const glm::vec3 g = GroundCenter();
        groundBody = std::make_unique<btRigidBody>(0.0f, nullptr, &groundShape);
        groundBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(g.x, g.y, g.z)));
        dynamics.addRigidBody(groundBody.get());
        btVector3 inertia;
        chassisShape.calculateLocalInertia(kMass, inertia);
        for (const Placement& p : Placements(GridLanes(), cars)) {
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            auto body = std::make_unique<btRigidBody>(info);
            const glm::vec3 center = p.position + p.rotation * kChassisCenter;
            body->setWorldTransform(
                btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                            btVector3(center.x, center.y, center.z)));
            dynamics.addRigidBody(body.get());
            bodies.push_back(std::move(body));
            lengths.insert(lengths.end(), 4, kTravel);
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    ~BareScene() {
        for (auto& body : bodies) dynamics.removeRigidBody(body.get());
        dynamics.removeRigidBody(groundBody.get());
    }

    void Step() {
        CastAndPush();
        dynamics.stepSimulation(kDt, 0, kDt);
    }

    void CastAndPush() {
        for (size_t c = 0; c < bodies.size(); ++c) {
            btRigidBody& body = *bodies[c];
            body.activate(true);
            const btTransform& frame = body.getWorldTransform();
            const btVector3 up = frame.getBasis().getColumn(1);
            const btVector3 forward = frame.getBasis().getColumn(2);
            const btVector3 origin =
                frame * btVector3(-kChassisCenter.x, -kChassisCenter.y, -kChassisCenter.z);
            for (int w = 0; w < 4; ++w) {
                const glm::vec3 m = kWheelMounts[w] - kChassisCenter;
                const btVector3 from = frame * btVector3(m.x, m.y, m.z);
                const btVector3 to = from - up * (kTravel + kWheelRadius);
                RayPastSelf ray(from, to, &body);
                dynamics.rayTest(from, to, ray);
                float& length = lengths[c * 4 + static_cast<size_t>(w)];
                if (!ray.hasHit()) {
                    length = kTravel;
                    continue;
                }
                const float now = std::clamp(
                    ray.m_closestHitFraction * (kTravel + kWheelRadius) - kWheelRadius, 0.0f, kTravel);
                const float force =
                    std::max(0.0f, kSpring * (kTravel - now) + kDamper * (length - now) / kDt);
                length = now;
                body.applyForce(up * force, ray.m_hitPointWorld - frame.getOrigin());
            }
            const btVector3 bumper = origin + up * 0.6f + forward * 2.4f;
            const btVector3 side = frame.getBasis().getColumn(0) * 0.8f;
            for (const float offset : {0.0f, -1.0f, 1.0f}) {
                const btVector3 from = bumper + side * offset, to = from + forward * kSensorRange;
                RayPastSelf ray(from, to, &body);
                dynamics.rayTest(from, to, ray);
                benchmark::DoNotOptimize(ray.m_closestHitFraction);
            }
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(GroundSize() * 0.5f, 0.5f, GroundSize() * 0.5f)};
    btBoxShape chassisShape{btVector3(kChassisSize.x * 0.5f, kChassisSize.y * 0.5f, kChassisSize.z * 0.5f)};
    std::unique_ptr<btRigidBody> groundBody;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<float> lengths;  // each wheel's suspension length after the last step
};

// Only the bare world's ray casts and spring pushes, without its step: their share of it.
struct BareRays : BareScene {
    using BareScene::BareScene;
    void Step() { CastAndPush(); }
};

template <class Scene>
void RunSteps(benchmark::State& state) {
    cd::Log::SetStderrEnabled(false);
    const int cars = static_cast<int>(state.range(0));
    Scene scene(cars);
    long long steps = 0, inSteps = 0, bulletInSteps = 0;
    for (auto _ : state) {
        // Counted around the step alone: the benchmark's own bookkeeping allocates now and then.
        const long long before = allocations.load(std::memory_order_relaxed);
        const long long bulletBefore = bulletAllocations.load(std::memory_order_relaxed);
        scene.Step();
        inSteps += allocations.load(std::memory_order_relaxed) - before;
        bulletInSteps += bulletAllocations.load(std::memory_order_relaxed) - bulletBefore;
        ++steps;
    }
    const double n = steps ? static_cast<double>(steps) : 1.0;
    state.counters["cars"] = cars;
    state.counters["rays_per_step"] = 7.0 * cars;
    state.counters["allocs_per_step"] = static_cast<double>(inSteps) / n;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletInSteps) / n;
    if constexpr (std::is_same_v<Scene, TrafficScene>)
        state.counters["still_traffic"] = scene.spawner->trafficCount();
}

void BM_TrafficStep(benchmark::State& state) {
    RunSteps<TrafficScene>(state);
}
void BM_BareBulletStep(benchmark::State& state) {
    RunSteps<BareScene>(state);
}
BENCHMARK(BM_TrafficStep)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
void BM_BareBulletRaysOnly(benchmark::State& state) {
    RunSteps<BareRays>(state);
}
BENCHMARK(BM_BareBulletStep)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletRaysOnly)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
