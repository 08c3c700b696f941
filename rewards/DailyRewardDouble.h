#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"

// Pays the second helping of a daily reward: the daily-rewards screen's double-reward offer (a
// rewarded video) tells what it doubled, and this adds it to the coin balance. Listens while
// enabled, as the menu's daily payout does.
class DailyRewardDouble : public cd::MonoBehaviour {
  public:
    void PayDouble(int amount);

    void OnEnable() override;
    void OnDisable() override;

  private:
    cd::Event<int>::Id subscription_ = 0;
};
