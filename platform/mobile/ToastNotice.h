#pragma once

#include <string_view>

namespace cd {

// Short on-screen messages ("toasts") as the game sees them. A real binding implements this;
// SimulatedToast stands in for it. Main thread only.
class ToastNotice {
  public:
    virtual ~ToastNotice() = default;

    virtual void ShowShort(std::string_view text) = 0;

    // The service the game's code reaches. Set by whoever owns it (the app, a test); asking when
    // none is set throws std::logic_error saying so.
    static ToastNotice& Current();
    static ToastNotice* CurrentOrNull();
    static void SetCurrent(ToastNotice* toast);
};

}  // namespace cd
