#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/mobile/ConsentSdk.h"

namespace cd {

// The consent service's stand-in. Whether consent is required is the simulated geography
// (services.json, the console's `consent required|not-required`); a request's debug geography
// counts only when it lists kTestDeviceId, as on a real test device. The consent form, once shown,
// is answered at once by the player consenting; with waitForPlayer it stays on screen (FormPending)
// until AnswerForm gives the player's choice, as the desktop player's dialog does. Needs the device
// online.
//
// Held by shared_ptr (Create): the forms it hands out keep it alive. Main thread only.
class SimulatedConsent final : public ConsentSdk, public std::enable_shared_from_this<SimulatedConsent> {
  public:
    struct Settings {
        bool required = true;
        int latencyMs = 100;
        // A shown form waits for AnswerForm instead of answering itself. Off for tests and
        // scripted runs, which expect the form answered.
        bool waitForPlayer = false;
    };

    // The choices the form offers. Either answer is a choice made, so consent is obtained (as a
    // real service reports it); dismissing leaves it required, and the game shows the form again.
    enum class FormAnswer { Consent, DoNotConsent, Dismiss };
    static constexpr std::array<FormAnswer, 3> kFormAnswers{FormAnswer::Consent, FormAnswer::DoNotConsent,
                                                            FormAnswer::Dismiss};
    // What closing the form without a choice (Escape, Back) picks.
    static constexpr FormAnswer kDefaultFormAnswer = FormAnswer::Dismiss;
    // "consent", "do-not-consent", "dismiss": as the console takes them.
    static const char* FormAnswerName(FormAnswer answer);

    static constexpr const char* kTestDeviceId = "SIMULATED-DEVICE";

    static std::shared_ptr<SimulatedConsent> Create() { return Create(Settings{}); }
    static std::shared_ptr<SimulatedConsent> Create(Settings settings);

    const Settings& settings() const { return settings_; }
    // A new geography starts with no consent given; the next update reports it.
    void SetRequired(bool required);
    void SetWaitForPlayer(bool wait) { settings_.waitForPlayer = wait; }

    // A shown form waits for the player's answer (waitForPlayer only).
    bool FormPending() const { return static_cast<bool>(pendingDismissed_); }
    // The player answers the form on screen: its dismissal callback runs at the next frame's async
    // point, as with a real form. False when no form waits.
    bool AnswerForm(FormAnswer answer);
    // What the player answered last; empty before any answer.
    std::optional<FormAnswer> lastAnswer() const { return lastAnswer_; }

    void Update(const RequestParameters& parameters, UpdateCallback done) override;
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus GetConsentStatus() const override { return status_; }
    void LoadForm(LoadCallback done) override;

    // --- for the simulated form ---
    // The player answered the form: consent is given where it is required.
    void Consent() { Apply(FormAnswer::Consent); }
    void Apply(FormAnswer answer);
    int formsShown() const { return formsShown_; }
    void CountFormShown() { ++formsShown_; }
    // The form shows and waits; false (nothing kept) when another form is on screen already.
    bool HoldForm(ConsentForm::DismissedCallback dismissed);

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
    std::optional<FormAnswer> lastAnswer_;
    ConsentForm::DismissedCallback pendingDismissed_;
};

}  // namespace cd
