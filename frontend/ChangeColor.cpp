/*
 * Paints the car by writing colours, decal and decal scale into one current material, chosen by
 * currentMaterialID and shared by the meshes. Dragging previews the pickers' colours through
 * Update without touching the store; SaveColor and SaveDecalColor write them when called, while
 * SetDecal stores its choice at once. Start restores the saved look onto material 0, and
 * SetBodyMaterial carries the present look over to another one.
 */
#include "frontend/ChangeColor.h"

#include <charconv>
#include <string>

#include "frontend/ColorRecord.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

using cd::Material;

// The button's whole name must be a number: "3" gives 3, while "3 (1)", an empty name or a number
// too big for int gives 0, the first entry. "-1" does parse, and the callers' range checks turn it
// away.
int ChangeColor::IndexOf(const cd::GameObject& button) {
    const std::string& name = button.name();
    int index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size()) return 0;
    return index;
}

// Null for an index out of range and for an empty slot alike, so callers need one test.
cd::Material* ChangeColor::MaterialAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= bodyMaterials.size() ||
        !bodyMaterials[static_cast<size_t>(index)])
        return nullptr;
    return bodyMaterials[static_cast<size_t>(index)].get();
}

// For callers that cannot go on without a material: the error names the slot, such as
// bodyMaterials[2].
cd::Material& ChangeColor::Current() const {
    if (cd::Material* material = MaterialAt(currentMaterialID)) return *material;
    throw cd::MissingReferenceError("Material", "bodyMaterials[" + std::to_string(currentMaterialID) + "]",
                                    false);
}

// Logs only an index out of range; an empty slot within the list comes back as null without a
// message.
std::shared_ptr<cd::Texture> ChangeColor::DecalAt(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < decalTextures.size())
        return decalTextures[static_cast<size_t>(index)];
    cd::Log::Error("Paint: there is no decal " + std::to_string(index) + " (decals are 0 to " +
                   std::to_string(static_cast<int>(decalTextures.size()) - 1) + ")");
    return nullptr;
}

std::shared_ptr<cd::Texture> ChangeColor::StoredDecal() const {
    const int stored = cd::World::Current().Service<cd::PrefsStore>().GetInt(kDecalIdKey, 0);
    if (stored >= 0 && static_cast<size_t>(stored) < decalTextures.size())
        return decalTextures[static_cast<size_t>(stored)];
    // A choice saved with a longer decal list: the first decal rather than a blank.
    DecalAt(stored);
    return decalTextures.empty() ? nullptr : decalTextures.front();
}

// The pearl tint is the complement of the pure hue, not of the chosen shade: red (1, 0, 0) gives
// cyan (0, 1, 1). Without pearl the tint equals the body colour, so no second colour shows.
cd::Color ChangeColor::PearlFrom(const CUIColorPicker& body) const {
    if (!isPearl) return body.value;
    const cd::Color& hue = body.hueColor;
    return {1.0f - hue.r, 1.0f - hue.g, 1.0f - hue.b, 1.0f};
}

void ChangeColor::Start() {
    currentMaterialID = 0;
    Material& body = Current();
    // Taken from the saved records rather than the pickers, whose own Start may not have run yet.
    body.SetColor(Material::kColor, ColorRecord::Read(kCarColorKey));
    body.SetColor(Material::kDecalColor, ColorRecord::Read(kDecalColorKey));
    body.SetTexture(Material::kDecal, StoredDecal());
}

void ChangeColor::Update() {
    if (!isDragging) return;
    Material& body = Current();
    // One part per frame: while the decal is being painted, the body colours stay as they are.
    if (isDecal) {
        body.SetColor(Material::kDecalColor, DecalColorPickerToUse->value);
        return;
    }
    body.SetColor(Material::kColor, CarColorPickerToUse->value);
    body.SetColor(Material::kPearlescentColor, PearlFrom(*CarColorPickerToUse));
}

