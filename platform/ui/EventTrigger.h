#pragma once

#include <vector>

#include "platform/runtime/Behaviour.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/PointerHandler.h"

namespace cd {

// Runs bound operations when a pointer goes down on its object, comes up again (wherever it is
// by then) or taps it: on-screen pedals that act while held, pickers that know when a drag ends.
// Like every pointer handler it takes the touches of the graphics under its object.
class EventTrigger : public Behaviour, public PointerHandler {
  public:
    std::vector<ButtonBinding> pointerDown;
    std::vector<ButtonBinding> pointerUp;
    std::vector<ButtonBinding> pointerClick;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

  private:
    void RunAll(const std::vector<ButtonBinding>& list, const char* what);
};

}  // namespace cd
