/*
 * Plays the consent service: Update decides whether consent is needed and sets the status,
 * LoadForm hands out a form only after an Update that found it needed, and the player's answer
 * ends in Apply. Update, LoadForm and AnswerForm finish through ServiceTimer, whose lambdas keep
 * the object alive. A form that waits for the player parks its callback with HoldForm until
 * AnswerForm takes it.
 */
#include "platform/mobile/SimulatedConsent.h"

#include <algorithm>
#include <utility>

#include "platform/device/Device.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/SimulatedConsentForm.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

bool Offline() {
    return World::Current().Service<Device>().internetReachability() == NetworkReachability::NotReachable;
}

FormError OfflineError() {
    return {FormError::Code::Network, "No internet connection."};
}

}  // namespace

std::shared_ptr<SimulatedConsent> SimulatedConsent::Create(Settings settings) {
    return std::shared_ptr<SimulatedConsent>(new SimulatedConsent(settings));
}

// Forgets an earlier answer, but status_ and the form's availability stay as they are until the
// next Update.
void SimulatedConsent::SetRequired(bool required) {
    settings_.required = required;
    obtained_ = false;
}

double SimulatedConsent::Latency() const {
    return std::max(0, settings_.latencyMs) / 1000.0;
}

// The debug geography counts only when it is not Disabled and the test device id is listed; then
// EEA means required and any other value not required, whatever the settings say.
bool SimulatedConsent::RequiredFor(const RequestParameters& parameters) const {
    const auto& debug = parameters.consentDebugSettings;
    const auto& ids = debug.testDeviceHashedIds;
    if (debug.debugGeography != DebugGeography::Disabled &&
        std::find(ids.begin(), ids.end(), kTestDeviceId) != ids.end())
        return debug.debugGeography == DebugGeography::EEA;
    return settings_.required;
}

void SimulatedConsent::Update(const RequestParameters& parameters, UpdateCallback done) {
    ServiceTimer::After(Latency(), [self = shared_from_this(), parameters, done = std::move(done)] {
        // Being offline is judged when the request answers, and the status from the last
        // successful Update stays.
        if (Offline()) {
            if (done) done(OfflineError());
            return;
        }
        self->requiredHere_ = self->RequiredFor(parameters);
        self->formAvailable_ = self->requiredHere_;
        self->status_ = !self->requiredHere_ ? ConsentStatus::NotRequired
                        : self->obtained_    ? ConsentStatus::Obtained
                                             : ConsentStatus::Required;
        if (done) done(std::nullopt);
    });
}

void SimulatedConsent::LoadForm(LoadCallback done) {
    ServiceTimer::After(Latency(), [self = shared_from_this(), done = std::move(done)] {
        if (!done) return;
        if (Offline()) return done(nullptr, OfflineError());
        if (!self->formAvailable_)
            return done(nullptr,
                        FormError{FormError::Code::InvalidOperation,
                                  "No consent form is available; update the consent information first."});
        done(std::make_shared<SimulatedConsentForm>(self), std::nullopt);
    });
}

const char* SimulatedConsent::FormAnswerName(FormAnswer answer) {
    switch (answer) {
        case FormAnswer::Consent:
            return "consent";
        case FormAnswer::DoNotConsent:
            return "do-not-consent";
        case FormAnswer::Dismiss:
            return "dismiss";
    }
    return "dismiss";
}

void SimulatedConsent::Apply(FormAnswer answer) {
    lastAnswer_ = answer;
    switch (answer) {
        case FormAnswer::Consent:
            Log::Info("consent: the player consented");
            break;
        case FormAnswer::DoNotConsent:
            Log::Info("consent: the player did not consent");
            break;
        case FormAnswer::Dismiss:
            Log::Info("consent: the player dismissed the form without a choice");
            return;
    }
    // Consenting and refusing both count as obtained, but only where the last Update found consent
    // required; a dismissal has already returned and leaves the status alone.
    if (!requiredHere_) return;
    obtained_ = true;
    status_ = ConsentStatus::Obtained;
}

bool SimulatedConsent::HoldForm(ConsentForm::DismissedCallback dismissed) {
    // A form already waiting keeps its callback; the new one is turned away.
    if (FormPending()) return false;
    // A form shown without a callback still waits: the player sees it either way.
    pendingDismissed_ = dismissed ? std::move(dismissed) : [](std::optional<FormError>) {};
    return true;
}

bool SimulatedConsent::AnswerForm(FormAnswer answer) {
    if (!FormPending()) return false;
    ConsentForm::DismissedCallback dismissed = std::move(pendingDismissed_);
    // Emptied now and not in the timer, so a dismissed callback that holds another form does not
    // have it wiped.
    pendingDismissed_ = nullptr;
    ServiceTimer::After(0.0, [self = shared_from_this(), answer, dismissed = std::move(dismissed)] {
        // Applied before the callback, which can therefore read the new status.
        self->Apply(answer);
        dismissed(std::nullopt);
    });
    return true;
}

}  // namespace cd
