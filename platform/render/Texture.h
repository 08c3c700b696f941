#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/TextureWrapMode.h"
#include "platform/runtime/Codec.h"

namespace cd {

// An image for materials, known by name. Its pixels come from one of the built-in patterns
// ("white", "black", "checker", "grid"), from NAME.png in the texture folders, or from SetPixels.
// Pixels are RGBA, 8 bits a channel, the bottom row first (as texture coordinates run).
class Texture {
  public:
    explicit Texture(std::string name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }

    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    bool mipmaps = true;

    // Replaces the pixels; `rgba` holds width × height × 4 bytes, the bottom row first.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Fills the pixels from the built-in pattern of this name or from NAME.png in the first folder
    // that has it. On failure the pixels stay as they were and `error` says why.
    bool Load(const std::vector<std::filesystem::path>& folders, std::string& error);
    // The project's texture folders: assets/textures in the source tree, then beside the working folder.
    static std::vector<std::filesystem::path> DefaultFolders();
    static bool IsBuiltin(const std::string& name);

  private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint32_t version_ = 0;
};

// Textures in scene files are names: "checker", or null for none. Named textures are shared
// through the world's TextureLibrary.
template <>
struct Codec<std::shared_ptr<Texture>> {
    static std::string Name() { return "texture"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<Texture>& out, RefResolver& resolver);
    static void Parse(std::string_view text, std::shared_ptr<Texture>& out, RefResolver& resolver);
    static std::string Print(const std::shared_ptr<Texture>& texture);
};

}  // namespace cd
