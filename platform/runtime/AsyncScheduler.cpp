/*
 * Resumes coroutines when their time comes and runs actions handed over from other threads. RunDue
 * has to be called repeatedly; it takes due timers first, then posted actions. The mutex guards
 * only the posted list, so everything except Post belongs on the main thread.
 */
#include "platform/runtime/AsyncScheduler.h"

#include <exception>
#include <string>

#include "platform/runtime/Log.h"

namespace cd {

AsyncScheduler::~AsyncScheduler() {
    DestroyAllFrames();
}

void AsyncScheduler::ResumeAt(double realtime, std::coroutine_handle<> handle) {
    timers_.push({realtime, nextOrder_++, handle});
}

void AsyncScheduler::Post(std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(action));
}

void AsyncScheduler::RunDue(double realtimeNow) {
    while (!timers_.empty() && timers_.top().due <= realtimeNow) {
        auto handle = timers_.top().handle;
        // Popped before resuming, because the coroutine may call ResumeAt and change the top of
        // the queue.
        timers_.pop();
        handle.resume();
    }
    {
        std::lock_guard lock(postedMutex_);
        // The lock is released before the actions run, so they can call Post themselves; what they
        // add waits for the next RunDue.
        running_.swap(posted_);
    }
    for (auto& action : running_) {
        try {
            action();
        } catch (const std::exception& error) {
            Log::Error(std::string("Posted main-thread action failed: ") + error.what());
        }
    }
    running_.clear();
}

void AsyncScheduler::DestroyAllFrames() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    while (!timers_.empty()) timers_.pop();
    // Destroying a frame untracks it, and may release others; take them one at a time.
    while (!liveFrames_.empty()) {
        void* address = *liveFrames_.begin();
        liveFrames_.erase(liveFrames_.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
    std::lock_guard lock(postedMutex_);
    posted_.clear();
}

}  // namespace cd
