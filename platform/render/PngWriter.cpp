/*
 * Checks that the pixel buffer matches the picture's size, creates the target folder if needed and
 * hands the rows to stb_image_write, turning failures into a message.
 */
#include "platform/render/PngWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace cd {

std::string PngWriter::Write(const std::filesystem::path& file, int width, int height,
                             const std::vector<uint8_t>& rgba) {
    // Widening before multiplying keeps large sizes from overflowing int; a 2 x 2 picture needs 16
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return "a " + std::to_string(width) + " x " + std::to_string(height) + " picture needs " +
               std::to_string(static_cast<long long>(width) * height * 4) + " bytes, got " +
               std::to_string(rgba.size());
    // A folder error does not stop the attempt; it is only added to the message if the write
    // itself fails.
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // The last row first in memory order is the top of the picture: write it upside down.
    stbi_flip_vertically_on_write(1);
    // The last argument is the row stride in bytes, so rows must be packed without padding.
    const int written = stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4);
    if (!written)
        return "cannot write '" + file.string() + "'" + (error ? ": " + error.message() : std::string());
    return {};
}

}  // namespace cd
