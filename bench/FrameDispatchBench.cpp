// Cost of the frame loop's behaviour dispatch: 10,000 behaviours that each override Update with a
// trivial increment, stepped on a virtual clock. Reports the time per behaviour per frame and the
// heap allocations of a steady-state frame (global operator new is counted in this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"
#include "support/AllocationCounter.h"

namespace {

using bench::allocations;

constexpr int kBehaviours = 10'000;
constexpr int kWarmUpFrames = 10;

class Spinner : public cd::MonoBehaviour {
  public:
    void Update() override { ++count; }
    long long count = 0;
};

struct Scene {
    Scene() {
        for (int i = 0; i < kBehaviours; ++i) cd::GameObject::Create("Spinner").AddComponent<Spinner>();
        // Start calls, list growth and the first frames' bookkeeping are not steady state.
        world.RunFrames(kWarmUpFrames);
    }
    cd::World world{std::make_shared<cd::VirtualClock>()};
};

void BM_FrameDispatch(benchmark::State& state) {
    const long long beforeSetup = allocations.load(std::memory_order_relaxed);
    Scene scene;
    // Shows the counting works: building the scene allocates plenty.
    state.counters["setup_allocs"] =
        static_cast<double>(allocations.load(std::memory_order_relaxed) - beforeSetup);
    long long frames = 0;
    const long long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        scene.world.Frame();
        ++frames;
    }
    const long long allocated = allocations.load(std::memory_order_relaxed) - before;
    state.counters["behaviours"] = kBehaviours;
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(frames) * kBehaviours, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

// The frame loop's other steady-state work: 1,000 behaviours that each keep a timed routine
// waiting a frame at a time and a scheduled call repeating every frame, and a frame hook that
// holds shared state, as the platform's systems do.
constexpr int kScheduled = 1'000;

class Repeater : public cd::MonoBehaviour {
  public:
    void Start() override {
        StartCoroutine(Loop());
        InvokeRepeating(&Repeater::Tick, 0.0f, 1.0f / 60.0f);
    }
    void Tick() { ++ticks; }
    long long ticks = 0;
    long long steps = 0;

  private:
    cd::Routine Loop() {
        for (;;) {
            ++steps;
            co_await cd::NextFrame{};
        }
    }
};

void BM_FrameRoutinesInvokesHooks(benchmark::State& state) {
    cd::World world{std::make_shared<cd::VirtualClock>()};
    for (int i = 0; i < kScheduled; ++i) cd::GameObject::Create("Repeater").AddComponent<Repeater>();
    auto shared = std::make_shared<long long>(0);
    world.AddHook(cd::FramePhase::EndOfFrame, [shared, &world] { *shared += world.time().frameCount; });
    world.RunFrames(kWarmUpFrames);
    long long frames = 0;
    const long long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    const long long allocated = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_FrameRoutinesInvokesHooks)->Unit(benchmark::kMicrosecond);

// An empty world, for the frame loop's fixed cost.
void BM_EmptyFrame(benchmark::State& state) {
    cd::World world{std::make_shared<cd::VirtualClock>()};
    world.RunFrames(kWarmUpFrames);
    long long frames = 0;
    const long long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    const long long allocated = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
