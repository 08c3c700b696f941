/*
 * Holds the words after a command and checks them on behalf of its handler. The count checks and
 * conversions all report through Fail, which adds the command name and usage, so handlers need no
 * error text of their own. Conversions fetch their word through operator[], so a missing argument
 * is caught even when no count was checked first.
 */
#include "platform/console/CommandArgs.h"

#include "platform/console/ConsoleError.h"
#include "platform/runtime/Codec.h"

namespace cd {

CommandArgs::CommandArgs(std::string command, std::vector<std::string> words, std::string usage)
    : command_(std::move(command)), words_(std::move(words)), usage_(std::move(usage)) {}

const std::string& CommandArgs::operator[](size_t index) const {
    // The message counts from 1, so a missing index 0 reads "missing argument 1".
    if (index >= words_.size()) Fail("missing argument " + std::to_string(index + 1));
    return words_[index];
}

std::vector<std::string> CommandArgs::From(size_t first) const {
    // Starting past the end gives an empty list rather than an error, and keeps the iterator below
    // within the vector. From(1) on three words gives the last two.
    if (first >= words_.size()) return {};
    return {words_.begin() + static_cast<std::ptrdiff_t>(first), words_.end()};
}

void CommandArgs::ExpectCount(size_t count) const {
    ExpectCount(count, count);
}

// Both bounds are included.
void CommandArgs::ExpectCount(size_t minimum, size_t maximum) const {
    if (words_.size() >= minimum && words_.size() <= maximum) return;
    std::string wanted = minimum == maximum ? std::to_string(minimum)
                                            : std::to_string(minimum) + " to " + std::to_string(maximum);
    Fail("takes " + wanted + " argument(s), got " + std::to_string(words_.size()));
}

void CommandArgs::ExpectAtLeast(size_t minimum) const {
    if (words_.size() < minimum)
        Fail("takes at least " + std::to_string(minimum) + " argument(s), got " +
             std::to_string(words_.size()));
}

int CommandArgs::Int(size_t index, const char* what) const {
    // Fetched outside the try, so a missing word keeps its own message.
    const std::string& word = (*this)[index];
    try {
        return codec::ParseInteger(word, codec::RangeOf<int>()).As<int>();
    } catch (const FieldError&) {
        // Fail never returns, which is why no return follows the catch. It also turns the codec's
        // error into one that names the command.
        Fail(std::string("expected ") + what + " (a whole number), got '" + word + "'");
    }
}

double CommandArgs::Number(size_t index, const char* what) const {
    const std::string& word = (*this)[index];
    try {
        return codec::ParseNumber(word);
    } catch (const FieldError&) {
        Fail(std::string("expected ") + what + " (a number), got '" + word + "'");
    }
}

size_t CommandArgs::Choice(size_t index, const std::vector<std::string>& choices) const {
    const std::string& word = (*this)[index];
    // Built up during the search, so it lists every choice by the time none has matched. The
    // comparison is exact, including case.
    std::string listed;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i] == word) return i;
        listed += (i ? ", " : "") + choices[i];
    }
    Fail("expected one of " + listed + ", got '" + word + "'");
}

void CommandArgs::Fail(const std::string& message) const {
    // An extra word after `log` gives "bad argument to log: takes 0 argument(s), got 1 (usage:
    // log)".
    throw ConsoleError("bad argument to " + command_ + ": " + message +
                       (usage_.empty() ? "" : " (usage: " + usage_ + ")"));
}

}  // namespace cd
