/*
 * Passes the amount announced by the double-reward event on to the stored coins, while the
 * component is enabled.
 */
#include "rewards/DailyRewardDouble.h"

#include "core/PrefsManager.h"
#include "platform/kits/rewards/DailyRewardsScreen.h"
#include "platform/runtime/TypeBuilder.h"

CD_REFLECT(DailyRewardDouble) {
    type.Op("PayDouble", &DailyRewardDouble::PayDouble);
}

void DailyRewardDouble::OnEnable() {
    // 0 means not subscribed; a second subscription would pay each reward twice.
    if (subscription_ != 0) return;
    subscription_ =
        cd::DailyRewardsScreen::onDoubleReward.Subscribe([this](int amount) { PayDouble(amount); });
}

void DailyRewardDouble::OnDisable() {
    cd::DailyRewardsScreen::onDoubleReward.Unsubscribe(subscription_);
    subscription_ = 0;
}

void DailyRewardDouble::PayDouble(int amount) {
    if (amount > 0) PrefsManager::AddCoinsValue(amount);
}
