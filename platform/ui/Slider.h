#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SliderDirection.h"
#include "platform/ui/ValueBinding.h"

namespace cd {

template <class T>
class TypeBuilder;

// A value between minValue and maxValue that the player drags. Its fill (stretched from the start
// to the value, or a filled image's fill amount) and its handle (placed at the value) follow the
// value; a touch on the slider moves the value to the touch, and a drag carries it along. Every
// change of the value — by the player or by code through SetValue — runs the onValueChanged
// bindings and then the listeners; SetValueWithoutNotify changes it quietly.
class Slider : public Selectable {
  public:
    using ListenerId = Event<float>::Id;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // the value rounds to whole numbers (halves to even)
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect{"fillRect"};
    Ref<RectTransform> handleRect{"handleRect"};
    std::vector<ValueBinding<float>> onValueChanged;

    // Always within the range (and whole when asked), whatever was stored.
    float value() const { return Clamp(value_); }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range, 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    ListenerId AddListener(std::function<void(float)> listener);
    void RemoveListener(ListenerId id) { changed_.Unsubscribe(id); }
    void RemoveAllListeners() { changed_.Clear(); }

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    bool OnMove(MoveDirection direction) override;
    void OnEnable() override;

    // Registers the fields; the value is stored as a file gives it, so the order of the fields in
    // the file does not matter.
    static void Reflect(TypeBuilder<Slider>& type);

  protected:
    void UpdateVisuals() override;

  private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    bool horizontal() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    void DragTo(const PointerEventData& event);
    // The scene-file view of the value: stored as given, read back within range.
    void SetStoredValue(float value) { value_ = value; }

    float value_ = 0.0f;
    glm::vec2 grabOffset_{0.0f};  // where on the handle a drag took hold, so the handle does not jump
    Event<float> changed_;
};

}  // namespace cd
