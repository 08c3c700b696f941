/*
 * Combines window focus and minimise events into one paused state and passes it to the current
 * world's Device only when it changes.
 */
#include "platform/device/AppPauseTracker.h"

#include "platform/device/Device.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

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
    // Losing focus counts only while `followFocus_` is set; minimising always pauses.
    const bool paused = minimised_ || (followFocus_ && !focused_);
    // With focus followed, losing it and then minimising sends one pause, not two.
    if (paused == paused_) return;
    paused_ = paused;
    if (World* world = World::CurrentOrNull())
        world->Service<Device>().SetApplicationPaused(paused);
    else
        Log::Warning("device: app pause changed with no world running");
}

}  // namespace cd
