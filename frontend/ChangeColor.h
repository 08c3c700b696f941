#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/CUIColorPicker.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Slider.h"

// The paint shop: body colour, a pearlescent finish, a decal with its colour and size, painted
// straight onto the car's body materials. Body and decal colours and the decal choice are saved
// and put back on body material 0 at the next visit.
class ChangeColor : public cd::MonoBehaviour {
  public:
    static constexpr const char* kCarColorKey = "CarColor";
    static constexpr const char* kDecalColorKey = "DecalColor";
    static constexpr const char* kDecalIdKey = "DecalID";
    static constexpr int kWoodDecal = 4;
    static constexpr float kWoodDecalScale = 25.0f;

    bool isDragging = false;  // a picker is being dragged: its colour is applied every frame
    bool isDecal = false;     // the pickers edit the decal colour, not the body's
    bool isPearl = false;
    std::vector<std::shared_ptr<cd::Texture>> decalTextures;
    cd::Ref<cd::Slider> decalSizeSlider{"decalSizeSlider"};
    std::vector<cd::Ref<cd::MeshRenderer>> paintableMeshes;
    std::vector<std::shared_ptr<cd::Material>> bodyMaterials;
    cd::Ref<CUIColorPicker> CarColorPickerToUse{"CarColorPickerToUse"};
    cd::Ref<CUIColorPicker> DecalColorPickerToUse{"DecalColorPickerToUse"};
    int32_t currentMaterialID = 0;

    void Start() override;
    void Update() override;

    // Buttons named with the index they stand for ("0", "1", ...).
    void SetDecal(cd::Ref<cd::GameObject> g);
    void SetBodyMaterial(cd::Ref<cd::GameObject> g);
    void SaveColor();
    void SaveDecalColor();
    void IsCarColor();
    void IsDecalColor();
    void IsPearl();
    void IsNotPearl();
    void IsWood();
    void SliderValueChange();

    // A button's name as an index; a name that is not a number counts as 0.
    static int IndexOf(const cd::GameObject& button);

  private:
    cd::Material& Current() const;
    cd::Material* MaterialAt(int index) const;
    std::shared_ptr<cd::Texture> DecalAt(int index) const;
    std::shared_ptr<cd::Texture> StoredDecal() const;
    cd::Color PearlFrom(const CUIColorPicker& body) const;
};
