#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/Selectable.h"

namespace cd {

// A pressable UI button. A press runs the bindings set in the scene file, in order, then the
// listeners added in code; only while the button is interactable (its canvas groups allowing),
// enabled and active. A tap presses it when the finger goes up over it; so does a gamepad or
// keyboard submit while it has the focus.
class Button : public Selectable {
  public:
    using ListenerId = Event<>::Id;

    std::vector<ButtonBinding> onClick;

    // A press as a tap or the console's `press` gives it. A binding that fails (its target gone,
    // its operation unknown, the call throwing) is logged and the others still run.
    void Press();

    // Listeners added in code are not copied by Instantiate, as on the engine.
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id) { clicked_.Unsubscribe(id); }
    void RemoveAllListeners() { clicked_.Clear(); }

    void OnPointerClick(const PointerEventData& event) override;
    void OnSubmit() override;

  private:
    void Run(const ButtonBinding& binding, size_t index);
    std::string Describe(const ButtonBinding& binding, size_t index) const;

    Event<> clicked_;
};

}  // namespace cd
