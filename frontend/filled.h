#pragma once

#include <cstdint>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A garage stat bar: its fill (first child) grows at 60 points a second toward `endpoint`, its
// label (second child) reading the fill as "NN /100". It may overshoot by one frame's growth.
class filled : public cd::MonoBehaviour {
  public:
    float stratpoint = 0.0f;
    int32_t endpoint = 50;
    cd::Ref<cd::Image> image{"image"};
    cd::Ref<cd::Text> Parcentagetext{"Parcentagetext"};

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Starts the bar again from 0 toward the new target.
    void SetEndpoint(int endpoint);
};
