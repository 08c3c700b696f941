#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Codec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace cd {

// One bound call of a button press, set in a scene file: an operation of a component, with no
// argument or one (kept as text, as the console would type it).
struct ButtonBinding {
    Ref<Component> target;
    std::string component;  // the registered type named in the file
    std::string operation;
    std::optional<std::string> argument;
};

// Written {"target": "/Path", "component": "TypeName", "operation": "Name", "argument": value};
// the argument is left out for an operation that takes none. Checked when read: the component is
// on the target, the operation exists and takes as many arguments as given, and a number, bool or
// text argument reads as the operation's argument type.
template <>
struct Codec<ButtonBinding> {
    static std::string Name() { return "button binding"; }
    static void Read(const nlohmann::json& j, ButtonBinding& out, RefResolver& resolver);
    static void Parse(std::string_view text, ButtonBinding& out, RefResolver& resolver);
    static std::string Print(const ButtonBinding& binding);
    static void Remap(ButtonBinding& binding, const RefRemap& remap) {
        Codec<Ref<Component>>::Remap(binding.target, remap);
    }
};

namespace binding {

// Reads a binding as Codec<ButtonBinding> does. With `passedType` (an argument type name such as
// "float"), an operation that takes one argument of that type may be bound without an argument:
// `passesValue` is then set, and the caller passes its own value (a slider its value) when it runs.
void Read(const nlohmann::json& j, ButtonBinding& out, RefResolver& resolver, const char* passedType,
          bool& passesValue);

// Calls the bound operation with its own argument, else with `passed` when given. A binding that
// fails — its target gone, its operation unknown, the call throwing — is logged as
// `describe()` followed by what went wrong; it never throws.
void Run(const ButtonBinding& binding, const std::optional<std::string>& passed,
         const std::function<std::string()>& describe);

}  // namespace binding

}  // namespace cd
