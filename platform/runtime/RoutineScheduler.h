#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Routine.h"

namespace cd {

class Component;

// One started routine: its outermost frame (owned), the innermost frame now waiting, its owner.
struct RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;  // cleared before the owner goes away
    Routine::Handle root;
    Routine::Handle leaf;
    int running = 0;  // resume depth; a routine stopped while running is destroyed once it yields
    bool stopped = false;
    bool finished = false;
};

// Handle to a started routine, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Runs the timed routines of a world after Update, in the order they were started.
class RoutineScheduler {
  public:
    ~RoutineScheduler();

    // Takes ownership and runs the routine to its first wait.
    Coroutine Start(Component& owner, Routine routine);
    void Stop(Coroutine coroutine);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over.
    void Step(int64_t frame, double gameTime, double realtime);
    size_t Count() const;

  private:
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void RequestStop(RoutineEntry& entry);
    static bool Ready(const RoutineWait& wait, int64_t frame, double gameTime, double realtime);
    void Compact();

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    uint64_t nextId_ = 1;
    bool needsCompact_ = false;
    int stepping_ = 0;
};

}  // namespace cd
