/*
 * Works out a rectangle from its anchors, pivot and size, and edits one corner at a time.
 */
#include "platform/ui/RectTransform.h"

#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    const glm::vec2 change = offset - offsetMin();
    // Keeps the opposite corner still. With size 100, pivot 0.5 and position 0, moving the minimum
    // from -50 to -70 gives size 120 and position -10, so the maximum stays at 50.
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 change = offset - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

glm::vec2 RectTransform::PivotPositionIn(const UIRect& parent) const {
    const glm::vec2 low = parent.min() + anchorMin * parent.size();
    const glm::vec2 high = parent.min() + anchorMax * parent.size();
    return low + (high - low) * pivot + anchoredPosition;
}

UIRect RectTransform::RectIn(const UIRect& parent) const {
    // Where the anchors meet, the parent's size drops out. Anchors 0 and 1 in a parent 200 wide
    // with sizeDelta -20 give 180, starting at -90 for a middle pivot.
    const glm::vec2 size = (anchorMax - anchorMin) * parent.size() + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace cd
