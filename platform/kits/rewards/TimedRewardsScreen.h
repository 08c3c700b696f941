#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/kits/rewards/TimedReward.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Button;
class Text;

// The timed-rewards screen: one prize every claimIntervalSeconds of the device clock, the first
// one at once. A claim draws one of the prizes at random and raises onClaimPrize with its index;
// the screen pays nothing itself (GetReward tells a listener what the index stands for).
//
// Kept in the settings store:
//   "TimedRewards.NextClaimUtc"  text: the UTC second the next claim opens
//
// Moving the device clock gives nothing: a clock set back makes the wait longer by as much (the
// next claim opens once it reaches the stored second again). A stored time that cannot be read, or
// that lies further ahead than one interval plus kMaxDaysAhead days (damage, not a clock set back),
// gets an error line and is replaced by one interval from now.
class TimedRewardsScreen : public MonoBehaviour {
  public:
    static constexpr const char* kNextClaimKey = "TimedRewards.NextClaimUtc";
    static constexpr int64_t kMaxDaysAhead = 366;

    static inline Event<int> onClaimPrize;
    // The screen that woke up last.
    static inline Ref<TimedRewardsScreen> Instance;

    std::vector<std::string> rewardUnits;  // per prize
    std::vector<int> rewardAmounts;
    int claimIntervalSeconds = 4 * 3600;
    Ref<Button> claimButton{"claimButton"};  // interactable while a claim is open
    Ref<Text> statusText{"statusText"};

    void ClaimPrize();
    void Refresh();

    // Nothing for an index out of the list.
    std::optional<TimedReward> GetReward(int index) const;
    std::string GetUnit(int index) const;
    int GetAmount(int index) const;
    bool canClaim() const;
    // 0 while a claim is open.
    int secondsToNextClaim() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    enum class Standing { Open, Waiting, ClockBehind, Damaged };
    struct Status {
        Standing standing = Standing::Open;
        int64_t opensAt = 0;  // when not Open
        std::string problem;  // when ClockBehind or Damaged
    };
    Status Check(int64_t now) const;
    bool RepairIfDamaged(const Status& status, int64_t now);
    void ShowStatus(const Status& status, int64_t now);
    int64_t interval() const;

    int64_t shownSecond_ = -1;
};

}  // namespace cd
