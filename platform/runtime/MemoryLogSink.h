#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/LogSink.h"

namespace cd {

struct LogLine {
    LogLevel level;
    std::string text;
};

// Keeps log lines in memory, for tests and for the console's `log` command.
class MemoryLogSink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override {
        lines_.push_back({level, std::string(text)});
    }

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Returns the lines written since the last call and forgets them.
    std::vector<LogLine> Take() { return std::exchange(lines_, {}); }
    bool Contains(std::string_view part) const {
        for (const auto& line : lines_)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
};

}  // namespace cd
