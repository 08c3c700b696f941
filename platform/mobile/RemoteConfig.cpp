/*
 * Holds one process-wide pointer to the configuration service: SetCurrent stores it without taking
 * ownership, Current throws std::logic_error while it is null, and CurrentOrNull returns the null
 * instead.
 */
#include "platform/mobile/RemoteConfig.h"

#include <stdexcept>

namespace cd {

namespace {
RemoteConfig* currentConfig = nullptr;
}  // namespace

RemoteConfig& RemoteConfig::Current() {
    if (!currentConfig)
        throw std::logic_error(
            "no remote configuration service is set (RemoteConfig::SetCurrent; SimulatedServices sets one)");
    return *currentConfig;
}

RemoteConfig* RemoteConfig::CurrentOrNull() {
    return currentConfig;
}

void RemoteConfig::SetCurrent(RemoteConfig* config) {
    currentConfig = config;
}

}  // namespace cd
