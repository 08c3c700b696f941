#pragma once

#include <glm/glm.hpp>

#include "platform/device/DeviceDate.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Text.h"

// The free-spin countdown under the wheel's spin button. It runs only while the wheel offers
// timed spins, and switches itself off once the free spin is due. The interval starts when a
// free spin is taken (or at the first countdown ever); its start is kept under "TIMER_KEY" so
// that a restart does not give the spin again.
class TimerForSpin : public cd::MonoBehaviour {
  public:
    using TimeSpan = cd::DeviceDate::TimeSpan;
    using DateTime = cd::DeviceDate::DateTime;

    static constexpr const char* TIMER_KEY = "TIMER_KEY";

    cd::Ref<cd::Text> timerText{"timerText"};  // the label under the spin button, shared with the wheel
    glm::vec3 time{0.0f};                      // hours, minutes, seconds of the interval

    static inline TimeSpan nextFreeTurn = std::chrono::minutes(1);
    TimeSpan remainingTime{0};
    DateTime timeStamp{};

    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Takes the interval from `time` and its start from the store.
    void Reset();
    // The free spin is due: the button works again and the countdown stops.
    void ActivateFreeSpin();
    // A free spin was taken: the next interval starts now, and is stored at once.
    void FreeSpinTaken();

  private:
    bool TimedTurn() const;
    DateTime StoredTimeStamp();
    void StoreTimeStamp() const;
    void ShowRemaining();

    bool haveStamp_ = false;  // timeStamp was read or set
};
