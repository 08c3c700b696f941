/*
 * Turns JSON values and console text into checked numbers, colours and layer masks, and prints
 * them again. Both integer readers finish in Checked, and both float readers in ToFloat, so a
 * scene file and the console obey the same limits. Console text that holds a list is first parsed
 * as JSON and then handed to the matching Read. Bad input is reported as a FieldError that says
 * what was expected and quotes an excerpt of what came.
 */
#include "platform/runtime/Codec.h"

#include <cctype>
#include <cstdlib>

#include "platform/runtime/JsonText.h"
#include "platform/runtime/JsonTextError.h"

namespace cd {

namespace codec {

std::string Describe(const nlohmann::json& value) {
    return JsonText::Excerpt(value);
}
std::string Describe(std::string_view text) {
    return JsonText::TextExcerpt(text);
}

namespace {

[[noreturn]] void OutOfRange(const IntegerRange& range, const std::string& written) {
    throw FieldError("expected an integer from " + std::to_string(range.min) + " to " +
                     std::to_string(range.max) + " (" + range.type + "), got " + written);
}

// Negative and non-negative numbers travel in separate arguments because no 64-bit type holds both
// -2^63 and 2^64 - 1. Only the one chosen by the sign is compared: for uint8, 300 fails against
// the maximum 255 and -1 fails against the minimum 0.
Whole Checked(bool negative, long long below, unsigned long long above, const IntegerRange& range,
              const std::string& written) {
    if (negative ? below < range.min : above > range.max) OutOfRange(range, written);
    return {negative, below, above};
}

// 2^63 and 2^64: a double at or past them does not fit the 64-bit integers.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

}  // namespace

Whole ReadInteger(const nlohmann::json& value, const IntegerRange& range) {
    const std::string written = Describe(value);
    // Unsigned has to be tested first: is_number_integer is also true for unsigned values, and one
    // above 2^63 - 1 would not survive the read as long long below.
    if (value.is_number_unsigned()) return Checked(false, 0, value.get<unsigned long long>(), range, written);
    if (value.is_number_integer()) {
        const long long number = value.get<long long>();
        return Checked(number < 0, number, number < 0 ? 0 : static_cast<unsigned long long>(number), range,
                       written);
    }
    if (value.is_number_float()) {
        // Whole numbers written with a fraction or an exponent (3.0, 1e3) are fine; the range is
        // checked on the double before any conversion.
        const double number = value.get<double>();
        // Converting a double outside the target's range is undefined, so these tests must come
        // before the casts. The lower bound is inclusive because -2^63 itself fits, the upper
        // exclusive because 2^64 does not. 2.5 fails the floor test.
        if (!std::isfinite(number) || std::floor(number) != number || number < -kTwoTo63 ||
            number >= kTwoTo64)
            OutOfRange(range, written);
        if (number < 0) return Checked(true, static_cast<long long>(number), 0, range, written);
        return Checked(false, 0, static_cast<unsigned long long>(number), range, written);
    }
    // Strings, lists, booleans and null end up here.
    OutOfRange(range, written);
}

Whole ParseInteger(std::string_view text, const IntegerRange& range) {
    const std::string written = "'" + Describe(text) + "'";
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // The sign picks the type to parse into, since from_chars takes no minus for unsigned types.
    // It skips no spaces and takes no plus either, so " 5" and "+5" are refused.
    if (!text.empty() && text.front() == '-') {
        long long number = 0;
        auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last) OutOfRange(range, written);
        return Checked(true, number, 0, range, written);
    }
    unsigned long long number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    // Stopping before the end means trailing characters, as in "12abc"; overflow past 64 bits
    // arrives as an error code.
    if (text.empty() || error != std::errc() || end != last) OutOfRange(range, written);
    return Checked(false, 0, number, range, written);
}

double ParseNumber(std::string_view text) {
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod also reads "inf" and "nan", and turns "1e999" into infinity; the finite check refuses
    // all three.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value))
        throw FieldError("expected a number, got '" + Describe(text) + "'");
    return value;
}

namespace {

// The range is tested while the number is still a double, because converting one beyond float's
// range is undefined: 1e39 is refused here instead.
float ToFloat(double number, const std::string& written) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!std::isfinite(number) || number < -kLargest || number > kLargest)
        throw FieldError("expected a number from -3.40282e+38 to 3.40282e+38 (float), got " + written);
    return static_cast<float>(number);
}

}  // namespace

float ReadFloat(const nlohmann::json& value) {
    if (!value.is_number()) throw FieldError("expected a number, got " + Describe(value));
    return ToFloat(value.get<double>(), Describe(value));
}

float ParseFloat(std::string_view text) {
    return ToFloat(ParseNumber(text), "'" + Describe(text) + "'");
}

bool ParseBool(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw FieldError("expected true or false, got '" + Describe(text) + "'");
}

