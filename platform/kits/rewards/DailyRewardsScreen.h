#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/ValueBinding.h"

namespace cd {

class Button;
class GameObject;
class Text;

// The daily-rewards screen: seven days of prizes, one claim a local calendar day of the device
// clock. A claim on the day after the last one moves on to the next day (after day 7, day 1
// again); a missed day starts again at day 1.
//
// The screen pays nothing itself, so that it needs nothing of the game:
// - onClaimPrize is raised with the day claimed (1..7); the game pays the day's prize.
// - onPrizePaid (bindings set in the scene) is run with the day's amount, for a counter that counts
//   it up on screen.
// - DoubleReward (after a rewarded video) raises onDoubleReward with the amount of the prize just
//   claimed, once per claim, and hides offerPanel; the game pays that amount once more.
//
// Kept in the settings store:
//   "DailyRewards.LastClaimUtc"  text: the UTC second of the last claim
//   "DailyRewards.Streak"        int: the day (1..7) that claim was for
//
// The device clock is the player's to move, so no claim is given for moving it: a clock whose
// day is behind the last claim's opens nothing until it passes that day again. A stored claim time
// that cannot be read, or that lies more than kMaxDaysAhead days ahead of the clock (no clock is
// moved back that far; a value that far out is damage and would shut the screen for good), is taken
// as a claim made now: an error line, and the next claim opens the next day at day 1.
class DailyRewardsScreen : public MonoBehaviour {
  public:
    static constexpr const char* kLastClaimKey = "DailyRewards.LastClaimUtc";
    static constexpr const char* kStreakKey = "DailyRewards.Streak";
    static constexpr int kDays = 7;
    static constexpr int64_t kMaxDaysAhead = 366;

    static inline Event<int> onClaimPrize;
    static inline Event<int> onDoubleReward;
    // The screen that woke up last.
    static inline Ref<DailyRewardsScreen> Instance;

    // Per day, day 1 first: what the prize is ("Coins") and how much of it.
    std::vector<std::string> rewardUnits;
    std::vector<int> rewardAmounts;
    Ref<GameObject> offerPanel{"offerPanel"};  // the double-reward offer, shown after a claim
    Ref<Button> claimButton{"claimButton"};    // interactable while a claim is open
    Ref<Text> statusText{"statusText"};
    std::vector<Ref<Text>> dayTexts;  // one label per day
    std::vector<ValueBinding<int>> onPrizePaid;

    void ClaimPrize();
    void DoubleReward();
    // Turns the offer down: the prize just claimed can no longer be doubled.
    void CloseOffer();
    void Refresh();

    // The day a claim now would be for, 0 when none is open.
    int availableDay() const;
    // The day of the last claim (0 before the first).
    int streak() const;
    // 0 while a claim is open.
    int secondsToNextClaim() const;
    // 0 and "" for a day out of the list.
    int GetAmount(int day) const;
    std::string GetUnit(int day) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    enum class Standing { Open, ClaimedToday, ClockBehind, Damaged };
    struct Status {
        Standing standing = Standing::Open;
        int day = 0;          // when Open
        int64_t opensAt = 0;  // UTC second the next claim opens, when not Open
        std::string problem;  // when ClockBehind or Damaged
    };
    Status Check(int64_t now) const;
    // Takes a damaged record as a claim made now; true when it did.
    bool RepairIfDamaged(const Status& status, int64_t now);
    void ShowStatus(const Status& status, int64_t now);
    void PayOut(int day);

    int pendingDouble_ = 0;  // the prize just claimed, until doubled
    int64_t shownSecond_ = -1;
};

}  // namespace cd
