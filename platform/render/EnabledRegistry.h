#pragma once

#include <cstdint>
#include <vector>

namespace cd {

// The enabled members of one kind of render component, for the renderer's per-frame walk. Each
// member keeps its own slot, so leaving is a constant-time swap with the last one and the walk
// never allocates.
template <class T>
class EnabledRegistry {
  public:
    using SlotOf = int32_t& (*)(T&);
    explicit EnabledRegistry(SlotOf slotOf) : slotOf_(slotOf) {}

    void Add(T& item) {
        int32_t& slot = slotOf_(item);
        if (slot >= 0) return;
        slot = static_cast<int32_t>(items_.size());
        items_.push_back(&item);
    }
    void Remove(T& item) {
        int32_t& slot = slotOf_(item);
        if (slot < 0) return;
        T* last = items_.back();
        items_[static_cast<size_t>(slot)] = last;
        slotOf_(*last) = slot;
        items_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

  private:
    SlotOf slotOf_;
    std::vector<T*> items_;
};

}  // namespace cd
