#pragma once

#include <functional>
#include <utility>

#include "platform/runtime/Routine.h"

namespace cd {

// Waits until the condition holds; it is checked once a frame after Update, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle frame);
    void await_resume() const noexcept {}
};

}  // namespace cd
