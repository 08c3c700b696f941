/*
 * Keeps the latest toast text, counts the toasts and logs each.
 */
#include "platform/mobile/SimulatedToast.h"

#include "platform/runtime/Log.h"

namespace cd {

void SimulatedToast::ShowShort(std::string_view text) {
    last_ = text;
    ++count_;
    Log::Info("toast: " + last_);
}

}  // namespace cd
