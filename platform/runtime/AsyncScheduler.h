#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <unordered_set>
#include <vector>

namespace cd {

// Resumes async flows whose real-time delays fell due and runs actions posted to the main thread.
// Posting is the one thread-safe entry point of the runtime: services call back through it.
class AsyncScheduler {
  public:
    ~AsyncScheduler();

    void ResumeAt(double realtime, std::coroutine_handle<> handle);
    // Thread-safe.
    void Post(std::function<void()> action);
    // Runs due resumptions, then posted actions, on the main thread.
    void RunDue(double realtimeNow);
    size_t PendingDelays() const { return timers_.size(); }

    // Every live flow frame, so the world can end them all when it shuts down.
    void TrackFrame(std::coroutine_handle<> frame) { liveFrames_.insert(frame.address()); }
    void UntrackFrame(std::coroutine_handle<> frame) { liveFrames_.erase(frame.address()); }
    void DestroyAllFrames();

  private:
    struct Timer {
        double due;
        uint64_t order;
        std::coroutine_handle<> handle;
        bool operator>(const Timer& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };

    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
    uint64_t nextOrder_ = 0;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
    std::unordered_set<void*> liveFrames_;
    bool shuttingDown_ = false;
};

// The scheduler of the current world, or null when no world runs.
AsyncScheduler* CurrentAsyncScheduler();

}  // namespace cd
