/*
 * Keeps a label's displayed text and style runs in step with its public fields. Those fields can
 * be written directly with no setter to notice, so both accessors go through Refresh, which
 * compares them with the copies it last parsed and parses again on a difference.
 */
#include "platform/ui/Text.h"

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/RichText.h"

namespace cd {

namespace {

[[maybe_unused]] const bool enumNames = [] {
    EnumNames<FontStyle>::Register({{"Normal", FontStyle::Normal},
                                    {"Bold", FontStyle::Bold},
                                    {"Italic", FontStyle::Italic},
                                    {"BoldAndItalic", FontStyle::BoldAndItalic}});
    EnumNames<TextAnchor>::Register({{"UpperLeft", TextAnchor::UpperLeft},
                                     {"UpperCenter", TextAnchor::UpperCenter},
                                     {"UpperRight", TextAnchor::UpperRight},
                                     {"MiddleLeft", TextAnchor::MiddleLeft},
                                     {"MiddleCenter", TextAnchor::MiddleCenter},
                                     {"MiddleRight", TextAnchor::MiddleRight},
                                     {"LowerLeft", TextAnchor::LowerLeft},
                                     {"LowerCenter", TextAnchor::LowerCenter},
                                     {"LowerRight", TextAnchor::LowerRight}});
    return true;
}();

}  // namespace

CD_REFLECT(Text) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("font", &Text::font)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("supportRichText", &Text::supportRichText)
        .Field("lineSpacing", &Text::lineSpacing);
}

void Text::Refresh() const {
    // Switching supportRichText also forces a new parse, since the same text then shows
    // differently. parsed_ makes the first call parse whatever the fields hold.
    if (parsed_ && parsedRich_ == supportRichText && parsedText_ == text) return;
    parsedText_ = text;
    parsedRich_ = supportRichText;
    parsed_ = true;
    if (supportRichText)
        RichText::Parse(text, shown_, runs_);
    else
        RichText::Plain(text, shown_, runs_);
}

// The reference is to the cache, so its content is replaced by the first call to either accessor
// after a change. The runs index into this string; take both without changing the text in between.
const std::string& Text::shownText() const {
    Refresh();
    return shown_;
}

const std::vector<TextRun>& Text::runs() const {
    Refresh();
    return runs_;
}

}  // namespace cd
