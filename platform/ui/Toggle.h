#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueBinding.h"

namespace cd {

// An on/off switch: a tap or a submit flips it. Its graphic (the check mark) shows while it is
// on. Every change — by the player or through SetIsOn — runs the onValueChanged bindings and then
// the listeners; SetIsOnWithoutNotify changes it quietly.
class Toggle : public Selectable {
  public:
    using ListenerId = Event<bool>::Id;

    Ref<Graphic> graphic{"graphic"};
    std::vector<ValueBinding<bool>> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ListenerId AddListener(std::function<void(bool)> listener);
    void RemoveListener(ListenerId id) { changed_.Unsubscribe(id); }
    void RemoveAllListeners() { changed_.Clear(); }

    void OnPointerClick(const PointerEventData& event) override;
    void OnSubmit() override;
    void OnEnable() override { UpdateVisuals(); }

  protected:
    void UpdateVisuals() override;

  private:
    void Set(bool on, bool notify);
    void Flip();

    bool isOn_ = true;
    Event<bool> changed_;
};

}  // namespace cd
