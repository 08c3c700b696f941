/*
 * Demangles a type's name through the C++ ABI and strips its leading namespaces; when demangling
 * fails, the raw type.name() goes through the same stripping.
 */
#include "platform/runtime/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace cd {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // Drop namespaces but keep template arguments intact.
    auto angle = name.find('<');
    // The search ends at the first '<', so cd::Box<cd::Item> becomes Box<cd::Item>.
    auto scope = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (scope != std::string::npos) name = name.substr(scope + 2);
    return name;
}

}  // namespace cd
