/*
 * Holds image pixels as bottom-row-first RGBA and finds them by name. Load tries a built-in
 * pattern, then a PNG in each folder in turn, and passes the result through SetPixels, which
 * checks the size and raises the version. The codecs at the end turn scene values into textures
 * from the world's TextureLibrary; they don't load pixels, so a name without an image goes
 * unnoticed until Load is called.
 */
#include "platform/render/Texture.h"

#include <atomic>
#include <cstring>

#include "platform/render/TextureLibrary.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/World.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace cd {

namespace fs = std::filesystem;

namespace {

// Registers the names during static initialisation; the constant exists only to run the lambda.
[[maybe_unused]] const bool wrapNames = [] {
    EnumNames<TextureWrapMode>::Register(
        {{"Repeat", TextureWrapMode::Repeat}, {"Clamp", TextureWrapMode::Clamp}});
    return true;
}();

// Ids start at 1 and are not reused within a run; the atomic counter allows textures to be made on
// several threads.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The name must work as a single path component. ".." is refused anywhere, so "a..b" fails as
// well.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The built-in patterns: 64 × 64, light and mid grey squares of 8 pixels, or pale with thin lines.
std::vector<uint8_t> Pattern(const std::string& name, int size) {
    // Filling with 255 makes every pixel opaque, as the loop writes only the three colour bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4), 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t value = 255;
            if (name == "black") value = 0;
            // Pixel (0, 0) has an even sum and gets 140, (8, 0) an odd one and gets 200. Eight
            // squares across is an even count, so the pattern repeats without a seam.
            if (name == "checker") value = ((x / 8 + y / 8) % 2) ? 200 : 140;
            if (name == "grid") value = (x % 16 == 0 || y % 16 == 0) ? 110 : 230;
            uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = value;
        }
    }
    return pixels;
}

}  // namespace

Texture::Texture(std::string name) : name_(std::move(name)), id_(NextTextureId()) {}

bool Texture::IsBuiltin(const std::string& name) {
    return name == "white" || name == "black" || name == "checker" || name == "grid";
}

// Throws before anything is changed, so a wrong size leaves the old pixels whole. 64 x 64 needs
// 16384 bytes. The version goes up on each success while the id stays the same.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("Texture::SetPixels: " + std::to_string(rgba.size()) + " bytes for " +
                                    std::to_string(width) + " x " + std::to_string(height) + " pixels");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

// Built-in names win over files of the same name. The first folder that has the file decides: if
// it can't be decoded, later folders aren't tried.
bool Texture::Load(const std::vector<fs::path>& folders, std::string& error) {
    if (IsBuiltin(name_)) {
        SetPixels(64, 64, Pattern(name_, 64));
        return true;
    }
    if (!IsPlainName(name_)) {
        error = "texture name '" + name_ + "' is not a plain name (no '/', '\\' or '..')";
        return false;
    }
    for (const auto& folder : folders) {
        const fs::path file = folder / (name_ + ".png");
        // With the error code, a missing or unreadable folder is skipped instead of throwing.
        std::error_code exists;
        if (!fs::is_regular_file(file, exists)) continue;
        int width = 0, height = 0, channels = 0;
        // The 4 makes the decoder expand any PNG to RGBA; `channels` still gets the file's own
        // count.
        stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        if (!data) {
            error = "cannot read texture '" + file.string() + "': " + stbi_failure_reason();
            return false;
        }
        // The file's top row first; flipped so the bottom row comes first.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[static_cast<size_t>(height - 1 - y) * row], data + static_cast<size_t>(y) * row,
                        row);
        stbi_image_free(data);
        SetPixels(width, height, std::move(rgba));
        return true;
    }
    error = "no texture named '" + name_ + "' (looked for " + name_ + ".png in the texture folders)";
    return false;
}

std::vector<fs::path> Texture::DefaultFolders() {
    return {fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "textures", fs::path("assets") / "textures"};
}

void Codec<std::shared_ptr<Texture>>::Read(const nlohmann::json& j, std::shared_ptr<Texture>& out,
                                           RefResolver&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // The type is tested first, so get() is reached only for strings and bad input is reported as
    // a FieldError.
    if (!j.is_string() || j.get<std::string>().empty())
        throw FieldError("expected a texture name, got " + codec::Describe(j));
    out = World::Current().Service<TextureLibrary>().Get(j.get<std::string>());
}

void Codec<std::shared_ptr<Texture>>::Parse(std::string_view text, std::shared_ptr<Texture>& out,
                                            RefResolver&) {
    if (text == "none" || text.empty()) {
        out = nullptr;
        return;
    }
    out = World::Current().Service<TextureLibrary>().Get(text);
}

// Writes "none" for no texture, which Parse reads back as null.
std::string Codec<std::shared_ptr<Texture>>::Print(const std::shared_ptr<Texture>& texture) {
    return texture ? texture->name() : "none";
}

}  // namespace cd
