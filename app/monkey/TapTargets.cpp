/*
 * Finds the buttons that a tap at their own centre would reach, and taps one by sending a pointer
 * down and up through the world's event system. Find lays the UI out afresh for kScreen and asks
 * the layout's raycast what lies at each button's centre. Tap does not look again: it uses the
 * point Find stored, so a target holds for the layout of that moment.
 */
#include "app/monkey/TapTargets.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UILayout.h"

namespace {

// Below this a button is faded out of sight.
constexpr float kVisibleAlpha = 0.05f;
constexpr int kMonkeyFinger = 7;

bool IsAtOrUnder(const cd::GameObject& object, const cd::GameObject& root) {
    for (const cd::Transform* at = &object.transform(); at; at = at->parent())
        if (&at->gameObject() == &root) return true;
    return false;
}

bool Reaches(const cd::UILayout& layout, const cd::UILayout::Element& element, glm::vec2& point) {
    if (!element.interactable || !element.blocksRaycasts || element.alpha < kVisibleAlpha) return false;
    const cd::UIRect rect = layout.ScreenRectOf(*element.object);
    if (rect.width <= 0.0f || rect.height <= 0.0f) return false;
    point = rect.center();
    // Both kScreen edges count as inside. A centre beyond them is dropped even if part of the
    // button still shows.
    if (point.x < 0.0f || point.y < 0.0f || point.x > TapTargets::kScreen.x ||
        point.y > TapTargets::kScreen.y)
        return false;
    const int hit = layout.Raycast(point);
    // A negative index means nothing was hit. The hit may be a child drawn over the button, such
    // as its label, so the button's descendants count as the button itself.
    return hit >= 0 && IsAtOrUnder(*layout.elements()[static_cast<size_t>(hit)].object, *element.object);
}

}  // namespace

void TapTargets::Find(cd::World& world, std::vector<Target>& out) {
    out.clear();
    cd::UILayout& layout = world.Service<cd::UILayout>();
    layout.Build(kScreen);
    for (const auto& element : layout.elements()) {
        auto button = element.object->GetComponent<cd::Button>();
        if (!button || !button->enabled() || !button->IsInteractable()) continue;
        glm::vec2 point;
        if (Reaches(layout, element, point)) out.push_back({element.object, point});
    }
}

void TapTargets::Tap(cd::World& world, const Target& target) {
    cd::EventSystem& events = world.Service<cd::EventSystem>();
    events.PointerDown(kMonkeyFinger, target.point, kScreen);
    events.PointerUp(kMonkeyFinger, target.point, kScreen);
}
