#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace cd {

// One remote configuration value, read the way the caller needs it. Values come from outside the
// program, so one that does not read as asked gives a warning naming the key and the type's zero.
class RemoteConfigValue {
  public:
    enum class Source { Static, Default, Remote };

    RemoteConfigValue() = default;
    RemoteConfigValue(std::string key, std::string text, Source source)
        : key_(std::move(key)), text_(std::move(text)), source_(source) {}

    // true, 1, yes, y, on (any case) or false, 0, no, n, off, empty; anything else reads false.
    bool BooleanValue() const;
    // A whole number in decimal; anything else (20.5, 1e3, text) reads 0.
    int64_t LongValue() const;
    const std::string& StringValue() const { return text_; }
    // Where it came from: the fetched and activated values, the defaults, or neither.
    Source source() const { return source_; }

  private:
    std::string key_;
    std::string text_;
    Source source_ = Source::Static;
};

}  // namespace cd
