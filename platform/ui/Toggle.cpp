/*
 * Holds an on/off state and passes its changes on. Clicks and submits meet in Flip, which checks
 * that the control can be used, and then go through SetIsOn to Set, as calls from code do without
 * that check.
 */
#include "platform/ui/Toggle.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(Toggle) {
    type.Base<Selectable>()
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Op("SetIsOn", &Toggle::SetIsOn)
        .Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the present state does nothing, so two listeners that mirror each other's toggles
    // come to rest.
    if (isOn_ == on) return;
    isOn_ = on;
    UpdateVisuals();
    if (!notify) return;
    // A binding may destroy this toggle or edit its list, so the object is kept alive and a copy
    // of the list is run. The bindings and listeners get this call's value even if one of them
    // sets another.
    auto keep = shared_from_this();
    const std::vector<ValueBinding<bool>> bindings = onValueChanged;
    for (size_t i = 0; i < bindings.size(); ++i)
        bindings[i].Run(on, [&] {
            const std::string path = IsDestroyed() ? std::string("(destroyed)") : gameObject().Path();
            return "Toggle '" + path + "' onValueChanged item " + std::to_string(i) + " (" +
                   bindings[i].component + "." + bindings[i].operation + ")";
        });
    changed_.Invoke(on);
}

Toggle::ListenerId Toggle::AddListener(std::function<void(bool)> listener) {
    return changed_.Subscribe([listener = std::move(listener)](bool on) {
        try {
            listener(on);
        } catch (const std::exception& error) {
            Log::Error(std::string("Toggle listener failed: ") + error.what());
        }
    });
}

void Toggle::Flip() {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    Flip();
}

void Toggle::OnSubmit() {
    Flip();
}

void Toggle::UpdateVisuals() {
    // The mark is hidden through its shown alpha, leaving its own colour untouched for when it
    // returns.
    if (Graphic* mark = graphic.get()) mark->SetShownAlpha(isOn_ ? 1.0f : 0.0f);
}

}  // namespace cd
