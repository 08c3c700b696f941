#pragma once

#include <stdexcept>
#include <string>

namespace cd {

// JSON text that cannot be used: bad syntax, or lists and objects nested past JsonText::kMaxDepth.
// The message starts with the line and column. For nesting, `objectPath` gives the "name"s of the
// enclosing objects read so far ("/Root/Child/..."), which is where scene files want to point.
class JsonTextError : public std::runtime_error {
  public:
    JsonTextError(const std::string& message, std::string objectPath = {})
        : std::runtime_error(message), objectPath_(std::move(objectPath)) {}

    const std::string& objectPath() const { return objectPath_; }

  private:
    std::string objectPath_;
};

}  // namespace cd
