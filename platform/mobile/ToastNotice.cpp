/*
 * Holds one process-wide pointer to the toast service without owning it. SetCurrent replaces it;
 * while it is null, Current throws and CurrentOrNull returns null.
 */
#include "platform/mobile/ToastNotice.h"

#include <stdexcept>

namespace cd {

namespace {
ToastNotice* currentToast = nullptr;
}  // namespace

ToastNotice& ToastNotice::Current() {
    if (!currentToast)
        throw std::logic_error(
            "no toast service is set (ToastNotice::SetCurrent; SimulatedServices sets one)");
    return *currentToast;
}

ToastNotice* ToastNotice::CurrentOrNull() {
    return currentToast;
}

void ToastNotice::SetCurrent(ToastNotice* toast) {
    currentToast = toast;
}

}  // namespace cd
