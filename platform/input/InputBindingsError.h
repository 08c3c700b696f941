#pragma once

#include <stdexcept>
#include <string>

namespace cd {

// A bindings file that cannot be used, with what is wrong and where.
class InputBindingsError : public std::runtime_error {
  public:
    explicit InputBindingsError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cd
