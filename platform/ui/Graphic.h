#pragma once

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Color.h"

namespace cd {

// Something a canvas draws: an image or a label. It is drawn in its colour, tinted by the button,
// slider or toggle that uses it as its target, and faded by the canvas groups above it.
// With raycastTarget it catches touches (which go to the nearest button or handler at or above
// it); without, touches pass through it.
class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Set by the controls that show their state through this graphic; not saved. The tint
    // multiplies the colour; the alpha is a toggle's check mark showing or not.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    float shownAlpha() const { return shownAlpha_; }
    void SetShownAlpha(float alpha) { shownAlpha_ = alpha; }

  protected:
    Graphic() = default;

  private:
    Color tint_ = Color::white();
    float shownAlpha_ = 1.0f;
};

}  // namespace cd
