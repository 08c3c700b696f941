#pragma once

#include <memory>
#include <utility>

#include "platform/mobile/ConsentForm.h"

namespace cd {

class SimulatedConsent;

// The simulated consent form: shown once, answered at once by the player consenting, or, when its
// service waits for the player, left on screen until SimulatedConsent::AnswerForm.
class SimulatedConsentForm final : public ConsentForm {
  public:
    explicit SimulatedConsentForm(std::shared_ptr<SimulatedConsent> service) : service_(std::move(service)) {}

    void Show(DismissedCallback dismissed) override;

  private:
    std::shared_ptr<SimulatedConsent> service_;
    bool shown_ = false;
};

}  // namespace cd
