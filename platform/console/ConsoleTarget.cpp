/*
 * Turns the words of a command into references to live objects and registered members, and throws
 * ConsoleError at the first miss. A command usually splits TYPE.MEMBER, looks up the type, finds
 * the component and last the member, each step using what the one before it returned. Member
 * lookups climb from the type to its bases and pair what they find with the component seen as the
 * declaring type. What is returned still belongs to the world or the type registry.
 */
#include "platform/console/ConsoleTarget.h"

#include "platform/console/ConsoleError.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/LiveInstance.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// The names a type answers to, its bases' included, for "it has ..." hints.
template <class Members>
std::string NamesIn(const TypeInfo& type, Members members) {
    // Lists the type's own names first, then those of each base, so a name declared at two levels
    // appears twice.
    std::string names;
    for (const TypeInfo* walk = &type; walk; walk = walk->Base())
        for (const auto& member : members(*walk)) names += (names.empty() ? "" : ", ") + member.name;
    return names.empty() ? "none" : names;
}

// The member and the registered type (the type itself or a base) that declares it, since a
// member's accessors expect that type's view of the object.
template <class Member, class Members>
std::pair<const Member*, const TypeInfo*> Declared(const TypeInfo& type, std::string_view name,
                                                   Members members) {
    // The walk starts at the type itself and stops at the first match, so a member declared again
    // in a derived type hides the one in its base.
    for (const TypeInfo* walk = &type; walk; walk = walk->Base())
        for (const auto& member : members(*walk))
            if (member.name == name) return {&member, walk};
    return {nullptr, nullptr};
}

// An accessor receives a bare `void*`, so the pointer has to be the declaring type's view, which
// can differ in address from the `Component*`. A type without a cast and a cast that yields null
// end in the same error.
void* ViewAs(const TypeInfo& declaring, Component& component) {
    void* self = declaring.cast ? declaring.cast(&component) : nullptr;
    if (!self) throw ConsoleError(declaring.name + " is not a component type");
    return self;
}

}  // namespace

// The slash may stand anywhere: `/Car` and `Cars/Blue` are paths, while `Car` is not and is read
// as a type's member by callers.
bool ConsoleTarget::IsPath(std::string_view word) {
    return word == "*" || word.find('/') != std::string_view::npos;
}

// `A.B.Run` splits into `A.B` and `Run`. `Run`, `.Run` and `A.` all throw, so neither half is ever
// empty.
ConsoleTarget::Member ConsoleTarget::SplitMember(std::string_view word) {
    const auto dot = word.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == word.size())
        throw ConsoleError("expected TYPE.MEMBER, got '" + std::string(word) + "'");
    return {std::string(word.substr(0, dot)), std::string(word.substr(dot + 1))};
}

const TypeInfo& ConsoleTarget::FindType(std::string_view name) {
    const TypeInfo* type = Reflection::Find(name);
    if (!type) throw ConsoleError("unknown type '" + std::string(name) + "'");
    return *type;
}

// The wildcard is refused before the lookup, because only FindComponent has a type to search by.
GameObject& ConsoleTarget::FindObject(World& world, std::string_view path) {
    if (path == "*") throw ConsoleError("'*' needs a type here; name the object's path instead");
    GameObject* object = world.FindByPath(path);
    if (!object) throw ConsoleError("no object at '" + std::string(path) + "'");
    return *object;
}

Component& ConsoleTarget::FindComponent(World& world, std::string_view path, const TypeInfo& type) {
    // Tested ahead of both branches, since the loop below calls `isA` on the object's components.
    if (!type.isA) throw ConsoleError(type.name + " is not a component type");
    if (path == "*") {
        const LiveInstance::Found found = LiveInstance::Find(world, type);
        if (!found.component) throw ConsoleError("'*' " + found.error);
        return *found.component;
    }
    GameObject& object = FindObject(world, path);
    // Takes the first match in the object's own order, derived types included. Destroyed
    // components are skipped, but disabled ones still match.
    for (const auto& component : object.components())
        if (!component->IsDestroyed() && type.isA(component.get())) return *component;
    throw ConsoleError("the object at '" + std::string(path) + "' has no " + type.name);
}

ConsoleTarget::BoundOperation ConsoleTarget::FindOperation(Component& component, const TypeInfo& type,
                                                           std::string_view name) {
    // Has to return a reference: Declared hands out the address of an element, which would dangle
    // if the list were copied.
    auto operations = [](const TypeInfo& t) -> auto& {
        return t.operations;
    };
    auto [operation, declaring] = Declared<OperationInfo>(type, name, operations);
    if (!operation)
        throw ConsoleError(type.name + " has no operation '" + std::string(name) + "' (it has " +
                           NamesIn(type, operations) + ")");
    return {operation, ViewAs(*declaring, component)};
}

// Needs no component, so the operation is returned without a view of an object.
const OperationInfo& ConsoleTarget::FindStaticOperation(const TypeInfo& type, std::string_view name) {
    auto operations = [](const TypeInfo& t) -> auto& {
        return t.staticOperations;
    };
    auto [operation, declaring] = Declared<OperationInfo>(type, name, operations);
    if (!operation)
        throw ConsoleError(type.name + " has no static operation '" + std::string(name) + "' (it has " +
                           NamesIn(type, operations) + ")");
    return *operation;
}

ConsoleTarget::BoundField ConsoleTarget::FindField(Component& component, const TypeInfo& type,
                                                   std::string_view name) {
    auto fields = [](const TypeInfo& t) -> auto& {
        return t.fields;
    };
    auto [field, declaring] = Declared<FieldInfo>(type, name, fields);
    if (!field)
        throw ConsoleError(type.name + " has no field '" + std::string(name) + "' (it has " +
                           NamesIn(type, fields) + ")");
    return {field, ViewAs(*declaring, component)};
}

}  // namespace cd
