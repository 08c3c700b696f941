#pragma once

namespace cd {

// Turns the player window's focus and minimising into the app's pause, as a phone reports going
// to the background and back: paused while minimised or (when following focus) unfocused, told
// to the current world through its Device on each change.
class AppPauseTracker {
  public:
    // `followFocus` false: only minimising pauses (automated runs on a shared display).
    explicit AppPauseTracker(bool followFocus = true) : followFocus_(followFocus) {}

    void FocusLost();
    void FocusGained();
    void Minimised();
    void Restored();
    bool paused() const { return paused_; }

  private:
    void Update();

    bool followFocus_;
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
};

}  // namespace cd
