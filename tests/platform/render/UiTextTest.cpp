/*
 * Tests the path from font file to text quads, then the separate geometry of radial fills. The
 * fixture loads two faces into a FontAtlas, and Lay passes one span through TextLayout, whose
 * lines and quads the tests read back. The atlas can grow during use, since looking up a new
 * character may bake it. Coordinates in the layout run downwards from the top, whereas the radial
 * outlines have y pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UIMeshBuilder.h"

namespace cd {
namespace {

using Face = FontAtlas::Face;

class UiTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without the fonts
        // reports a skip and not a failure.
        if (!std::filesystem::exists(FontAtlas::DefaultFile(Face::Regular)))
            GTEST_SKIP() << "the DejaVu fonts are not installed";
        std::string error;
        ASSERT_TRUE(atlas.Load(Face::Regular, FontAtlas::DefaultFile(Face::Regular), error)) << error;
        ASSERT_TRUE(atlas.Load(Face::Bold, FontAtlas::DefaultFile(Face::Bold), error)) << error;
    }
    // Results are left in layout, and each call replaces those of the one before, so a test must
    // copy any width it needs before laying out again.
    void Lay(std::string_view text, UIRect rect, TextAnchor anchor, float size = 40.0f, bool bold = false) {
        spans = {{text, Color{1, 1, 1, 1}, bold}};
        layout.Layout(atlas, spans, rect, size, anchor, 1.0f);
    }

    FontAtlas atlas;
    TextLayout layout;
    std::vector<TextLayout::Span> spans;
};

TEST_F(UiTextTest, GlyphsArePackedApartWithinTheAtlas) {
    // Codes 32 to 126 make 95 characters, so both faces give 190.
    EXPECT_EQ(atlas.glyphCount(), 2 * 95) << "printable ASCII of both faces up front";
    const FontAtlas::Metrics& m = atlas.metrics(Face::Regular);
    EXPECT_GT(m.ascent, 0.0f);
    EXPECT_LT(m.descent, 0.0f);
    // The descent is negative, so subtracting it adds the part below the baseline to the part
    // above and gives the full height.
    EXPECT_NEAR(m.ascent - m.descent, FontAtlas::kBakeSize, 1.0f);
    struct Box {
        glm::vec2 a, b;
    };
    std::vector<Box> boxes;
    for (Face face : {Face::Regular, Face::Bold})
        for (uint32_t c = 33; c < 127; ++c) {
            // The loop starts at 33 because the blank has no ink and would fail the size check
            // below.
            const FontAtlas::Glyph* g = atlas.Find(face, c);
            ASSERT_TRUE(g);
            EXPECT_GT(g->advance, 0.0f);
            ASSERT_GT(g->size.x, 0.0f) << c;
            EXPECT_GE(g->uv0.x, 0.0f);
            EXPECT_LE(g->uv1.x, 1.0f);
            EXPECT_LE(g->uv1.y, 1.0f);
            boxes.push_back({g->uv0, g->uv1});
        }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            // Two boxes are apart when one ends before the other starts on either axis. Touching
            // edges pass, as the comparison is <=. The 188 glyphs of both faces are compared in
            // every pairing, since they share one atlas.
            const bool apart = boxes[i].b.x <= boxes[j].a.x || boxes[j].b.x <= boxes[i].a.x ||
                               boxes[i].b.y <= boxes[j].a.y || boxes[j].b.y <= boxes[i].a.y;
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    // Bold is wider; a new code point is baked on first use and found again without baking.
    EXPECT_GT(atlas.Find(Face::Bold, 'W')->advance, atlas.Find(Face::Regular, 'W')->advance);
    // The version rises when a glyph is baked and stands still when it is found, so comparing
    // versions tells whether the atlas contents have changed.
    const uint32_t version = atlas.version();
    ASSERT_TRUE(atlas.Find(Face::Regular, 0x2014));  // the em dash
    EXPECT_GT(atlas.version(), version);
    const uint32_t after = atlas.version();
    atlas.Find(Face::Regular, 0x2014);
    EXPECT_EQ(atlas.version(), after);
}

TEST_F(UiTextTest, AMissingFontFileIsRefusedAndDrawsNoText) {
    // A fresh atlas is used because the fixture's has its faces loaded and would find the letters.
    FontAtlas none;
    std::string error;
    EXPECT_FALSE(none.Load(Face::Regular, "/no/such/font.ttf", error));
    // The message has to name the path, so that a failed load can be traced to its file.
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_FALSE(none.usable());
    EXPECT_EQ(none.Find(Face::Regular, 'A'), nullptr);
    std::vector<TextLayout::Span> text = {{"Hello", Color{}, false}};
    // Layout has to cope with null glyphs from Find and come back with no quads.
    layout.Layout(none, text, {0, 0, 100, 100}, 20.0f, TextAnchor::UpperLeft, 1.0f);
    EXPECT_TRUE(layout.quads().empty());
}

TEST_F(UiTextTest, TheBlockIsPlacedByTheAlignment) {
    // The rect runs from 100 to 900 across and 50 to 350 down, with its centre at (500, 200). Its
    // offset from zero exposes a layout that forgets to add the origin.
    const UIRect rect{100, 50, 800, 300};
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 start, 1 centre, 2 end
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 1, 1},
                          Case{TextAnchor::LowerRight, 2, 2}, Case{TextAnchor::UpperCenter, 1, 0},
                          Case{TextAnchor::MiddleRight, 2, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        Lay("Play", rect, c.anchor);
        ASSERT_EQ(layout.lines().size(), 1u);
        const TextLayout::Line& line = layout.lines()[0];
        // For a centred line of width 80, for example, left would be 500 - 40 = 460, and for a
        // right-aligned one 900 - 80 = 820.
        const float left = c.column == 0   ? rect.x
                           : c.column == 1 ? rect.center().x - line.width / 2
                                           : rect.xMax() - line.width;
        EXPECT_NEAR(line.left, left, 0.01f);
        const float top = c.row == 0   ? rect.y
                          : c.row == 1 ? rect.center().y - layout.height() / 2
                                       : rect.yMax() - layout.height();
        EXPECT_NEAR(layout.top(), top, 0.01f);
        // The glyphs sit inside the block.
        for (const auto& q : layout.quads()) {
            // The slack of 6 allows for glyph quads that reach a little past the advance widths
            // and line metrics the block is measured by.
            EXPECT_GE(q.min.x, line.left - 6.0f);
            EXPECT_LE(q.max.x, line.left + line.width + 6.0f);
            EXPECT_GE(q.min.y, layout.top() - 6.0f);
            EXPECT_LE(q.max.y, layout.top() + layout.height() + 6.0f);
        }
    }
}

TEST_F(UiTextTest, LinesWrapAtBlanksBreakAtNewlinesAndCutLongWords) {
    Lay("one two three", {0, 0, 2000, 100}, TextAnchor::UpperLeft);
    ASSERT_EQ(layout.lines().size(), 1u);
    const float full = layout.lines()[0].width;
    Lay("one two", {0, 0, 2000, 100}, TextAnchor::UpperLeft);
    const float firstTwo = layout.lines()[0].width;

    // Room for "one two" but not the third word: it goes to the next line.
    Lay("one two three", {0, 0, firstTwo + 1.0f, 100}, TextAnchor::UpperLeft);
    ASSERT_EQ(layout.lines().size(), 2u);
    // The blank at the break is not counted, so the first line is exactly as wide as "one two"
    // alone.
    EXPECT_NEAR(layout.lines()[0].width, firstTwo, 0.01f);
    // The difference full - firstTwo covers the blank and "three", so being narrower shows that
    // the blank is not carried over to the second line.
    EXPECT_LT(layout.lines()[1].width, full - firstTwo);
    // The metric is compared unscaled, which holds while the default size in Lay matches the size
    // the metrics are given for.
    EXPECT_NEAR(layout.lines()[1].baseline - layout.lines()[0].baseline,
                atlas.metrics(Face::Regular).LineHeight(), 0.01f);
    for (const auto& line : layout.lines()) EXPECT_LE(line.width, firstTwo + 1.0f);

    Lay("a\nb\n\nc", {0, 0, 2000, 100}, TextAnchor::UpperLeft);
    EXPECT_EQ(layout.lines().size(), 4u);
    // Two newlines in a row keep an empty line between "b" and "c", with no quads but still
    // counted as a line.
    EXPECT_EQ(layout.lines()[2].quadCount, 0u);

    // A word wider than the rectangle is cut where it runs out.
    Lay("WWWWWWWWWW", {0, 0, 100, 100}, TextAnchor::UpperLeft);
    EXPECT_GT(layout.lines().size(), 2u);
    for (const auto& line : layout.lines()) EXPECT_LE(line.width, 100.0f);
    // Cutting happens between letters, so all ten must still be there, spread over the lines.
    EXPECT_EQ(layout.quads().size(), 10u) << "no letter is lost";
}

TEST_F(UiTextTest, RunsKeepTheirColourAndFace) {
    spans = {{"Coins ", Color{1, 1, 1, 1}, false}, {"500", Color{1, 0.8f, 0, 1}, true}};
    layout.Layout(atlas, spans, {0, 0, 1000, 100}, 30.0f, TextAnchor::UpperLeft, 1.0f);
    // Five letters of "Coins" and three digits make 8, so index 0 lies in the white run and index
    // 7 in the yellow one.
    ASSERT_EQ(layout.quads().size(), 8u);  // the blank has no quad
    EXPECT_EQ(layout.quads()[0].color.b, 1.0f);
    EXPECT_EQ(layout.quads()[7].color.b, 0.0f);
    size_t at = 0;
    // The three bytes carry the bits 0010, 000000 and 010100, which join to 0x2014, and the
    // position moves past all three.
    EXPECT_EQ(TextLayout::NextCodepoint("\xE2\x80\x94", at), 0x2014u);
    EXPECT_EQ(at, 3u);
    at = 0;
    // A broken sequence gives the replacement character and uses up one byte, so a caller's loop
    // still moves forward and can pick up again at the next byte.
    EXPECT_EQ(TextLayout::NextCodepoint("\xE2\x80", at), 0xFFFDu) << "a cut sequence";
    EXPECT_EQ(at, 1u);
}

// Sums the triangles between the first point and each following pair. Taking the absolute value
// makes the result the same for either winding, and fewer than three points give 0.
double Area(const std::vector<glm::vec2>& fan) {
    double area = 0.0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const glm::vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::abs(a.x * b.y - a.y * b.x) / 2.0;
    }
    return area;
}

TEST(UIMeshBuilderTest, ARadialFillSweepsFromItsOriginTheWayItTurns) {
    std::vector<glm::vec2> fan;
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        double area;  // of the 2×2 square (4 in all)
        glm::vec2 firstEdge, lastEdge;
    };
    // The square runs from -1 to 1 on both axes, and the origins 0 to 3 are the middles of the
    // bottom, right, top and left edges. An eighth turn from the top is 45 degrees, which reaches
    // (1, 1) and covers a triangle of area 0.5. A full turn ends at the point where it began.
    for (const Case& c :
         {Case{0, true, 0.25f, 1.0, {0, -1}, {-1, 0}},  // bottom, clockwise: towards the left
          Case{0, false, 0.25f, 1.0, {0, -1}, {1, 0}},  // bottom, anticlockwise: towards the right
          Case{1, true, 0.5f, 2.0, {1, 0}, {-1, 0}},    // right, clockwise, half: through the bottom
          Case{2, true, 0.125f, 0.5, {0, 1}, {1, 1}},   // top, an eighth: to the top-right corner
          Case{3, false, 1.0f, 4.0, {-1, 0}, {-1, 0}}}) {
        // The trace number joins both settings: 21 means origin 2, clockwise.
        SCOPED_TRACE(c.origin * 10 + c.clockwise);
        // The same vector is passed for each case, so the points of the case before must be
        // replaced, not added to.
        UIMeshBuilder::RadialOutline(c.origin, c.clockwise, c.amount, fan);
        // Stops here when the outline is too short, before fan[1] and fan.back() are read.
        ASSERT_GE(fan.size(), 3u);
        EXPECT_NEAR(Area(fan), c.area, 1e-4);
        EXPECT_NEAR(fan[1].x, c.firstEdge.x, 1e-5);
        EXPECT_NEAR(fan[1].y, c.firstEdge.y, 1e-5);
        EXPECT_NEAR(fan.back().x, c.lastEdge.x, 1e-5);
        EXPECT_NEAR(fan.back().y, c.lastEdge.y, 1e-5);
    }
    // An amount of zero must also clear the points left by the last case.
    UIMeshBuilder::RadialOutline(0, true, 0.0f, fan);
    EXPECT_TRUE(fan.empty());
}

}  // namespace
}  // namespace cd
