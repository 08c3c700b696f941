#include "platform/device/AppPauseTracker.h"

#include "platform/device/Device.h"

namespace cd {

void AppPauseTracker::FocusLost() {
    focused_ = false;
    Update();
}

void AppPauseTracker::FocusGained() {
    focused_ = true;
    Update();
}

void AppPauseTracker::Minimised() {
    minimised_ = true;
    Update();
}

void AppPauseTracker::Restored() {
    minimised_ = false;
    // A window comes back from the task bar with the focus.
    focused_ = true;
    Update();
}

void AppPauseTracker::Update() {
    const bool paused = minimised_ || (followFocus_ && !focused_);
    if (paused == paused_) return;
    paused_ = paused;
    Device::SetApplicationPaused(paused);
}

}  // namespace cd
