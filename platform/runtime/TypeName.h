#pragma once

#include <string>
#include <typeinfo>

namespace cd {

// Readable class name of a type, without namespaces: "Transform", "VN_AdsCall".
std::string DemangledName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

}  // namespace cd
