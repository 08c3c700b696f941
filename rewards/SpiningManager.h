#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/AssetRef.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {
class Image;
class Text;
}  // namespace cd

// The slot wheel of the menu: it turns in half-section steps, slows down in stages and pays the
// coins of the section it stops on. Started by a rewarded video.
class SpiningManager : public cd::MonoBehaviour {
  public:
    int32_t section = 0;
    float totalAngle = 0.0f;  // degrees per section, set when the wheel starts
    std::vector<int32_t> PrizeName;
    std::vector<cd::AssetRef> spriteName;
    cd::Ref<cd::GameObject> RewardPannel{"RewardPannel"};
    cd::Ref<cd::Text> winText{"winText"};
    cd::Ref<cd::Image> winimage{"winimage"};
    int32_t randVal = 0;
    float timeInterval = 0.0f;
    int32_t finalAngle = 0;

    // Starts a spin. A spin already running goes on beside it; both turn the wheel.
    void SpinNow();
    void OffNow();

    // The section a stop angle in whole degrees pays, or -1 for none. A stop that rounds to a
    // full turn is section 0: it is the same place on the wheel.
    static int SectionAt(int angle, int totalAngle, int sections);
    // randVal × tenths / 10 rounded to the nearest whole number, halves to even, computed exactly.
    static int StageThreshold(int randVal, int tenths);

    void Start() override;

  private:
    cd::Routine Spin();
    float WaitForStep(int step) const;
    int WheelAngle() const;
    void Pay(int sectionIndex);
};
