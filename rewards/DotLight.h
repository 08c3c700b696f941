#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Image.h"

// One light of the wheel's ring; the wheel swaps its sprite between off and on.
class DotLight : public cd::MonoBehaviour {
  public:
    cd::Ref<cd::Image> spRend{"spRend"};
};
