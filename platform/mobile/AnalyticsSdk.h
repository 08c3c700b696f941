#pragma once

#include <memory>
#include <string_view>

namespace cd {

class World;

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

    // The game's code finds it in the world's services (World::Service<AnalyticsSdk>()); when none
    // is installed, the world makes this stand-in, recording into the world's AnalyticsRecorder.
    static std::shared_ptr<AnalyticsSdk> CreateDefault(World& world);
};

}  // namespace cd
