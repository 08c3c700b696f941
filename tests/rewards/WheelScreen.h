#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "core/RecordingAdsCall.h"
#include "platform/device/DeviceDate.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/FortuneWheel.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace rewards_test {

// The fortune wheel screen as its generator writes it (tests/fixtures/FortuneWheel_screen.json:
// 10 parts, 12 lights, 4-second spins, a 30-minute free spin), in a headless world with an ad
// facade that shows every rewarded video at once.
class WheelScreen {
  public:
    static constexpr float kSpinSeconds = 4.0f;
    static constexpr float kToWinPanel = kSpinSeconds + 3.5f;  // the spin, the 3 s announcement
    static constexpr float kCounterSeconds = 1.6f;

    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
    RecordingAdsCall* ads = nullptr;
    FortuneWheel* wheel = nullptr;

    WheelScreen() {
        cd::DeviceDate::Reset();
        Data_VN::AdType = 0;
        auto& kept = cd::GameObject::Create("Ads");
        ads = &kept.AddComponent<RecordingAdsCall>();
    }
    ~WheelScreen() {
        cd::DeviceDate::Reset();
        Data_VN::AdType = 0;
    }

    // Builds the screen; `configure` changes the wheel's layout before it starts.
    void Open(const std::function<void(FortuneWheel&)>& configure = {}) {
        cd::SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" /
                             "FortuneWheel_screen.json");
        wheel = FortuneWheel::Instance().get();
        if (configure) configure(*wheel);
        w.Frames(1);
    }
    // The app closed and started again: the screen is made anew from the same store.
    void Reopen(const std::function<void(FortuneWheel&)>& configure = {}) {
        w.world.DestroyImmediate(Find("/FortuneWheel"));
        Open(configure);
    }

    // The stop (0 to 11) a spin started right after seeding with `seed` draws.
    static int StopOf(int seed) {
        cd::Random::InitState(static_cast<uint32_t>(seed));
        return cd::Random::Range(0, FortuneWheel::kStops);
    }
    // Presses the spin button with the stop drawn from `seed`, and waits for the win panel.
    void SpinWithSeed(int seed) {
        cd::Random::InitState(static_cast<uint32_t>(seed));
        Press("/FortuneWheel/Canvas/SpinButton");
        w.Seconds(kToWinPanel);
    }

    void Press(const std::string& path) { Find(path).GetComponent<cd::Button>()->Press(); }
    std::string Text(const std::string& path) { return Find(path).GetComponent<cd::Text>()->text; }
    bool Active(const std::string& path) { return Find(path).activeInHierarchy(); }
    std::string Label() { return Text("/FortuneWheel/Canvas/SpinButton/Label"); }
    bool SpinButtonWorks() {
        return Find("/FortuneWheel/Canvas/SpinButton").GetComponent<cd::Button>()->interactable;
    }

    static int Stored(const char* key) {
        return cd::World::Current().Service<cd::PrefsStore>().GetInt(key, 0);
    }
    static int Coins() { return PrefsManager::GetCoinsValue(); }

    bool Logged(const std::string& start) const {
        for (const auto& line : w.log->Lines())
            if (line.text.rfind(start, 0) == 0) return true;
        return false;
    }

    static cd::GameObject& Find(const std::string& path) {
        cd::GameObject* found = cd::World::Current().FindByPath(path);
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
};

}  // namespace rewards_test
