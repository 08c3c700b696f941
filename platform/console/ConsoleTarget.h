#pragma once

#include <string>
#include <string_view>

namespace cd {

class Component;
class GameObject;
class World;
struct FieldInfo;
struct OperationInfo;
struct TypeInfo;

// Finds what a console command names: objects by path, registered types, the component of a
// type on an object (or the one live one anywhere, for `*`), and a type's members. Every miss
// throws a ConsoleError that says what was looked for.
class ConsoleTarget {
  public:
    // "TYPE.MEMBER" split at its last dot.
    struct Member {
        std::string type;
        std::string member;
    };
    struct BoundOperation {
        const OperationInfo* operation;
        void* self;  // the component as the type that registered the operation
    };
    struct BoundField {
        const FieldInfo* field;
        void* self;
    };

    // An object path starts with '/' or contains one; `*` is the wildcard.
    static bool IsPath(std::string_view word);
    static Member SplitMember(std::string_view word);
    static const TypeInfo& FindType(std::string_view name);
    static GameObject& FindObject(World& world, std::string_view path);
    // `path` "*" finds the one live component of the type in the active scene or among the
    // objects kept across loads; none or several is an error.
    static Component& FindComponent(World& world, std::string_view path, const TypeInfo& type);

    static BoundOperation FindOperation(Component& component, const TypeInfo& type, std::string_view name);
    static const OperationInfo& FindStaticOperation(const TypeInfo& type, std::string_view name);
    static BoundField FindField(Component& component, const TypeInfo& type, std::string_view name);
};

}  // namespace cd
