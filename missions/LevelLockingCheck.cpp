/*
 * Sets up one level button at start by comparing its ID with the unlocked level of the current
 * set. UnlockedLevel also leaves the value it found in LockingValue.
 */
#include "missions/LevelLockingCheck.h"

#include "core/PrefsManager.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Button.h"

namespace {

// Checks the position first, so a button built with too few children fails with an error naming
// the child and the button.
cd::GameObject& Child(const cd::GameObject& button, int index) {
    const cd::Transform& transform = button.transform();
    if (index >= transform.childCount())
        throw cd::MissingReferenceError("GameObject",
                                        "child " + std::to_string(index) + " of " + button.name(), false);
    return transform.GetChild(index).gameObject();
}

}  // namespace

int LevelLockingCheck::UnlockedLevel() {
    switch (PrefsManager::GetLevelMode()) {
        case 0:
            LockingValue = PrefsManager::GetLevelLocking();
            break;
        case 1:
            LockingValue = PrefsManager::GetSnowLevelLocking();
            break;
        // Modes other than 0 and 1 keep whatever LockingValue already holds.
        default:
            break;
    }
    return LockingValue;
}

void LevelLockingCheck::Start() {
    const int unlocked = UnlockedLevel();
    cd::Ref<cd::Button> button = GetComponent<cd::Button>();
    button.SetField("level button");
    // With 7 unlocked, buttons 1 to 6 get the completed mark, 7 the play-next mark, and 8 onwards
    // stop here with their marks and overlay untouched.
    if (ID > unlocked) {
        button->SetEnabled(false);
        return;
    }
    Child(gameObject(), ID == unlocked ? kPlayNextMark : kCompletedMark).SetActive(true);
    Child(gameObject(), kLockOverlay).SetActive(false);
    button->interactable = true;
    button->SetEnabled(true);
}

CD_REFLECT(LevelLockingCheck) {
    type.Field("ID", &LevelLockingCheck::ID)
        .Field("LockingValue", &LevelLockingCheck::LockingValue)
        .Op("UnlockedLevel", &LevelLockingCheck::UnlockedLevel);
}
