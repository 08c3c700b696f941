/*
 * Picks out error lines that carry one of the runtime's phrases for an escaped exception.
 */
#include "app/monkey/EscapedErrorSink.h"

bool EscapedErrorSink::IsEscape(cd::LogLevel level, std::string_view text) {
    if (level != cd::LogLevel::Error) return false;
    for (std::string_view mark : {" failed: ", " ended with an error", " ended with an unknown error"})
        if (text.find(mark) != std::string_view::npos) return true;
    return false;
}

void EscapedErrorSink::Write(cd::LogLevel level, std::string_view text) {
    // Later errors may only follow from the first, so it is never overwritten.
    if (!first_ && IsEscape(level, text)) first_ = std::string(text);
}
