/*
 * Keeps one process-wide pointer to the consent service; Current throws when it is null,
 * CurrentOrNull returns it as it is.
 */
#include "platform/mobile/ConsentSdk.h"

#include <stdexcept>

namespace cd {

namespace {
// Not owned: the service must outlive its time as current.
ConsentSdk* currentSdk = nullptr;
}  // namespace

ConsentSdk& ConsentSdk::Current() {
    if (!currentSdk)
        throw std::logic_error(
            "no consent service is set (ConsentSdk::SetCurrent; SimulatedServices sets one)");
    return *currentSdk;
}

ConsentSdk* ConsentSdk::CurrentOrNull() {
    return currentSdk;
}

void ConsentSdk::SetCurrent(ConsentSdk* sdk) {
    currentSdk = sdk;
}

}  // namespace cd
