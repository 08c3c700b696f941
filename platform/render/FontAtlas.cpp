/*
 * Bakes glyphs as signed distance fields with stb_truetype and packs them into one atlas. Loading
 * a face reads the whole file, stores the face and bakes printable ASCII; other glyphs are baked
 * when Find first meets them and come from the face's map afterwards. Both faces share the pixels,
 * the shelf position and the version count, and space once given out is not taken back. Metrics,
 * advances and kerning are scaled from font units to pixels at the bake size.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace cd {

// stb_truetype's info points into the file bytes, so the two live together and the bytes must stay
// unchanged once the info is set up.
struct FontAtlas::FaceData {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1.0f;
    Metrics metrics;
    std::unordered_map<uint32_t, Glyph> glyphs;
};

namespace {

const FontAtlas::Metrics kNoMetrics;

}  // namespace

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

// Defined here, where FaceData is complete, because the unique_ptr members must be able to delete
// it.
FontAtlas::~FontAtlas() = default;

std::filesystem::path FontAtlas::DefaultFile(Face face) {
    const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    return folder / (face == Face::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

bool FontAtlas::Load(Face face, const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "font file " + file.string() + " cannot be read";
        return false;
    }
    auto data = std::make_unique<FaceData>();
    data->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(data->file.data(), 0);
    if (data->file.empty() || offset < 0 || !stbtt_InitFont(&data->info, data->file.data(), offset)) {
        error = "font file " + file.string() + " is not a TrueType font";
        return false;
    }
    data->scale = stbtt_ScaleForPixelHeight(&data->info, kBakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&data->info, &ascent, &descent, &lineGap);
    data->metrics = {ascent * data->scale, descent * data->scale, lineGap * data->scale};
    data->glyphs.reserve(256);
    // The face is stored before the loop because Find looks it up in faces_.
    faces_[static_cast<int>(face)] = std::move(data);
    for (uint32_t c = 32; c < 127; ++c) Find(face, c);
    return true;
}

bool FontAtlas::loaded(Face face) const {
    return faces_[static_cast<int>(face)] != nullptr;
}

// With neither face loaded this still names the other one, for which Find returns nullptr.
FontAtlas::Face FontAtlas::Resolve(Face wanted) const {
    if (loaded(wanted)) return wanted;
    return wanted == Face::Bold ? Face::Regular : Face::Bold;
}

const FontAtlas::Metrics& FontAtlas::metrics(Face face) const {
    const auto& data = faces_[static_cast<int>(face)];
    return data ? data->metrics : kNoMetrics;
}

// Keeps one blank texel between glyphs and along the atlas border. At shelfX_ 1000 a glyph 30 wide
// would need 1031, more than 1024, so it goes to x 1 on a new shelf, one texel below the tallest
// glyph of the old one.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
    if (width + 2 > kSize || height + 2 > kSize) return false;
    if (shelfX_ + width + 1 > kSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 1 > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(Face face, uint32_t codepoint) {
    FaceData* data = faces_[static_cast<int>(face)].get();
    if (!data) return nullptr;
    if (auto found = data->glyphs.find(codepoint); found != data->glyphs.end()) return &found->second;

    Glyph glyph;
    const int index = stbtt_FindGlyphIndex(&data->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&data->info, index, &advance, &bearing);
    glyph.advance = advance * data->scale;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    // The field changes by 128 / 5 = 25.6 a texel, so it falls from 128 on the outline to 0 five
    // texels outside it, where the padding ends.
    unsigned char* field =
        stbtt_GetGlyphSDF(&data->info, data->scale, index, kPadding, kOnEdge,
                          static_cast<float>(kOnEdge) / kPadding, &width, &height, &xoff, &yoff);
    // A blank such as the space has no outline and yields no field. It is still stored for its
    // advance, but version_ stays as it is because no texel changed.
    if (field) {
        int x = 0, y = 0;
        if (!Place(width, height, x, y)) {
            stbtt_FreeSDF(field, nullptr);
            return nullptr;  // full: the text shows without this glyph
        }
        for (int row = 0; row < height; ++row)
            std::copy(field + row * width, field + (row + 1) * width,
                      pixels_.begin() + static_cast<ptrdiff_t>((y + row) * kSize + x));
        stbtt_FreeSDF(field, nullptr);
        glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
        glyph.size = {static_cast<float>(width), static_cast<float>(height)};
        glyph.uv0 = {static_cast<float>(x) / kSize, static_cast<float>(y) / kSize};
        glyph.uv1 = {static_cast<float>(x + width) / kSize, static_cast<float>(y + height) / kSize};
        ++version_;
    }
    ++glyphCount_;
    // Elements of an unordered_map do not move when it grows, so the pointer outlives later bakes,
    // until the face is loaded again.
    return &data->glyphs.emplace(codepoint, glyph).first->second;
}

float FontAtlas::Kerning(Face face, uint32_t left, uint32_t right) const {
    const FaceData* data = faces_[static_cast<int>(face)].get();
    if (!data) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&data->info, static_cast<int>(left), static_cast<int>(right)) *
           data->scale;
}

}  // namespace cd
