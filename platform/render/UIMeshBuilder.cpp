/*
 * Turns a UI draw list into one triangle list and the draws that cut it into ranges by sprite. For
 * each command Build sets the pivot and rotation that At uses, has UseTexture open or continue a
 * draw, and lets AddImage or AddText add triangles. That order matters, because Triangle counts
 * into the last draw. Commands keep their order, so later ones stay on top of earlier ones when
 * drawn in sequence.
 */
#include "platform/render/UIMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/FontAtlas.h"

namespace cd {

namespace {

glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The point where a ray from the centre at `angle` (radians, y up) leaves the unit square.
glm::vec2 OnBorder(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the longer side puts it at exactly 1: 45° gives the corner (1, 1), 0° gives (1,
    // 0).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

// Writes the centre, the start point, the corners passed and the end point, ready to be drawn as a
// fan. From the top (90°), clockwise, with amount 0.25 the end is 0° and the corner at 45° lies
// between, giving (0, 0), (0, 1), (1, 1), (1, 0). Nothing is written for an amount of 0.
void UIMeshBuilder::RadialOutline(int origin, bool clockwise, float amount, std::vector<glm::vec2>& out) {
    out.clear();
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // Origins as the engine numbers them: 0 bottom, 1 right, 2 top, 3 left.
    constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    out.push_back({0.0f, 0.0f});
    out.push_back(OnBorder(glm::radians(start)));
    // The corners sit at 45° + k·90°; every one the sweep passes becomes a point of the outline.
    const float step = clockwise ? -90.0f : 90.0f;
    float corner = clockwise ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f
                             : std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
    if (corner == start) corner += step;
    const float end = start + sweep;
    while (clockwise ? corner > end : corner < end) {
        out.push_back(OnBorder(glm::radians(corner)));
        corner += step;
    }
    out.push_back(OnBorder(glm::radians(end)));
}

// Turns the point about the current pivot; an offset of (1, 0) turned by 90° becomes (0, 1), which
// is down on screen. `text` is 1 for glyphs and 0 for images, and the caller sets the colour.
UIMeshBuilder::Vertex UIMeshBuilder::At(const UIDrawList::Command&, glm::vec2 point, glm::vec2 uv,
                                        float text) const {
    const glm::vec2 d = point - pivot_;
    Vertex v;
    // Clockwise on a y-down screen.
    v.position = pivot_ + glm::vec2(d.x * cos_ - d.y * sin_, d.x * sin_ + d.y * cos_);
    v.uv = uv;
    v.text = text;
    return v;
}

// Needs an open draw, so UseTexture has to come first.
void UIMeshBuilder::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    draws_.back().count += 3;
}

// Neighbouring commands with the same sprite share a draw. A draw still without vertices, left by
// an image with nothing filled, is taken over instead of kept; its `first` is still right because
// nothing was added since.
void UIMeshBuilder::UseTexture(std::string_view sprite) {
    if (!draws_.empty() && draws_.back().sprite == sprite) return;
    if (!draws_.empty() && draws_.back().count == 0) {
        draws_.back().sprite = sprite;
        return;
    }
    Draw draw;
    draw.first = static_cast<uint32_t>(vertices_.size());
    draw.sprite = sprite;
    draws_.push_back(draw);
}

void UIMeshBuilder::AddImage(const UIDrawList::Command& command) {
    const UIRect& r = command.rect;
    const glm::vec4 color = ToVec(command.color);
    // The part to draw, in the rectangle's unit square (0..1, y down) for strips.
    glm::vec2 lo(0.0f), hi(1.0f);
    const float amount = std::clamp(command.fillAmount, 0.0f, 1.0f);
    const bool filled = command.imageType == ImageType::Filled;
    if (filled && amount <= 0.0f) return;
    // A full circle skips this and is drawn as the plain two-triangle rectangle below.
    if (filled && command.fillMethod == FillMethod::Radial360 && amount < 1.0f) {
        RadialOutline(command.fillOrigin, command.fillClockwise, amount, outline_);
        const auto vertex = [&](glm::vec2 p) {
            // Unit square, y up, to the rectangle on a y-down screen; v runs up like the texture's rows.
            const glm::vec2 screen(r.x + (p.x + 1.0f) * 0.5f * r.width, r.y + (1.0f - p.y) * 0.5f * r.height);
            Vertex v = At(command, screen, {(p.x + 1.0f) * 0.5f, (p.y + 1.0f) * 0.5f}, 0.0f);
            v.color = color;
            return v;
        };
        const Vertex centre = vertex(outline_[0]);
        // With an amount above 0 the outline has at least centre, start and end, so at least one
        // triangle comes out.
        for (size_t i = 1; i + 1 < outline_.size(); ++i)
            Triangle(centre, vertex(outline_[i]), vertex(outline_[i + 1]));
        return;
    }
    // Origin 1 fills from the right: amount 0.25 moves the left edge to 0.75. The texture
    // coordinates follow the same limits, so the image is cropped and not squeezed.
    if (filled && command.fillMethod == FillMethod::Horizontal) {
        if (command.fillOrigin == 1)
            lo.x = 1.0f - amount;
        else
            hi.x = amount;
    } else if (filled && command.fillMethod == FillMethod::Vertical) {
        if (command.fillOrigin == 1)
            hi.y = amount;  // from the top down
        else
            lo.y = 1.0f - amount;  // from the bottom up
    }
    const auto vertex = [&](float u, float v) {
        // v is flipped because the rectangle runs downwards while texture rows start at the
        // bottom.
        Vertex out = At(command, {r.x + u * r.width, r.y + v * r.height}, {u, 1.0f - v}, 0.0f);
        out.color = color;
        return out;
    };
    const Vertex a = vertex(lo.x, lo.y), b = vertex(hi.x, lo.y), c = vertex(hi.x, hi.y),
                 d = vertex(lo.x, hi.y);
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// Layout places the glyphs unturned and At turns each corner, so wrapping and alignment don't
// depend on the rotation. The atlas coordinates are used as they come, without the flip images
// need.
void UIMeshBuilder::AddText(const UIDrawList& list, const UIDrawList::Command& command, FontAtlas& atlas) {
    spans_.clear();
    for (uint32_t i = command.firstRun; i < command.firstRun + command.runCount; ++i) {
        const UIDrawList::TextRun& run = list.runs()[i];
        spans_.push_back({list.TextOf(run), run.color, run.bold});
    }
    layout_.Layout(atlas, spans_, command.rect, command.fontSize, command.alignment, command.lineSpacing);
    for (const TextLayout::Quad& q : layout_.quads()) {
        const glm::vec4 color = ToVec(q.color);
        const auto vertex = [&](float x, float y, float u, float v) {
            Vertex out = At(command, {x, y}, {u, v}, 1.0f);
            out.color = color;
            return out;
        };
        const Vertex a = vertex(q.min.x, q.min.y, q.uv0.x, q.uv0.y);
        const Vertex b = vertex(q.max.x, q.min.y, q.uv1.x, q.uv0.y);
        const Vertex c = vertex(q.max.x, q.max.y, q.uv1.x, q.uv1.y);
        const Vertex d = vertex(q.min.x, q.max.y, q.uv0.x, q.uv1.y);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
}

void UIMeshBuilder::Build(const UIDrawList& list, FontAtlas* atlas) {
    vertices_.clear();
    draws_.clear();
    skippedWorldBatches_ = 0;
    for (const UIDrawList::Batch& batch : list.batches()) {
        if (batch.mode == RenderMode::WorldSpace) {
            // Counted only when there was something to draw, so empty world-space batches don't
            // show up.
            if (batch.count > 0) ++skippedWorldBatches_;
            continue;
        }
        for (uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            const UIDrawList::Command& command = list.commands()[i];
            pivot_ = command.pivot;
            const float turn = glm::radians(command.rotation);
            cos_ = std::cos(turn);
            sin_ = std::sin(turn);
            if (command.kind == UIDrawList::Kind::Image) {
                UseTexture(list.SpriteOf(command));
                AddImage(command);
            } else if (atlas && atlas->usable()) {
                UseTexture({});
                AddText(list, command, *atlas);
            }
        }
    }
    // Only the last draw can be empty, as UseTexture reuses an empty one before opening another;
    // after this every draw has vertices.
    if (!draws_.empty() && draws_.back().count == 0) draws_.pop_back();
}

}  // namespace cd
