#pragma once

#include "platform/runtime/Routine.h"

namespace cd {

// The engine's "yield return null": resume after the next frame's Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle frame) const;
    void await_resume() const noexcept {}
};

}  // namespace cd
