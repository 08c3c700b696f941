#pragma once

#include <memory>
#include <optional>

#include "platform/mobile/ConsentForm.h"
#include "platform/mobile/FormError.h"
#include "platform/runtime/MonoBehaviour.h"

// Asks for privacy consent where the consent service says it is required: update the consent
// information, load the form, show it while consent is Required, and after each dismissal load it
// again (which shows it again only while consent is still Required). Errors are logged and end the
// chain; the game goes on without consent handling. Nothing waits for this.
class GDPR : public cd::MonoBehaviour {
  public:
    // The form loaded last.
    std::shared_ptr<cd::ConsentForm> _consentForm;

    void Awake() override;

  private:
    void OnConsentInfoUpdated(const std::optional<cd::FormError>& error);
    void LoadConsentForm();
    void OnConsentFormLoaded(std::shared_ptr<cd::ConsentForm> form,
                             const std::optional<cd::FormError>& error);
    void OnConsentFormDismissed(const std::optional<cd::FormError>& error);
    // The chain's answers come later; they keep this object's memory until they are in.
    std::shared_ptr<GDPR> Self();
};
