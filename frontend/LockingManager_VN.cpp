/*
 * Compares the progress stored for the level set in play with the button's own number and opens
 * the button if it is reached. Nothing here locks a button again.
 */
#include "frontend/LockingManager_VN.h"

#include "core/PrefsManager.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Button.h"

void LockingManager_VN::OnEnable() {
    switch (PrefsManager::GetLevelMode()) {
        case 0:
            LockingValue = PrefsManager::GetLevelLocking();
            break;
        case 1:
            LockingValue = PrefsManager::GetSnowLevelLocking();
            break;
        case 2:
            LockingValue = PrefsManager::GetDesertLevelLocking();
            break;
        default:
            break;  // an unknown set keeps what was read before
    }
    // With a stored value of 3, buttons numbered up to 3 open and number 4 stays as it is.
    if (LockingValue >= ID) Unlock();
}

void LockingManager_VN::Unlock() {
    // The icon is child 1, so at least two children are needed.
    if (transform().childCount() > 1) transform().GetChild(1).gameObject().SetActive(false);
    if (auto button = gameObject().GetComponent<cd::Button>()) {
        button->interactable = true;
        button->SetEnabled(true);
    }
}

CD_REFLECT(LockingManager_VN) {
    type.Field("ID", &LockingManager_VN::ID).Field("LockingValue", &LockingManager_VN::LockingValue);
}
