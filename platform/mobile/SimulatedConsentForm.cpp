/*
 * Shows a form at most once and reports its dismissal through a callback. Refusals and the
 * automatic answer go through ServiceTimer, so the callback does not run inside Show; when the
 * service waits for the player, the callback is handed to it instead.
 */
#include "platform/mobile/SimulatedConsentForm.h"

#include <utility>

#include "platform/mobile/ServiceTimer.h"
#include "platform/mobile/SimulatedConsent.h"
#include "platform/runtime/Log.h"

namespace cd {

void SimulatedConsentForm::Show(DismissedCallback dismissed) {
    if (shown_) {
        ServiceTimer::After(0.0, [dismissed = std::move(dismissed)] {
            if (dismissed)
                dismissed(FormError{FormError::Code::InvalidOperation,
                                    "The form was shown already; load a new one."});
        });
        return;
    }
    if (service_->settings().waitForPlayer && service_->FormPending()) {
        ServiceTimer::After(0.0, [dismissed = std::move(dismissed)] {
            if (dismissed)
                dismissed(
                    FormError{FormError::Code::InvalidOperation, "A consent form is on screen already."});
        });
        return;
    }
    // Set only after both refusals, so a form turned away because another is on screen can still
    // be shown later.
    shown_ = true;
    service_->CountFormShown();
    Log::Info("consent: the consent form is shown");
    if (service_->settings().waitForPlayer) {
        service_->HoldForm(std::move(dismissed));
        return;
    }
    // The captured service outlives the form if needed, and consent is applied before the game's
    // callback runs.
    ServiceTimer::After(0.0, [service = service_, dismissed = std::move(dismissed)] {
        service->Consent();
        if (dismissed) dismissed(std::nullopt);
    });
}

}  // namespace cd
