#pragma once

#include "platform/render/QualityPreset.h"

namespace cd {

// The quality levels 0..6 as presets, from the lowest (short draw distance, no shadows, no
// multisampling) to the highest; the one in use is the world's Device's quality level.
class QualitySettings {
  public:
    static constexpr int kLevelCount = 7;

    // The preset of `level`, clamped to 0..6.
    static const QualityPreset& ForLevel(int level);
};

}  // namespace cd
