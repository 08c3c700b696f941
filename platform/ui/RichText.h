#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextRun.h"

namespace cd {

// The small rich-text set labels understand: <b>…</b> and <color=#RRGGBB>…</color> (or
// #RRGGBBAA), nested in any order. As on the engine, a tag only counts with its partner, properly
// nested; anything else — an unknown tag, a bad colour, a tag left open or closed twice — stays
// in the text as it was written, so a typo shows on screen instead of vanishing.
class RichText {
  public:
    // `shown` gets the text without the markup; `runs` its stretches in order, none empty.
    static void Parse(std::string_view source, std::string& shown, std::vector<TextRun>& runs);
    // The whole text as one plain run (rich text switched off).
    static void Plain(std::string_view source, std::string& shown, std::vector<TextRun>& runs);
};

}  // namespace cd
