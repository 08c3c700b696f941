/*
 * Gives out one reward per local calendar day and keeps the claim button, status line and day
 * labels in step with it. Check sorts the stored claim time against the clock into a Status
 * without changing anything, and the other methods act on that Status. ClaimPrize stores the claim
 * first, then PayOut raises the events and shows the doubling offer, which DoubleReward or
 * CloseOffer ends. The claim time and the streak persist in PrefsStore and are read again on every
 * Check, while the amount waiting to be doubled lives in memory.
 */
#include "platform/kits/rewards/DailyRewardsScreen.h"

#include <fmt/format.h>

#include "platform/device/DeviceClock.h"
#include "platform/kits/rewards/RewardClockText.h"
#include "platform/kits/rewards/StoredUtcTime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cd {

CD_REFLECT(DailyRewardsScreen) {
    type.Field("rewardUnits", &DailyRewardsScreen::rewardUnits)
        .Field("rewardAmounts", &DailyRewardsScreen::rewardAmounts)
        .Field("offerPanel", &DailyRewardsScreen::offerPanel)
        .Field("claimButton", &DailyRewardsScreen::claimButton)
        .Field("statusText", &DailyRewardsScreen::statusText)
        .Field("dayTexts", &DailyRewardsScreen::dayTexts)
        .Field("onPrizePaid", &DailyRewardsScreen::onPrizePaid)
        .Op("ClaimPrize", &DailyRewardsScreen::ClaimPrize)
        .Op("DoubleReward", &DailyRewardsScreen::DoubleReward)
        .Op("CloseOffer", &DailyRewardsScreen::CloseOffer)
        .Op("Refresh", &DailyRewardsScreen::Refresh)
        .Op("availableDay", &DailyRewardsScreen::availableDay)
        .Op("streak", &DailyRewardsScreen::streak)
        .Op("secondsToNextClaim", &DailyRewardsScreen::secondsToNextClaim)
        .Op("GetAmount", &DailyRewardsScreen::GetAmount)
        .Op("GetUnit", &DailyRewardsScreen::GetUnit)
        .StaticField("Instance", &DailyRewardsScreen::Instance);
}

namespace {

// The UTC second a local calendar day begins.
int64_t DayStart(int64_t localDay) {
    // With a local offset of 7200 seconds, local day 20000 begins at 20000 * 86400 - 7200 =
    // 1727992800 in UTC.
    return localDay * DeviceClock::kSecondsPerDay - DeviceClock::LocalOffsetSeconds();
}

}  // namespace

void DailyRewardsScreen::Awake() {
    Instance = Ref<DailyRewardsScreen>(*this);
}

void DailyRewardsScreen::OnEnable() {
    const int64_t now = DeviceClock::UtcNowSeconds();
    const Status status = Check(now);
    // RepairIfDamaged writes its own error line, so the short circuit leaves this one to a clock
    // that is behind. Refresh then checks the store again and shows the repaired record.
    if (!RepairIfDamaged(status, now) && status.standing == Standing::ClockBehind)
        Log::Error("DailyRewardsScreen: " + status.problem);
    Refresh();
}

void DailyRewardsScreen::Update() {
    const int64_t now = DeviceClock::UtcNowSeconds();
    // Reads the store and redraws at most once per clock second instead of every frame. The test
    // is for a different second, not a later one, so a clock set back is shown at once too.
    if (now != shownSecond_) ShowStatus(Check(now), now);
}

// A stored day outside 1..7 counts as 0. Check derives the next day as streak() % kDays + 1: 3
// gives day 4, 7 wraps round to day 1, and 0 gives day 1 as well.
int DailyRewardsScreen::streak() const {
    const int day = World::Current().Service<PrefsStore>().GetInt(kStreakKey, 0);
    return day >= 1 && day <= kDays ? day : 0;
}

