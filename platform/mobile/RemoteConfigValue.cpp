/*
 * Converts the stored text anew at each call, and falls back to false or 0 when it does not fit.
 */
#include "platform/mobile/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/runtime/Log.h"

namespace cd {

namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool OneOf(const std::string& word, std::initializer_list<const char*> choices) {
    return std::any_of(choices.begin(), choices.end(), [&](const char* choice) { return word == choice; });
}

}  // namespace

bool RemoteConfigValue::BooleanValue() const {
    const std::string word = Lower(text_);
    if (OneOf(word, {"true", "1", "yes", "y", "on"})) return true;
    if (OneOf(word, {"false", "0", "no", "n", "off", ""})) return false;
    Log::Warning("remote config: '" + key_ + "' = '" + text_ + "' is not a boolean; reading false");
    return false;
}

int64_t RemoteConfigValue::LongValue() const {
    // A Static value reads 0 quietly; an empty text would otherwise fail the parse below and log a
    // warning.
    if (source_ == Source::Static) return 0;
    int64_t value = 0;
    const char* first = text_.data();
    const char* last = first + text_.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // The parse must reach last, so 20.5, which stops at the point after 20, is refused; a number
    // too large for int64_t sets error.
    if (error == std::errc() && end == last && first != last) return value;
    Log::Warning("remote config: '" + key_ + "' = '" + text_ + "' is not a whole number; reading 0");
    return 0;
}

}  // namespace cd
