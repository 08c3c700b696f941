#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"

// Writes each claimed timed reward to the log while enabled. It grants nothing.
class IntegrationTimedRewards : public cd::MonoBehaviour {
  public:
    void OnClaimPrizeTimedRewards(int index);

    void OnEnable() override;
    void OnDisable() override;

  private:
    cd::Event<int>::Id subscription_ = 0;
};
