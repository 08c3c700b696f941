#include "core/Data_VN.h"

#include <array>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "platform/mobile/AnalyticsSdk.h"
#include "platform/runtime/FieldError.h"
#include "platform/runtime/LiveInstance.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace {

// One step of a reward: either a step of our own (coins, nitro charges), or an operation of the one
// live instance of a type of the gameplay or menu scenes, found by name when the row runs (these
// folders are above this one, so the table names them rather than including them).
struct Step {
    void (*own)() = nullptr;
    const char* type = nullptr;
    const char* operation = nullptr;
};

struct RewardRow {
    const char* placement = nullptr;  // nullptr: the type pays nothing and reports nothing
    std::vector<Step> steps;
};

Step Own(void (*run)()) {
    return {run, nullptr, nullptr};
}
Step On(const char* type, const char* operation) {
    return {nullptr, type, operation};
}

const Step kAdd500Coins = Own([] { PrefsManager::AddCoinsValue(500); });
const Step kAdd1000Coins = Own([] { PrefsManager::AddCoinsValue(1000); });
const Step kStoreTwoNitroCharges = Own([] { PrefsManager::SetNosCounter(2); });

const std::array<RewardRow, 29>& Rows() {
    static const std::array<RewardRow, 29> rows = {{
        /*  0 */ {"Get_500_Coins", {kAdd500Coins}},
        /*  1 */ {"Get_Spin_On_Video", {On("SpiningManager", "SpinNow")}},
        /*  2 */ {"Get_1000_Coins_Type_2", {kAdd1000Coins}},
        /*  3 */ {"DoubleReward", {On("MoneyCounterAdd", "DoubleReward")}},
        /*  4 */ {"FullTTank_with_Video", {On("UiManagerObject_VN", "FullTankWithVideo")}},
        /*  5 */ {"TestDrive", {On("PlayerSelectionVN", "TestDrive")}},
        /*  6 */ {"StoreScript", {On("StoreScript", "WatchStatus")}},
        /*  7 */ {},
        /*  8 */ {"GetInForBiCycleWithVideo", {On("GameManager", "GetInForBiCycle")}},
        /*  9 */ {"GetInBikeWithVideo", {On("GameManager", "GetInForBike")}},
        /* 10 */ {"GetInHeliWithVideo", {On("GameManager", "GetInHeli")}},
        /* 11 */ {},
        /* 12 */ {},
        /* 13 */ {},
        /* 14 */ {"DailyReward_DoubleReward", {On("DailyRewardsScreen", "DoubleReward")}},
        /* 15 */
        {"Fill_Nos_With_Video",
         {On("UiManagerObject_VN", "OnAnyPannelAppear"), kStoreTwoNitroCharges,
          On("DrivingControls", "FillNos")}},
        /* 16 */ {"Cash_500", {kAdd500Coins, On("PlayerSelectionVN", "OffNoCash")}},
        /* 17 */ {"Add_2Spin_", {On("FortuneWheel", "AddSpins")}},
        /* 18 */ {},
        /* 19 */ {"Spin_Double_Reward", {On("FortuneWheel", "GiveDoubleReward")}},
        /* 20 */ {"Gameplay_2x_Reward", {On("UiManagerObject_VN", "Reward2x")}},
        /* 21 */ {"Gameplay_3x_Reward", {On("UiManagerObject_VN", "Reward3x")}},
        /* 22 */ {"Gameplay_4x_Reward", {On("UiManagerObject_VN", "Reward4x")}},
        /* 23 */ {"Gameplay_5x_Reward", {On("UiManagerObject_VN", "Reward5x")}},
        /* 24 */ {"Gameplay_6x_Reward", {On("UiManagerObject_VN", "Reward6x")}},
        /* 25 */ {"Get_Car_OnVideo_By_Mobile", {}},
        /* 26 */ {"Get_BiCycle_OnVideo_By_Mobile", {}},
        /* 27 */ {"Get_Bike_OnVideo_By_Mobile", {}},
        /* 28 */ {"Get_Heli_OnVideo_By_Mobile", {}},
    }};
    return rows;
}

// Runs one step; false, with an error line, when its target is missing. A target that is there
// but reaches through a reference of its own that is gone counts as missing too: the reward
// arrives from the ad service's callback, which must not be thrown into.
bool RunStep(int type, const Step& step) {
    const std::string stopped = "Reward type " + std::to_string(type) + " stopped: ";
    try {
        if (step.own) {
            step.own();
            return true;
        }
        const std::string missing = cd::LiveInstance::Call(cd::World::Current(), step.type, step.operation);
        if (missing.empty()) return true;
        cd::Log::Error(stopped + "target missing: " + step.type + "." + step.operation + " (" + missing +
                       ")");
    } catch (const cd::MissingReferenceError& error) {
        cd::Log::Error(stopped + error.what());
    } catch (const cd::FieldError& error) {
        // The operation is there but takes arguments a reward row cannot give: as good as missing.
        cd::Log::Error(stopped + "target missing: " + step.type + "." + step.operation + " (" + error.what() +
                       ")");
    }
    return false;
}

bool RunSteps(int type, const RewardRow& row) {
    for (const Step& step : row.steps)
        if (!RunStep(type, step)) return false;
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
                                                                cd::AnalyticsSdk::AdType::RewardedVideo,
                                                                "Admob", row.placement);
}

void Data_VN::Start() {
    DontDestroyOnLoad(gameObject());
}

CD_REFLECT(Data_VN) {
    type.StaticField("AdType", &Data_VN::AdType).StaticOp("RewardedAdWatched", &Data_VN::RewardedAdWatched);
}
