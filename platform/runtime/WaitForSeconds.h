#pragma once

#include "platform/runtime/Routine.h"

namespace cd {

// Waits `seconds` of game time: stopped while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle frame) const;
    void await_resume() const noexcept {}
};

}  // namespace cd
