#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/mobile/RemoteConfigValue.h"

namespace cd {

// The remote configuration service as the game sees it: defaults, a fetch of the server's values,
// activation of what was fetched, and values by key. A real SDK binding implements this;
// SimulatedRemoteConfig stands in for it. Called on the main thread; every completion runs on
// the main thread at a later frame's async point.
//
// Times are seconds of the world's real clock (Time::realtimeSinceStartup), so runs repeat.
class RemoteConfig {
  public:
    enum class LastFetchStatus { Success, Failure, Pending };
    // Invalid: no fetch has failed (or none was made yet).
    enum class FetchFailureReason { Invalid, Throttled, Error };
    // How a fetch call ended: completed (values fetched, or still fresh in the cache) or faulted.
    enum class TaskStatus { Completed, Faulted, Canceled };

    struct ConfigInfo {
        // Failure with reason Invalid until the first fetch ends; Pending while a fetch is under way.
        LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
        FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
        double fetchTime = 0.0;         // of the last successful fetch; 0 before any
        double throttledEndTime = 0.0;  // when a throttled service takes fetches again
    };

    virtual ~RemoteConfig() = default;

    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                  std::function<void()> done) = 0;
    // Asks the server for its values unless the last successful fetch is younger than
    // `cacheExpirationSeconds` (0: always ask). The outcome is also in Info().
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) = 0;
    // Makes the fetched values the ones GetValue reads; true when there were new ones.
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // The activated value, else the default, else an empty value of source Static.
    virtual RemoteConfigValue GetValue(std::string_view key) const = 0;

    // The game's code finds it in the world's services (World::Service<RemoteConfig>()), where whoever
    // owns it installs it (the app, a test); asking when none is installed throws this.
    static constexpr const char* kMissingService =
        "no remote configuration service is installed in the world "
        "(World::InstallService<RemoteConfig>; SimulatedServices installs one)";
};

}  // namespace cd
