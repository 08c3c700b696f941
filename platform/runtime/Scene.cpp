/*
 * Wraps each root object that the current World lists under this scene's handle in a Ref.
 */
#include "platform/runtime/Scene.h"

#include "platform/runtime/World.h"

namespace cd {

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : World::Current().RootObjects(handle)) roots.emplace_back(*root);
    return roots;
}

}  // namespace cd
