/*
 * Splits marked-up text into the characters to show and runs of equal style over them. Parse first
 * collects the tags, then pairs them, and last copies the text between the paired ones with the
 * style in force. Tags left without a partner stay in the shown text as written.
 */
#include "platform/ui/RichText.h"

#include <cstddef>
#include <optional>

namespace cd {

namespace {

enum class TagKind { OpenBold, CloseBold, OpenColor, CloseColor };

struct Tag {
    size_t begin = 0;  // the '<'
    size_t end = 0;    // one past the '>'
    TagKind kind = TagKind::OpenBold;
    Color color;
    bool matched = false;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes six or eight digits; with six the alpha stays 1. For example ff8000 gives red 1, green
// 128/255 and blue 0. A bad digit rejects the whole colour, and the tag then shows as text.
std::optional<Color> ParseHex(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The tag that starts at `at` (a '<'), if it is one of ours.
std::optional<Tag> ReadTag(std::string_view text, size_t at) {
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    // The text between the brackets must match exactly, so a capital B or an added space makes it
    // ordinary text.
    const std::string_view body = text.substr(at + 1, close - at - 1);
    Tag tag;
    tag.begin = at;
    tag.end = close + 1;
    if (body == "b") {
        tag.kind = TagKind::OpenBold;
    } else if (body == "/b") {
        tag.kind = TagKind::CloseBold;
    } else if (body == "/color") {
        tag.kind = TagKind::CloseColor;
    } else if (body.starts_with("color=#")) {
        auto color = ParseHex(body.substr(7));
        if (!color) return std::nullopt;
        tag.kind = TagKind::OpenColor;
        tag.color = *color;
    } else {
        return std::nullopt;
    }
    return tag;
}

bool Closes(TagKind close, TagKind open) {
    return (close == TagKind::CloseBold && open == TagKind::OpenBold) ||
           (close == TagKind::CloseColor && open == TagKind::OpenColor);
}

// Adds a piece and its style, joining it to the last run when the style is the same, so that tags
// around nothing do not split a run. Run positions and lengths count bytes of the shown text.
void Append(std::string& shown, std::vector<TextRun>& runs, std::string_view piece, bool bold,
            const Color* color) {
    if (piece.empty()) return;
    const bool hasColor = color != nullptr;
    const Color c = color ? *color : Color{};
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.bold == bold && last.hasColor == hasColor && (!hasColor || last.color == c)) {
            last.length += static_cast<uint32_t>(piece.size());
            shown += piece;
            return;
        }
    }
    // The run starts at the current end of the shown text, so it has to be recorded before the
    // piece is added.
    runs.push_back(
        {static_cast<uint32_t>(shown.size()), static_cast<uint32_t>(piece.size()), bold, hasColor, c});
    shown += piece;
}

}  // namespace

// Takes tags as ordinary characters: one unstyled run, or none for empty text.
void RichText::Plain(std::string_view source, std::string& shown, std::vector<TextRun>& runs) {
    shown.clear();
    runs.clear();
    Append(shown, runs, source, false, nullptr);
}

void RichText::Parse(std::string_view source, std::string& shown, std::vector<TextRun>& runs) {
    shown.clear();
    runs.clear();
    std::vector<Tag> tags;
    for (size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1))
        if (auto tag = ReadTag(source, at)) {
            tags.push_back(*tag);
            // Puts the search on the closing bracket, so the next one starts just past the tag.
            // After a failed read it moves on by one character, which lets "<<b>" still find its
            // tag.
            at = tag->end - 1;
        }

    // Pair the tags: a closing tag counts only when it closes the innermost open one.
    std::vector<size_t> open;
    // In "<b><color=#ff0000>x</b></color>" the bold close meets an open colour and is ignored, the
    // colour pair matches, and the bold opening is left over. The result shows a plain "<b>" and
    // then "x</b>" in red.
    for (size_t i = 0; i < tags.size(); ++i) {
        const TagKind kind = tags[i].kind;
        if (kind == TagKind::OpenBold || kind == TagKind::OpenColor) {
            open.push_back(i);
        } else if (!open.empty() && Closes(kind, tags[open.back()].kind)) {
            tags[i].matched = tags[open.back()].matched = true;
            open.pop_back();
        }
    }

    // Bold is a depth, so an inner close does not end an outer bold. Colours are a stack, so
    // closing one brings back the one around it.
    int bold = 0;
    std::vector<Color> colors;
    size_t from = 0;
    for (const Tag& tag : tags) {
        // Leaves the start of the piece where it is, so the unpaired tag is copied with the text
        // around it.
        if (!tag.matched) continue;
        Append(shown, runs, source.substr(from, tag.begin - from), bold > 0,
               colors.empty() ? nullptr : &colors.back());
        from = tag.end;
        switch (tag.kind) {
            case TagKind::OpenBold:
                ++bold;
                break;
            case TagKind::CloseBold:
                --bold;
                break;
            case TagKind::OpenColor:
                colors.push_back(tag.color);
                break;
            case TagKind::CloseColor:
                colors.pop_back();
                break;
        }
    }
    // The rest after the last paired tag, or the whole source when there was none. All pairs are
    // closed by now, so it has no style.
    Append(shown, runs, source.substr(from), bold > 0, colors.empty() ? nullptr : &colors.back());
}

}  // namespace cd
