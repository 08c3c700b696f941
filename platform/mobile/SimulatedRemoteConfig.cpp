/*
 * Moves configuration values through three stages: server values in the settings, the fetched
 * copy, and the active copy that GetValue reads before the defaults. Fetches and activations
 * finish in ServiceTimer callbacks that hold a shared_ptr to the service. Version counters tell
 * activation whether a newer fetch has arrived, and the in-flight count keeps the reported status
 * Pending while a server fetch is out.
 */
#include "platform/mobile/SimulatedRemoteConfig.h"

#include <algorithm>
#include <utility>

#include "platform/device/Device.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/runtime/World.h"

namespace cd {

std::shared_ptr<SimulatedRemoteConfig> SimulatedRemoteConfig::Create(Settings settings) {
    return std::shared_ptr<SimulatedRemoteConfig>(new SimulatedRemoteConfig(std::move(settings)));
}

void SimulatedRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                             std::function<void()> done) {
    // The defaults are readable at once; only the callback is deferred. The range copy is needed
    // because the two maps have different comparator types.
    defaults_ = {defaults.begin(), defaults.end()};
    ServiceTimer::After(0.0, [self = shared_from_this(), done = std::move(done)] {
        if (done) done();
    });
}

void SimulatedRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
    const double now = ServiceTimer::Now();
    // A recent success answers without a server fetch and does not count towards the throttle.
    // With an expiration of 0 a fetch goes past this check even right after a success.
    if (lastSuccess_ && now - *lastSuccess_ < cacheExpirationSeconds) {
        CompleteLater(LastFetchStatus::Success, FetchFailureReason::Invalid, std::move(done));
        return;
    }
    const double window = settings_.throttleWindowSeconds;
    while (!fetchStarts_.empty() && now - fetchStarts_.front() >= window) fetchStarts_.pop_front();
    // With 5 fetches allowed per 3600 seconds and starts at 0, 10, 20, 30 and 40, a fetch at 100
    // is refused and the end time is 3600. At 3600 the oldest start has left the queue and a fetch
    // may go out. Refused fetches are not queued, but ones that later fail are. The empty case
    // arises when the limit is zero or less.
    if (static_cast<int>(fetchStarts_.size()) >= settings_.throttleFetches) {
        info_.throttledEndTime = (fetchStarts_.empty() ? now : fetchStarts_.front()) + window;
        CompleteLater(LastFetchStatus::Failure, FetchFailureReason::Throttled, std::move(done));
        return;
    }
    fetchStarts_.push_back(now);
    ++inFlight_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    ServiceTimer::After(
        std::max(0, settings_.fetchLatencyMs) / 1000.0,
        [self = shared_from_this(), done = std::move(done)] { self->FinishServerFetch(done); });
}

void SimulatedRemoteConfig::FinishServerFetch(const std::function<void(TaskStatus)>& done) {
    // Lowered before Complete, which would otherwise count this fetch as still out and report
    // Pending.
    --inFlight_;
    // Reachability and the server values are read when the latency ends, so changes made while the
    // fetch was out count.
    if (World::Current().Service<Device>().internetReachability() == NetworkReachability::NotReachable) {
        Complete(LastFetchStatus::Failure, FetchFailureReason::Error, done);
        return;
    }
    fetched_ = settings_.serverValues;
    ++fetchedVersion_;
    lastSuccess_ = info_.fetchTime = ServiceTimer::Now();
    Complete(LastFetchStatus::Success, FetchFailureReason::Invalid, done);
}

void SimulatedRemoteConfig::CompleteLater(LastFetchStatus status, FetchFailureReason reason,
                                          std::function<void(TaskStatus)> done) {
    ServiceTimer::After(0.0, [self = shared_from_this(), status, reason, done = std::move(done)] {
        self->Complete(status, reason, done);
    });
}

void SimulatedRemoteConfig::Complete(LastFetchStatus status, FetchFailureReason reason,
                                     const std::function<void(TaskStatus)>& done) {
    // While another fetch is still out, the service reports that one as the latest.
    info_.lastFetchStatus = inFlight_ > 0 ? LastFetchStatus::Pending : status;
    // A success leaves the last failure reason in place, so the Invalid passed along with a
    // success is never stored.
    if (status == LastFetchStatus::Failure) info_.lastFetchFailureReason = reason;
    if (done) done(status == LastFetchStatus::Success ? TaskStatus::Completed : TaskStatus::Faulted);
}

void SimulatedRemoteConfig::ActivateAsync(std::function<void(bool activated)> done) {
    ServiceTimer::After(0.0, [self = shared_from_this(), done = std::move(done)] {
        // Compared when the callback runs, so a fetch finished since the call is included. Two
        // fetches before one activation give a single fresh result with the later values;
        // activating again gives false.
        const bool fresh = self->fetchedVersion_ > self->activeVersion_;
        if (fresh) {
            self->active_ = {self->fetched_.begin(), self->fetched_.end()};
            self->activeVersion_ = self->fetchedVersion_;
        }
        if (done) done(fresh);
    });
}

RemoteConfigValue SimulatedRemoteConfig::GetValue(std::string_view key) const {
    using Source = RemoteConfigValue::Source;
    // The transparent comparator lets the string_view be looked up without building a string.
    if (auto found = active_.find(key); found != active_.end())
        return {found->first, found->second, Source::Remote};
    if (auto found = defaults_.find(key); found != defaults_.end())
        return {found->first, found->second, Source::Default};
    return {std::string(key), "", Source::Static};
}

}  // namespace cd
