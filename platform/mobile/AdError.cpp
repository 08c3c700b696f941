/*
 * Formats an ad error as its message followed by the numeric code.
 */
#include "platform/mobile/AdError.h"

namespace cd {

std::string AdError::ToString() const {
    return message + " (code " + std::to_string(static_cast<int>(code)) + ")";
}

}  // namespace cd
