#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/Component.h"
#include "platform/ui/UIRect.h"

namespace cd {

// The layout of a UI object inside its parent's rectangle, in canvas units (y up). The anchors
// are fractions of the parent's rectangle; where they meet, `sizeDelta` is the size and
// `anchoredPosition` the offset of the pivot from the anchor point; where they are apart, the
// object stretches with the parent and `sizeDelta` is how much larger than the anchored area it
// is. The pivot (a fraction of the object's own rectangle) is the point that sits at the
// anchored position and that the object's rotation and scale turn and grow about.
//
// The object's Transform still gives the rotation (about z) and the scale; its position is not
// used, as on the engine. A UI object without a RectTransform fills its parent.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The lower-left and upper-right corners as offsets from their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);

    // Where the pivot sits in a parent whose own rectangle is `parent` (parent space).
    glm::vec2 PivotPositionIn(const UIRect& parent) const;
    // The object's rectangle in its own space (the pivot at the origin) inside `parent`.
    UIRect RectIn(const UIRect& parent) const;

    // The rectangle in its own space as of the last layout of its canvas (the last frame drawn,
    // pointer event or navigation).
    UIRect rect() const { return rect_; }

  private:
    friend class UILayout;
    UIRect rect_;
};

}  // namespace cd
