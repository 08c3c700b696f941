#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Data_VN.h"
#include "frontend/AdsCallRecorder.h"
#include "frontend/PlayerSelectionVN.h"
#include "frontend/StoreScript.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Time.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace frontend_test {

// The garage screens of tests/fixtures/GarageTest_scene.json (written by
// tools/scenes/garage_screens.py), with a facade that writes down what it is asked.
class GarageScene {
  public:
    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
    AdsCallRecorder* ads = nullptr;

    GarageScene() { Data_VN::AdType = 0; }
    ~GarageScene() {
        Data_VN::AdType = 0;
        cd::Time::SetTimeScale(1.0f);
    }

    // Builds the screens and runs their start; settings written before count from the start.
    void Start() {
        cd::SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" /
                             "GarageTest_scene.json");
        ads = &Object("/AdsManager").AddComponent<AdsCallRecorder>();
        w.Frames(1);
    }

    cd::GameObject& Object(std::string_view path) const {
        cd::GameObject* found = w.world.FindByPath(path);
        if (!found) throw std::runtime_error("no object " + std::string(path));
        return *found;
    }
    // Shown as the screen left it (its canvas may be closed).
    bool Shown(std::string_view path) const { return Object(path).activeSelf(); }
    PlayerSelectionVN& garage() const { return *PlayerSelectionVN::instance; }
    StoreScript& store() const { return *StoreScript::instance; }

    // The vehicle on show: the one display object active.
    int VehicleShown() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (Object("/Cars/Car" + std::to_string(i)).activeSelf()) shown = shown == -1 ? i : -2;
        return shown;
    }
};

}  // namespace frontend_test
