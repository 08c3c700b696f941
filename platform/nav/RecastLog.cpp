/*
 * Joins Recast's messages into one string, leaving out progress reports and messages that are null
 * or empty.
 */
#include "platform/nav/RecastLog.h"

namespace cd {

void RecastLog::doLog(const rcLogCategory category, const char* message, const int length) {
    if (category == RC_LOG_PROGRESS || !message || length <= 0) return;
    if (!messages_.empty()) messages_ += "; ";
    messages_.append(message, static_cast<size_t>(length));
}

}  // namespace cd
