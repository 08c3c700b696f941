// Cost of laying out and listing the UI for drawing: a HUD-sized canvas of 60 panels, each
// with a group, an image, a button with a label in rich text, and a filled bar (some 300 laid-out
// objects), listed for the renderer every frame. Reports the time per frame and the heap
// allocations of a steady-state build (global operator new is counted in this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "support/AllocationCounter.h"

namespace {

using bench::allocations;

constexpr int kPanels = 60;
constexpr int kWarmUpFrames = 3;

cd::GameObject& Box(const std::string& name, cd::GameObject& parent, glm::vec2 position, glm::vec2 size) {
    cd::GameObject& object = cd::GameObject::Create(name);
    object.transform().SetParent(&parent.transform(), false);
    auto& rect = object.AddComponent<cd::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

struct Hud {
    Hud() {
        cd::GameObject& root = cd::GameObject::Create("Canvas");
        root.AddComponent<cd::RectTransform>();
        root.AddComponent<cd::Canvas>();
        root.AddComponent<cd::CanvasScaler>();
        for (int i = 0; i < kPanels; ++i) {
            cd::GameObject& panel =
                Box("Panel", root, {(i % 10) * 180.0f - 900.0f, (i / 10) * 160.0f - 400.0f}, {170, 150});
            panel.AddComponent<cd::CanvasGroup>().alpha = 0.9f;
            panel.AddComponent<cd::Image>().sprite = {"panel"};
            cd::GameObject& button = Box("Button", panel, {0, 20}, {150, 60});
            button.AddComponent<cd::Image>();
            button.AddComponent<cd::Button>();
            Box("Label", button, {0, 0}, {150, 60}).AddComponent<cd::Text>().text =
                "Buy <b><color=#FFCC00>" + std::to_string(100 * i) + "</color></b> coins";
            auto& bar = Box("Bar", panel, {0, -50}, {150, 12}).AddComponent<cd::Image>();
            bar.type = cd::ImageType::Filled;
            bar.fillMethod = cd::FillMethod::Horizontal;
            bar.SetFillAmount(static_cast<float>(i) / kPanels);
        }
    }
    cd::World world{std::make_shared<cd::VirtualClock>()};
};

void BM_UIDrawList(benchmark::State& state) {
    Hud hud;
    cd::UIDrawList list;
    for (int i = 0; i < kWarmUpFrames; ++i) list.Build(hud.world, {1920, 1080});
    long long frames = 0;
    const long long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        list.Build(hud.world, {1920, 1080});
        benchmark::DoNotOptimize(list.commands().data());
        ++frames;
    }
    const long long allocated = allocations.load(std::memory_order_relaxed) - before;
    state.counters["commands"] = static_cast<double>(list.commands().size());
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_UIDrawList)->Unit(benchmark::kMicrosecond);

// A finger held on the screen and moved every frame, as a steering drag is.
void BM_UIPointerMove(benchmark::State& state) {
    Hud hud;
    cd::EventSystem& events = cd::World::Current().Service<cd::EventSystem>();
    events.PointerDown(0, {100, 100}, {1920, 1080});
    for (int i = 0; i < kWarmUpFrames; ++i) events.PointerMove(0, {100.0f + i, 100}, {1920, 1080});
    long long moves = 0;
    const long long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        events.PointerMove(0, {100.0f + static_cast<float>(moves % 50), 100}, {1920, 1080});
        ++moves;
    }
    const long long allocated = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_move"] =
        moves ? static_cast<double>(allocated) / static_cast<double>(moves) : 0.0;
}
BENCHMARK(BM_UIPointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
