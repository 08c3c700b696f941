#pragma once

#include <string>

namespace Vantor_Mediation {

// One set of ad unit identifiers: the ads service's, one per format, and the backup network's.
// In a scene file it is a JSON object with these keys, each optional.
struct admobADIDs {
    std::string admobAppID;  // the app at the ads service; nothing in the game reads it
    std::string banner1;
    std::string banner2;
    std::string interstitialID;
    std::string rewardedVideo;
    std::string bigBannerID;
    std::string rewardInterstitial;
    std::string appOpenID;
    std::string BackupId;
    std::string Backup_Interstitial_ID = "Interstitial_Android";
    std::string Backup_RewardedVideo = "Rewarded_Android";
};

}  // namespace Vantor_Mediation
