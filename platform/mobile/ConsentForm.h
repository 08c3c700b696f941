#pragma once

#include <functional>
#include <optional>

#include "platform/mobile/FormError.h"

namespace cd {

// A loaded consent form. A form shows once; the next show needs a newly loaded one.
class ConsentForm {
  public:
    using DismissedCallback = std::function<void(std::optional<FormError>)>;

    virtual ~ConsentForm() = default;

    // `dismissed` runs when the player has answered and the form is gone, or with the error that
    // kept it from showing.
    virtual void Show(DismissedCallback dismissed) = 0;
};

}  // namespace cd
