#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cd {

// A static notification: subscribe with a callback, keep the returned id to unsubscribe.
// Raising it with no listeners costs a size check. Listeners added or removed while it is being
// raised take effect from the next raise.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Subscribe(Listener listener) {
        const Id id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void Unsubscribe(Id id) {
        for (auto& entry : listeners_)
            if (entry.id == id) entry.removed = true;
        if (raising_ == 0) Prune();
    }
    void Clear() {
        for (auto& entry : listeners_) entry.removed = true;
        if (raising_ == 0) Prune();
    }
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.removed; }));
    }

    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        ++raising_;
        for (size_t i = 0, count = listeners_.size(); i < count; ++i) {
            if (listeners_[i].removed) continue;
            Listener listener = listeners_[i].listener;  // the vector may grow while it runs
            listener(args...);
        }
        if (--raising_ == 0) Prune();
    }
    void operator()(Args... args) { Invoke(args...); }

  private:
    struct Entry {
        Id id;
        Listener listener;
        bool removed = false;
    };
    void Prune() {
        listeners_.erase(
            std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.removed; }),
            listeners_.end());
    }

    std::vector<Entry> listeners_;
    Id nextId_ = 1;
    int raising_ = 0;
};

}  // namespace cd
