#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Color.h"

// The paint colours' stored form: Base64 of 17 bytes, a 0 (the code for an array of floats) and
// red, green, blue, alpha as little-endian 32-bit floats. Saves from older builds or damaged rows
// read as the clear colour (0, 0, 0, 0), with a line saying which key and why.
class ColorRecord {
  public:
    ColorRecord() = delete;

    static std::string Encode(const cd::Color& color);
    // Empty when the text is not such a record; `why` then says what is wrong with it.
    static std::optional<cd::Color> Decode(std::string_view text, std::string* why = nullptr);

    // The colour stored under `key`: a missing key is the clear colour without a line.
    static cd::Color Read(std::string_view key);
    static void Write(std::string_view key, const cd::Color& color);
};
