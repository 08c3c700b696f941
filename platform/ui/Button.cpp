/*
 * Turns a click, a submit or a reflected Press call into one path through Press(), so the same
 * active and interactable check holds for each of them. A press first hands the scene file's
 * bindings in order to binding::Run, then invokes the code listeners held in clicked_. An
 * exception from one call is logged and the next call still runs.
 */
#include "platform/ui/Button.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(Button) {
    type.Base<Selectable>().Field("onClick", &Button::onClick).Op("Press", &Button::Press);
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A bound operation may change the bindings or destroy the button; this press runs as it began.
    auto keep = shared_from_this();
    const std::vector<ButtonBinding> bindings = onClick;
    for (size_t i = 0; i < bindings.size(); ++i) Run(bindings[i], i);
    clicked_.Invoke();
}

void Button::Run(const ButtonBinding& binding, size_t index) {
    // A button has no value of its own to pass on, hence nullopt. The description is built only
    // when the call fails.
    binding::Run(binding, std::nullopt, [&] { return Describe(binding, index); });
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::OnSubmit() {
    Press();
}

std::string Button::Describe(const ButtonBinding& binding, size_t index) const {
    // An earlier binding of the same press may have destroyed the button, so its object is asked
    // for only while it lives.
    const std::string path = IsDestroyed() ? std::string("(destroyed)") : gameObject().Path();
    return "Button '" + path + "' onClick item " + std::to_string(index) + " (" + binding.component + "." +
           binding.operation + ")";
}

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    return clicked_.Subscribe([listener = std::move(listener)] {
        try {
            listener();
        } catch (const std::exception& error) {
            Log::Error(std::string("Button listener failed: ") + error.what());
        }
    });
}

}  // namespace cd
