/*
 * Reads a button binding from JSON, checks it against reflection, and later makes the call it
 * describes. Reading resolves the target to a live component and stores the operation as a name
 * and its argument as text; whatever does not fit throws FieldError, so mistakes show when the
 * binding is read. Running looks the operation up again by name and logs failures instead of
 * throwing, since by then the target may be gone. The Codec functions are thin wrappers for
 * bindings that get no value from their caller.
 */
#include "platform/ui/ButtonBinding.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

namespace cd {

namespace {

using nlohmann::json;

// An absent key, a value that is not text and an empty text are all refused, so callers get a name
// with at least one character.
std::string ReadName(const json& j, const char* key) {
    auto found = j.find(key);
    if (found == j.end() || !found->is_string() || found->get<std::string>().empty())
        throw FieldError(std::string("expected a \"") + key + "\" text, got " +
                         (found == j.end() ? std::string("none") : codec::Describe(*found)));
    return found->get<std::string>();
}

// Brings the JSON value to the text form a binding stores: true becomes "true", 5 becomes "5", and
// a text stays as it is, without quotes. Null, arrays and objects are refused.
std::string ArgumentText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return value.dump();
    throw FieldError("expected an argument that is a number, true/false or a text, got " +
                     codec::Describe(value));
}

// The argument kinds a binding can check before the game runs; the others are checked when called.
void CheckArgument(const OperationInfo& operation, const std::string& text) {
    // front() needs an operation with at least one argument type; Read calls this only after the
    // argument count has matched.
    const std::string& type = operation.argumentTypes.front();
    try {
        if (type == "int")
            codec::ParseInteger(text, codec::RangeOf<long long>());
        else if (type == "float" || type == "double")
            codec::ParseNumber(text);
        else if (type == "bool")
            codec::ParseBool(text);
    } catch (const FieldError& error) {
        // Thrown again with the operation's signature in front, because the parser's own message
        // does not say which call the text was meant for.
        throw FieldError("\"argument\" of " + operation.Signature() + ": " + error.what());
    }
}

std::string OperationNames(const TypeInfo& type) {
    std::string names;
    // Walks up the base types too, so inherited operations are listed after the type's own.
    for (const TypeInfo* walk = &type; walk; walk = walk->Base())
        for (const auto& operation : walk->operations)
            names += (names.empty() ? "" : ", ") + operation.Signature();
    return names.empty() ? "it has none" : "it has " + names;
}

}  // namespace

void binding::Read(const json& j, ButtonBinding& out, RefResolver& resolver, const char* passedType,
                   bool& passesValue) {
    if (!j.is_object())
        throw FieldError("expected {\"target\", \"component\", \"operation\"}, got " + codec::Describe(j));
    // Unknown keys are errors so that a misspelt optional key, such as "argumnet", is reported
    // rather than read as no argument.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
            throw FieldError("unknown key \"" + codec::Describe(key) +
                             "\" (expected target, component, operation, argument)");

    const std::string reference = ReadName(j, "target");
    const std::string typeName = ReadName(j, "component");
    const std::string operationName = ReadName(j, "operation");
    const TypeInfo* type = Reflection::Find(typeName);
    if (!type || !type->isA)
        throw FieldError("\"component\": " + codec::Describe(typeName) +
                         " is not a registered component type");

    GameObject& object = resolver.ResolveObject(reference);
    Component* target = nullptr;
    // The first live component that isA accepts is bound; later matches on the same object are not
    // reached.
    for (const auto& component : object.components())
        if (!component->IsDestroyed() && type->isA(component.get())) {
            target = component.get();
            break;
        }
    if (!target)
        throw FieldError("expected an object with a " + codec::Describe(typeName) + " component at '" +
                         codec::Describe(reference) + "'");

    const OperationInfo* operation = type->FindOperation(operationName);
    if (!operation)
        throw FieldError(typeName + " has no operation '" + codec::Describe(operationName) + "' (" +
                         OperationNames(*type) + ")");
    std::optional<std::string> argument;
    if (auto given = j.find("argument"); given != j.end()) argument = ArgumentText(*given);
    const int given = argument ? 1 : 0;
    // A value is passed only when the file gives no argument. With passedType "float", an
    // operation taking one float and no "argument" sets this to true, though 0 arguments were
    // given for 1. With an argument of 0.5 it stays false and the counts match as 1 and 1. An
    // operation that takes nothing also leaves it false and is accepted at 0 and 0.
    passesValue =
        !argument && passedType && operation->arity() == 1 && operation->argumentTypes.front() == passedType;
    if (operation->arity() != given && !passesValue)
        throw FieldError(operation->Signature() + " takes " + std::to_string(operation->arity()) +
                         " argument(s), the binding gives " + std::to_string(given) +
                         (passedType ? std::string(" (with none given it must take one ") + passedType +
                                           ", which it is passed)"
                                     : std::string()));
    if (argument) CheckArgument(*operation, *argument);

    // Assigned last, after every check, so a binding that throws leaves out as it was.
    out = ButtonBinding{Ref<Component>(*target), typeName, operationName, std::move(argument)};
}

void binding::Run(const ButtonBinding& binding, const std::optional<std::string>& passed,
                  const std::function<std::string()>& describe) {
    Component* target = binding.target.get();
    if (!target) {
        Log::Error(describe() + ": its target is gone");
        return;
    }
    // The lookup starts from the live component itself; the type name kept in the binding is not
    // consulted here.
    const OperationInfo* operation = Reflection::FindOperation(*target, binding.operation);
    if (!operation) {
        Log::Error(describe() + ": " + Reflection::NameOf(*target) + " has no such operation");
        return;
    }
    try {
        // The argument from the file wins over the caller's value. A passed value is dropped when
        // the operation does not take exactly one argument, so a call without arguments can still
        // be bound to a control that passes its value.
        if (binding.argument)
            operation->Call(target, {*binding.argument});
        else if (passed && operation->arity() == 1)
            operation->Call(target, {*passed});
        else
            operation->Call(target, {});
    } catch (const std::exception& error) {
        Log::Error(describe() + " failed: " + error.what());
    }
}

void Codec<ButtonBinding>::Read(const json& j, ButtonBinding& out, RefResolver& resolver) {
    bool passesValue = false;
    // With no passedType the argument count must match exactly, so passesValue stays false and can
    // be ignored.
    binding::Read(j, out, resolver, nullptr, passesValue);
}

void Codec<ButtonBinding>::Parse(std::string_view text, ButtonBinding& out, RefResolver& resolver) {
    Read(codec::ParseJsonText(text, "a binding {\"target\", \"component\", \"operation\"}"), out, resolver);
}

std::string Codec<ButtonBinding>::Print(const ButtonBinding& binding) {
    return Codec<Ref<Component>>::Print(binding.target) + " " + binding.component + "." + binding.operation +
           "(" + binding.argument.value_or("") + ")";
}

}  // namespace cd
