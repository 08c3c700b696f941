#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cd {

// The words after a console command, with checked conversions. Every check that fails throws a
// ConsoleError that names the command and shows its usage.
class CommandArgs {
  public:
    CommandArgs(std::string command, std::vector<std::string> words, std::string usage);

    const std::string& command() const { return command_; }
    const std::string& usage() const { return usage_; }
    size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    const std::string& operator[](size_t index) const;
    const std::vector<std::string>& words() const { return words_; }
    // The words from `first` on, as a new argument list (for sub-commands and call arguments).
    std::vector<std::string> From(size_t first) const;

    void ExpectCount(size_t count) const;
    void ExpectCount(size_t minimum, size_t maximum) const;
    void ExpectAtLeast(size_t minimum) const;

    int Int(size_t index, const char* what) const;
    // Finite numbers only.
    double Number(size_t index, const char* what) const;
    // One of `choices`; returns its position.
    size_t Choice(size_t index, const std::vector<std::string>& choices) const;

    [[noreturn]] void Fail(const std::string& message) const;

  private:
    std::string command_;
    std::vector<std::string> words_;
    std::string usage_;
};

}  // namespace cd
