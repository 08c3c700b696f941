/*
 * Keeps user properties in a local map and forwards named events to an AnalyticsRecorder, with the
 * collection switch gating only the events.
 */
#include "platform/mobile/RecordingAppAnalytics.h"

#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/runtime/World.h"

namespace cd {

void RecordingAppAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    // A later value for the same name replaces the earlier one.
    userProperties_[std::string(name)] = std::string(value);
}

void RecordingAppAnalytics::LogEvent(std::string_view name) {
    // With collection off the real service drops events rather than queueing them.
    if (!collectionEnabled_) return;
    AnalyticsRecorder& recorder = recorder_ ? *recorder_ : World::Current().Service<AnalyticsRecorder>();
    recorder.Record({"AppAnalytics", "app", {{"name", std::string(name)}}});
}

std::optional<std::string> RecordingAppAnalytics::UserProperty(std::string_view name) const {
    // The map's transparent std::less<> lets the view be looked up without building a string.
    auto found = userProperties_.find(name);
    if (found == userProperties_.end()) return std::nullopt;
    return found->second;
}

}  // namespace cd
