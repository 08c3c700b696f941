#pragma once

#include <cstdint>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Text.h"

// One segment of the fortune wheel. Its position under the wheel's parts parent is its index,
// which picks its prize; it has a trigger collider that meets the pointer, and its fifth child
// holds the picture of its prize.
class WheelPart : public cd::MonoBehaviour {
  public:
    static constexpr int kPictureChild = 4;

    cd::Ref<cd::Text> valueText{"valueText"};  // optional: the prize name drawn on the part
    int32_t myIndex = 0;

    void Awake() override;
    void Start() override;
    // The pointer is over this part: it becomes the wheel's selected prize.
    void OnTriggerEnter(cd::Collider& other) override;
};
