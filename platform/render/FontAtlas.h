#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace cd {

// Glyphs of a regular and a bold TrueType face, rasterised once into one single-channel atlas as
// signed distance fields, so that one bake draws crisp text at every size. A glyph is baked the
// first time it is asked for (printable ASCII up front); later lookups allocate nothing. A face
// whose file is missing or unreadable stays unloaded and its glyphs read as absent.
class FontAtlas {
  public:
    enum class Face : uint8_t { Regular = 0, Bold = 1 };

    static constexpr int kSize = 1024;         // the atlas is kSize × kSize texels
    static constexpr float kBakeSize = 40.0f;  // pixel height the glyphs are baked at
    static constexpr int kPadding = 5;         // texels of distance field round each glyph
    static constexpr uint8_t kOnEdge = 128;    // the field's value on the outline

    struct Glyph {
        float advance = 0.0f;            // pen advance, in baked pixels
        glm::vec2 offset{0.0f};          // top-left of the quad from the pen on the baseline, y down
        glm::vec2 size{0.0f};            // quad size in baked pixels (0 for blanks)
        glm::vec2 uv0{0.0f}, uv1{0.0f};  // atlas coordinates, v down from the first row
    };
    struct Metrics {
        float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // baked pixels; descent is negative
        float LineHeight() const { return ascent - descent + lineGap; }
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The system DejaVu faces: DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    static std::filesystem::path DefaultFile(Face face);

    // Reads and bakes a face; false with `error` saying why when the file cannot be used.
    bool Load(Face face, const std::filesystem::path& file, std::string& error);
    bool loaded(Face face) const;
    // Either face loaded (text can be drawn): a bold run falls back on the regular face and back.
    bool usable() const { return loaded(Face::Regular) || loaded(Face::Bold); }
    Face Resolve(Face wanted) const;

    // The glyph for a code point, baked now if new; a code point the face lacks gives its
    // "missing" glyph, and nullptr only when the face is not loaded or the atlas is full.
    const Glyph* Find(Face face, uint32_t codepoint);
    float Kerning(Face face, uint32_t left, uint32_t right) const;
    const Metrics& metrics(Face face) const;

    // Row 0 first, kSize × kSize bytes; `version` goes up whenever new glyphs were baked.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint32_t version() const { return version_; }
    int glyphCount() const { return glyphCount_; }

  private:
    struct FaceData;
    bool Place(int width, int height, int& x, int& y);

    std::unique_ptr<FaceData> faces_[2];
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 0;
    int glyphCount_ = 0;
    // Shelf packing: glyphs go left to right along a row as tall as its tallest glyph.
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace cd
