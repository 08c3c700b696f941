#pragma once

#include <string_view>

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
    // Records into AnalyticsRecorder::Current() as it is at each event.
    RecordingAnalyticsSdk() = default;
    // `recorder` must outlive this.
    explicit RecordingAnalyticsSdk(AnalyticsRecorder& recorder) : recorder_(&recorder) {}

    void Initialize() override { initialized_ = true; }
    void NewAdEvent(AdAction action, AdType adType, std::string_view network,
                    std::string_view placement) override;
    void NewDesignEvent(std::string_view name) override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view mode, int score) override;
    void NewErrorEvent(ErrorSeverity severity, std::string_view text) override;

    bool initialized() const { return initialized_; }

  private:
    void Record(const char* kind, nlohmann::ordered_json fields);

    AnalyticsRecorder* recorder_ = nullptr;
    bool initialized_ = false;
};

}  // namespace cd
