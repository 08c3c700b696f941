/*
 * Holds pending calls in one vector and runs those that have fallen due each time RunDue is
 * called. Cancelling only flags an entry, and Compact erases flagged entries later. While a pass
 * is running nothing is erased, so a call may schedule or cancel freely without shifting the
 * indices the pass relies on.
 */
#include "platform/runtime/InvokeScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/runtime/Log.h"

namespace cd {

void InvokeScheduler::Schedule(Component& owner, std::string key, std::function<void()> call, double due,
                               double repeatRate) {
    entries_.push_back({&owner, std::move(key), std::move(call), due, repeatRate, false});
}

void InvokeScheduler::Cancel(const Component& owner, const std::string& key) {
    for (auto& entry : entries_)
        if (entry.owner == &owner && entry.key == key) entry.cancelled = true;
    needsCompact_ = true;
    Compact();
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (auto& entry : entries_)
        if (entry.owner == &owner) entry.cancelled = true;
    needsCompact_ = true;
    Compact();
}

bool InvokeScheduler::IsScheduled(const Component& owner, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == &owner && e.key == key; });
}

bool InvokeScheduler::IsAnyScheduled(const Component& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == &owner; });
}

void InvokeScheduler::RunDue(double gameTime) {
    running_ = true;
    // Calls scheduled from inside a call wait for the next frame's pass.
    for (size_t i = 0, count = entries_.size(); i < count; ++i) {
        // An entry due exactly at gameTime runs now.
        if (entries_[i].cancelled || entries_[i].due > gameTime) continue;
        // Take the call out while it runs: it may schedule more, which can move the vector.
        std::function<void()> call = std::move(entries_[i].call);
        // Settled before the call runs, so a one-shot no longer counts as scheduled inside its own
        // call. A repeat moves on one period per pass: due at 1.0 with rate 0.5, it runs once at
        // time 2.2 and becomes due at 1.5, catching up on later passes.
        if (entries_[i].repeatRate > 0.0)
            entries_[i].due += entries_[i].repeatRate;
        else
            entries_[i].cancelled = true;
        needsCompact_ = true;
        try {
            call();
        } catch (const std::exception& error) {
            Log::Error("Scheduled call " + entries_[i].key + " failed: " + error.what());
        }
        // A repeating entry needs its call again next time. Indexing afresh matters, as the vector
        // may have moved.
        entries_[i].call = std::move(call);
    }
    running_ = false;
    Compact();
}

void InvokeScheduler::Compact() {
    if (running_ || !needsCompact_) return;
    needsCompact_ = false;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
        entries_.end());
}

}  // namespace cd
