#pragma once

#include <string_view>

namespace cd {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// Receives every line written to the log.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

}  // namespace cd
