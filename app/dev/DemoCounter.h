#pragma once

#include <string>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Text.h"

// The demo scene's counter: its button adds `step` presses, the label shows the count, and the
// count is kept in the settings store so it survives a restart.
class DemoCounter : public cd::MonoBehaviour {
  public:
    static constexpr const char* kPrefsKey = "demo.presses";
    // How much one press adds, for every counter.
    static int step;

    cd::Ref<cd::Text> label{"label"};
    std::string prefix = "Presses: ";
    int presses = 0;
    bool paused = false;

    void Start() override;
    void OnApplicationPause(bool pausedNow) override { paused = pausedNow; }

    void Press();
    void ResetCount();
    int Total() const { return presses; }
    float Half() const { return static_cast<float>(presses) / 2.0f; }
    static int StepSize() { return step; }

  private:
    void Show();
};