void ChangeColor::SetBodyMaterial(cd::Ref<cd::GameObject> g) {
    const int index = IndexOf(*g);
    // Checked before anything changes, so a bad button leaves the current material and meshes as
    // they were.
    if (!MaterialAt(index)) {
        cd::Log::Error("Paint: there is no body material " + std::to_string(index));
        return;
    }
    currentMaterialID = index;
    const auto& shared = bodyMaterials[static_cast<size_t>(index)];
    for (auto& mesh : paintableMeshes)
        if (mesh) mesh->SetSharedMaterial(shared);
    Material& body = *shared;
    // The new material holds its own old values, so the whole look is written again. Colours come
    // from the pickers, saved or not, but the decal comes from the store, so the unsaved one from
    // IsWood gives way to the last SetDecal choice.
    body.SetColor(Material::kColor, CarColorPickerToUse->value);
    body.SetColor(Material::kPearlescentColor, PearlFrom(*CarColorPickerToUse));
    body.SetColor(Material::kDecalColor, DecalColorPickerToUse->value);
    body.SetTexture(Material::kDecal, StoredDecal());
    body.SetFloat(Material::kDecalUVScale, decalSizeSlider->value());
}

void ChangeColor::SetDecal(cd::Ref<cd::GameObject> g) {
    const int index = IndexOf(*g);
    auto decal = DecalAt(index);
    if (!decal) return;
    // Comes before the store is written: if there is no current material this throws, and the
    // saved choice stays unchanged.
    Current().SetTexture(Material::kDecal, decal);
    auto& store = cd::World::Current().Service<cd::PrefsStore>();
    store.SetInt(kDecalIdKey, index);
    store.Save();
}

void ChangeColor::SaveColor() {
    ColorRecord::Write(kCarColorKey, CarColorPickerToUse->value);
}

void ChangeColor::SaveDecalColor() {
    ColorRecord::Write(kDecalColorKey, DecalColorPickerToUse->value);
}

void ChangeColor::IsCarColor() {
    isDecal = false;
}
void ChangeColor::IsDecalColor() {
    isDecal = true;
}
// Only sets the flag; the tint changes at the next body drag or SetBodyMaterial.
void ChangeColor::IsPearl() {
    isPearl = true;
}
void ChangeColor::IsNotPearl() {
    isPearl = false;
}

// A preview that is not stored. The scale is set even if the wood decal is missing, and the slider
// does not move, so its next change replaces this scale.
void ChangeColor::IsWood() {
    Material& body = Current();
    if (auto wood = DecalAt(kWoodDecal)) body.SetTexture(Material::kDecal, wood);
    body.SetFloat(Material::kDecalUVScale, kWoodDecalScale);
}

void ChangeColor::SliderValueChange() {
    Current().SetFloat(Material::kDecalUVScale, decalSizeSlider->value());
}

CD_REFLECT(ChangeColor) {
    type.Field("isDragging", &ChangeColor::isDragging)
        .Field("isDecal", &ChangeColor::isDecal)
        .Field("isPearl", &ChangeColor::isPearl)
        .Field("decalTextures", &ChangeColor::decalTextures)
        .Field("decalSizeSlider", &ChangeColor::decalSizeSlider)
        .Field("paintableMeshes", &ChangeColor::paintableMeshes)
        .Field("bodyMaterials", &ChangeColor::bodyMaterials)
        .Field("CarColorPickerToUse", &ChangeColor::CarColorPickerToUse)
        .Field("DecalColorPickerToUse", &ChangeColor::DecalColorPickerToUse)
        .Field("currentMaterialID", &ChangeColor::currentMaterialID)
        .Op("SetDecal", &ChangeColor::SetDecal)
        .Op("SetBodyMaterial", &ChangeColor::SetBodyMaterial)
        .Op("SaveColor", &ChangeColor::SaveColor)
        .Op("SaveDecalColor", &ChangeColor::SaveDecalColor)
        .Op("IsCarColor", &ChangeColor::IsCarColor)
        .Op("IsDecalColor", &ChangeColor::IsDecalColor)
        .Op("IsPearl", &ChangeColor::IsPearl)
        .Op("IsNotPearl", &ChangeColor::IsNotPearl)
        .Op("IsWood", &ChangeColor::IsWood)
        .Op("SliderValueChange", &ChangeColor::SliderValueChange);
}
