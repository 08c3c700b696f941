/*
 * Sets up analytics and the device, starts the menu music and loads the menu scene, with ad
 * requests timed around the load. Awake sets a first frame rate, Start replaces it with one fitted
 * to the memory, and changeScene runs the move to the menu.
 */
#include "frontend/Splash_VN.h"

#include <fmt/format.h>

#include "core/PrefsManager.h"
#include "frontend/SoundManagerVN.h"
#include "platform/device/Device.h"
#include "platform/kits/hud/SceneLoader.h"
#include "platform/mobile/AnalyticsSdk.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_AdsCall.h"
#include "services/VN_appOpenHandler.h"

using Vantor_Mediation::VN_AdsCall;
using Vantor_Mediation::VN_appOpenHandler;

void Splash_VN::Awake() {
    cd::World& world = cd::World::Current();
    world.Service<cd::AnalyticsSdk>().Initialize();
    world.Service<cd::Device>().SetTargetFrameRate(60);
}

void Splash_VN::Start() {
    // The app-open request comes 3 s after the start and the interstitial one after 0.4 + 3 = 3.4
    // s at the earliest, so neither holds up the request for the menu scene.
    Invoke(&Splash_VN::LoadAppOpenAd, 3.0f);
    StartCoroutine(changeScene());
    cd::World::Current().Service<cd::Device>().SetScreenSleepTimeout(cd::Device::kNeverSleep);
    SetFrameRateBasedOnDevice();
}

void Splash_VN::LoadAppOpenAd() {
    if (auto handler = VN_appOpenHandler::Instance) handler->LoadAppOpenAd();
}

// Each limit belongs to the lower step: 2000 MB gives 30, 2001 gives 60, 6000 gives 90 and 8192
// gives 120.
int Splash_VN::FrameRateFor(int memoryMegabytes) {
    if (memoryMegabytes <= 2000) return 30;
    if (memoryMegabytes <= 4000) return 60;
    if (memoryMegabytes <= 8000) return 90;
    return 120;
}

void Splash_VN::SetFrameRateBasedOnDevice() {
    cd::Device& device = cd::World::Current().Service<cd::Device>();
    const int memory = device.SystemMemorySize();
    device.SetTargetFrameRate(FrameRateFor(memory));
    cd::Log::Info(fmt::format("Device Model: {0}, RAM: {1}MB, Target FPS: {2}", device.DeviceModel(), memory,
                              device.targetFrameRate()));
}

cd::Routine Splash_VN::changeScene() {
    cd::Ref<SoundManagerVN> sound = SoundManagerVN::Instance;
    sound.SetField("SoundManagerVN.Instance");
    sound->PlayAudio(sound->menuSound);
    co_await cd::WaitForSeconds(0.4f);

    // Stored before the load is requested, so it is in place when the menu scene comes up.
    PrefsManager::SetComeFromSplash(1);
    loading->SetActive(true);
    cd::Ref<cd::SceneLoader> loader = loading->GetComponentInChildren<cd::SceneLoader>(true);
    loader.SetField("loading's SceneLoader");
    loader->LoadLevel(kMenuScene);
    co_await cd::WaitForSeconds(3.0f);

    if (auto ads = cd::World::Current().FindObjectOfType<VN_AdsCall>()) {
        ads->loadInterstitialAD();
        // TestDriveFlow checks for this value and then skips its own request for an interstitial.
        PrefsManager::SetInterInt(5);
    }
}

CD_REFLECT(Splash_VN) {
    type.Field("loading", &Splash_VN::loading)
        .Op("LoadAppOpenAd", &Splash_VN::LoadAppOpenAd)
        .Op("SetFrameRateBasedOnDevice", &Splash_VN::SetFrameRateBasedOnDevice)
        .StaticOp("FrameRateFor", &Splash_VN::FrameRateFor);
}
