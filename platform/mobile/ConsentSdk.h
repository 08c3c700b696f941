#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mobile/ConsentForm.h"
#include "platform/mobile/FormError.h"

namespace cd {

// The privacy consent service as the game sees it. A real SDK binding implements this;
// SimulatedConsent stands in for it. Called on the main thread; callbacks run on the main thread
// at a frame's async point, never inside the call.
class ConsentSdk {
  public:
    enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
    enum class DebugGeography { Disabled, EEA, NotEEA };

    // The debug geography applies only on the test devices listed here.
    struct DebugSettings {
        DebugGeography debugGeography = DebugGeography::Disabled;
        std::vector<std::string> testDeviceHashedIds;
    };
    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
        DebugSettings consentDebugSettings;
    };
    using UpdateCallback = std::function<void(std::optional<FormError>)>;
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

    virtual ~ConsentSdk() = default;

    // Asks whether the player must consent where they are; the answer is in GetConsentStatus and
    // IsConsentFormAvailable once `done` runs without an error.
    virtual void Update(const RequestParameters& parameters, UpdateCallback done) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual void LoadForm(LoadCallback done) = 0;

    // The game's code finds it in the world's services (World::Service<ConsentSdk>()), where whoever
    // owns it installs it (the app, a test); asking when none is installed throws this.
    static constexpr const char* kMissingService =
        "no consent service is installed in the world "
        "(World::InstallService<ConsentSdk>; SimulatedServices installs one)";
};

}  // namespace cd
