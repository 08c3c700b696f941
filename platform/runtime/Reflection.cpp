/*
 * Keeps the process-wide table of registered types and answers lookups by name, by C++ type or for
 * a live component. Register creates the entries; member lookups then start at one type and climb
 * through its registered bases. A call on a component first finds the type that declares the
 * operation, casts to it, then checks the argument count and runs the stored function with a
 * reference resolver.
 */
#include "platform/runtime/Reflection.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/runtime/Component.h"
#include "platform/runtime/TypeName.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

struct Registry {
    // Owns the entries. Each sits behind its own pointer, so its address stays fixed as the map
    // grows, which the raw pointers in byType and those handed to callers rely on.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& TheRegistry() {
    // Built on the first call, so it is ready even when a type registers during static
    // initialisation.
    static Registry registry;
    return registry;
}

template <class Member, class Getter>
const Member* FindInChain(const TypeInfo* type, std::string_view name, Getter members) {
    // The nearest type wins: a member hides one of the same name in a base. The getter must return
    // a reference, because the result points into the type's own vector.
    for (; type; type = type->Base())
        for (const auto& member : members(*type))
            if (member.name == name) return &member;
    return nullptr;
}

// Compares addresses rather than names, so an operation that hides a base's namesake is not taken
// for it.
bool OwnsOperation(const TypeInfo& type, const OperationInfo* operation) {
    for (const auto& own : type.operations)
        if (&own == operation) return true;
    return false;
}

}  // namespace

std::optional<std::string> OperationInfo::Call(void* self, const std::vector<std::string>& arguments,
                                               RefResolver* resolver) const {
    if (static_cast<int>(arguments.size()) != arity())
        throw FieldError(name + " takes " + std::to_string(arity()) + " argument(s) (" + Signature() +
                         "), got " + std::to_string(arguments.size()));
    // The fallback resolver lives only until this call returns.
    WorldRefResolver worldResolver;
    return invoke(self, arguments, resolver ? *resolver : worldResolver);
}

std::optional<std::string> OperationInfo::Call(Component* component,
                                               const std::vector<std::string>& arguments,
                                               RefResolver* resolver) const {
    // The operation reads `self` as the type that declares it, which need not sit at the start of
    // the component's most derived type: cast with the declaring type.
    const TypeInfo* type = component ? Reflection::FindFor(*component) : nullptr;
    while (type && !OwnsOperation(*type, this)) type = type->Base();
    // A null component, an operation from an unrelated type and a failed cast all leave this null
    // and end in the FieldError below.
    void* self = type && type->cast ? type->cast(component) : nullptr;
    if (!self) throw FieldError("operation " + name + " needs a component of its type");
    return Call(self, arguments, resolver);
}

std::string OperationInfo::Signature() const {
    std::string text = name + "(";
    // An operation Move taking int and float reads "Move(int, float)".
    for (size_t i = 0; i < argumentTypes.size(); ++i) text += (i ? ", " : "") + argumentTypes[i];
    return text + ")";
}

const TypeInfo* TypeInfo::Base() const {
    // The base is looked up on each call, so it may register after the derived type. An
    // unregistered base gives null and ends the chain there.
    return base ? Reflection::Find(*base) : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    return FindInChain<FieldInfo>(
        this, n, [](const TypeInfo& t) -> auto& { return t.fields; });
}
const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    return FindInChain<OperationInfo>(
        this, n, [](const TypeInfo& t) -> auto& { return t.operations; });
}
const OperationInfo* TypeInfo::FindStaticOperation(std::string_view n) const {
    return FindInChain<OperationInfo>(
        this, n, [](const TypeInfo& t) -> auto& { return t.staticOperations; });
}
const StaticFieldInfo* TypeInfo::FindStaticField(std::string_view n) const {
    return FindInChain<StaticFieldInfo>(
        this, n, [](const TypeInfo& t) -> auto& { return t.staticFields; });
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> all;
    // Unlike FindField, this keeps hidden fields: a name declared in both base and derived type is
    // listed twice.
    if (const TypeInfo* parent = Base()) all = parent->AllFields();
    for (const auto& field : fields) all.push_back(&field);
    return all;
}

TypeInfo& Reflection::Register(const std::type_info& type, std::string name) {
    auto& registry = TheRegistry();
    auto& slot = registry.byName[name];
    // Registering a name again returns the existing entry with the members it already holds.
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = std::move(name);
    slot->type = std::type_index(type);
    registry.byType[slot->type] = slot.get();
    return *slot;
}

const TypeInfo* Reflection::Find(std::string_view name) {
    auto& registry = TheRegistry();
    auto found = registry.byName.find(name);
    return found == registry.byName.end() ? nullptr : found->second.get();
}

const TypeInfo* Reflection::Find(const std::type_info& type) {
    return Find(std::type_index(type));
}

const TypeInfo* Reflection::Find(std::type_index type) {
    auto& registry = TheRegistry();
    auto found = registry.byType.find(type);
    return found == registry.byType.end() ? nullptr : found->second;
}

const TypeInfo* Reflection::FindFor(const Component& component) {
    // The usual case: typeid gives the component's dynamic type, so the scan below runs only for
    // unregistered subclasses.
    if (const TypeInfo* exact = Find(typeid(component))) return exact;
    // An unregistered subclass: the most derived registered type it is.
    const TypeInfo* best = nullptr;
    // Suppose Middle derives from Base, both are registered, and the component is an unregistered
    // subclass of Middle. Base comes first by name and becomes best; Middle's chain then reaches
    // Base, so Middle replaces it. In the other order Base's chain never reaches Middle, and
    // Middle stays.
    for (auto& [name, type] : TheRegistry().byName) {
        if (!type->isA || !type->isA(&component)) continue;
        if (!best) {
            best = type.get();
            continue;
        }
        // Prefer the type that derives from the current best.
        for (const TypeInfo* walk = type.get(); walk; walk = walk->Base())
            if (walk == best) {
                best = type.get();
                break;
            }
    }
    return best;
}

std::string Reflection::NameOf(const Component& component) {
    if (const TypeInfo* exact = Find(typeid(component))) return exact->name;
    // Uses the exact type, not FindFor, so an unregistered subclass shows its own name instead of
    // its base's.
    return DemangledName(typeid(component));
}

const OperationInfo* Reflection::FindOperation(const Component& component, std::string_view name) {
    const TypeInfo* type = FindFor(component);
    return type ? type->FindOperation(name) : nullptr;
}

std::vector<const TypeInfo*> Reflection::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [name, type] : TheRegistry().byName) all.push_back(type.get());
    return all;
}

GameObject& WorldRefResolver::ResolveObject(std::string_view reference) {
    // Only paths work against the live world; an "#id" reference is refused here.
    if (reference.empty() || reference.front() != '/')
        throw FieldError("expected an object path starting with '/', got '" + std::string(reference) + "'");
    GameObject* found = World::Current().FindByPath(reference);
    if (!found) throw FieldError("no object at '" + std::string(reference) + "'");
    return *found;
}

std::shared_ptr<Prefab> WorldRefResolver::ResolvePrefab(std::string_view name) {
    throw FieldError("prefab '" + std::string(name) + "' cannot be named here");
}

}  // namespace cd
