/*
 * Runs the list of bindings that matches each pointer call, in list order. The three handlers
 * share one routine, which works on a copy because a binding may change or destroy the trigger.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(EventTrigger) {
    type.Field("pointerDown", &EventTrigger::pointerDown)
        .Field("pointerUp", &EventTrigger::pointerUp)
        .Field("pointerClick", &EventTrigger::pointerClick);
}

void EventTrigger::RunAll(const std::vector<ButtonBinding>& list, const char* what) {
    if (list.empty()) return;
    // Keeps this component alive to the end of the loop, even if a binding destroys its object.
    auto keep = shared_from_this();
    const std::vector<ButtonBinding> bindings = list;
    for (size_t i = 0; i < bindings.size(); ++i)
        binding::Run(bindings[i], std::nullopt, [&] {
            // The path is asked for only while the component is not destroyed. For component Car
            // and operation Brake the text ends in "item 0 (Car.Brake)".
            const std::string path = IsDestroyed() ? std::string("(destroyed)") : gameObject().Path();
            return "EventTrigger '" + path + "' " + what + " item " + std::to_string(i) + " (" +
                   bindings[i].component + "." + bindings[i].operation + ")";
        });
}

void EventTrigger::OnPointerDown(const PointerEventData&) {
    RunAll(pointerDown, "pointerDown");
}
void EventTrigger::OnPointerUp(const PointerEventData&) {
    RunAll(pointerUp, "pointerUp");
}
void EventTrigger::OnPointerClick(const PointerEventData&) {
    RunAll(pointerClick, "pointerClick");
}

}  // namespace cd
