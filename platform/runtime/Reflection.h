#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/Codec.h"
#include "platform/runtime/RefResolver.h"

namespace cd {

class Component;

// A designer-set field of a registered type. `self` points at the type itself (see TypeInfo::cast).
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* self, const nlohmann::json& value, RefResolver& resolver)> read;
    std::function<void(void* self, std::string_view text, RefResolver& resolver)> parse;
    std::function<std::string(const void* self)> print;
    std::function<void(const void* from, void* to)> copy;
    std::function<void(void* self, const RefRemap& remap)> remap;  // empty for fields without references
};

// A bindable operation: none or some arguments given as text, an optional printed result.
struct OperationInfo {
    std::string name;
    std::vector<std::string> argumentTypes;
    bool returnsValue = false;
    std::function<std::optional<std::string>(void* self, const std::vector<std::string>& arguments,
                                             RefResolver& resolver)>
        invoke;

    int arity() const { return static_cast<int>(argumentTypes.size()); }
    // Checks the argument count, parses, calls. Throws FieldError on bad arguments.
    std::optional<std::string> Call(void* self, const std::vector<std::string>& arguments,
                                    RefResolver* resolver = nullptr) const;
    // For a component: finds the registered type's view of it first.
    std::optional<std::string> Call(Component* component, const std::vector<std::string>& arguments,
                                    RefResolver* resolver = nullptr) const;
    std::string Signature() const;
};

struct StaticFieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(std::string_view text, RefResolver& resolver)> parse;
    std::function<std::string()> print;
};

// Everything the runtime knows of a registered type: how to make it, its fields and operations.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> base;
    std::function<std::shared_ptr<Component>()> create;  // empty for types that are not components
    uint8_t hooks = 0;
    void* (*cast)(Component*) = nullptr;  // the component as this type, or null
    bool (*isA)(const Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<OperationInfo> staticOperations;
    std::vector<StaticFieldInfo> staticFields;

    // These look through the registered base types too.
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    const OperationInfo* FindStaticOperation(std::string_view name) const;
    const StaticFieldInfo* FindStaticField(std::string_view name) const;
    // Every field, the base's first.
    std::vector<const FieldInfo*> AllFields() const;
    const TypeInfo* Base() const;
};

class Reflection {
  public:
    static TypeInfo& Register(const std::type_info& type, std::string name);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    static const TypeInfo* Find(std::type_index type);
    // The registered type of a component: its exact type, else its nearest registered base.
    static const TypeInfo* FindFor(const Component& component);
    static std::string NameOf(const Component& component);
    static const OperationInfo* FindOperation(const Component& component, std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// Resolves references against the live world by path ("/HUD/Canvas/Button"), for the console
// and button bindings.
class WorldRefResolver : public RefResolver {
  public:
    GameObject& ResolveObject(std::string_view reference) override;
    std::shared_ptr<Prefab> ResolvePrefab(std::string_view name) override;
};

}  // namespace cd
