#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/mobile/AppAnalytics.h"

namespace cd {

class AnalyticsRecorder;

// The stand-in for the app analytics service: events go to a recorder while collection is enabled
// (the default); user properties are kept here for tests and the inspector.
class RecordingAppAnalytics : public AppAnalytics {
  public:
    // Records into the current world's AnalyticsRecorder as it is at each event.
    RecordingAppAnalytics() = default;
    explicit RecordingAppAnalytics(std::shared_ptr<AnalyticsRecorder> recorder)
        : recorder_(std::move(recorder)) {}

    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name) override;

    bool collectionEnabled() const { return collectionEnabled_; }
    std::optional<std::string> UserProperty(std::string_view name) const;

  private:
    std::shared_ptr<AnalyticsRecorder> recorder_;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string, std::less<>> userProperties_;
};

}  // namespace cd
