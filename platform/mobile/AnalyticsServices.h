#pragma once

#include <memory>

#include "platform/mobile/AnalyticsRecorder.h"
#include "platform/mobile/RecordingAnalyticsSdk.h"
#include "platform/mobile/RecordingAppAnalytics.h"

namespace cd {

class AnalyticsSdk;
class AppAnalytics;

// Both analytics stand-ins over one recorder, made the current ones for as long as this lives;
// the ones current before are put back at the end.
class AnalyticsServices {
  public:
    explicit AnalyticsServices(std::unique_ptr<AnalyticsRecorder> recorder);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    AnalyticsRecorder& recorder() { return *recorder_; }
    RecordingAppAnalytics& app() { return app_; }
    RecordingAnalyticsSdk& sdk() { return sdk_; }

  private:
    std::unique_ptr<AnalyticsRecorder> recorder_;
    RecordingAppAnalytics app_;
    RecordingAnalyticsSdk sdk_;
    AnalyticsRecorder* previousRecorder_;
    AppAnalytics* previousApp_;
    AnalyticsSdk* previousSdk_;
};

}  // namespace cd
