#include "platform/runtime/Task.h"

#include <stdexcept>

#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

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
    AsyncScheduler* scheduler = CurrentAsyncScheduler();
    if (!scheduler) throw std::logic_error("Delay needs a running world");
    const double now = Time::realtimeSinceStartupAsDouble();
    scheduler->ResumeAt(now + (milliseconds > 0 ? milliseconds / 1000.0 : 0.0), frame);
}

}  // namespace cd
