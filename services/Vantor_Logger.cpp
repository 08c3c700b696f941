#include "services/Vantor_Logger.h"

#include <array>
#include <initializer_list>
#include <string>

#include "platform/mobile/AppAnalytics.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/Vantor_Logging.h"

namespace Vantor_Mediation {

namespace {

constexpr int kValueCount = 95;
using NameTable = std::array<std::string, kValueCount>;  // empty: the value has no event

// A run of values by ad format: each action covers three consecutive values, tiers H, M, L.
void FillFormat(NameTable& names, int first, const char* format, std::initializer_list<const char*> actions) {
    int value = first;
    for (const char* action : actions)
        for (const char* tier : {"H", "M", "L"})
            names[value++] = std::string("VN_Admob_") + format + "_" + action + "_" + tier + "_Ecpm";
}

NameTable BuildNames() {
    NameTable names;
    names[0] = "VN_AdmobInitializing";
    names[1] = "VN_AdmobInitialized";
    // The interstitial and rewarded names spell it "NoInventery", the banner names "NoInventory".
    FillFormat(names, 2, "iAd",
               {"LoadRequest", "ShowCall", "WillDisplay", "Displayed", "NoInventery", "Closed", "Loaded"});
    FillFormat(names, 23, "AB", {"LoadRequest", "ShowCall", "Loaded", "Displayed", "NoInventory"});
    FillFormat(names, 38, "MB", {"LoadRequest", "ShowCall", "Loaded", "Displayed", "NoInventory"});
    FillFormat(names, 53, "rAd",
               {"LoadRequest", "ShowCall", "WillDisplay", "Displayed", "NoInventery", "Closed", "Loaded"});
    // 74-76, the rewarded video's reward values, have no event.
    FillFormat(names, 77, "riAd", {"LoadRequest", "ShowCall", "NoInventery"});
    // The rewarded interstitial's last values go tier by tier: displayed, closed, then the reward
    // value, which has no event.
    int value = 86;
    for (const char* tier : {"H", "M", "L"}) {
        names[value] = std::string("VN_Admob_riAd_Displayed_") + tier + "_Ecpm";
        names[value + 1] = std::string("VN_Admob_riAd_Closed_") + tier + "_Ecpm";
        value += 3;
    }
    return names;
}

const std::string* EventNameOf(Vantor_AdmobEvents value) {
    static const NameTable names = BuildNames();
    const auto index = static_cast<long long>(value);
    if (index < 0 || index >= kValueCount || names[index].empty()) return nullptr;
    return &names[index];
}

// One log line and one event for a level builder.
void LevelEvent(const std::string& logLine, const std::string& eventName) {
    Vantor_Logging::Log(logLine);
    cd::World::Current().Service<cd::AppAnalytics>().LogEvent(eventName);
}

}  // namespace

void Vantor_Logger::VN_LogEvent(std::string_view text) {
    Vantor_Logging::Log("VN_ " + std::string(text));
    cd::World::Current().Service<cd::AppAnalytics>().LogEvent(text);
}

void Vantor_Logger::VN_LogSender(Vantor_AdmobEvents value) {
    if (const std::string* name = EventNameOf(value)) VN_LogEvent(*name);
}

void Vantor_Logger::VN_MissionOrLevelStartedEventLog(std::string_view GameMode, int LevelNumber) {
    const std::string mode(GameMode), number = std::to_string(LevelNumber);
    LevelEvent("VN_ LevelStarted_" + mode + "_Level_" + number,
               "VN_LevelStarted_" + mode + "_Level_" + number);
}

void Vantor_Logger::VN_MissionOrLevelFailEventLog(std::string_view GameMode, int LevelNumber) {
    const std::string mode(GameMode), number = std::to_string(LevelNumber);
    // The log line says "_Level_Number_", the event name only "_Level_".
    LevelEvent("VN_ LevelFail_" + mode + "_Level_Number_" + number,
               "VN_LevelFail_" + mode + "_Level_" + number);
}

void Vantor_Logger::VN_MissionOrLevelCompletedEventLog(std::string_view GameMode, int LevelNumber) {
    const std::string mode(GameMode), number = std::to_string(LevelNumber);
    LevelEvent("VN_ LevelComplete_" + mode + "_Level_" + number,
               "VN_LevelComplete_" + mode + "_Level_" + number);
}

}  // namespace Vantor_Mediation

CD_REFLECT_AS(Vantor_Mediation::Vantor_Logger, Vantor_Logger) {
    using Vantor_Mediation::Vantor_Logger;
    type.StaticOp("VN_LogEvent", &Vantor_Logger::VN_LogEvent)
        .StaticOp("VN_LogSender", &Vantor_Logger::VN_LogSender)
        .StaticOp("VN_MissionOrLevelStartedEventLog", &Vantor_Logger::VN_MissionOrLevelStartedEventLog)
        .StaticOp("VN_MissionOrLevelFailEventLog", &Vantor_Logger::VN_MissionOrLevelFailEventLog)
        .StaticOp("VN_MissionOrLevelCompletedEventLog", &Vantor_Logger::VN_MissionOrLevelCompletedEventLog);
}
