// Cost of the physics wrapper. A step of 50 and 500 dynamic unit boxes resting on a ground, through
// the runtime (components, Transform sync, the engine's drag, contact tracking) and through a bare
// Bullet world set up the same way with the same bodies, so the difference is what the wrapper adds.
// Every body is woken before each step on both sides, or they would fall asleep and the step would
// measure nothing. Ray casts per second against the 500-box scene, again both ways. Also counted:
// C++ heap allocations per step (global operator new is counted in this program) and Bullet's own
// (through its allocator hook).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"
#include "support/AllocationCounter.h"
#include "support/BulletAllocationCounter.h"

namespace {

using bench::allocations;
using bench::bulletAllocations;

constexpr float kDt = 0.02f;
constexpr int kSettleSteps = 100;

// Posts standing apart from the boxes, 2 m apart.
glm::vec3 PostPosition(int i) {
    return {-10.0f - static_cast<float>(i % 50) * 2.0f, 0.5f, static_cast<float>(i / 50) * 2.0f};
}

// Boxes on a square grid, 1.5 m apart, resting on the ground.
glm::vec3 GridPosition(int i, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    return {1.5f * static_cast<float>(i % side), 0.5f, 1.5f * static_cast<float>(i / side)};
}
float GridExtent(int count) {
    return 1.5f * std::ceil(std::sqrt(static_cast<float>(count)));
}

struct WrapperScene {
    WrapperScene(int count, int posts) {
        cd::GameObject& ground = cd::GameObject::Create("Ground");
        ground.SetActive(false);
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<cd::BoxCollider>().size = {400, 1, 400};
        ground.SetActive(true);
        for (int i = 0; i < count; ++i) {
            cd::GameObject& box = cd::GameObject::Create("Box");
            box.transform().SetPosition(GridPosition(i, count));
            box.AddComponent<cd::BoxCollider>();
            bodies.push_back(&box.AddComponent<cd::Rigidbody>());
        }
        for (int i = 0; i < posts; ++i) {
            cd::GameObject& post = cd::GameObject::Create("Post");
            post.transform().SetPosition(PostPosition(i));
            post.AddComponent<cd::BoxCollider>();
        }
        physics = &world.Service<cd::PhysicsWorld>();
        for (int i = 0; i < kSettleSteps; ++i) Step();
    }
    void Step() {
        for (cd::Rigidbody* body : bodies) body->WakeUp();
        physics->Step(kDt);
    }
    cd::World world{std::make_shared<cd::VirtualClock>()};
    cd::PhysicsWorld* physics = nullptr;
    std::vector<cd::Rigidbody*> bodies;
};

// The same world without the runtime: Bullet's defaults, the wrapper's sleeping thresholds, no damping.
struct BareScene {
    BareScene(int count, int posts) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        groundBody = std::make_unique<btRigidBody>(0.0f, nullptr, &groundShape);
        groundBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        dynamics.addRigidBody(groundBody.get());
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < count; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            auto body = std::make_unique<btRigidBody>(info);
            const glm::vec3 p = GridPosition(i, count);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            dynamics.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < posts; ++i) {
            auto post = std::make_unique<btCollisionObject>();
            post->setCollisionShape(&boxShape);
            const glm::vec3 p = PostPosition(i);
            post->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            post->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            dynamics.addCollisionObject(post.get());
            posts_.push_back(std::move(post));
        }
        for (int i = 0; i < kSettleSteps; ++i) Step();
    }
    ~BareScene() {
        for (auto& post : posts_) dynamics.removeCollisionObject(post.get());
        for (auto& body : bodies) dynamics.removeRigidBody(body.get());
        dynamics.removeRigidBody(groundBody.get());
    }
    void Step() {
        for (auto& body : bodies) body->activate(true);
        dynamics.stepSimulation(kDt, 0, kDt);
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> groundBody;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> posts_;
};

template <class Scene>
void RunSteps(benchmark::State& state) {
    cd::Log::SetStderrEnabled(false);
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    long long steps = 0;
    const long long before = allocations.load(std::memory_order_relaxed);
    const long long bulletBefore = bulletAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const double n = steps ? static_cast<double>(steps) : 1.0;
    state.counters["bodies"] = static_cast<double>(state.range(0));
    state.counters["static_colliders"] = static_cast<double>(state.range(1));
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations.load(std::memory_order_relaxed) - before) / n;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(bulletAllocations.load(std::memory_order_relaxed) - bulletBefore) / n;
}

void BM_WrapperStep(benchmark::State& state) {
    RunSteps<WrapperScene>(state);
}
void BM_BareBulletStep(benchmark::State& state) {
    RunSteps<BareScene>(state);
}
// The last pair adds 2,000 static colliders: the wrapper checks each one's Transform every step,
// while it spares Bullet refreshing their bounds.
BENCHMARK(BM_WrapperStep)->Args({50, 0})->Args({500, 0})->Args({50, 2000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Args({50, 0})->Args({500, 0})->Args({50, 2000})->Unit(benchmark::kMicrosecond);

// Downward rays at random points over the boxes; some hit a box, the rest the ground.
std::vector<glm::vec3> RayOrigins(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-0.5f, GridExtent(count));
    std::vector<glm::vec3> origins(1024);
    for (auto& origin : origins) origin = {spread(random), 10.0f, spread(random)};
    return origins;
}

void BM_WrapperRaycast(benchmark::State& state) {
    WrapperScene scene(500, 0);
    const auto origins = RayOrigins(500);
    cd::RaycastHit hit;
    size_t i = 0;
    long long hits = 0;
    for (auto _ : state) {
        hits += cd::Physics::Raycast(origins[i++ % origins.size()], {0, -1, 0}, 20.0f,
                                     cd::Physics::kAllLayers, hit);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_WrapperRaycast);

void BM_BareBulletRaycast(benchmark::State& state) {
    BareScene scene(500, 0);
    const auto origins = RayOrigins(500);
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec3& o = origins[i++ % origins.size()];
        const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 20.0f, o.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        scene.dynamics.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_BareBulletRaycast);

}  // namespace

BENCHMARK_MAIN();
