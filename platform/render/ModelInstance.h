#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/runtime/AssetRef.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

// Shows a model asset: when its object wakes, the model's nodes are built as children of the
// object (names kept, so the game finds "WheelFL" or "MainRotor" below it). In scene files:
//
//   { "type": "ModelInstance", "fields": { "model": "cars/RedRacer",
//       "skipNodes": ["WheelFL", "WheelFR"], "paint": [0.1, 0.4, 0.9, 1] } }
//
// "node" builds only that node's subtree, at the object's origin (a wheel on a wheel object).
// "paint", when its alpha is above 0, recolours the model's "Paint" material for this instance.
class ModelInstance : public MonoBehaviour {
  public:
    AssetRef model;
    std::string node;
    std::vector<std::string> skipNodes;
    Color paint = Color::clear();

    std::shared_ptr<const Model> loadedModel() const { return loaded_; }
    // Draws every part of this instance that uses the material `materialName` with `material`
    // (the garage's paint over "Paint").
    void SetMaterial(std::string_view materialName, std::shared_ptr<Material> material);
    // The model's "Paint" in another colour, for this instance only.
    void SetPaint(const Color& color);

    void Awake() override;

  private:
    std::shared_ptr<const Model> loaded_;
    std::vector<Ref<GameObject>> built_;
};

}  // namespace cd
