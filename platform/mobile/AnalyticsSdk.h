#pragma once

#include <string_view>

namespace cd {

// The typed analytics service as the game sees it: ad, design, progression and error events.
// A real SDK binding implements this; RecordingAnalyticsSdk stands in for it. The enum values
// print by name (`event = ad RewardReceived RewardedVideo Admob Get_500_Coins`).
class AnalyticsSdk {
  public:
    enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
    enum class AdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
    enum class ProgressionStatus { Undefined, Start, Complete, Fail };
    enum class ErrorSeverity { Undefined, Debug, Info, Warning, Error, Critical };

    virtual ~AnalyticsSdk() = default;

    virtual void Initialize() = 0;
    virtual void NewAdEvent(AdAction action, AdType adType, std::string_view network,
                            std::string_view placement) = 0;
    virtual void NewDesignEvent(std::string_view name) = 0;
    // `mode` is the first progression level (the game mode), `score` the level number.
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view mode, int score) = 0;
    virtual void NewErrorEvent(ErrorSeverity severity, std::string_view text) = 0;

    // The service the game's code reaches. Set by whoever owns it; when none is set, a process-wide
    // stand-in that records into AnalyticsRecorder::Current() serves.
    static AnalyticsSdk& Current();
    static void SetCurrent(AnalyticsSdk* sdk);
};

}  // namespace cd
