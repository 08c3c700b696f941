#include "platform/runtime/Codec.h"

#include <cctype>
#include <cstdlib>

namespace cd {

namespace codec {

std::string Describe(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

long long ParseInteger(std::string_view text, long long min, long long max) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw FieldError("expected an integer, got '" + std::string(text) + "'");
    if (value < min || value > max)
        throw FieldError("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                         std::string(text));
    return value;
}

long long ReadInteger(const nlohmann::json& value, long long min, long long max) {
    if (value.is_number_integer()) {
        const long long number = value.get<long long>();
        if (number < min || number > max)
            throw FieldError("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                             ", got " + Describe(value));
        return number;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::floor(number) == number) return ReadInteger(nlohmann::json(static_cast<long long>(number)), min, max);
    }
    throw FieldError("expected an integer, got " + Describe(value));
}

double ParseNumber(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value))
        throw FieldError("expected a number, got '" + copy + "'");
    return value;
}

bool ParseBool(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw FieldError("expected true or false, got '" + std::string(text) + "'");
}

std::string PrintFloat(float value) { return fmt::format("{}", value); }
std::string PrintDouble(double value) { return fmt::format("{}", value); }

glm::vec4 ReadFloats(const nlohmann::json& value, int count, const char* what) {
    glm::vec4 out(0.0f);
    if (!value.is_array() || static_cast<int>(value.size()) != count)
        throw FieldError("expected a list of " + std::to_string(count) + " " + what + ", got " + Describe(value));
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<size_t>(i)].is_number())
            throw FieldError("expected a list of " + std::to_string(count) + " " + what + ", got " + Describe(value));
        out[i] = value[static_cast<size_t>(i)].get<float>();
    }
    return out;
}

nlohmann::json ParseJsonText(std::string_view text, const char* what) {
    auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) throw FieldError(std::string("expected ") + what + ", got '" + std::string(text) + "'");
    return parsed;
}

}  // namespace codec

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Color ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw FieldError("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got '" + std::string(text) + "'");
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) throw FieldError("expected hexadecimal digits in colour '" + std::string(text) + "'");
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
        out = {f.r, f.g, f.b, j.size() == 4 ? f.a : 1.0f};
        return;
    }
    throw FieldError("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + codec::Describe(j));
}

void Codec<Color>::Parse(std::string_view text, Color& out, RefResolver& r) {
    if (!text.empty() && text[0] == '#')
        out = ParseHexColor(text);
    else
        Read(codec::ParseJsonText(text, "a colour"), out, r);
}

std::string Codec<Color>::Print(const Color& c) {
    return "RGBA(" + codec::PrintFloat(c.r) + ", " + codec::PrintFloat(c.g) + ", " + codec::PrintFloat(c.b) + ", " +
           codec::PrintFloat(c.a) + ")";
}

void Codec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, RefResolver&) {
    if (j.is_number_integer()) {
        out = LayerMask(static_cast<int>(j.get<long long>()));
        return;
    }
    if (j.is_array()) {
        int mask = 0;
        for (const auto& item : j) {
            if (!item.is_string()) throw FieldError("expected layer names, got " + codec::Describe(item));
            const int layer = LayerMask::NameToLayer(item.get<std::string>());
            if (layer < 0) throw FieldError("no layer is named '" + item.get<std::string>() + "'");
            mask |= 1 << layer;
        }
        out = LayerMask(mask);
        return;
    }
    throw FieldError("expected a layer mask (a number or a list of layer names), got " + codec::Describe(j));
}

void Codec<LayerMask>::Parse(std::string_view text, LayerMask& out, RefResolver& r) {
    if (!text.empty() && text[0] == '[')
        Read(codec::ParseJsonText(text, "a list of layer names"), out, r);
    else
        out = LayerMask(static_cast<int>(codec::ParseInteger(text, INT32_MIN, INT32_MAX)));
}

std::string Codec<LayerMask>::Print(const LayerMask& mask) { return std::to_string(mask.value); }

}  // namespace cd
