#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/mobile/SimulatedAds.h"
#include "platform/mobile/SimulatedConsent.h"
#include "platform/mobile/SimulatedRemoteConfig.h"
#include "platform/mobile/SimulatedReview.h"

namespace cd {

// How the service stand-ins behave, as services.json in the data folder says. Every key is
// optional; what is left out keeps the stand-in's default:
//
//   {
//     "ads": {
//       "reward-before-close": true,     // a rewarded ad pays just before its close (false: just after)
//       "close-by-itself": true,         // a full-screen ad closes after its show-seconds
//       "policy-gap-seconds": 5,         // "ad policy:" warning for an interstitial closer than this
//       "init-latency-ms": 0,
//       "seed": 1,                       // of the fill-rate draws
//       "adapters": { "cd.ads.core": true },   // initialization map: adapter name -> ready
//       "interstitial": { "fill": 1, "latency-ms": 500, "fail-show": false,
//                         "show-seconds": 5, "expiry-hours": 1 },
//       "rewarded": { ... }, "rewarded-interstitial": { ... }, "app-open": { ... },
//       "banner": { "fill": 1, "latency-ms": 300 }, "medium-banner": { ... }
//     },
//     "remote": {
//       "values": { "ADSSwitch": true, "AdFrequencyTime": 20, "UpdateVersionCode": 100 },
//       "latency-ms": 300, "throttle-fetches": 5, "throttle-window-seconds": 3600
//     },
//     "consent": { "required": true, "latency-ms": 100,
//                  "wait-for-player": false },   // a shown form waits for an answer (the player's dialog)
//     "review": { "latency-ms": 200, "wait-for-player": false }
//   }
//
// Remote values may be booleans, numbers or texts; the game reads them as it needs. A file that is
// not JSON, an unknown key or a value of the wrong type or range gets a warning naming the file and
// the key, and that part keeps its default; nothing here throws.
struct ServicesConfig {
    static constexpr const char* kFileName = "services.json";

    SimulatedAds::Settings ads;
    SimulatedRemoteConfig::Settings remote;
    SimulatedConsent::Settings consent;
    SimulatedReview::Settings review;

    // A missing file gives the defaults, with an info line.
    static ServicesConfig Load(const std::filesystem::path& file);
    // `origin` names the text in messages.
    static ServicesConfig Parse(std::string_view text, const std::string& origin);
};

}  // namespace cd