DailyRewardsScreen::Status DailyRewardsScreen::Check(int64_t now) const {
    Status status;
    const StoredUtcTime::Reading last = StoredUtcTime::Load(kLastClaimKey);
    // No record means no claim was made yet. Standing keeps its default of Open, so the first
    // claim is open at once.
    if (last.state == StoredUtcTime::State::Absent) {
        status.day = 1;
        return status;
    }
    if (last.state == StoredUtcTime::State::Unreadable) {
        status.standing = Standing::Damaged;
        status.problem = "the last claim time '" + last.text + "' cannot be read";
        return status;
    }
    const int64_t today = DeviceClock::LocalDay(now);
    const int64_t claimDay = DeviceClock::LocalDay(last.seconds);
    // Tested before the clock-behind case, which a time this far ahead would also match. A claim
    // day 366 days ahead still counts as a clock set back; 367 days is damage.
    if (claimDay - today > kMaxDaysAhead) {
        status.standing = Standing::Damaged;
        status.problem = "the last claim time " + RewardClockText::Utc(last.seconds) + " lies " +
                         std::to_string(claimDay - today) + " days ahead of the device clock";
        return status;
    }
    if (today < claimDay) {
        status.standing = Standing::ClockBehind;
        // The claim day itself is used up, so the wait runs to the start of the day after it: with
        // a last claim on day 100 and a clock on day 98, the next claim opens as day 101 begins.
        status.opensAt = DayStart(claimDay + 1);
        status.problem = "the device clock (" + RewardClockText::Utc(now) + ") is behind the last claim (" +
                         RewardClockText::Utc(last.seconds) + "); the next claim opens at " +
                         RewardClockText::Utc(status.opensAt);
        return status;
    }
    if (today == claimDay) {
        status.standing = Standing::ClaimedToday;
        status.opensAt = DayStart(today + 1);
        return status;
    }
    // The day after the last claim goes on with the run of days; any later day starts it again.
    status.day = today == claimDay + 1 ? streak() % kDays + 1 : 1;
    return status;
}

// Saving `now` makes the next Check read ClaimedToday, and the streak of 0 makes tomorrow's claim
// day 1. The Status passed in is out of date afterwards, so callers have to check again, which
// both do through Refresh.
bool DailyRewardsScreen::RepairIfDamaged(const Status& status, int64_t now) {
    if (status.standing != Standing::Damaged) return false;
    Log::Error("DailyRewardsScreen: " + status.problem +
               "; taken as a claim made now: the next claim opens tomorrow at day 1");
    StoredUtcTime::Save(kLastClaimKey, now);
    World::Current().Service<PrefsStore>().SetInt(kStreakKey, 0);
    return true;
}

int DailyRewardsScreen::availableDay() const {
    const Status status = Check(DeviceClock::UtcNowSeconds());
    return status.standing == Standing::Open ? status.day : 0;
}

int DailyRewardsScreen::secondsToNextClaim() const {
    const int64_t now = DeviceClock::UtcNowSeconds();
    const Status status = Check(now);
    // A damaged record gives 0 here as well, because Check sets no opensAt for it. To learn
    // whether a claim is open, ask availableDay, which gives 0 for damage.
    if (status.standing == Standing::Open || status.standing == Standing::Damaged) return 0;
    return static_cast<int>(std::min<int64_t>(status.opensAt - now, INT32_MAX));
}

// Days count from 1 and the list from 0. This list and rewardUnits are bounded separately, so they
// may differ in length.
int DailyRewardsScreen::GetAmount(int day) const {
    return day >= 1 && day <= static_cast<int>(rewardAmounts.size()) ? rewardAmounts[day - 1] : 0;
}

std::string DailyRewardsScreen::GetUnit(int day) const {
    return day >= 1 && day <= static_cast<int>(rewardUnits.size()) ? rewardUnits[day - 1] : std::string();
}

