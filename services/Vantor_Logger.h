#pragma once

#include <string_view>

#include "platform/runtime/MonoBehaviour.h"
#include "services/Vantor_AdmobEvents.h"

namespace Vantor_Mediation {

// Sends the game's ad and level events to the app analytics service, with a log line each
// (the log line obeys Vantor_Admob::Logs; the event is recorded either way).
class Vantor_Logger : public cd::MonoBehaviour {
  public:
    // Logs "VN_ " + text and records the event `text`.
    static void VN_LogEvent(std::string_view text);
    // The event of an ad life-cycle value; the reward values and unknown numbers have none and
    // do nothing at all.
    static void VN_LogSender(Vantor_AdmobEvents value);

    static void VN_MissionOrLevelStartedEventLog(std::string_view GameMode, int LevelNumber);
    static void VN_MissionOrLevelFailEventLog(std::string_view GameMode, int LevelNumber);
    static void VN_MissionOrLevelCompletedEventLog(std::string_view GameMode, int LevelNumber);
};

}  // namespace Vantor_Mediation
