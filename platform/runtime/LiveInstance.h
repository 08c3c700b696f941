#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cd {

class Component;
class World;
struct TypeInfo;

// The one live component of a registered type, found by the type's name: in the active scene or
// among the objects kept across loads, active or not. This is how the console's `*` path and the
// game's shared tables reach an object of a folder they may not include.
class LiveInstance {
  public:
    struct Found {
        Component* component = nullptr;  // null when `error` says why
        const TypeInfo* type = nullptr;
        std::string error;
    };
    static Found Find(World& world, std::string_view typeName);
    static Found Find(World& world, const TypeInfo& type);

    // Calls an operation of that instance with its arguments as text. Returns empty when the call
    // ran, else what was missing (the type, the instance or the operation). Whatever the
    // operation itself throws passes through.
    static std::string Call(World& world, std::string_view typeName, std::string_view operation,
                            const std::vector<std::string>& arguments = {});
};

}  // namespace cd
