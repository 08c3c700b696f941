#pragma once

#include <filesystem>
#include <string>

#include "frontend/AdsCallRecorder.h"
#include "frontend/SoundManagerVN.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/kits/hud/SceneLoader.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneManager.h"
#include "services/VN_appOpenHandler.h"
#include "support/TestAnalytics.h"
#include "support/TestWorld.h"

namespace frontend_test {

// The boot scene from its fixture, with the kept ad objects beside it: a facade that records what
// it is asked and the real app-open handler over the simulated ads service.
class BootScene {
  public:
    static cd::ServicesConfig Config() {
        cd::ServicesConfig config;
        config.ads[cd::AdFormat::AppOpen].latencyMs = 0;
        return config;
    }

    BootScene() : services(w.world, Config()) {
        ResetStatics();
        w.device().SetDeviceModel("Test Phone");
        cd::SceneManager::SetBuildList({"Boot", "MenuScene_VN"});
        cd::SceneManager::RegisterBuilder("Boot", [] {
            cd::SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" /
                                 "BootTest_scene.json");
        });
        auto& kept = cd::GameObject::Create("AdsManager");
        cd::Object::DontDestroyOnLoad(kept);
        ads = &kept.AddComponent<AdsCallRecorder>();
        appOpen = &kept.AddComponent<Vantor_Mediation::VN_appOpenHandler>();
        appOpen->handler = *ads;
    }
    ~BootScene() { ResetStatics(); }

    static void ResetStatics() {
        SoundManagerVN::Instance.Reset();
        Vantor_Mediation::VN_appOpenHandler::Instance.Reset();
        cd::SceneLoader::Instance.Reset();
        cd::AudioListener::volume = 1.0f;
        cd::AudioListener::pause = false;
    }

    // The menu scene loads when `menuLoads`, else asking for it fails and the boot scene stays.
    void Start(int memoryMb, bool menuLoads) {
        w.device().SetSystemMemorySize(memoryMb);
        if (menuLoads)
            cd::SceneManager::RegisterBuilder("MenuScene_VN", [] { cd::GameObject::Create("MenuRoot"); });
        cd::SceneManager::LoadScene("Boot");
        w.Frames(1);  // the scene switches at the end of this frame: every object is awake
    }

    cd::AudioRecorder& Audio() { return *w.world.Service<cd::AudioSystem>().recorder(); }
    bool Has(const std::string& path) const { return w.world.FindByPath(path) != nullptr; }

    cd::test::TestWorld w;
    cd::test::TestAnalytics analytics{w.world};
    cd::SimulatedServices services;
    AdsCallRecorder* ads = nullptr;
    Vantor_Mediation::VN_appOpenHandler* appOpen = nullptr;
};

}  // namespace frontend_test
