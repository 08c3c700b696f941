#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/LogSink.h"

// Notes the first error line that says an exception got out of the game's code: the runtime
// catches what a life-cycle call, a frame hook, a posted action, a scheduled call, a routine, a
// flow, a button binding or a service handler throws and logs it as "... failed: WHY" or "...
// ended with an error". Errors the game logs itself (an ad not ready, a guarded block's report)
// are its own handling and pass.
class EscapedErrorSink : public cd::LogSink {
  public:
    static bool IsEscape(cd::LogLevel level, std::string_view text);

    void Write(cd::LogLevel level, std::string_view text) override;
    const std::optional<std::string>& first() const { return first_; }

  private:
    std::optional<std::string> first_;
};
