#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/runtime/Color.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIRect.h"

namespace cd {

// Places a label's styled runs in its rectangle: lines broken at '\n' and wrapped at the last
// blank that keeps a line within the width (a word longer than the width is cut), the block put
// by the alignment, each line aligned on its own. The result is glyph quads in the rectangle's
// pixels (y down), unturned. The lists keep their storage, so laying out again allocates nothing
// once they have grown.
class TextLayout {
  public:
    struct Span {
        std::string_view text;  // UTF-8
        Color color;
        bool bold = false;
    };
    struct Quad {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 uv0{0.0f}, uv1{0.0f};
        Color color;
    };
    struct Line {
        uint32_t firstQuad = 0, quadCount = 0;
        float left = 0.0f, width = 0.0f, baseline = 0.0f;
    };

    void Layout(FontAtlas& atlas, const std::vector<Span>& spans, const UIRect& rect, float fontSize,
                TextAnchor alignment, float lineSpacing);

    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<Line>& lines() const { return lines_; }
    // The block's top and height as placed.
    float top() const { return top_; }
    float height() const { return height_; }

    // The next code point of UTF-8 text at `at`, which moves past it; a broken sequence reads as
    // U+FFFD one byte long.
    static uint32_t NextCodepoint(std::string_view text, size_t& at);

  private:
    struct Char {
        uint32_t codepoint = 0;
        const FontAtlas::Glyph* glyph = nullptr;
        FontAtlas::Face face = FontAtlas::Face::Regular;
        Color color;
        float x = 0.0f;  // pen position from the line's start, in pixels
        float advance = 0.0f;
    };
    struct Break {
        uint32_t first = 0, end = 0;  // chars of the line, blanks at the end left out
        float width = 0.0f;
    };

    std::vector<Char> chars_;
    std::vector<Break> breaks_;
    std::vector<Quad> quads_;
    std::vector<Line> lines_;
    float top_ = 0.0f, height_ = 0.0f;
};

}  // namespace cd
