#include "platform/runtime/JsonText.h"

#include <fmt/format.h>

#include <vector>

#include "platform/runtime/JsonTextError.h"

namespace cd {

namespace {

using nlohmann::json;

// Of a key or a name, kept for the nesting message.
constexpr std::size_t kKeptText = 48;
// Of a parser message, which quotes the text it stopped at (a number too large, for one).
constexpr std::size_t kLongestMessage = 200;
// Steps of a path shown at each end when it is long.
constexpr std::size_t kPathEnds = 4;

// One open list or object while the nesting is checked.
struct Open {
    bool object = false;
    bool afterColon = false;  // the next text is a value, not a key
    std::size_t index = 0;    // of the current item, in a list
    std::string key;          // the current key, in an object
    std::string name;         // its "name" text, when one came before the nesting
};

// The start of `text` cut to at most `length` bytes, never inside a UTF-8 sequence.
std::string_view Cut(std::string_view text, std::size_t length) {
    if (text.size() <= length) return text;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

std::string Kept(std::string_view text) {
    return text.size() <= kKeptText ? std::string(text) : std::string(Cut(text, kKeptText)) + "...";
}

// Steps of a path, each with its own separator ("/Name", ".key", "[3]"), cut in the middle when
// long: "/A/B/C/D/.../W/X/Y/Z", "objects[0].children[0]...children[0].children[0]".
std::string Joined(const std::vector<std::string>& steps, const char* cut) {
    if (steps.size() <= 2 * kPathEnds + 1) {
        std::string joined;
        for (const std::string& step : steps) joined += step;
        return joined;
    }
    std::string joined;
    for (std::size_t i = 0; i < kPathEnds; ++i) joined += steps[i];
    joined += cut;
    for (std::size_t i = steps.size() - kPathEnds; i < steps.size(); ++i)
        joined += i == steps.size() - kPathEnds && steps[i].front() == '.' ? steps[i].substr(1) : steps[i];
    return joined;
}

std::string KeyPath(const std::vector<Open>& open) {
    std::vector<std::string> steps;
    for (const Open& at : open) {
        if (at.object)
            steps.push_back((steps.empty() ? "" : ".") + (at.key.empty() ? "{}" : at.key));
        else
            steps.push_back("[" + std::to_string(at.index) + "]");
    }
    return Joined(steps, "...");
}

std::string ObjectPath(const std::vector<Open>& open) {
    std::vector<std::string> names;
    for (const Open& at : open)
        if (!at.name.empty()) names.push_back("/" + at.name);
    return Joined(names, "/...");
}

// Skips the text that starts with the quote at `at`; returns the index of its closing quote.
std::size_t SkipString(std::string_view text, std::size_t at, std::size_t& line, std::size_t& column,
                       std::string& kept) {
    std::size_t i = at + 1;
    for (; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        if (kept.size() <= kKeptText) kept += text[i];
    }
    ++column;
    return i;
}

void Opened(std::vector<Open>& open, bool object, std::size_t line, std::size_t column) {
    if (open.size() >= static_cast<std::size_t>(JsonText::kMaxDepth)) {
        throw JsonTextError(
            fmt::format("parse error at line {}, column {}: lists and objects nest deeper than {} "
                        "levels, the most allowed (at {})",
                        line, column, JsonText::kMaxDepth, KeyPath(open)),
            ObjectPath(open));
    }
    open.push_back({});
    open.back().object = object;
}

void Read(std::vector<Open>& open, std::string text) {
    if (open.empty() || !open.back().object) return;
    Open& at = open.back();
    if (!at.afterColon)
        at.key = Kept(text);
    else if (at.key == "name" && at.name.empty())
        at.name = Kept(text);
}

// A cheap pass over the brackets before the parser builds anything.
void CheckNesting(std::string_view text) {
    std::vector<Open> open;
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ++column;
        switch (c) {
            case '\n':
                ++line;
                column = 0;
                break;
            case '"': {
                std::string kept;
                i = SkipString(text, i, line, column, kept);
                Read(open, std::move(kept));
                break;
            }
            case '{':
            case '[':
                Opened(open, c == '{', line, column);
                break;
            case '}':
            case ']':
                if (!open.empty()) open.pop_back();
                break;
            case ',':
                if (open.empty()) break;
                if (open.back().object) {
                    open.back().afterColon = false;
                    open.back().key.clear();
                } else {
                    ++open.back().index;
                }
                break;
            case ':':
                if (!open.empty()) open.back().afterColon = true;
                break;
            default:
                break;
        }
    }
}

// nlohmann's messages start with "[json.exception.parse_error.101] " and end with the token last
// read, which can be a whole long text.
std::string Shortened(const std::string& message) {
    const auto close = message.find("] ");
    std::string text =
        message.front() == '[' && close != std::string::npos ? message.substr(close + 2) : message;
    const std::string lastRead = "last read: ";
    if (const auto at = text.find(lastRead); at != std::string::npos)
        text = text.substr(0, at + lastRead.size()) +
               JsonText::TextExcerpt(std::string_view(text).substr(at + lastRead.size()));
    return JsonText::TextExcerpt(text, kLongestMessage);
}

std::string TextJson(std::string_view text, std::size_t room) {
    return json(std::string(Cut(text, room + 1))).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Writes the value as compact JSON, stopping soon after `out` passes `limit`: a huge or deep value
// costs no more than its excerpt.
void Write(const json& value, std::string& out, std::size_t limit) {
    if (out.size() > limit) return;
    const std::size_t room = limit - out.size();
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            out += TextJson(key, room) + ':';
            Write(item, out, limit);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size() && out.size() <= limit; ++i) {
            if (i) out += ',';
            Write(value[i], out, limit);
        }
        out += ']';
    } else if (value.is_string()) {
        out += TextJson(value.get_ref<const std::string&>(), room);
    } else {
        out += value.dump();
    }
}

}  // namespace

json JsonText::Parse(std::string_view text) {
    CheckNesting(text);
    try {
        return json::parse(text);
    } catch (const json::exception& error) {  // parse errors, and out_of_range for numbers too large
        throw JsonTextError(Shortened(error.what()));
    }
}

std::string JsonText::Excerpt(const json& value) {
    std::string text;
    Write(value, text, kExcerptLength);
    return TextExcerpt(text);
}

std::string JsonText::TextExcerpt(std::string_view text, std::size_t length) {
    if (text.size() <= length) return std::string(text);
    return std::string(Cut(text, length - 3)) + "...";
}

}  // namespace cd
