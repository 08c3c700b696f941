/*
 * Resolves a type name to its single live component and can call an operation on it by name.
 * Lookup failures come back as text in the result instead of being thrown. Both Find overloads end
 * in the same search, which insists on exactly one match, so a caller never gets an arbitrary pick
 * among several.
 */
#include "platform/runtime/LiveInstance.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

bool InSearchedScene(const World& world, const GameObject& object) {
    return object.sceneHandle() == World::kDontDestroyOnLoadScene ||
           object.sceneHandle() == world.activeScene().handle;
}

}  // namespace

LiveInstance::Found LiveInstance::Find(World& world, std::string_view typeName) {
    const TypeInfo* type = Reflection::Find(typeName);
    if (!type) return {nullptr, nullptr, "unknown type '" + std::string(typeName) + "'"};
    return Find(world, *type);
}

LiveInstance::Found LiveInstance::Find(World& world, const TypeInfo& type) {
    // A type without isA cannot be searched for among components.
    if (!type.isA) return {nullptr, &type, type.name + " is not a component type"};
    std::vector<Component*> live;
    for (Component* component : world.FindComponents(type.type, type.isA, true))
        if (InSearchedScene(world, component->gameObject())) live.push_back(component);
    if (live.size() == 1) return {live.front(), &type, {}};
    std::string where;
    // Lists at most five paths to keep the message short. With seven matches it reads " (A, B, C,
    // D, E, ...)"; with none, `where` stays empty and no brackets appear.
    for (size_t i = 0; i < live.size() && i < 5; ++i)
        where += (i ? ", " : " (") + live[i]->gameObject().Path();
    if (!where.empty()) where += live.size() > 5 ? ", ...)" : ")";
    return {nullptr, &type,
            "needs exactly one live " + type.name + ", found " + std::to_string(live.size()) + where};
}

std::string LiveInstance::Call(World& world, std::string_view typeName, std::string_view operation,
                               const std::vector<std::string>& arguments) {
    const Found found = Find(world, typeName);
    // Past this point found.type is set too, since Find returns a component only together with its
    // type.
    if (!found.component) return found.error;
    const OperationInfo* op = found.type->FindOperation(operation);
    if (!op) return found.type->name + " has no operation '" + std::string(operation) + "'";
    op->Call(found.component, arguments);
    return {};
}

}  // namespace cd
