#include "platform/runtime/Task.h"

#include <stdexcept>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

namespace detail {

void ReportFailedFlow(const std::string& name, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        Log::Error("Async flow " + name + " ended with an error: " + failure.what());
    } catch (...) {
        Log::Error("Async flow " + name + " ended with an unknown error");
    }
}

}  // namespace detail

void Delay::await_suspend(std::coroutine_handle<> frame) const {
    World* world = World::CurrentOrNull();
    if (!world) throw std::logic_error("Delay needs a running world");
    // From the clock, not the frame's start: a delay begun after the clock jumped over an ad
    // counts from the jump's end.
    world->async().ResumeAt(world->realtimeNow() + (milliseconds > 0 ? milliseconds / 1000.0 : 0.0), frame);
}

}  // namespace cd
