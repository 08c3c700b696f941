/*
 * Gives out a randomly drawn reward each time a stored waiting period has run out, and shows the
 * time left. The store holds the second at which the next claim opens, not when the last one was
 * made. Check compares it with the clock and changes nothing; OnEnable and ClaimPrize repair a
 * damaged record, while Update just redraws. ClaimPrize stores the next opening time before it
 * raises the event.
 */
#include "platform/kits/rewards/TimedRewardsScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/device/DeviceClock.h"
#include "platform/kits/rewards/RewardClockText.h"
#include "platform/kits/rewards/StoredUtcTime.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cd {

// GetReward is not registered; GetUnit and GetAmount give its two halves by name.
CD_REFLECT(TimedRewardsScreen) {
    type.Field("rewardUnits", &TimedRewardsScreen::rewardUnits)
        .Field("rewardAmounts", &TimedRewardsScreen::rewardAmounts)
        .Field("claimIntervalSeconds", &TimedRewardsScreen::claimIntervalSeconds)
        .Field("claimButton", &TimedRewardsScreen::claimButton)
        .Field("statusText", &TimedRewardsScreen::statusText)
        .Op("ClaimPrize", &TimedRewardsScreen::ClaimPrize)
        .Op("Refresh", &TimedRewardsScreen::Refresh)
        .Op("GetUnit", &TimedRewardsScreen::GetUnit)
        .Op("GetAmount", &TimedRewardsScreen::GetAmount)
        .Op("canClaim", &TimedRewardsScreen::canClaim)
        .Op("secondsToNextClaim", &TimedRewardsScreen::secondsToNextClaim)
        .StaticField("Instance", &TimedRewardsScreen::Instance);
}

void TimedRewardsScreen::Awake() {
    Instance = Ref<TimedRewardsScreen>(*this);
}

void TimedRewardsScreen::OnEnable() {
    const int64_t now = DeviceClock::UtcNowSeconds();
    const Status status = Check(now);
    if (!RepairIfDamaged(status, now) && status.standing == Standing::ClockBehind)
        Log::Error("TimedRewardsScreen: " + status.problem);
    Refresh();
}

void TimedRewardsScreen::Update() {
    const int64_t now = DeviceClock::UtcNowSeconds();
    // Limits the store read and the redraw to once per clock second, and catches a clock set back
    // as well as one moving on.
    if (now != shownSecond_) ShowStatus(Check(now), now);
}

// A negative setting counts as 0, which opens the next claim at once. The 64-bit result keeps sums
// with UTC seconds from overflowing an int.
int64_t TimedRewardsScreen::interval() const {
    return std::max(0, claimIntervalSeconds);
}

TimedRewardsScreen::Status TimedRewardsScreen::Check(int64_t now) const {
    Status status;
    const StoredUtcTime::Reading next = StoredUtcTime::Load(kNextClaimKey);
    if (next.state == StoredUtcTime::State::Absent) return status;
    if (next.state == StoredUtcTime::State::Unreadable) {
        status.standing = Standing::Damaged;
        status.problem = "the next claim time '" + next.text + "' cannot be read";
        return status;
    }
    if (now >= next.seconds) return status;
    const int64_t ahead = next.seconds - now;
    // With the default interval the limit is 14400 + 366 * 86400 = 31636800 seconds; anything
    // further ahead is damage.
    if (ahead > interval() + kMaxDaysAhead * DeviceClock::kSecondsPerDay) {
        status.standing = Standing::Damaged;
        status.problem = "the next claim time " + RewardClockText::Utc(next.seconds) + " lies " +
                         std::to_string(ahead / DeviceClock::kSecondsPerDay) +
                         " days ahead of the device clock";
        return status;
    }
    status.opensAt = next.seconds;
    // A claim stores its own time plus one interval, so a longer wait than that points to a clock
    // set back. A claim at second 1000000 stores 1014400; with the clock back at 996400 the wait
    // is 18000, more than 14400, and the standing is ClockBehind.
    if (ahead <= interval()) {
        status.standing = Standing::Waiting;
        return status;
    }
    status.standing = Standing::ClockBehind;
    status.problem = "the device clock (" + RewardClockText::Utc(now) +
                     ") is behind the last claim; the next claim opens at " +
                     RewardClockText::Utc(next.seconds);
    return status;
}

