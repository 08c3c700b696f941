/*
 * Cuts a function signature down to the qualified function name: the parameter list and what
 * follows it go first, then the return type, then namespace prefixes.
 */
#include "platform/runtime/FlowName.h"

#include <string_view>

namespace cd {

namespace {

void Erase(std::string& text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
}

}  // namespace

std::string FlowName(const std::source_location& location) {
    // function_name() reads like "cd::Task<> Splash_VN::LoadMenu(int) const": keep "Splash_VN::LoadMenu".
    std::string_view name = location.function_name();
    const auto close = name.rfind(')');
    if (close != std::string_view::npos) {
        int depth = 0;
        // Walks back to the '(' that matches the last ')', so the inner brackets of "Run(void
        // (*)(int))" do not end the search early and "Run" remains.
        for (size_t i = close + 1; i-- > 0;) {
            if (name[i] == ')') ++depth;
            if (name[i] == '(' && --depth == 0) {
                name = name.substr(0, i);
                break;
            }
        }
    }
    int depth = 0;
    for (size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '>' || c == ')') ++depth;
        if (c == '<' || c == '(') --depth;
        // Spaces inside brackets do not count: "Box<int, long>::Run" stays whole.
        if (c == ' ' && depth == 0) {
            name = name.substr(i + 1);
            break;
        }
    }
    std::string result(name);
    Erase(result, "{anonymous}::");
    if (result.rfind("cd::", 0) == 0) result.erase(0, 4);
    return result;
}

}  // namespace cd
