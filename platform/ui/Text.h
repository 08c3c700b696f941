#pragma once

#include <string>
#include <vector>

#include "platform/runtime/AssetRef.h"
#include "platform/ui/FontStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextRun.h"

namespace cd {

// A UI label: its text, colour and size. Headless it is plain state that tests and the console read.
// With supportRichText, <b> and <color=#RRGGBB> in the text style parts of it (see RichText);
// the renderer draws shownText() as runs(), placed in the rectangle by alignment.
class Text : public Graphic {
  public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }  // the engine's default label grey

    std::string text;
    int fontSize = 14;
    AssetRef font;  // empty: the default font
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1.0f;

    // The text as shown (markup taken out) and its styled stretches; worked out again only when
    // the text changes.
    const std::string& shownText() const;
    const std::vector<TextRun>& runs() const;

  private:
    void Refresh() const;

    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
    mutable std::string shown_;
    mutable std::vector<TextRun> runs_;
};

}  // namespace cd
