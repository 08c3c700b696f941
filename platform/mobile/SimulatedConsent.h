#pragma once

#include <memory>

#include "platform/mobile/ConsentSdk.h"

namespace cd {

// The consent service's stand-in. Whether consent is required is the simulated geography
// (services.json, the console's `consent required|not-required`); a request's debug geography
// counts only when it lists kTestDeviceId, as on a real test device. The consent form, once shown,
// is answered by the player consenting. Needs the device online.
//
// Held by shared_ptr (Create): the forms it hands out keep it alive. Main thread only.
class SimulatedConsent final : public ConsentSdk, public std::enable_shared_from_this<SimulatedConsent> {
  public:
    struct Settings {
        bool required = true;
        int latencyMs = 100;
    };

    static constexpr const char* kTestDeviceId = "SIMULATED-DEVICE";

    static std::shared_ptr<SimulatedConsent> Create() { return Create(Settings{}); }
    static std::shared_ptr<SimulatedConsent> Create(Settings settings);

    const Settings& settings() const { return settings_; }
    // A new geography starts with no consent given; the next update reports it.
    void SetRequired(bool required);

    void Update(const RequestParameters& parameters, UpdateCallback done) override;
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus GetConsentStatus() const override { return status_; }
    void LoadForm(LoadCallback done) override;

    // --- for the simulated form ---
    // The player answered the form: consent is given where it is required.
    void Consent();
    int formsShown() const { return formsShown_; }
    void CountFormShown() { ++formsShown_; }

  private:
    explicit SimulatedConsent(Settings settings) : settings_(settings) {}
    bool RequiredFor(const RequestParameters& parameters) const;
    double Latency() const;

    Settings settings_;
    bool requiredHere_ = false;  // as the last update found
    bool obtained_ = false;
    bool formAvailable_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    int formsShown_ = 0;
};

}  // namespace cd
