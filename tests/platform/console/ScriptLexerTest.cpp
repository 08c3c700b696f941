/*
 * Checks how one script line becomes words: blanks split, # starts a comment, and double quotes
 * protect both. Split either returns the words or throws ConsoleError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/ConsoleError.h"
#include "platform/console/ScriptLexer.h"

namespace cd {
namespace {

using Words = std::vector<std::string>;

TEST(ScriptLexerTest, SplitsOnBlanksKeepsQuotedBlanksAndDropsComments) {
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {"", {}},
        {"   # only a comment", {}},
        {"step 5", {"step", "5"}},
        {"  wait\t0.5  ", {"wait", "0.5"}},
        {"press \"/Canvas/Press Button\"", {"press", "/Canvas/Press Button"}},
        {"prefs-set-string name \"\"", {"prefs-set-string", "name", ""}},
        {"expect \"a # not a comment\" # but this is", {"expect", "a # not a comment"}},
        {"step 1#trailing", {"step", "1"}},
        {"expect \"say \\\"hi\\\" \\\\ bye\"", {"expect", "say \"hi\" \\ bye"}},
        {"set key=\"a b\"c", {"set", "key=a bc"}},
        {"text C:\\dir", {"text", "C:\\dir"}},  // backslashes outside quotes are plain
        {"line\r", {"line"}},
    };
    // Quotes join onto a word rather than ending it, so key="a b"c is the single word key=a bc,
    // while "" alone still yields an empty word.
    for (const auto& c : cases) EXPECT_EQ(ScriptLexer::Split(c.line), c.words) << c.line;
}

TEST(ScriptLexerTest, UnterminatedQuoteIsAnError) {
    try {
        ScriptLexer::Split("press \"/Canvas/Button");
        FAIL() << "expected a ConsoleError";
    } catch (const ConsoleError& error) {
        // Columns count from 1: "press " takes six, so the quote opens at 7.
        EXPECT_STREQ(error.what(), "unterminated quote starting at column 7");
    }
    // The final quote is escaped and so counts as text, which leaves the string open.
    EXPECT_THROW(ScriptLexer::Split("expect \"ends in a backslash\\\""), ConsoleError);
}

}  // namespace
}  // namespace cd
