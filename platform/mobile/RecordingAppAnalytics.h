#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mobile/AppAnalytics.h"

namespace cd {

class AnalyticsRecorder;

// The stand-in for the app analytics service: events go to a recorder while collection is enabled
// (the default); user properties are kept here for tests and the inspector.
class RecordingAppAnalytics : public AppAnalytics {
  public:
    // Records into AnalyticsRecorder::Current() as it is at each event.
    RecordingAppAnalytics() = default;
    // `recorder` must outlive this.
    explicit RecordingAppAnalytics(AnalyticsRecorder& recorder) : recorder_(&recorder) {}

    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name) override;

    bool collectionEnabled() const { return collectionEnabled_; }
    std::optional<std::string> UserProperty(std::string_view name) const;

  private:
    AnalyticsRecorder* recorder_ = nullptr;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string, std::less<>> userProperties_;
};

}  // namespace cd
