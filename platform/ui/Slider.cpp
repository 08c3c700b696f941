/*
 * Turns presses, drags and focus moves into a value, and the value into anchors for the fill and
 * the handle. Pointer input goes through DragTo to a fraction of the track, then through
 * SetNormalizedValue and SetValue to Set, where a change is stored, shown and announced. The
 * stored value_ may lie outside the range after loading or after the limits change, so the code
 * reads it through value(), which clamps it. The fraction runs from minValue to maxValue, and the
 * direction matters only where it meets the screen.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UILayout.h"

namespace cd {

namespace {

[[maybe_unused]] const bool enumNames = [] {
    EnumNames<SliderDirection>::Register({{"LeftToRight", SliderDirection::LeftToRight},
                                          {"RightToLeft", SliderDirection::RightToLeft},
                                          {"BottomToTop", SliderDirection::BottomToTop},
                                          {"TopToBottom", SliderDirection::TopToBottom}});
    return true;
}();

// The anchors set below are fractions of the parent's rectangle, so a fill or handle without a
// RectTransform parent has nothing to be placed in. Returns null for an empty reference, a root
// object or a plain parent.
RectTransform* ParentRect(const Ref<RectTransform>& child) {
    RectTransform* rect = child.get();
    Transform* parent = rect ? rect->transform().parent() : nullptr;
    return parent ? parent->gameObject().GetComponent<RectTransform>().get() : nullptr;
}

}  // namespace

CD_REFLECT(Slider) {
    Slider::Reflect(type);
}

// A static member rather than part of the macro body, because it needs the private SetStoredValue.
// Loading through that setter neither clamps nor notifies, as the limits may not have been read
// yet.
void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property("value", &Slider::value, &Slider::SetStoredValue)
        .Op("SetValue", &Slider::SetValue)
        .Op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Op("normalizedValue", &Slider::normalizedValue);
}

float Slider::Clamp(float value) const {
    // std::clamp would pass a NaN straight through, so it is replaced first.
    if (std::isnan(value)) value = minValue;
    // A range given upside down still clamps, between its two ends.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::nearbyint(value) : value;
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    // Also right for a range given upside down: from 10 to 0, a value of 3 gives (3 - 10) / (0 -
    // 10) = 0.7.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    // The fraction is not checked here; over 0 to 10, 1.5 gives 15 and SetValue brings it back to
    // 10.
    SetValue(std::lerp(minValue, maxValue, fraction));
}

void Slider::Set(float requested, bool notify) {
    const float next = Clamp(requested);
    // Compares with the clamped value, not the raw one. With a stored 5 and a maximum of 1,
    // setting 1 is no change and notifies nobody, yet the next line still replaces the 5.
    const bool changed = value() != next;
    value_ = next;
    if (!changed) return;
    UpdateVisuals();
    if (!notify) return;
    // A bound operation may change the bindings or destroy the slider; this change runs as it began.
    auto keep = shared_from_this();
    const std::vector<ValueBinding<float>> bindings = onValueChanged;
    for (size_t i = 0; i < bindings.size(); ++i)
        bindings[i].Run(next, [&] {
            const std::string path = IsDestroyed() ? std::string("(destroyed)") : gameObject().Path();
            return "Slider '" + path + "' onValueChanged item " + std::to_string(i) + " (" +
                   bindings[i].component + "." + bindings[i].operation + ")";
        });
    changed_.Invoke(next);
}

Slider::ListenerId Slider::AddListener(std::function<void(float)> listener) {
    // A listener that throws a std::exception is logged and goes no further, so it cannot stop the
    // listeners after it or the code that set the value.
    return changed_.Subscribe([listener = std::move(listener)](float value) {
        try {
            listener(value);
        } catch (const std::exception& error) {
            Log::Error(std::string("Slider listener failed: ") + error.what());
        }
    });
}

void Slider::OnEnable() {
    // Loading stored the value raw; by now the limits are known, so it is settled here, without
    // running bindings or listeners.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float shown = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.get(); fill && ParentRect(fillRect)) {
        glm::vec2 low(0.0f), high(1.0f);
        Ref<Image> image = fill->GetComponent<Image>();
        // A filled image keeps the whole parent area and shows the value by its fill amount; which
        // end it fills from is the image's own setting, not the direction here. Other fills are
        // stretched: at 0.3, left to right ends at 0.3 and right to left starts at 0.7.
        if (image && image->type == ImageType::Filled)
            image->SetFillAmount(shown);
        else if (reversed())
            low[axis] = 1.0f - shown;
        else
            high[axis] = shown;
        fill->anchorMin = low;
        fill->anchorMax = high;
    }
    if (RectTransform* handle = handleRect.get(); handle && ParentRect(handleRect)) {
        glm::vec2 low(0.0f), high(1.0f);
        // Both anchors meet at the value along the axis, so the handle moves without stretching,
        // while across it they span the parent.
        low[axis] = high[axis] = reversed() ? 1.0f - shown : shown;
        handle->anchorMin = low;
        handle->anchorMax = high;
    }
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) return;
    // Cleared on each press, or a press on the track would inherit the offset of an earlier grab.
    grabOffset_ = glm::vec2(0.0f);
    // Taking hold of the handle keeps it where it is under the finger; elsewhere it jumps there.
    UILayout& layout = World::Current().Service<UILayout>();
    glm::vec2 local;
    if (RectTransform* handle = handleRect.get();
        handle && layout.ScreenPointToLocal(handle->gameObject(), event.position, local) &&
        handle->rect().Contains(local))
        grabOffset_ = local - handle->rect().center();
    else
        DragTo(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) DragTo(event);
}

void Slider::DragTo(const PointerEventData& event) {
    // The track is the handle's parent, else the fill's parent, else the slider itself.
    RectTransform* area = ParentRect(handleRect);
    if (!area) area = ParentRect(fillRect);
    GameObject& over = area ? area->gameObject() : gameObject();
    UILayout& layout = World::Current().Service<UILayout>();
    glm::vec2 local;
    if (!layout.ScreenPointToLocal(over, event.position, local)) return;
    const UIRect rect = layout.LocalRectOf(over);
    const int axis = horizontal() ? 0 : 1;
    const float length = rect.size()[axis];
    // An area with no length would mean dividing by zero; written this way it turns away NaN too.
    if (!(length > 0.0f)) return;
    // With a track from -50 and 200 long, a touch at 30 and a grab offset of 5 give (30 - 5 + 50)
    // / 200 = 0.375, or 0.625 when reversed.
    float fraction = std::clamp((local[axis] - grabOffset_[axis] - rect.min()[axis]) / length, 0.0f, 1.0f);
    if (reversed()) fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

bool Slider::OnMove(MoveDirection move) {
    if (!IsInteractable()) return false;
    const bool along = horizontal() ? (move == MoveDirection::Left || move == MoveDirection::Right)
                                    : (move == MoveDirection::Up || move == MoveDirection::Down);
    // Moves across the slider are left for the focus. Moves along it are taken even at the end of
    // the range, so the focus does not slip away there.
    if (!along) return false;
    const bool towardsEnd = move == MoveDirection::Right || move == MoveDirection::Up;
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    // Right on a right-to-left slider has both sides true, so it steps down. Over 0 to 5 without
    // whole numbers a step is 0.5.
    SetValue(value() + ((towardsEnd != reversed()) ? step : -step));
    return true;
}

}  // namespace cd
