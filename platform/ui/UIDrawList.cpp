/*
 * Flattens the laid-out canvases into plain arrays that can be drawn without walking the scene.
 * Each batch covers a range of commands, a text command covers a range of runs, and names and text
 * are stretches of one shared character buffer. They refer to each other by offset and length,
 * because the arrays may move as they grow. Build starts by emptying them, so offsets from an
 * earlier build mean nothing afterwards.
 */
#include "platform/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIKind.h"
#include "platform/ui/UILayout.h"

namespace cd {

namespace {

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Places the command's rectangle from the element's own space: its pivot, turn and scale.
void Place(UIDrawList::Command& command, const UILayout::Element& element) {
    // The first two columns are the element's axes with its scale in their lengths, and the third
    // is where its pivot lands. The rectangle is left unturned, and y is flipped so that its top
    // edge has the smaller y. With the origin at (100, 200), scale 2 and a rectangle from (-50,
    // -20) sized 100 by 40, it becomes x 0, y 200 - 20 * 2 = 160, 200 wide and 80 high.
    const glm::mat3& m = element.toSpace;
    const glm::vec2 origin(m[2]);
    const glm::vec2 across(m[0]);
    const glm::vec2 up(m[1]);
    const float scaleX = glm::length(across), scaleY = glm::length(up);
    const UIRect& r = element.rect;
    command.pivot = origin;
    command.rotation = glm::degrees(std::atan2(across.y, across.x));
    command.rect = {origin.x + r.x * scaleX, origin.y - r.yMax() * scaleY, r.width * scaleX,
                    r.height * scaleY};
}

}  // namespace

// Nothing is put between the pieces, so an offset is of use only together with the length its
// caller records.
uint32_t UIDrawList::Store(std::string_view text) {
    const auto offset = static_cast<uint32_t>(chars_.size());
    chars_.append(text);
    return offset;
}

void UIDrawList::Build(World& world, glm::vec2 screenSize) {
    batches_.clear();
    commands_.clear();
    runs_.clear();
    chars_.clear();
    UILayout& layout = world.Service<UILayout>();
    // Must come before the loop: the order, batches and elements read below are the layout's
    // results for this screen size.
    layout.Build(screenSize);

    for (uint32_t index : layout.drawOrder()) {
        const UILayout::Batch& source = layout.batches()[index];
        Batch batch;
        batch.canvas = source.canvas;
        batch.mode = source.mode;
        batch.sortingOrder = source.sortingOrder;
        batch.planeToWorld = source.planeToWorld;
        batch.camera = source.camera;
        batch.planeDistance = source.planeDistance;
        // Taken before any command is added; the count is the growth since then. A batch that
        // draws nothing is still listed, with a count of 0.
        batch.first = static_cast<uint32_t>(commands_.size());

        for (uint32_t i = source.first; i < source.first + source.count; ++i) {
            const UILayout::Element& element = layout.elements()[i];
            for (const auto& component : element.object->components()) {
                const uint8_t kinds = UIKindsOf(*component);
                if (!(kinds & kUIGraphic) || component->IsDestroyed() || !component->IsEnabledSelf())
                    continue;
                const auto* graphic = static_cast<const Graphic*>(component.get());
                // The canvas side's alpha and the graphic's own shown alpha combine, so a toggle's
                // hidden check mark gets 0 here and is dropped below.
                const float fade = element.alpha * graphic->shownAlpha();
                Color color = Times(graphic->color, graphic->tint());
                color.a *= fade;
                // Nothing visible to draw, so no command or characters are stored. This can drop a
                // label with coloured runs as well, since their alpha is multiplied by the label's
                // too.
                if (!(color.a > 0.0f)) continue;

                Command command;
                command.graphic = graphic;
                command.color = color;
                Place(command, element);
                if (kinds & kUIImage) {
                    const auto* image = static_cast<const Image*>(graphic);
                    command.kind = Kind::Image;
                    command.spriteLength = static_cast<uint32_t>(image->sprite.name.size());
                    command.spriteOffset = Store(image->sprite.name);
                    command.imageType = image->type;
                    command.fillMethod = image->fillMethod;
                    command.fillOrigin = image->fillOrigin;
                    command.fillClockwise = image->fillClockwise;
                    // Images of other types are given 1, so a leftover fill amount does not cut
                    // them.
                    command.fillAmount = image->type == ImageType::Filled ? image->fillAmount() : 1.0f;
                } else if (kinds & kUIText) {
                    const auto* text = static_cast<const Text*>(graphic);
                    const std::string& shown = text->shownText();
                    // Left before anything is stored for it, so no unused characters or runs
                    // remain behind.
                    if (shown.empty()) continue;
                    command.kind = Kind::Text;
                    command.fontSize =
                        static_cast<float>(text->fontSize) * glm::length(glm::vec2(element.toSpace[1]));
                    command.alignment = text->alignment;
                    command.lineSpacing = text->lineSpacing;
                    command.fontLength = static_cast<uint32_t>(text->font.name.size());
                    command.fontOffset = Store(text->font.name);
                    command.firstRun = static_cast<uint32_t>(runs_.size());
                    const bool bold =
                        text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
                    const bool italic =
                        text->fontStyle == FontStyle::Italic || text->fontStyle == FontStyle::BoldAndItalic;
                    const Color tint = graphic->tint();
                    for (const cd::TextRun& run : text->runs()) {
                        TextRun drawn;
                        // A run's own colour replaces the label's, but the tint applies to both.
                        // With a label alpha of 0.5, a fade of 0.5 and an opaque tag and tint, the
                        // run ends at 0.25, the same as its untagged neighbours.
                        drawn.color = Times(run.hasColor ? run.color : graphic->color, tint);
                        // A colour tag sets the hue; the label's own alpha still fades it.
                        if (run.hasColor) drawn.color.a *= graphic->color.a;
                        drawn.color.a *= fade;
                        // The label's style and the markup add up, so a tag can make a run bold
                        // but cannot undo a bold label.
                        drawn.bold = bold || run.bold;
                        drawn.italic = italic;
                        drawn.length = run.length;
                        // Start and length count bytes of the shown text, not of the source with
                        // its markup. The offset stored is the run's place in the shared buffer
                        // instead.
                        drawn.offset = Store(std::string_view(shown).substr(run.start, run.length));
                        runs_.push_back(drawn);
                    }
                    command.runCount = static_cast<uint32_t>(runs_.size()) - command.firstRun;
                } else {
                    continue;  // a graphic kind this list does not know how to draw
                }
                commands_.push_back(command);
            }
        }
        batch.count = static_cast<uint32_t>(commands_.size()) - batch.first;
        batches_.push_back(batch);
    }
}

}  // namespace cd