// The default format writes the fewest digits that read back as the same float, so 0.1f prints as
// 0.1 and not as its longer double expansion.
std::string PrintFloat(float value) {
    return fmt::format("{}", value);
}
std::string PrintDouble(double value) {
    return fmt::format("{}", value);
}

// The result has four slots, so count may be at most 4; slots past count stay 0. The length must
// match exactly: a list of two or four is refused where three are wanted.
glm::vec4 ReadFloats(const nlohmann::json& value, int count, const char* what) {
    glm::vec4 out(0.0f);
    if (!value.is_array() || static_cast<int>(value.size()) != count)
        throw FieldError("expected a list of " + std::to_string(count) + " " + what + ", got " +
                         Describe(value));
    for (int i = 0; i < count; ++i) {
        const auto& item = value[static_cast<size_t>(i)];
        if (!item.is_number())
            throw FieldError("expected a list of " + std::to_string(count) + " " + what + ", got " +
                             Describe(value));
        try {
            out[i] = ReadFloat(item);
        } catch (const FieldError& error) {
            // Only a number that does not fit a float gets here, and the index tells which one, as
            // in "item 2: expected a number from ...".
            throw FieldError("item " + std::to_string(i) + ": " + error.what());
        }
    }
    return out;
}

nlohmann::json ParseJsonText(std::string_view text, const char* what) {
    try {
        return JsonText::Parse(text);
    } catch (const JsonTextError& error) {
        // Rethrown as a FieldError so callers handle a single error type.
        throw FieldError(std::string("expected ") + what + ", got '" + Describe(text) + "' (" + error.what() +
                         ")");
    }
}

}  // namespace codec

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative char values, hence the cast to unsigned char first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

using codec::Describe;

Color ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw FieldError("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got '" +
                         Describe(text) + "'");
    float channels[4] = {1, 1, 1, 1};
    // Each pass takes two digits. "#FF8000" runs three passes and gives 1, 128 / 255 (about 0.502)
    // and 0, leaving alpha at its preset 1; nine characters run a fourth pass that sets alpha.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            throw FieldError("expected hexadecimal digits in colour '" + Describe(text) + "'");
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void Codec<Color>::Read(const nlohmann::json& j, Color& out, RefResolver&) {
    if (j.is_string()) {
        out = ParseHexColor(j.get<std::string>());
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        const glm::vec4 f = codec::ReadFloats(j, static_cast<int>(j.size()), "colour channels");
        // Three channels mean an opaque colour; ReadFloats would have left the fourth at 0.
        out = {f.r, f.g, f.b, j.size() == 4 ? f.a : 1.0f};
        return;
    }
    throw FieldError("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + codec::Describe(j));
}

void Codec<Color>::Parse(std::string_view text, Color& out, RefResolver& r) {
    // A bare #RRGGBB is not JSON, so it has to be caught before the JSON parser sees it.
    if (!text.empty() && text[0] == '#')
        out = ParseHexColor(text);
    else
        Read(codec::ParseJsonText(text, "a colour"), out, r);
}

std::string Codec<Color>::Print(const Color& c) {
    return "RGBA(" + codec::PrintFloat(c.r) + ", " + codec::PrintFloat(c.g) + ", " + codec::PrintFloat(c.b) +
           ", " + codec::PrintFloat(c.a) + ")";
}

void Codec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, RefResolver&) {
    if (j.is_number()) {
        // The mask is a signed bit pattern, so -1 sets every bit.
        out = LayerMask(codec::ReadInteger(j, codec::RangeOf<int>()).As<int>());
        return;
    }
    if (j.is_array()) {
        int mask = 0;
        for (const auto& item : j) {
            if (!item.is_string()) throw FieldError("expected layer names, got " + codec::Describe(item));
            const int layer = LayerMask::NameToLayer(item.get<std::string>());
            if (layer < 0)
                throw FieldError("no layer is named '" + codec::Describe(item.get<std::string>()) + "'");
            // Layers 0 and 3 give 1 | 8 = 9. A name listed twice changes nothing, and an empty
            // list gives mask 0.
            mask |= 1 << layer;
        }
        out = LayerMask(mask);
        return;
    }
    throw FieldError("expected a layer mask (a number or a list of layer names), got " + codec::Describe(j));
}

void Codec<LayerMask>::Parse(std::string_view text, LayerMask& out, RefResolver& r) {
    // Names are taken only inside a JSON list; anything without the bracket must be a whole
    // number.
    if (!text.empty() && text[0] == '[')
        Read(codec::ParseJsonText(text, "a list of layer names"), out, r);
    else
        out = LayerMask(codec::ParseInteger(text, codec::RangeOf<int>()).As<int>());
}

std::string Codec<LayerMask>::Print(const LayerMask& mask) {
    return std::to_string(mask.value);
}

}  // namespace cd