// Checks the clock and the store afresh instead of relying on the button's state, so a call from
// elsewhere meets the same rules. A damaged record is repaired without a prize, and whatever the
// outcome the screen is redrawn at the end.
void DailyRewardsScreen::ClaimPrize() {
    const int64_t now = DeviceClock::UtcNowSeconds();
    const Status status = Check(now);
    switch (status.standing) {
        case Standing::Damaged:
            RepairIfDamaged(status, now);
            break;
        case Standing::ClockBehind:
            Log::Error("DailyRewardsScreen: no claim: " + status.problem);
            break;
        case Standing::ClaimedToday:
            Log::Warning("DailyRewardsScreen: today's reward is claimed already; the next opens in " +
                         RewardClockText::Countdown(status.opensAt - now));
            break;
        case Standing::Open:
            // Stored before anyone is told, so that a listener that fails cannot leave it open.
            StoredUtcTime::Save(kLastClaimKey, now);
            World::Current().Service<PrefsStore>().SetInt(kStreakKey, status.day);
            PayOut(status.day);
            break;
    }
    Refresh();
}

void DailyRewardsScreen::PayOut(int day) {
    const int amount = GetAmount(day);
    // Set before the listeners run, so that one calling DoubleReward already finds this claim's
    // amount. An earlier amount that was not doubled is replaced.
    pendingDouble_ = amount;
    Log::Info(fmt::format("DailyRewardsScreen: day {} claimed: {} {}", day, amount, GetUnit(day)));
    onClaimPrize.Invoke(day);
    for (size_t i = 0; i < onPrizePaid.size(); ++i)
        onPrizePaid[i].Run(amount,
                           [i] { return "DailyRewardsScreen.onPrizePaid[" + std::to_string(i) + "]"; });
    if (GameObject* panel = offerPanel.get()) panel->SetActive(true);
}

void DailyRewardsScreen::DoubleReward() {
    // Taken and cleared before the event is raised. After a prize of 50 the first call raises
    // onDoubleReward with 50; a second call, even from inside a listener, finds 0 and ends at the
    // warning.
    const int amount = pendingDouble_;
    pendingDouble_ = 0;
    if (GameObject* panel = offerPanel.get()) panel->SetActive(false);
    if (amount <= 0) {
        Log::Warning("DailyRewardsScreen: no daily reward claimed to double");
        return;
    }
    Log::Info(fmt::format("DailyRewardsScreen: daily reward doubled: {} more", amount));
    onDoubleReward.Invoke(amount);
}

void DailyRewardsScreen::CloseOffer() {
    // Hiding the panel alone would not be enough: a later DoubleReward would still pay out the
    // amount.
    pendingDouble_ = 0;
    if (GameObject* panel = offerPanel.get()) panel->SetActive(false);
}

// The day labels are written here and not by Update, so a change to rewardUnits or rewardAmounts
// while the screen is up needs a call to Refresh to show on them.
void DailyRewardsScreen::Refresh() {
    for (size_t i = 0; i < dayTexts.size(); ++i)
        if (Text* label = dayTexts[i].get()) {
            const int day = static_cast<int>(i) + 1;
            label->text = fmt::format("Day {}\n{} {}", day, GetAmount(day), GetUnit(day));
        }
    const int64_t now = DeviceClock::UtcNowSeconds();
    ShowStatus(Check(now), now);
}

// Handles damage separately because its opensAt is 0 and gives no countdown. That case shows when
// the record is damaged while the screen is already enabled, since Update does not repair it.
void DailyRewardsScreen::ShowStatus(const Status& status, int64_t now) {
    shownSecond_ = now;
    const bool open = status.standing == Standing::Open;
    if (Button* button = claimButton.get()) button->interactable = open;
    Text* label = statusText.get();
    if (!label) return;
    if (open)
        label->text =
            fmt::format("Claim day {}: {} {}", status.day, GetAmount(status.day), GetUnit(status.day));
    else if (status.standing == Standing::Damaged)
        label->text = "Next reward tomorrow";
    else
        label->text = "Next reward in " + RewardClockText::Countdown(status.opensAt - now);
}

}  // namespace cd
