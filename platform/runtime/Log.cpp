/*
 * Sends each line to standard error, if enabled and at or above its minimum level, and then to the
 * attached sinks. The level filter applies to standard error alone; sinks receive every line. All
 * settings live in one shared state built on first use.
 */
#include "platform/runtime/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace cd {

namespace {

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool stderrEnabled = true;
    LogLevel stderrMinimum = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    // The text need not end in a null character, so its length is passed as the precision.
    if (state.stderrEnabled && level >= state.stderrMinimum)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    // A sink may detach itself while writing, so walk a copy only when there is more than one.
    if (state.sinks.size() == 1) {
        // This extra reference keeps the sink alive if it removes itself during the write.
        auto sink = state.sinks.front();
        sink->Write(level, text);
        return;
    }
    // Sinks added during this loop miss the current line, and removed ones still get it.
    auto sinks = state.sinks;
    for (auto& sink : sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    // Drops every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetStderrLevel(LogLevel minimum) {
    State().stderrMinimum = minimum;
}
void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

}  // namespace cd
