#include "platform/runtime/FlowName.h"

#include <string_view>

namespace cd {

std::string FlowName(const std::source_location& location) {
    // function_name() reads like "cd::Task<> Splash_VN::LoadMenu(int)": keep the qualified name.
    std::string_view name = location.function_name();
    const auto paren = name.find('(');
    if (paren != std::string_view::npos) name = name.substr(0, paren);
    int depth = 0;
    for (size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '>') ++depth;
        if (c == '<') --depth;
        if (c == ' ' && depth == 0) {
            name = name.substr(i + 1);
            break;
        }
    }
    if (name.rfind("cd::", 0) == 0) name.remove_prefix(4);
    return std::string(name);
}

}  // namespace cd
