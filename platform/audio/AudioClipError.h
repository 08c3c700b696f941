#pragma once

#include <stdexcept>
#include <string>

namespace cd {

// A clip that cannot be loaded: a missing, damaged or unsupported sound file, or an asset name
// that does not name one. The message says which file and what is wrong with it.
class AudioClipError : public std::runtime_error {
  public:
    explicit AudioClipError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cd
