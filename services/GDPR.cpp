/*
 * Drives the consent dialogue as a chain of asynchronous calls in which each callback starts the
 * next step. Awake begins it, and a dismissal leads back to LoadConsentForm, so the chain loops
 * until the status is no longer Required, a step fails or the service is gone.
 */
#include "services/GDPR.h"

#include <utility>

#include "platform/mobile/ConsentSdk.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace {

// Looked up afresh at each step, because the service may have gone while an answer was pending;
// null then ends the chain.
cd::ConsentSdk* Consent() {
    cd::ConsentSdk* sdk = cd::World::Current().FindService<cd::ConsentSdk>();
    if (!sdk) cd::Log::Error("GDPR: no consent service is running; consent is not asked for");
    return sdk;
}

}  // namespace

std::shared_ptr<GDPR> GDPR::Self() {
    // shared_from_this needs an object already owned by a shared_ptr, so this cannot be called
    // from a constructor.
    return std::static_pointer_cast<GDPR>(shared_from_this());
}

void GDPR::Awake() {
    cd::ConsentSdk* sdk = Consent();
    if (!sdk) return;
    cd::ConsentSdk::RequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings.debugGeography = cd::ConsentSdk::DebugGeography::EEA;
    sdk->Update(parameters,
                [self = Self()](std::optional<cd::FormError> error) { self->OnConsentInfoUpdated(error); });
}

void GDPR::OnConsentInfoUpdated(const std::optional<cd::FormError>& error) {
    if (error) {
        cd::Log::Error(error->message);
        return;
    }
    cd::ConsentSdk* sdk = Consent();
    // Having no form available is not an error: the chain just stops here.
    if (sdk && sdk->IsConsentFormAvailable()) LoadConsentForm();
}

void GDPR::LoadConsentForm() {
    cd::ConsentSdk* sdk = Consent();
    if (!sdk) return;
    sdk->LoadForm([self = Self()](std::shared_ptr<cd::ConsentForm> form, std::optional<cd::FormError> error) {
        self->OnConsentFormLoaded(std::move(form), error);
    });
}

void GDPR::OnConsentFormLoaded(std::shared_ptr<cd::ConsentForm> form,
                               const std::optional<cd::FormError>& error) {
    if (error) {
        cd::Log::Error(error->message);
        return;
    }
    _consentForm = std::move(form);
    cd::ConsentSdk* sdk = Consent();
    // This ends the loop: a form reloaded after consent was given is kept in _consentForm but not
    // shown.
    if (!sdk || sdk->GetConsentStatus() != cd::ConsentSdk::ConsentStatus::Required || !_consentForm) return;
    _consentForm->Show([self = Self()](std::optional<cd::FormError> dismissError) {
        self->OnConsentFormDismissed(dismissError);
    });
}

void GDPR::OnConsentFormDismissed(const std::optional<cd::FormError>& error) {
    if (error) {
        cd::Log::Error(error->message);
        return;
    }
    LoadConsentForm();
}

CD_REFLECT(GDPR) {}
