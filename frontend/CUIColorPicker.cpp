/*
 * Loads the saved colour of the part being painted and keeps what a drag reports; ChangeColor
 * reads both fields later, so nothing is painted or saved here.
 */
#include "frontend/CUIColorPicker.h"

#include "frontend/ChangeColor.h"
#include "frontend/ColorRecord.h"
#include "platform/runtime/TypeBuilder.h"

void CUIColorPicker::Start() {
    // Only `value` is restored; hueColor keeps what it held until SetHueColor.
    value = ColorRecord::Read(isDecal ? ChangeColor::kDecalColorKey : ChangeColor::kCarColorKey);
}

void CUIColorPicker::SetColor(cd::Color color) {
    value = color;
}

void CUIColorPicker::SetHueColor(cd::Color color) {
    hueColor = color;
}

CD_REFLECT(CUIColorPicker) {
    type.Field("value", &CUIColorPicker::value)
        .Field("hueColor", &CUIColorPicker::hueColor)
        .Field("changeColor", &CUIColorPicker::changeColor)
        .Field("isDecal", &CUIColorPicker::isDecal)
        .Op("SetColor", &CUIColorPicker::SetColor)
        .Op("SetHueColor", &CUIColorPicker::SetHueColor);
}
