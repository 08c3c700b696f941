#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cd {

// Splits a console line into words. Blanks separate words; a double-quoted part keeps its blanks
// (`\"` and `\\` inside quotes stand for a quote and a backslash); `""` is an empty word; `#`
// outside quotes starts a comment that runs to the end of the line.
class ScriptLexer {
  public:
    // Throws ConsoleError on an unterminated quote.
    static std::vector<std::string> Split(std::string_view line);
};

}  // namespace cd
