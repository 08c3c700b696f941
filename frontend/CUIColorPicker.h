#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

class ChangeColor;

// The paint screen's colour picker: a saturation-and-value square and a hue bar. The paint
// controller reads the colour chosen (`value`) and the hue bar's pure hue (`hueColor`). It starts
// on the colour saved for what it paints: the body ("CarColor") or, as the decal picker, the decal
// ("DecalColor").
class CUIColorPicker : public cd::MonoBehaviour {
  public:
    cd::Color value = cd::Color::white();
    cd::Color hueColor = cd::Color::red();
    cd::Ref<ChangeColor> changeColor{"changeColor"};
    bool isDecal = false;

    void Start() override;

    // What dragging the square and the hue bar ends in.
    void SetColor(cd::Color color);
    void SetHueColor(cd::Color color);
};
