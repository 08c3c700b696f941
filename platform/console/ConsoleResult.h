#pragma once

#include <string>

namespace cd {

// The outcome of a console line or script: ok, or the message saying what went wrong and where.
struct ConsoleResult {
    bool ok = true;
    std::string error;

    static ConsoleResult Success() { return {}; }
    static ConsoleResult Failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace cd
