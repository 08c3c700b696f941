/*
 * Listens to the timed-rewards screen's claim event from enable to disable and turns each claimed
 * index into two log lines, the reward's unit and then its amount. The index is looked up on the
 * screen at claim time, and a missing screen or reward gives an error line instead.
 */
#include "rewards/IntegrationTimedRewards.h"

#include <string>

#include "platform/kits/rewards/TimedRewardsScreen.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"

CD_REFLECT(IntegrationTimedRewards) {
    type.Op("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::OnEnable() {
    // Zero means not subscribed, so a repeated enable cannot add a second handler that would log
    // each claim twice.
    if (subscription_ != 0) return;
    subscription_ = cd::TimedRewardsScreen::onClaimPrize.Subscribe(
        [this](int index) { OnClaimPrizeTimedRewards(index); });
}

void IntegrationTimedRewards::OnDisable() {
    cd::TimedRewardsScreen::onClaimPrize.Unsubscribe(subscription_);
    subscription_ = 0;
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    cd::TimedRewardsScreen* screen = cd::TimedRewardsScreen::Instance.get();
    if (!screen) {
        cd::Log::Error("IntegrationTimedRewards: no timed-rewards screen to look up reward " +
                       std::to_string(index));
        return;
    }
    const auto reward = screen->GetReward(index);
    if (!reward) {
        cd::Log::Error("IntegrationTimedRewards: the timed-rewards screen has no reward " +
                       std::to_string(index));
        return;
    }
    cd::Log::Info(reward->unit);
    cd::Log::Info(std::to_string(reward->reward));
}
