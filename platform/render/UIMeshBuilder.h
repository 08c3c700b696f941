#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/render/TextLayout.h"
#include "platform/ui/UIDrawList.h"

namespace cd {

class FontAtlas;

// Turns a UIDrawList into triangles in screen pixels (y down) for a renderer: images as quads
// (filled ones cut to their fill: a strip for horizontal and vertical, a sweep about the centre for
// radial), texts as glyph quads from the font atlas, each turned about its pivot. Consecutive
// commands that use the same texture share one draw; plain rectangles and text share the white
// one, so a menu costs a few draws. World-space canvases are left to a 3D pass (not drawn here).
// The lists keep their storage, so a steady UI builds without allocating.
class UIMeshBuilder {
  public:
    struct Vertex {
        glm::vec2 position{0.0f};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
        float text = 0.0f;  // 1: uv is in the font atlas, which gives the coverage
    };
    struct Draw {
        uint32_t first = 0, count = 0;  // vertices
        std::string_view sprite;        // the texture's name in the list; empty: none (white)
    };

    // `atlas` may be null (no font): texts are then left out.
    void Build(const UIDrawList& list, FontAtlas* atlas);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Draw>& draws() const { return draws_; }
    int skippedWorldBatches() const { return skippedWorldBatches_; }

    // The outline of a radial fill in the rectangle's unit square ([-1, 1], y up): the centre,
    // then points along the border from the origin's side through the swept corners. Exposed for tests.
    static void RadialOutline(int origin, bool clockwise, float amount, std::vector<glm::vec2>& out);

  private:
    void AddImage(const UIDrawList::Command& command);
    void AddText(const UIDrawList& list, const UIDrawList::Command& command, FontAtlas& atlas);
    void UseTexture(std::string_view sprite);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    Vertex At(const UIDrawList::Command& command, glm::vec2 point, glm::vec2 uv, float text) const;

    std::vector<Vertex> vertices_;
    std::vector<Draw> draws_;
    std::vector<glm::vec2> outline_;
    std::vector<TextLayout::Span> spans_;
    TextLayout layout_;
    int skippedWorldBatches_ = 0;
    // The turn of the command being added.
    glm::vec2 pivot_{0.0f};
    float cos_ = 1.0f, sin_ = 0.0f;
};

}  // namespace cd
