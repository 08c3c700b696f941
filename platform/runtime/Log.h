#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/LogSink.h"

namespace cd {

// The game's log: plain text lines at three levels, fanned out to every attached sink.
// Standard error is attached by default; tests and the console add a MemoryLogSink.
class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Standard error echo; the headless runner keeps only warnings and errors there.
    static void SetStderrLevel(LogLevel minimum);
    static void SetStderrEnabled(bool enabled);
};

}  // namespace cd
