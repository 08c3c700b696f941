/*
 * Splits a line in one pass, building the current word character by character and storing it at a
 * blank or the end of the line.
 */
#include "platform/console/ScriptLexer.h"

#include "platform/console/ConsoleError.h"

namespace cd {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::string> ScriptLexer::Split(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;  // a word was started, even an empty quoted one
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Applies in the middle of a word too: `a#b` gives `a`.
        if (c == '#') break;
        if (IsBlank(c)) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is emptied before reuse.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c != '"') {
            word += c;
            continue;
        }
        const size_t opened = i;
        // Quoted text joins the word around it: `a"b c"d` becomes `ab cd`. Other backslashes stay,
        // as in `"C:\dir"`.
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
            word += line[i];
        }
        if (i >= line.size())
            throw ConsoleError("unterminated quote starting at column " + std::to_string(opened + 1));
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace cd
