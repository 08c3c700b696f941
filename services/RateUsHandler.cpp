/*
 * Adds a stored rate-us flag to the star choice inherited from ReviewHandling.
 */
#include "services/RateUsHandler.h"

#include "core/PrefsManager.h"
#include "platform/runtime/TypeBuilder.h"

void RateUsHandler::OnStarsChosen() {
    PrefsManager::SetRateUs(1);
}

CD_REFLECT(RateUsHandler) {
    type.Base<ReviewHandling>();
}
