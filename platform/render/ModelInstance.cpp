/*
 * Builds a model's objects below its own object on Awake and swaps materials on them afterwards.
 * Awake fills loaded_ and built_, which SetMaterial and SetPaint work from, so a SetPaint before
 * Awake only stores the colour and Awake applies it.
 */
#include "platform/render/ModelInstance.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(ModelInstance) {
    type.Field("model", &ModelInstance::model)
        .Field("node", &ModelInstance::node)
        .Field("skipNodes", &ModelInstance::skipNodes)
        .Field("paint", &ModelInstance::paint);
}

void ModelInstance::Awake() {
    if (model.empty() || loaded_) return;
    loaded_ = ModelLibrary::Current().Get(model.name);
    for (GameObject* top : loaded_->InstantiateInto(transform(), node, skipNodes)) built_.emplace_back(*top);
    if (paint.a > 0.0f) SetPaint(paint);
}

void ModelInstance::SetMaterial(std::string_view materialName, std::shared_ptr<Material> material) {
    for (const Ref<GameObject>& top : built_) {
        if (!top) continue;
        // A renderer is matched by the name of the material it holds now, so once it has one of
        // another name, a later call with the old name passes it by.
        for (auto& renderer : top->GetComponentsInChildren<MeshRenderer>(true))
            if (renderer->sharedMaterial && renderer->sharedMaterial->name == materialName)
                renderer->SetSharedMaterial(material);
    }
}

void ModelInstance::SetPaint(const Color& color) {
    paint = color;
    if (!loaded_) return;
    // Renderers already repainted hold this instance's copy, still named "Paint".
    std::shared_ptr<Material> base = loaded_->FindMaterial("Paint");
    if (!base) return;
    auto own = std::make_shared<Material>(*base);
    // The given alpha is not used here; it only decides in Awake whether to paint at all.
    own->color = Color{color.r, color.g, color.b, base->color.a};
    SetMaterial("Paint", std::move(own));
}

}  // namespace cd
