/*
 * Specifies how marked-up text is split into the characters shown and the styled runs over them.
 * The parser test is a table of sources with the exact text and runs they must give; the second
 * test checks that a Text label applies the same parsing to its own text. Anything that is not a
 * well-formed, properly nested tag pair must stay visible as typed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Start and length count characters of the shown text, not of the source with its tags. The second
// flag says whether the run has a colour of its own; here it has none.
TextRun Plain(uint32_t start, uint32_t length) {
    return {start, length, false, false, {}};
}
TextRun Bold(uint32_t start, uint32_t length) {
    return {start, length, true, false, {}};
}
TextRun Colored(uint32_t start, uint32_t length, Color color, bool bold = false) {
    return {start, length, bold, true, color};
}

TEST(RichTextTest, ParsesBoldAndColourAndKeepsWhatIsNotMarkupAsText) {
    struct Case {
        const char* source;
        const char* shown;
        std::vector<TextRun> runs;
    };
    // In "a <b>bold</b> word" the tags vanish, so bold starts at 2 and " word" at 6. For the
    // crossed tags, </b> arrives while the colour is still open, so both bold tags stay as text:
    // "<b>" is 3 plain characters and "x</b>" is 5 red ones.
    const Case cases[] = {
        {"plain", "plain", {Plain(0, 5)}},
        {"", "", {}},
        {"a <b>bold</b> word", "a bold word", {Plain(0, 2), Bold(2, 4), Plain(6, 5)}},
        {"<color=#FF0000>red</color>", "red", {Colored(0, 3, kRed)}},
        {"<color=#ff000080>half</color>", "half", {Colored(0, 4, {1, 0, 0, 128.0f / 255.0f})}},
        // Nested both ways; the inner colour wins and goes back to the outer one.
        {"<b>x<color=#00FF00>y</color>z</b>", "xyz", {Bold(0, 1), Colored(1, 1, kGreen, true), Bold(2, 1)}},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>",
         "abc",
         {Colored(0, 1, kRed), Colored(1, 1, kGreen), Colored(2, 1, kRed)}},
        {"<color=#FF0000><b>hot</b></color>", "hot", {Colored(0, 3, kRed, true)}},
        // Adjacent stretches of one style are one run.
        {"<b>a</b><b>b</b>", "ab", {Bold(0, 2)}},
        // Unknown tags and bad colours stay as written, and so does the partner of a bad tag.
        {"<i>x</i>", "<i>x</i>", {Plain(0, 8)}},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", {Plain(0, 24)}},
        {"<color=#12345>x</color>", "<color=#12345>x</color>", {Plain(0, 23)}},
        {"<color=red>x</color>", "<color=red>x</color>", {Plain(0, 20)}},
        // Tags without their partner, or closed out of order, are text.
        {"<b>open", "<b>open", {Plain(0, 7)}},
        {"close</b>", "close</b>", {Plain(0, 9)}},
        {"<b>a</b></b>", "a</b>", {Bold(0, 1), Plain(1, 4)}},
        {"<b><color=#FF0000>x</b></color>", "<b>x</b>", {Plain(0, 3), Colored(3, 5, kRed)}},
        {"1 < 2 > 0 <b", "1 < 2 > 0 <b", {Plain(0, 12)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string shown;
        std::vector<TextRun> runs;
        RichText::Parse(c.source, shown, runs);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(RichTextTest, ALabelParsesOnlyWithRichTextOnAndFollowsItsText) {
    test::TestWorld w;
    auto& label = GameObject::Create("Label").AddComponent<Text>();
    label.text = "<b>Go</b>";
    EXPECT_EQ(label.shownText(), "Go");
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{Bold(0, 2)}));
    // The text itself is untouched; changing the switch alone must make the label parse again when
    // next read.
    label.supportRichText = false;
    EXPECT_EQ(label.shownText(), "<b>Go</b>");
    label.text = "Stop";
    // With markup off, the whole text is still covered by one plain run, so there is something to
    // draw.
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{Plain(0, 4)}));
}

}  // namespace
}  // namespace cd
