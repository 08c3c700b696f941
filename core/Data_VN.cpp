#include "core/Data_VN.h"

#include <array>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "platform/mobile/AnalyticsSdk.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace {

// One step of a reward: false when its target is not in the scene, which ends the row.
using Step = bool (*)();

struct RewardRow {
    const char* placement = nullptr;  // nullptr: the type pays nothing and reports nothing
    std::vector<Step> steps;
};

void AddCoins(int amount) {
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + amount);
}

bool Add500Coins() {
    AddCoins(500);
    return true;
}
bool Add1000Coins() {
    AddCoins(1000);
    return true;
}
bool StoreTwoNitroCharges() {
    PrefsManager::SetNosCounter(2);
    return true;
}

// A step on a screen or controller that the game does not have yet. Until it exists its target is
// never found, so its row ends there without an event, as when a reward of another screen's type
// arrives in this scene. The table names, beside each, the published instance or scene object
// and the operation that the step will reach.
bool TargetNotInGame() {
    return false;
}
constexpr Step kNotInGame = TargetNotInGame;

const std::array<RewardRow, 29>& Rows() {
    static const std::array<RewardRow, 29> rows = {{
        /*  0 */ {"Get_500_Coins", {Add500Coins}},
        /*  1 */ {"Get_Spin_On_Video", {kNotInGame}},  // SpiningManager in the scene: SpinNow
        /*  2 */ {"Get_1000_Coins_Type_2", {Add1000Coins}},
        /*  3 */ {"DoubleReward", {kNotInGame}},          // MoneyCounterAdd in the scene: DoubleReward
        /*  4 */ {"FullTTank_with_Video", {kNotInGame}},  // UiManagerObject_VN.instance: FullTankWithVideo
        /*  5 */ {"TestDrive", {kNotInGame}},             // PlayerSelectionVN.instance: TestDrive
        /*  6 */ {"StoreScript", {kNotInGame}},           // StoreScript in the scene: WatchStatus
        /*  7 */ {},
        /*  8 */ {"GetInForBiCycleWithVideo", {kNotInGame}},  // GameManager.Instance: GetInForBiCycle
        /*  9 */ {"GetInBikeWithVideo", {kNotInGame}},        // GameManager.Instance: GetInForBike
        /* 10 */ {"GetInHeliWithVideo", {kNotInGame}},        // GameManager.Instance: GetInHeli
        /* 11 */ {},
        /* 12 */ {},
        /* 13 */ {},
        // The daily-rewards screen in the scene: its double reward.
        /* 14 */ {"DailyReward_DoubleReward", {kNotInGame}},
        // UiManagerObject_VN.instance: OnAnyPannelAppear; then the charges; the car controls: FillNos.
        /* 15 */ {"Fill_Nos_With_Video", {kNotInGame, StoreTwoNitroCharges, kNotInGame}},
        // The coins; then PlayerSelectionVN.instance: OffNoCash.
        /* 16 */ {"Cash_500", {Add500Coins, kNotInGame}},
        /* 17 */ {"Add_2Spin_", {kNotInGame}},  // FortuneWheel.Instance: AddSpins
        /* 18 */ {},
        /* 19 */ {"Spin_Double_Reward", {kNotInGame}},  // FortuneWheel.Instance: GiveDoubleReward
        /* 20 */ {"Gameplay_2x_Reward", {kNotInGame}},  // UiManagerObject_VN.instance: Reward2x
        /* 21 */ {"Gameplay_3x_Reward", {kNotInGame}},  // UiManagerObject_VN.instance: Reward3x
        /* 22 */ {"Gameplay_4x_Reward", {kNotInGame}},  // UiManagerObject_VN.instance: Reward4x
        /* 23 */ {"Gameplay_5x_Reward", {kNotInGame}},  // UiManagerObject_VN.instance: Reward5x
        /* 24 */ {"Gameplay_6x_Reward", {kNotInGame}},  // UiManagerObject_VN.instance: Reward6x
        /* 25 */ {"Get_Car_OnVideo_By_Mobile", {}},
        /* 26 */ {"Get_BiCycle_OnVideo_By_Mobile", {}},
        /* 27 */ {"Get_Bike_OnVideo_By_Mobile", {}},
        /* 28 */ {"Get_Heli_OnVideo_By_Mobile", {}},
    }};
    return rows;
}

// Runs the steps in order; false as soon as one finds its target missing. A target that is there
// but reaches through a reference of its own that is gone counts as missing too: the reward
// arrives from the ad service's callback, which must not be thrown into.
bool RunSteps(int type, const RewardRow& row) {
    for (Step step : row.steps) {
        try {
            if (!step()) return false;
        } catch (const cd::MissingReferenceError& error) {
            cd::Log::Error("Reward type " + std::to_string(type) + " stopped: " + error.what());
            return false;
        }
    }
    return true;
}

}  // namespace

void Data_VN::RewardedAdWatched() {
    cd::Log::Info("Reward Received");
    const int type = AdType;
    if (type < 0 || type >= static_cast<int>(Rows().size())) return;
    const RewardRow& row = Rows()[static_cast<size_t>(type)];
    if (!row.placement) return;
    if (!RunSteps(type, row)) return;
    cd::World::Current().Service<cd::AnalyticsSdk>().NewAdEvent(cd::AnalyticsSdk::AdAction::RewardReceived,
                                           cd::AnalyticsSdk::AdType::RewardedVideo, "Admob", row.placement);
}

void Data_VN::Start() {
    DontDestroyOnLoad(gameObject());
}

CD_REFLECT(Data_VN) {
    type.StaticField("AdType", &Data_VN::AdType).StaticOp("RewardedAdWatched", &Data_VN::RewardedAdWatched);
}
