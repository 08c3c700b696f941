#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Image.h"

// A peg on the wheel: it ticks when it hits the pointer.
class DotForSound : public cd::MonoBehaviour {
  public:
    cd::Ref<cd::Image> pointSprite{"pointSprite"};

    void OnCollisionEnter(const cd::Collision& collision) override;
};
