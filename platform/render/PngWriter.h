#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cd {

// Writes RGBA pictures as PNG files (screenshots).
class PngWriter {
  public:
    // `rgba` holds width × height × 4 bytes, the bottom row first (as OpenGL reads them). Returns
    // an empty text, or why the file could not be written.
    static std::string Write(const std::filesystem::path& file, int width, int height,
                             const std::vector<uint8_t>& rgba);
};

}  // namespace cd