// The Status passed in is out of date once this returns true, so callers go on to Refresh, which
// checks the store again.
bool TimedRewardsScreen::RepairIfDamaged(const Status& status, int64_t now) {
    if (status.standing != Standing::Damaged) return false;
    const int64_t opensAt = now + interval();
    Log::Error("TimedRewardsScreen: " + status.problem + "; the next claim opens at " +
               RewardClockText::Utc(opensAt));
    StoredUtcTime::Save(kNextClaimKey, opensAt);
    return true;
}

// rewardAmounts sets how many prizes there are. A shorter rewardUnits leaves the unit empty
// instead of dropping the prize.
std::optional<TimedReward> TimedRewardsScreen::GetReward(int index) const {
    if (index < 0 || index >= static_cast<int>(rewardAmounts.size())) return std::nullopt;
    const size_t at = static_cast<size_t>(index);
    return TimedReward{at < rewardUnits.size() ? rewardUnits[at] : std::string(), rewardAmounts[at]};
}

std::string TimedRewardsScreen::GetUnit(int index) const {
    const auto reward = GetReward(index);
    return reward ? reward->unit : std::string();
}

int TimedRewardsScreen::GetAmount(int index) const {
    const auto reward = GetReward(index);
    return reward ? reward->reward : 0;
}

bool TimedRewardsScreen::canClaim() const {
    return Check(DeviceClock::UtcNowSeconds()).standing == Standing::Open;
}

int TimedRewardsScreen::secondsToNextClaim() const {
    const int64_t now = DeviceClock::UtcNowSeconds();
    const Status status = Check(now);
    if (status.standing == Standing::Open) return 0;
    // Check sets no opensAt for a damaged record, so this gives the wait that a repair made now
    // would set.
    if (status.standing == Standing::Damaged)
        return static_cast<int>(std::min<int64_t>(interval(), INT32_MAX));
    return static_cast<int>(std::min<int64_t>(status.opensAt - now, INT32_MAX));
}

// The refusals for ClockBehind and Waiting change nothing in the store, so they return without a
// redraw. A repair does change it and is followed by Refresh, but gives no prize.
void TimedRewardsScreen::ClaimPrize() {
    const int64_t now = DeviceClock::UtcNowSeconds();
    const Status status = Check(now);
    if (RepairIfDamaged(status, now)) {
        Refresh();
        return;
    }
    if (status.standing == Standing::ClockBehind) {
        Log::Error("TimedRewardsScreen: no claim: " + status.problem);
        return;
    }
    if (status.standing == Standing::Waiting) {
        Log::Warning("TimedRewardsScreen: the next reward opens in " +
                     RewardClockText::Countdown(status.opensAt - now));
        return;
    }
    // Tested before the draw and the save, so that an empty list does not use up the claim.
    if (rewardAmounts.empty()) {
        Log::Error("TimedRewardsScreen: no rewards to give; nothing claimed");
        return;
    }
    const int index = Random::Range(0, static_cast<int>(rewardAmounts.size()));
    // Stored before anyone is told, so that a listener that fails cannot leave it open.
    StoredUtcTime::Save(kNextClaimKey, now + interval());
    onClaimPrize.Invoke(index);
    Refresh();
}

void TimedRewardsScreen::Refresh() {
    const int64_t now = DeviceClock::UtcNowSeconds();
    ShowStatus(Check(now), now);
}

// Update compares against the second recorded here, so it has to be set even when there is no
// label. Damage shows a full interval, since its opensAt is 0.
void TimedRewardsScreen::ShowStatus(const Status& status, int64_t now) {
    shownSecond_ = now;
    const bool open = status.standing == Standing::Open;
    if (Button* button = claimButton.get()) button->interactable = open;
    Text* label = statusText.get();
    if (!label) return;
    if (open)
        label->text = "Claim your reward";
    else if (status.standing == Standing::Damaged)
        label->text = "Next reward in " + RewardClockText::Countdown(interval());
    else
        label->text = "Next reward in " + RewardClockText::Countdown(status.opensAt - now);
}

}  // namespace cd
