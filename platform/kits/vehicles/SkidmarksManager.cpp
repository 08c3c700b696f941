/*
 * Stores skid marks in a fixed-size ring, each linked by index to the mark it continues. A caller
 * passes the index returned by one AddSkidMark call as previous in the next, which chains the
 * marks into a trail. Because slots are reused once the ring is full, overwriting one must also
 * cut the links that lead to it.
 */
#include "platform/kits/vehicles/SkidmarksManager.h"

#include <algorithm>

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(SkidmarksManager) {
    type.Field("maxMarks", &SkidmarksManager::maxMarks)
        .Field("markWidth", &SkidmarksManager::markWidth)
        .Field("minDistance", &SkidmarksManager::minDistance)
        .Op("Clear", &SkidmarksManager::Clear)
        .Op("markCount", &SkidmarksManager::markCount);
}

void SkidmarksManager::Awake() {
    // Sized once so that sliding never allocates.
    marks_.reserve(static_cast<size_t>(std::max(maxMarks, 1)));
}

int32_t SkidmarksManager::AddSkidMark(const glm::vec3& position, const glm::vec3& normal, float intensity,
                                      int32_t previous) {
    if (!isActiveAndEnabled() || maxMarks <= 0) return -1;
    if (previous >= 0 && previous < markCount()) {
        const glm::vec3 gap = position - marks_[static_cast<size_t>(previous)].position;
        if (glm::dot(gap, gap) < minDistance * minDistance) return previous;
    } else {
        // An index that no longer exists, as after Clear, starts a new trail.
        previous = -1;
    }
    const Mark mark{position, normal, std::clamp(intensity, 0.0f, 1.0f), previous};
    if (markCount() < maxMarks) {
        marks_.push_back(mark);
        return markCount() - 1;
    }
    // The ring fills by push_back first, so slot 0 holds the oldest mark when overwriting begins.
    const int32_t slot = next_ % std::min(markCount(), maxMarks);
    marks_[static_cast<size_t>(slot)] = mark;
    // A mark that overwrites the very one it continues, as with maxMarks 1, would otherwise link
    // to itself.
    if (previous == slot) marks_[static_cast<size_t>(slot)].previous = -1;
    // A trail whose start was overwritten now starts here.
    for (Mark& other : marks_)
        if (other.previous == slot && &other != &marks_[static_cast<size_t>(slot)]) other.previous = -1;
    next_ = slot + 1;
    return slot;
}

void SkidmarksManager::Clear() {
    marks_.clear();
    next_ = 0;
}

}  // namespace cd
