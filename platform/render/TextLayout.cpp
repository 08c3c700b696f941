/*
 * Turns styled UTF-8 runs into positioned glyph quads. Layout works in passes over shared lists:
 * it decodes every run into chars_ with glyphs and advances, splits those into breaks_ while
 * giving each character its x from the line's start, then places the block and emits quads_ and
 * lines_. Each pass relies on the one before, and a call replaces the previous result.
 */
#include "platform/render/TextLayout.h"

namespace cd {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Relies on the anchors being numbered row by row, three to a row: value 5 gives column 2 and row
// 1, so right and middle.
int Column(TextAnchor alignment) {
    return static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
}

int Row(TextAnchor alignment) {
    return static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

// Needs `at` to be inside the text, since the lead byte is read unchecked. The lead tells how many
// bytes follow and each adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
uint32_t TextLayout::NextCodepoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    int extra = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    // The text ends inside the sequence. Only the lead is passed over, so the bytes after it are
    // read again on their own.
    if (at + static_cast<size_t>(extra) >= text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += static_cast<size_t>(extra) + 1;
    return code;
}

void TextLayout::Layout(FontAtlas& atlas, const std::vector<Span>& spans, const UIRect& rect, float fontSize,
                        TextAnchor alignment, float lineSpacing) {
    chars_.clear();
    breaks_.clear();
    quads_.clear();
    lines_.clear();
    top_ = rect.y;
    height_ = 0.0f;
    // Written as a negated comparison so that a NaN size is turned away too; the lists are then
    // empty and the height 0.
    if (!atlas.usable() || !(fontSize > 0.0f)) return;

    const float scale = fontSize / FontAtlas::kBakeSize;
    // Line metrics come from the regular face even for bold runs, so all lines are spaced alike.
    const FontAtlas::Face mainFace = atlas.Resolve(FontAtlas::Face::Regular);
    const FontAtlas::Metrics& metrics = atlas.metrics(mainFace);
    const bool wrap = rect.width > 0.0f;

    // Code points with their glyphs and advances.
    for (const Span& span : spans) {
        const FontAtlas::Face face =
            atlas.Resolve(span.bold ? FontAtlas::Face::Bold : FontAtlas::Face::Regular);
        for (size_t at = 0; at < span.text.size();) {
            Char c;
            c.codepoint = NextCodepoint(span.text, at);
            c.face = face;
            c.color = span.color;
            // Dropped, so "\r\n" counts as one line break.
            if (c.codepoint == '\r') continue;
            if (c.codepoint != '\n') {
                c.glyph = atlas.Find(face, c.codepoint);
                if (c.glyph) c.advance = c.glyph->advance * scale;
                // Kerning goes into the previous character's advance, across runs too if the face
                // is the same. A '\n' has no glyph, so nothing is kerned across it.
                if (!chars_.empty() && chars_.back().face == face && chars_.back().glyph)
                    chars_.back().advance +=
                        atlas.Kerning(face, chars_.back().codepoint, c.codepoint) * scale;
            }
            chars_.push_back(c);
        }
    }

    // Lines: at '\n', and where a line would run past the width.
    const auto n = static_cast<uint32_t>(chars_.size());
    // Blanks at the end don't count towards the width, or they would push centred and
    // right-aligned lines to the left.
    const auto endLine = [&](uint32_t first, uint32_t end) {
        while (end > first && chars_[end - 1].codepoint == ' ') --end;
        const float width = end > first ? chars_[end - 1].x + chars_[end - 1].advance : 0.0f;
        breaks_.push_back({first, end, width});
    };
    const auto rebase = [&](uint32_t first, uint32_t last, float& pen) {
        const float shift = chars_[first].x;
        for (uint32_t j = first; j <= last; ++j) chars_[j].x -= shift;
        pen -= shift;
    };
    uint32_t lineStart = 0;
    bool haveBlank = false;
    uint32_t lastBlank = 0;
    float pen = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        Char& c = chars_[i];
        if (c.codepoint == '\n') {
            endLine(lineStart, i);
            lineStart = i + 1;
            pen = 0.0f;
            haveBlank = false;
            continue;
        }
        c.x = pen;
        pen += c.advance;
        if (c.codepoint == ' ') {
            haveBlank = true;
            lastBlank = i;
            continue;
        }
        // The small allowance absorbs rounding. A line's first character stays even when it is
        // wider than the rectangle, so each line takes at least one.
        if (!wrap || pen <= rect.width + 0.01f || i == lineStart) continue;
        // With a width of 50 and 10 per character, "abc defg" overflows at 'e' (pen 60). The line
        // ends at the blank with width 30, 'd' starts the next one, and rebase takes 40 off: 'd'
        // at 0, 'e' at 10, pen 20.
        if (haveBlank) {
            endLine(lineStart, lastBlank);
            lineStart = lastBlank + 1;
            // Blanks that start the new line are dropped too.
            while (lineStart < i && chars_[lineStart].codepoint == ' ') ++lineStart;
        } else {
            endLine(lineStart, i);
            lineStart = i;
        }
        rebase(lineStart, i, pen);
        haveBlank = false;
    }
    // Runs even for empty text, so breaks_ holds at least one line and size() - 1 below can't wrap
    // around.
    endLine(lineStart, n);

    // The block in the rectangle, then each line in it.
    const float lineHeight = metrics.LineHeight() * scale * lineSpacing;
    const float fontHeight = (metrics.ascent - metrics.descent) * scale;
    // Line spacing counts only between lines: three lines take one font height plus two line
    // heights.
    height_ = fontHeight + lineHeight * static_cast<float>(breaks_.size() - 1);
    const int row = Row(alignment);
    top_ = row == 0 ? rect.y : row == 1 ? rect.y + (rect.height - height_) * 0.5f : rect.yMax() - height_;
    const int column = Column(alignment);
    for (size_t l = 0; l < breaks_.size(); ++l) {
        const Break& b = breaks_[l];
        Line line;
        line.width = b.width;
        line.left = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - b.width) * 0.5f
                                  : rect.xMax() - b.width;
        line.baseline = top_ + metrics.ascent * scale + lineHeight * static_cast<float>(l);
        line.firstQuad = static_cast<uint32_t>(quads_.size());
        for (uint32_t i = b.first; i < b.end; ++i) {
            const Char& c = chars_[i];
            // Blanks and unknown characters draw nothing; the x of what follows already includes
            // their advance.
            if (!c.glyph || c.glyph->size.x <= 0.0f) continue;
            Quad quad;
            quad.min = {line.left + c.x + c.glyph->offset.x * scale,
                        line.baseline + c.glyph->offset.y * scale};
            quad.max = quad.min + c.glyph->size * scale;
            quad.uv0 = c.glyph->uv0;
            quad.uv1 = c.glyph->uv1;
            quad.color = c.color;
            quads_.push_back(quad);
        }
        line.quadCount = static_cast<uint32_t>(quads_.size()) - line.firstQuad;
        lines_.push_back(line);
    }
}

}  // namespace cd
