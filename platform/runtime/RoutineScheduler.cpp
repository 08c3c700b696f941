/*
 * Keeps timed coroutines in a list and resumes each once its wait is over. Start takes over a
 * routine's frame and runs it to its first wait; from then on Step asks Ready about the innermost
 * frame and passes it to Resume. The awaiters store the wait on the suspending frame's promise,
 * while the shared entry's leaf follows control into child routines and back. Ending has two
 * stages: Finish destroys the frame, and Compact later drops the entry, so Step can walk the list
 * while routines stop one another.
 */
#include "platform/runtime/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/NextFrame.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/WaitForSeconds.h"
#include "platform/runtime/WaitForSecondsRealtime.h"
#include "platform/runtime/WaitUntil.h"
#include "platform/runtime/World.h"

namespace cd {

// Runs when a routine's body has ended. A child passes control straight to its parent by returning
// the parent's handle, with leaf moved first so that Step reads the parent's next wait. A root has
// no parent: leaf becomes empty, which Resume takes as the end, and the noop handle returns
// control to Resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> frame) noexcept {
    auto& promise = frame.promise();
    if (promise.parent) {
        if (promise.entry) promise.entry->leaf = promise.parent;
        return promise.parent;
    }
    if (promise.entry) promise.entry->leaf = {};
    return std::noop_coroutine();
}

// The child shares its parent's entry, becomes the leaf and starts at once within the same resume,
// without waiting for a Step.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().parent = parent;
    child.promise().entry = parent.promise().entry;
    if (child.promise().entry) child.promise().entry->leaf = child;
    return child;
}

void SuspendRoutine(Routine::Handle frame, RoutineWait wait) {
    wait.frame = Time::frameCount();
    frame.promise().wait = std::move(wait);
}

void WaitForSeconds::await_suspend(Routine::Handle frame) const {
    SuspendRoutine(frame, {RoutineWait::Kind::GameSeconds, Time::timeAsDouble() + seconds, 0, {}});
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle frame) const {
    // Counted from the clock, as async delays are (the clock may have jumped over an ad since the
    // frame began).
    SuspendRoutine(frame, {RoutineWait::Kind::RealSeconds, World::Current().realtimeNow() + seconds, 0, {}});
}
void WaitUntil::await_suspend(Routine::Handle frame) {
    SuspendRoutine(frame, {RoutineWait::Kind::Until, 0.0, 0, std::move(condition)});
}
void NextFrame::await_suspend(Routine::Handle frame) const {
    SuspendRoutine(frame, {RoutineWait::Kind::NextFrame, 0.0, 0, {}});
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_)
        if (entry->root) entry->root.destroy();
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->root = handle;
    entry->leaf = handle;
    handle.promise().entry = entry.get();
    // Stays valid after the move, and when the routine starts others and the list reallocates,
    // because the entry itself is on the heap.
    RoutineEntry& started = *entry;
    entries_.push_back(std::move(entry));
    Resume(started);
    return {started.id};
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    // While this is above zero RequestStop leaves the frame alone, since destroying a coroutine
    // that is executing is undefined behaviour.
    ++entry.running;
    entry.leaf.resume();
    --entry.running;
    // Tested before the error, so a routine stopped during this run ends without its error being
    // logged.
    if (entry.stopped && entry.running == 0) {
        Finish(entry);
        return;
    }
    if (!entry.leaf) {
        auto& promise = entry.root.promise();
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& error) {
                Log::Error("Routine " + promise.name + " ended with an error: " + error.what());
            } catch (...) {
                Log::Error("Routine " + promise.name + " ended with an unknown error");
            }
        }
        Finish(entry);
    }
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    if (entry.finished) return;
    // Set before the frame is destroyed, so that a stop requested by a destructor inside the frame
    // returns early instead of destroying it twice.
    entry.finished = true;
    entry.owner = nullptr;
    if (entry.root) entry.root.destroy();
    entry.root = {};
    entry.leaf = {};
    needsCompact_ = true;
}

void RoutineScheduler::RequestStop(RoutineEntry& entry) {
    if (entry.finished) return;
    entry.stopped = true;
    entry.owner = nullptr;
    if (entry.running == 0) Finish(entry);
}

void RoutineScheduler::Stop(Coroutine coroutine) {
    // Ids start at 1, so an empty Coroutine matches nothing.
    for (auto& entry : entries_)
        if (entry->id == coroutine.id) RequestStop(*entry);
    // Step walks the list by position, so during a pass the erasing is left to its end.
    if (stepping_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_)
        if (entry->owner == &owner) RequestStop(*entry);
    if (stepping_ == 0) Compact();
}

bool RoutineScheduler::Ready(const RoutineWait& wait, int64_t frame, double gameTime, double realtime) {
    // A wait made in frame 10 is first looked at in frame 11, even one of zero seconds, and an
    // Until condition is not called before then.
    if (frame <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return gameTime >= wait.due;
        case RoutineWait::Kind::RealSeconds:
            return realtime >= wait.due;
        case RoutineWait::Kind::Until:
            return !wait.until || wait.until();
    }
    return true;
}

void RoutineScheduler::Step(int64_t frame, double gameTime, double realtime) {
    ++stepping_;
    // Routines started during this pass already ran to their first wait; they are not visited.
    for (size_t i = 0, count = entries_.size(); i < count; ++i) {
        // Fetched by index on each turn, because a routine that starts another may make the list
        // reallocate.
        RoutineEntry& entry = *entries_[i];
        if (entry.finished || entry.stopped || !entry.leaf) continue;
        bool ready = false;
        try {
            ready = Ready(entry.leaf.promise().wait, frame, gameTime, realtime);
        } catch (const std::exception& error) {
            // A throwing condition ends only its own routine. The name is read here, before Finish
            // destroys the frame that holds it.
            Log::Error("Routine " + entry.root.promise().name + " wait condition failed: " + error.what());
            Finish(entry);
            continue;
        }
        if (ready) Resume(entry);
    }
    --stepping_;
    if (stepping_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // remove_if keeps the remaining entries in order, and that is the order in which Step resumes
    // them.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; }),
        entries_.end());
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->finished && !e->stopped; }));
}

}  // namespace cd
