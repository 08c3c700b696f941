#pragma once

#include <string_view>

namespace cd {

// Short on-screen messages ("toasts") as the game sees them. A real binding implements this;
// SimulatedToast stands in for it. Main thread only.
class ToastNotice {
  public:
    virtual ~ToastNotice() = default;

    virtual void ShowShort(std::string_view text) = 0;

    // The game's code finds it in the world's services (World::Service<ToastNotice>()), where whoever
    // owns it installs it (the app, a test); asking when none is installed throws this.
    static constexpr const char* kMissingService =
        "no toast service is installed in the world "
        "(World::InstallService<ToastNotice>; SimulatedServices installs one)";
};

}  // namespace cd
