#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/mobile/RemoteConfig.h"

namespace cd {

// The remote configuration service's stand-in. The "server" holds the values of services.json
// and of the console's `remote set`; a fetch copies them after its latency, unless the device is
// offline (Failure, Error) or more than throttleFetches fetches went out within the last
// throttleWindowSeconds (Failure, Throttled). What a fetch brought is read only once activated.
//
// Held by shared_ptr (Create), so that completions still due when it goes do no harm. Main thread only.
class SimulatedRemoteConfig final : public RemoteConfig,
                                    public std::enable_shared_from_this<SimulatedRemoteConfig> {
  public:
    struct Settings {
        std::map<std::string, std::string> serverValues;
        int fetchLatencyMs = 300;
        int throttleFetches = 5;
        double throttleWindowSeconds = 3600.0;
    };

    static std::shared_ptr<SimulatedRemoteConfig> Create() { return Create(Settings{}); }
    static std::shared_ptr<SimulatedRemoteConfig> Create(Settings settings);

    Settings& settings() { return settings_; }
    // What the next fetch brings for `key`.
    void SetServerValue(const std::string& key, const std::string& value) {
        settings_.serverValues[key] = value;
    }

    void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) override;
    void ActivateAsync(std::function<void(bool activated)> done) override;
    ConfigInfo Info() const override { return info_; }
    RemoteConfigValue GetValue(std::string_view key) const override;

  private:
    explicit SimulatedRemoteConfig(Settings settings) : settings_(std::move(settings)) {}
    void CompleteLater(LastFetchStatus status, FetchFailureReason reason,
                       std::function<void(TaskStatus)> done);
    void Complete(LastFetchStatus status, FetchFailureReason reason,
                  const std::function<void(TaskStatus)>& done);
    void FinishServerFetch(const std::function<void(TaskStatus)>& done);

    Settings settings_;
    std::map<std::string, std::string, std::less<>> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string, std::less<>> active_;
    uint64_t fetchedVersion_ = 0;
    uint64_t activeVersion_ = 0;
    std::optional<double> lastSuccess_;
    std::deque<double> fetchStarts_;  // of the server fetches within the throttle window
    int inFlight_ = 0;
    ConfigInfo info_;
};

}  // namespace cd
