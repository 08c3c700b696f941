#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "platform/mobile/AnalyticsEvent.h"
#include "platform/mobile/AnalyticsSdk.h"

namespace cd {

class AnalyticsRecorder;

// The stand-in for the typed analytics service: every event goes to a recorder.
//
// The real service drops events sent before Initialize. This one keeps them, so that a run started
// straight in a gameplay scene still shows its events; whether the boot scene initialised the
// service is asked of initialized().
class RecordingAnalyticsSdk : public AnalyticsSdk {
  public:
    // Records into the current world's AnalyticsRecorder as it is at each event.
    RecordingAnalyticsSdk() = default;
    explicit RecordingAnalyticsSdk(std::shared_ptr<AnalyticsRecorder> recorder)
        : recorder_(std::move(recorder)) {}

    void Initialize() override { initialized_ = true; }
    void NewAdEvent(AdAction action, AdType adType, std::string_view network,
                    std::string_view placement) override;
    void NewDesignEvent(std::string_view name) override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view mode, int score) override;
    void NewErrorEvent(ErrorSeverity severity, std::string_view text) override;

    bool initialized() const { return initialized_; }

  private:
    void Record(const char* kind, nlohmann::ordered_json fields);

    std::shared_ptr<AnalyticsRecorder> recorder_;
    bool initialized_ = false;
};

}  // namespace cd
