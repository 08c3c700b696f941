#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Text.h"

// The video store: each offer pays its coins once the player has watched its number of rewarded
// videos, then counts again from 0. Offers are numbered from 1 as their buttons pass them: offer
// n keeps its count under "GetWatchVideo" + n and is entry n − 1 of the lists below.
class StoreScript : public cd::MonoBehaviour {
  public:
    static constexpr const char* kWatchKey = "GetWatchVideo";
    static inline cd::Ref<StoreScript> instance;

    std::vector<int32_t> numberOfvideo;              // videos needed, per offer
    std::vector<int32_t> reward;                     // coins paid, per offer
    std::vector<cd::Ref<cd::Text>> watchvideoCount;  // "watched / needed", per offer
    std::vector<cd::Ref<cd::Text>> rewardText;
    cd::Ref<cd::Text> money{"money"};
    cd::Ref<cd::Text> cashtext{"cashtext"};
    int32_t CurrentVideoNo = 0;  // the offer being watched for; 0 before any
    int32_t nextvideoNo = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardedAd(int no);
    void GiverewaredNow();
    // The pay-out of a watched store video (reward type 6).
    void WatchStatus();
    void UpdateCashText(int newCoins);
    void ClickSound();

    static std::string WatchKey(int offer) { return kWatchKey + std::to_string(offer); }

  private:
    bool IsOffer(int no) const;
    void WriteProgress(size_t index, int watched);
};
