#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Color.h"
#include "platform/ui/FillMethod.h"
#include "platform/ui/ImageType.h"
#include "platform/ui/RenderMode.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIRect.h"

namespace cd {

class Camera;
class Canvas;
class Graphic;
class World;

// What the world's UI looks like this frame, flattened for a renderer: batches in drawing order
// (world-space canvases first, overlays last), each a run of commands drawn one over the other.
// A command is an image rectangle or a label's block of text; colours are final (the graphic's
// colour, the tint of the control that uses it, the canvas groups' alpha); invisible ones are left
// out. Building it again reuses its storage, so a steady UI costs no allocations.
//
// Coordinates are screen pixels from the top-left, y down; in a world-space batch they are the
// canvas's own units laid the same way, and Batch::planeToWorld takes them into the world. A
// command's rectangle is as it would be unturned; the renderer turns it by `rotation` about `pivot`.
// Texts and names are stored once in the list: read them with Chars().
class UIDrawList {
  public:
    enum class Kind : uint8_t { Image, Text };

    struct Command {
        Kind kind = Kind::Image;
        const Graphic* graphic = nullptr;  // what it was made from (to tell commands apart, not to draw)
        UIRect rect;
        glm::vec2 pivot{0.0f};
        float rotation = 0.0f;  // degrees, clockwise on screen
        Color color;
        // Images: the sprite's name (empty: a plain rectangle) and the fill.
        uint32_t spriteOffset = 0, spriteLength = 0;
        ImageType imageType = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        bool fillClockwise = true;
        float fillAmount = 1.0f;  // 0..1
        // Texts: the runs, drawn one after the other as one block placed by alignment.
        uint32_t firstRun = 0, runCount = 0;
        float fontSize = 0.0f;  // pixels (canvas units for a world-space canvas)
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1.0f;
        uint32_t fontOffset = 0, fontLength = 0;  // the font's name; empty: the default font
    };

    struct TextRun {
        uint32_t offset = 0, length = 0;  // its characters (UTF-8) in Chars()
        Color color;
        bool bold = false;
        bool italic = false;
    };

    struct Batch {
        const Canvas* canvas = nullptr;
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
        int sortingOrder = 0;
        uint32_t first = 0, count = 0;  // its commands
        glm::mat4 planeToWorld{1.0f};
        const Camera* camera = nullptr;  // the camera a screen-space camera canvas is drawn by
        float planeDistance = 100.0f;
    };

    // Lays out the world's UI for the screen and lists it.
    void Build(World& world, glm::vec2 screenSize);

    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<TextRun>& runs() const { return runs_; }
    std::string_view Chars(uint32_t offset, uint32_t length) const {
        return std::string_view(chars_).substr(offset, length);
    }
    std::string_view SpriteOf(const Command& command) const {
        return Chars(command.spriteOffset, command.spriteLength);
    }
    std::string_view FontOf(const Command& command) const {
        return Chars(command.fontOffset, command.fontLength);
    }
    std::string_view TextOf(const TextRun& run) const { return Chars(run.offset, run.length); }

  private:
    uint32_t Store(std::string_view text);

    std::vector<Batch> batches_;
    std::vector<Command> commands_;
    std::vector<TextRun> runs_;
    std::string chars_;
};

}  // namespace cd
