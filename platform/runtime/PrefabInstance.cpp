/*
 * Builds a copy of the prefab under this object's transform on Awake and keeps a weak handle to
 * it.
 */
#include "platform/runtime/PrefabInstance.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Instantiate.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(PrefabInstance) {
    type.Field("prefab", &PrefabInstance::prefab);
}

void PrefabInstance::Awake() {
    // A destroyed copy reads as empty here, so a later Awake builds another.
    if (instance_) return;
    if (!prefab) {
        Log::Warning("PrefabInstance on '" + gameObject().name() + "' has no prefab");
        return;
    }
    instance_ = Ref<GameObject>(Instantiate(*prefab, &transform()));
}

}  // namespace cd
