// Cost of drawing a street of box cars (a body, a cabin and four wheels each, six renderers a
// car) at the highest quality level: the scene walk alone (culling, the frame's lists, shadow
// casters), and the walk plus GL submission in a hidden window. Reports CPU time per frame, draw
// calls per frame and the heap allocations of a steady-state walk (global operator new is counted
// here). The GL benchmarks need a display (DISPLAY, e.g. Xvfb) and skip without one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/device/Device.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"
#include "support/AllocationCounter.h"

namespace {

using bench::allocations;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void AddPart(cd::GameObject& car, cd::PrimitiveType shape, const glm::vec3& position, const glm::vec3& scale,
             const glm::vec3& euler, const std::shared_ptr<cd::Material>& material) {
    cd::GameObject& part = cd::GameObject::Create("Part");
    part.transform().SetParent(&car.transform(), false);
    part.transform().SetLocalPosition(position);
    part.transform().SetLocalScale(scale);
    part.transform().SetLocalEulerAngles(euler);
    part.AddComponent<cd::MeshFilter>().primitive = shape;
    part.AddComponent<cd::MeshRenderer>().sharedMaterial = material;
}

// Cars in rows 6 m apart across and 8 m along, in front of a camera that sees most of them.
struct Street {
    explicit Street(int cars) {
        cd::Log::SetStderrEnabled(false);
        cd::World::Current().Service<cd::Device>().SetQualityLevel(6);
        cd::GameObject::Create("Sun").AddComponent<cd::Light>().transform().SetEulerAngles({50, -30, 0});
        cd::GameObject& ground = cd::GameObject::Create("Ground");
        ground.transform().SetLocalScale({40, 1, 40});
        ground.AddComponent<cd::MeshFilter>().primitive = cd::PrimitiveType::Plane;
        ground.AddComponent<cd::MeshRenderer>();
        auto paint = std::make_shared<cd::Material>("Paint");
        paint->color = {0.8f, 0.1f, 0.1f, 1.0f};
        auto glass = std::make_shared<cd::Material>("Glass");
        glass->color = {0.2f, 0.3f, 0.4f, 1.0f};
        auto tyre = std::make_shared<cd::Material>("Tyre");
        tyre->color = {0.05f, 0.05f, 0.05f, 1.0f};
        const int perRow = 10;
        for (int i = 0; i < cars; ++i) {
            cd::GameObject& car = cd::GameObject::Create("Car");
            car.transform().SetPosition(
                {(i % perRow - perRow / 2) * 6.0f, 0.0f, 10.0f + (i / perRow) * 8.0f});
            AddPart(car, cd::PrimitiveType::Cube, {0, 0.7f, 0}, {1.8f, 0.55f, 4.2f}, {0, 0, 0}, paint);
            AddPart(car, cd::PrimitiveType::Cube, {0, 1.2f, -0.3f}, {1.5f, 0.5f, 2.0f}, {0, 0, 0}, glass);
            for (int w = 0; w < 4; ++w)
                AddPart(car, cd::PrimitiveType::Cylinder,
                        {w % 2 ? 0.8f : -0.8f, 0.34f, w < 2 ? 1.35f : -1.35f}, {0.68f, 0.14f, 0.68f},
                        {0, 0, 90}, tyre);
        }
        cd::GameObject& eye = cd::GameObject::Create("Camera");
        eye.transform().SetPosition({0, 12, -15});
        eye.transform().SetEulerAngles({25, 0, 0});
        eye.AddComponent<cd::Camera>().farClipPlane = 600.0f;
        world.RunFrames(2);
    }
    cd::World world{std::make_shared<cd::VirtualClock>()};
};

void BM_SceneWalk(benchmark::State& state) {
    Street street(static_cast<int>(state.range(0)));
    cd::SceneRenderer renderer;
    renderer.Build(kWidth, kHeight);  // the lists grow to the scene once
    long long frames = 0;
    const long long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&renderer.Build(kWidth, kHeight));
        ++frames;
    }
    const long long allocated = allocations.load(std::memory_order_relaxed) - before;
    const cd::RenderFrame& frame = renderer.frame();
    state.counters["renderers"] = static_cast<double>(state.range(0) * 6 + 1);
    state.counters["meshes_in_view"] = frame.passes.empty() ? 0 : frame.passes[0].opaque.count;
    state.counters["shadow_casters"] = frame.shadow.casterCount;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SceneWalk)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// One hidden window and GL context for the whole program, or the reason there is none.
struct GlContext {
    std::unique_ptr<cd::SdlWindow> window;
    std::unique_ptr<cd::GlRenderBackend> backend;
    std::string why;
    static GlContext& Get() {
        static GlContext context = [] {
            GlContext made;
            if (!cd::SdlWindow::StartVideo(made.why)) return made;
            cd::WindowOptions options;
            options.hidden = true;
            options.vsync = false;
            options.width = kWidth;
            options.height = kHeight;
            made.window = cd::SdlWindow::Open(options, made.why);
            if (!made.window) return made;
            try {
                made.backend = std::make_unique<cd::GlRenderBackend>();
            } catch (const std::exception& error) {
                made.why = error.what();
            }
            return made;
        }();
        return context;
    }
};

void BM_WalkAndSubmit(benchmark::State& state) {
    GlContext& gl = GlContext::Get();
    if (!gl.backend) {
        state.SkipWithError(("no GL context: " + gl.why).c_str());
        return;
    }
    Street street(static_cast<int>(state.range(0)));
    cd::SceneRenderer renderer;
    renderer.Render(*gl.backend, kWidth, kHeight);  // uploads the meshes and sizes the targets
    glFinish();
    double drawCalls = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Render(*gl.backend, kWidth, kHeight);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        drawCalls = renderer.stats().drawCalls;
        // The GPU's (here, the software rasteriser's) own work is left out of the time.
        glFinish();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["walk_ms"] = renderer.stats().buildMilliseconds;
    state.counters["submit_ms"] = renderer.stats().submitMilliseconds;
}
BENCHMARK(BM_WalkAndSubmit)->Arg(50)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
