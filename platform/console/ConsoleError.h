#pragma once

#include <stdexcept>
#include <string>

namespace cd {

// A console command that cannot run: unknown, bad arguments, a missing object, a failed expect.
// The message is complete; the console adds only the script and line.
class ConsoleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace cd
