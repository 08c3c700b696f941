#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

// The boot scene's controller. It starts the analytics service, sets the frame rate from the
// device's memory, keeps the screen awake, starts the menu music, asks for the first app-open ad,
// loads the menu behind the loading overlay and requests the first interstitial.
//
// The two late steps (the app-open ad at 3 s, the interstitial 3 s after the menu was asked for)
// are timed steps of this controller: they run only if the boot scene is still there by then.
class Splash_VN : public cd::MonoBehaviour {
  public:
    static constexpr const char* kMenuScene = "MenuScene_VN";

    // The loading overlay; a child of it carries the SceneLoader.
    cd::Ref<cd::GameObject> loading{"loading"};

    void Awake() override;
    void Start() override;

    void LoadAppOpenAd();
    void SetFrameRateBasedOnDevice();
    // The boot sequence, a timed routine on game time.
    cd::Routine changeScene();

    // 30 up to 2000 MB, 60 up to 4000, 90 up to 8000, 120 above.
    static int FrameRateFor(int memoryMegabytes);
};
