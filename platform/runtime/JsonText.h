#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace cd {

// JSON that comes from outside the program (scene and prefab files, settings files, values typed
// at the console). Parsing refuses nesting past kMaxDepth before anything is built, so neither the
// parser, nor the readers that walk the result, nor a message that quotes it can run out of stack.
// Messages quote values only as short excerpts, however large the value.
class JsonText {
  public:
    // Far past any file we write (they nest about 15 deep), far short of what the stack holds.
    static constexpr int kMaxDepth = 256;
    static constexpr std::size_t kExcerptLength = 40;

    // Throws JsonTextError ("line L, column C: ...") for bad syntax or too deep a nesting.
    static nlohmann::json Parse(std::string_view text);
    // At most kExcerptLength characters of the value as JSON, "..." marking a cut.
    static std::string Excerpt(const nlohmann::json& value);
    static std::string TextExcerpt(std::string_view text, std::size_t length = kExcerptLength);
};

}  // namespace cd
